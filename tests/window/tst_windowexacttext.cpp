// SPDX-License-Identifier: GPL-3.0-or-later
// The window's editor against a plain string: random typing, pasting, dropping, cutting,
// deleting, undoing and redoing of the characters easiest to lose, then saving and opening.
#include "app/editor/ruleeditor.h"
#include "app/editor/standins.h"
#include "testwindow.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

class TestWindowExactText : public QObject
{
    Q_OBJECT
private slots:
    void exactTextAgainstAModel_data();
    void exactTextAgainstAModel();
};

namespace {

QString character(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

// The characters easiest to lose on the way through a QTextDocument: its own paragraph
// breaks, other separators and noncharacters, NUL, line ends, private-use characters of the
// first plane and of planes 15 and 16, among them the editor's own stand-ins.
QStringList hostileAlphabet()
{
    QStringList alphabet;
    for (const char32_t c : {0x2028, 0x2029, 0xfdd0,  0xfdd1,  0xfffe,   0x0,      0xd,  0xa,  0xa0, 0xe003,
                             0xf8ff, 0xf900, 0xf0000, 0xffffd, 0x100000, 0x10fffd, 0x61, 0x35, 0x23, 0x20})
        alphabet << character(c);
    for (const char32_t real : {0x2029, 0xfdd0, 0xfdd1})
        alphabet << QString(StandIns::standInFor(QChar(real)));
    return alphabet;
}

// Those of them a key can type.
QStringList typedAlphabet()
{
    QStringList typed;
    for (const char32_t c : {0x2028, 0x2029, 0xa0, 0xe003, 0xf8ff, 0xf900, 0xf0000, 0x10fffd, 0x61, 0x35, 0x20})
        typed << character(c);
    for (const char32_t real : {0x2029, 0xfdd0, 0xfdd1})
        typed << QString(StandIns::standInFor(QChar(real)));
    return typed;
}

// A user's text as the document keeps it: its line ends LF, as a file is read.
QString withLineFeeds(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The random edits of one run, applied to the window's editor and to a plain string.
class EditModel
{
public:
    EditModel(TestWindow &window, quint32 seed) : m_editor(window.editor()), m_random(seed) {}

    QString text;
    bool oneUndoStepEach = true; // each edit made one step to undo, and only edits made one
    bool cutExactly = true;      // what was cut reached the clipboard as the text held it
    void forgetHistory()
    {
        m_undo.clear();
        m_redo.clear();
    }

    // One edit; its description for a failure message.
    QString step()
    {
        const QString before = text;
        QSignalSpy undoSteps(m_editor->document(), &QTextDocument::undoCommandAdded);
        QString done;
        switch (m_random.bounded(13)) {
        case 0:
        case 1:
        case 2:
            done = type();
            break;
        case 3:
        case 4:
        case 5:
            done = paste();
            break;
        case 6:
            done = drop();
            break;
        case 7:
        case 8:
            done = removeByKey();
            break;
        case 9:
            done = cut();
            break;
        case 10:
        case 11:
            return undoOrRedo(m_undo, m_redo, "undo");
        default:
            return undoOrRedo(m_redo, m_undo, "redo");
        }
        if (undoSteps.count() > 0) {
            m_undo.append(before);
            m_redo.clear();
        }
        if (undoSteps.count() > 1 || (undoSteps.count() == 0 && text != before))
            oneUndoStepEach = false;
        // Keeps the next edit from merging into this one's step to undo.
        m_editor->document()->setModified(false);
        return done;
    }

private:
    int position()
    {
        int at = m_random.bounded(int(text.size()) + 1);
        if (at > 0 && at < text.size() && text.at(at).isLowSurrogate())
            --at;
        return at;
    }
    QString pieceOf(const QStringList &alphabet, int longest)
    {
        QString piece;
        for (int n = m_random.bounded(longest + 1); n > 0; --n)
            piece += alphabet.at(m_random.bounded(int(alphabet.size())));
        return piece;
    }
    // Puts the cursor at a position, or selects from it (nothing, half the time).
    void placeCursor(int *from, int *to)
    {
        *from = position();
        *to = *from;
        if (m_random.bounded(2)) {
            *to = position();
            if (*to < *from)
                std::swap(*from, *to);
        }
        QTextCursor cursor = m_editor->textCursor();
        cursor.setPosition(*from);
        cursor.setPosition(*to, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(cursor);
    }
    static QString described(const QString &piece)
    {
        QStringList codes;
        for (const uint c : piece.toUcs4())
            codes << QString::number(c, 16);
        return codes.join(QLatin1Char(' '));
    }

    QString type()
    {
        int from, to;
        placeCursor(&from, &to);
        const QString key = pieceOf(typedAlphabet(), 1);
        if (key.isEmpty())
            return QStringLiteral("nothing typed");
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QApplication::sendEvent(m_editor, &press);
        QApplication::sendEvent(m_editor, &release);
        m_editor->findChild<QCompleter *>()->popup()->hide();
        text.replace(from, to - from, key);
        return QStringLiteral("type %1 over %2-%3").arg(described(key)).arg(from).arg(to);
    }
    QString paste()
    {
        int from, to;
        placeCursor(&from, &to);
        const QString piece = pieceOf(hostileAlphabet(), 6);
        QGuiApplication::clipboard()->setText(piece);
        m_editor->paste();
        text.replace(from, to - from, withLineFeeds(piece));
        return QStringLiteral("paste %1 over %2-%3").arg(described(piece)).arg(from).arg(to);
    }
    QString drop()
    {
        const QString piece = pieceOf(hostileAlphabet(), 6);
        m_editor->moveCursor(QTextCursor::Start);
        dropText(m_editor, piece, position());
        const QString inserted = withLineFeeds(piece);
        const int at = m_editor->textCursor().position() - int(inserted.size());
        text.insert(at, inserted);
        return QStringLiteral("drop %1 at %2").arg(described(piece)).arg(at);
    }
    QString removeByKey()
    {
        int from, to;
        placeCursor(&from, &to);
        const bool backspace = m_random.bounded(2);
        const int sizeBefore = m_editor->document()->characterCount();
        QTest::keyClick(m_editor, backspace ? Qt::Key_Backspace : Qt::Key_Delete);
        if (from == to) {
            // The key removes a whole character, however many units it takes.
            const int removed = sizeBefore - m_editor->document()->characterCount();
            from = backspace ? from - removed : from;
            to = from + removed;
        }
        text.remove(from, to - from);
        return QStringLiteral("%1 %2-%3").arg(backspace ? "backspace" : "delete").arg(from).arg(to);
    }
    QString cut()
    {
        int from, to;
        placeCursor(&from, &to);
        m_editor->cut();
        if (from < to)
            cutExactly = cutExactly && QGuiApplication::clipboard()->text() == text.mid(from, to - from);
        text.remove(from, to - from);
        return QStringLiteral("cut %1-%2").arg(from).arg(to);
    }
    QString undoOrRedo(QStringList &from, QStringList &to, const char *what)
    {
        if (from.isEmpty())
            return QStringLiteral("nothing to %1").arg(what);
        qstrcmp(what, "undo") == 0 ? m_editor->undo() : m_editor->redo();
        to.append(text);
        text = from.takeLast();
        m_editor->document()->setModified(false);
        return QString::fromLatin1(what);
    }

    RuleEditor *m_editor;
    QRandomGenerator m_random;
    QStringList m_undo;
    QStringList m_redo;
};

} // namespace

void TestWindowExactText::exactTextAgainstAModel_data()
{
    // clang-format off
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    // clang-format on
}

// Random typing, pasting, dropping, cutting, deleting, undoing and redoing of hostile characters,
// in the window and in a plain string: the file saved holds the string, and so does the
// file opened again.
void TestWindowExactText::exactTextAgainstAModel()
{
    QFETCH(quint32, seed);
    QTemporaryDir folder;
    const QString path = folder.filePath("modelo.qcf");
    QRandomGenerator first(seed);
    QString opened = QString::fromUtf8("5->t1:7\n# ") + character(0x2029) + character(0xe000) + "\r\n";
    for (int n = first.bounded(20); n > 0; --n)
        opened += hostileAlphabet().at(first.bounded(hostileAlphabet().size()));
    const QByteArray byteOrderMark = seed % 2 ? QByteArray("\xef\xbb\xbf") : QByteArray();
    writeFile(path, byteOrderMark + opened.toUtf8());

    TestWindow window;
    window.openPaths << path;
    window.file_open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    EditModel model(window, seed);
    model.text = withLineFeeds(opened);
    QString history;
    for (int step = 0; step < 120; ++step) {
        history += QStringLiteral("\n  %1: ").arg(step) + model.step();
        const QByteArray context = QStringLiteral("seed %1, steps:%2").arg(seed).arg(history).toUtf8();
        QVERIFY2(window.editor()->text() == model.text, context.constData());
        QTextCursor all(window.editor()->document());
        all.select(QTextCursor::Document);
        QVERIFY2(window.editor()->exactText(all) == model.text, context.constData());
        QVERIFY2(model.oneUndoStepEach, context.constData());
        QVERIFY2(model.cutExactly, context.constData());
        if (step % 5 == 4) {
            QVERIFY2(window.file_save(), context.constData());
            QVERIFY2(fileBytes(path) == byteOrderMark + model.text.toUtf8(), context.constData());
        }
        if (step % 40 == 39) {
            window.openPaths << path;
            window.file_open();
            model.forgetHistory();
            QVERIFY2(window.editor()->text() == model.text, context.constData());
        }
    }
}

QTEST_MAIN(TestWindowExactText)
#include "tst_windowexacttext.moc"
