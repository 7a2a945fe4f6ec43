// SPDX-License-Identifier: GPL-3.0-or-later
// "Referencia del lenguaje": the rule language's reference in a window of its own, beside the
// editor, with a search field; its names and examples go into the editor.
#include "app/window/referencewindow.h"

#include "app/window/exampledocuments.h"
#include "docs/tool/htmlwriter.h"
#include "app/window/sideplacement.h"
#include "app/window/textsearch.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Room enough for the reference's lines beside the main window; wider would take more of
// the screen than it gives back.
const int minimumSideWidth = 420;
const int preferredSideWidth = 620;

// If the resource cannot be opened the result is an empty string, and the window shows a blank
// page.
QString referenceHtml()
{
    QFile file(QStringLiteral(":/referencia/lenguaje.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

ReferenceWindow::ReferenceWindow(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Referencia del lenguaje"));
    setObjectName(QStringLiteral("referencia"));
    // Showing the window leaves the keyboard focus in the editor, so the user can go on typing
    // there.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_searchField = new QLineEdit;
    m_searchField->setPlaceholderText(QStringLiteral("Buscar en la referencia"));
    m_searchField->setToolTip(QString::fromUtf8("Intro busca la siguiente; Mayús+Intro, la anterior"));
    auto *contents = new QPushButton(QStringLiteral("Contenido"));
    auto *examples = new QPushButton(QStringLiteral("Ejemplos"));
    auto *index = new QPushButton(QString::fromUtf8("Índice"));
    m_messageLabel = new QLabel;
    m_messageLabel->setStyleSheet(QStringLiteral("color: red"));
    m_messageLabel->hide();

    m_browser = new QTextBrowser;
    // The browser must not try to load links itself: schemes such as "insertar" are requests to
    // the editor, and follow() sorts them out.
    m_browser->setOpenLinks(false);
    m_browser->setHtml(referenceHtml());
    m_browser->setAccessibleName(QStringLiteral("Referencia del lenguaje"));

    auto *row = new QHBoxLayout;
    row->addWidget(m_searchField, 1);
    row->addWidget(contents);
    row->addWidget(examples);
    row->addWidget(index);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_browser, 1);

    connect(m_browser, &QTextBrowser::anchorClicked, this, &ReferenceWindow::follow);
    // textEdited comes only from the user's own edits, not from text set by code.
    connect(m_searchField, &QLineEdit::textEdited, this, &ReferenceWindow::searchAsTyped);
    // returnPressed carries no modifiers, so Shift is read as the signal arrives; held down, it
    // makes the search go backward.
    connect(m_searchField, &QLineEdit::returnPressed, this,
            [this] { findNext(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(contents, &QPushButton::clicked, this, [this] { showAnchor(QStringLiteral("contenido")); });
    connect(examples, &QPushButton::clicked, this, [this] { showAnchor(QStringLiteral("ejemplos")); });
    connect(index, &QPushButton::clicked, this, [this] { showAnchor(QStringLiteral("indice")); });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_searchField->setFocus(Qt::ShortcutFocusReason);
        m_searchField->selectAll();
    });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

void ReferenceWindow::showBeside()
{
    QWidget *owner = parentWidget();
    // Placed at the first showing, and later only if it is hidden and its frame would overlap the
    // owner's. A window the user moved clear of the owner keeps its place, as does one already
    // visible.
    if (!isVisible() && (!m_placed || frameGeometry().intersects(owner->frameGeometry())))
        placeBeside(owner);
    m_placed = true;
    show();
    raise();
}

// The frames the window system adds are those of the owner, this window having none yet.
void ReferenceWindow::placeBeside(QWidget *owner)
{
    const QRect frame = owner->frameGeometry();
    // resize() takes a size without the frame, but the placement works with frames. With a frame
    // of 1000x800 around a geometry of 990x765, edges is 10x35, and a side frame 620 wide gives a
    // window 610 wide.
    const QSize edges = frame.size() - owner->geometry().size();
    const SidePlacement::Frames frames = SidePlacement::beside(owner->screen()->availableGeometry(), frame,
                                                               minimumSideWidth, preferredSideWidth,
                                                               owner->minimumSizeHint().width() + edges.width());
    // The owner is touched only when it has to make room, and never while full screen. A maximized
    // one is restored first, so that the new size and position apply to a normal window.
    if (frames.owner != frame && !owner->isFullScreen()) {
        if (owner->isMaximized())
            owner->showNormal();
        owner->resize(frames.owner.size() - edges);
        owner->move(frames.owner.topLeft());
    }
    resize(frames.side.size() - edges);
    move(frames.side.topLeft());
}

// Activation is handed over only if this window holds it, so closing it while another window is
// active does not take the focus from there.
void ReferenceWindow::closeEvent(QCloseEvent *event)
{
    // Back to the editor, where the user was before.
    if (isActiveWindow() && parentWidget())
        parentWidget()->activateWindow();
    QWidget::closeEvent(event);
}

void ReferenceWindow::follow(const QUrl &link)
{
    // Links that openedText() recognises come first, then the two schemes, and a plain fragment
    // last, as a jump within the page. A link that fits none of these does nothing.
    if (const std::optional<QString> opened = HtmlWriter::openedText(link)) {
        emit exampleChosen(*opened);
    } else if (link.scheme() == QLatin1String("insertar")) {
        emit nameChosen(link.path());
    } else if (link.scheme() == QLatin1String("ejemplo")) {
        const QString text = ExampleDocuments::text(link.path());
        // With no text for that name nothing is emitted, so an empty example never reaches the
        // editor.
        if (!text.isEmpty())
            emit exampleChosen(text);
    } else if (link.hasFragment()) {
        showAnchor(link.fragment());
    }
}

void ReferenceWindow::showAnchor(const QString &anchor)
{
    m_browser->scrollToAnchor(anchor);
}

void ReferenceWindow::showTopic(const QString &topic)
{
    if (topic.isEmpty()) {
        // The text cursor goes to the start too, because searches begin from it. The bar is set as
        // well, since the page may be scrolled away from a cursor that is already there.
        m_browser->moveCursor(QTextCursor::Start);
        m_browser->verticalScrollBar()->setValue(0);
        return;
    }
    showAnchor(topic);
}

void ReferenceWindow::searchAsTyped()
{
    // From the start of the current match, so that a longer text keeps to the same place.
    QTextCursor from = m_browser->textCursor();
    // With "re" found at 10 to 12, searching for "red" from 12 would skip that very place; from 10
    // it can match there again. Setting the position also drops the selection.
    from.setPosition(from.selectionStart());
    m_browser->setTextCursor(from);
    findNext();
}

void ReferenceWindow::findNext(bool backward)
{
    const QString text = m_searchField->text();
    const QTextCursor found = TextSearch::findWrapping(m_browser->document(), text, m_browser->textCursor(), backward);
    // An empty field is no failed search: it hides the message and leaves the cursor alone. A
    // failed one also leaves the cursor, so the next search starts from the same place.
    if (found.isNull() && !text.isEmpty()) {
        m_messageLabel->setText(QLatin1Char('\'') + text + QStringLiteral("' no encontrado."));
        m_messageLabel->show();
        return;
    }
    m_messageLabel->hide();
    if (!found.isNull()) {
        m_browser->setTextCursor(found);
        centreOnCursor();
    }
}

void ReferenceWindow::centreOnCursor()
{
    QScrollBar *bar = m_browser->verticalScrollBar();
    // cursorRect() is relative to the viewport, so its distance from the middle is what to scroll
    // by. With the bar at 1000, the cursor at y 500 and a viewport 400 high, the bar goes to 1300
    // and the match to y 200. Near either end of the page the bar stops at its limit.
    bar->setValue(bar->value() + m_browser->cursorRect().center().y() - m_browser->viewport()->height() / 2);
}
