// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's handle on the document model: through every kind of edit of the editor's
// document (typing, pasting, stand-ins, undo and redo) the model holds what a fresh reading
// of the exact text gives.
#include "app/editor/modelhandle.h"
#include "app/editor/standins.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// Ties a ModelHandle to a QTextDocument through Fixture, edits the document, and compares the
// model with one read fresh from the exact text. An edit reaches the model through contentsChange
// and edited(); a whole new text goes through readAll(). The warnings the handle gives for a block
// stay as they were until checkRouting() runs, which also resets the user state of the blocks
// whose warnings changed.
class TestModelHandle : public QObject
{
    Q_OBJECT
private slots:
    void editsKeepTheModelExact();
    void linesAndRulesByBlock();
    void routingMarksOnlyChangedBlocks();
};

namespace {

struct Fixture
{
    Fixture()
    {
        // As the editor's: without a layout, a document tells no one of its changes.
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        QObject::connect(&document, &QTextDocument::contentsChange,
                         [this](int position, int removed, int added) { handle.edited(position, removed, added); });
    }
    void setText(const QString &text)
    {
        // The document is changed first and readAll comes last, so the model that stays is one
        // read from the whole text, whatever contentsChange has told it in between.
        document.setPlainText(QString());
        StandIns::fill(&document, text);
        handle.readAll(text);
    }
    QTextDocument document;
    // Declared after the document, so it is built on a living one and destroyed before it.
    ModelHandle handle{&document};
};

// A failing QCOMPARE leaves only this helper, so the calling test goes on to its next step with
// the failure recorded.
void compareWithFresh(const RuleDocument &model, const QString &text)
{
    const RuleDocument fresh(text);
    QCOMPARE(model.text(), text);
    QCOMPARE(model.blockCount(), fresh.blockCount());
    QCOMPARE(model.totals().errors(), fresh.totals().errors());
    QCOMPARE(model.totals().devicesWithRules(), fresh.totals().devicesWithRules());
    for (int block = 0; block < model.blockCount(); ++block)
        QCOMPARE(model.firstLineOf(block), fresh.firstLineOf(block));
    QCOMPARE(model.warnings(), fresh.warnings());
}

} // namespace

void TestModelHandle::editsKeepTheModelExact()
{
    Fixture f;
    f.setText(QString::fromUtf8("5->t1:7\n7<-t1:5@Vol\u2029# x\n\nabc\n9<-ax:5@Onda1"));
    const QStringList pieces = {"a",
                                "\n",
                                "\r\n",
                                "5->t1,ax:",
                                "7<-t1:5@Vol",
                                "9<-ax:5@Onda1\n",
                                "\v",
                                QString::fromUtf8("\u2029"),
                                QString::fromUtf8("ñ\u2028"),
                                QString(QChar(0xfdd0)),
                                QString(QChar(0xe000)),
                                "x y\n",
                                QString::fromUtf8("\U0001F3B5")};
    // A fixed seed makes each run take the same 400 steps, so a failure can be repeated.
    quint32 seed = 5;
    const auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    };
    for (int step = 0; step < 400; ++step) {
        QTextCursor cursor(&f.document);
        // characterCount() includes the separator that ends the last block, so the last valid
        // position is one less.
        const int size = f.document.characterCount() - 1;
        cursor.setPosition(next(size + 1));
        cursor.setPosition(next(3) == 0 ? cursor.position() : next(size + 1), QTextCursor::KeepAnchor);
        switch (next(6)) {
        case 0:
            f.document.undo();
            break;
        case 1:
            f.document.redo();
            break;
        case 2:
            // As a key types: the format of the character before goes on.
            cursor.insertText(pieces.at(next(3)));
            break;
        case 3:
            cursor.removeSelectedText();
            break;
        default:
            StandIns::insert(cursor, pieces.at(next(pieces.size())));
        }
        compareWithFresh(f.handle.model(), StandIns::exactText(&f.document));
    }
}

void TestModelHandle::linesAndRulesByBlock()
{
    Fixture f;
    f.setText(QStringLiteral("# c\n5->t1:7\vabc\n7<-t1:5@Vol"));
    const QTextBlock last = f.document.lastBlock();
    QCOMPARE(f.handle.firstLineOf(last), 4);
    QCOMPARE(f.handle.lineCountOf(last.previous()), 2);
    QCOMPARE(f.handle.errorsOf(last.previous()), 1);
    QCOMPARE(f.handle.model().firstRuleLine(7), 4);
    QCOMPARE(f.handle.cursorAtLine(3).position(), last.previous().position() + 8);
    QCOMPARE(f.handle.cursorAtLine(4).position(), last.position());
    QVERIFY(f.handle.cursorAtLine(5).isNull());
    QVERIFY(f.handle.cursorAtLine(0).isNull());
    // The form feed makes two lines of the first block, so the lines after it move on by one: 4
    // becomes 5, and the rule of 5 goes from 2 to 3.
    QTextCursor(&f.document).insertText(QStringLiteral("\f"));
    QCOMPARE(f.handle.firstLineOf(f.document.lastBlock()), 5);
    QCOMPARE(f.handle.model().firstRuleLine(5), 3);
}

// A new text comes with its warnings; a check makes stale the formats of the blocks whose
// warnings changed, and only those.
void TestModelHandle::routingMarksOnlyChangedBlocks()
{
    Fixture f;
    f.setText(QStringLiteral("9<-ax:5@Onda1\n5->t1:7\n7<-t1:5@Vol"));
    QCOMPARE(f.handle.warningsOf(f.document.firstBlock()).size(), 1);
    // 4 is a mark of the test's own: a block that is made stale goes back to -1, Qt's value for an
    // unset state.
    for (QTextBlock block = f.document.firstBlock(); block.isValid(); block = block.next())
        block.setUserState(4);
    // An edit's blocks are stale at once; the warning stays until the check.
    QTextCursor cursor(f.document.findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // The new rule sends ax to 7-9, which takes in 9, so the first block's warning has lost its
    // cause.
    cursor.insertText(QStringLiteral("5->t1,ax:7-9"));
    QCOMPARE(f.document.findBlockByNumber(1).userState(), -1);
    QCOMPARE(f.document.firstBlock().userState(), 4);
    QCOMPARE(f.handle.warningsOf(f.document.firstBlock()).size(), 1);
    QCOMPARE(f.handle.checkRouting(), 1);
    QCOMPARE(f.document.firstBlock().userState(), -1);
    QCOMPARE(f.document.lastBlock().userState(), 4);
    QVERIFY(f.handle.warningsOf(f.document.firstBlock()).isEmpty());
    QCOMPARE(f.handle.model().checkedWarningCount(), 0);
}

QTEST_MAIN(TestModelHandle)
#include "tst_modelhandle.moc"
