// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor: a plain-text editor that numbers, colours and checks rules as they are
// typed, shows routing warnings, completes names and points at the line a verification
// rejected.
#include "app/editor/ruleeditor.h"

#include "app/editor/completionpopup.h"
#include "app/editor/formatstamp.h"
#include "app/editor/linenumberarea.h"
#include "app/editor/ruledocumentlayout.h"
#include "app/editor/tiptext.h"
#include "base/pausetimer.h"
#include "base/textblocks.h"

#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

namespace {

// How long the routing warnings wait, after the last edit, before they are worked out again.
const int warningDelayMilliseconds = 300;
// How long the line being typed waits, after the last keystroke, before it shows its error.
const int typingPauseMilliseconds = 800;

} // namespace

RuleEditor::RuleEditor(const TimeSource &time, QWidget *parent)
    : QPlainTextEdit(parent), m_highlighter(palette()), m_colours(*this), m_lineNumbers(new LineNumberArea(this)),
      m_completion(new CompletionPopup(this)), m_warningTimer(new PauseTimer(time, this)),
      m_typingTimer(new PauseTimer(time, this))
{
    auto *rules = new QTextDocument(this);
    m_model = std::make_unique<ModelHandle>(rules);
    auto *layout = new RuleDocumentLayout(rules);
    layout->setPrepare([this](const QTextBlock &block) {
        // The glyphs shaped to lay the block out serve again to paint it: each coloured part is
        // shaped on its own, which would cost a block with colours several times a plain one
        // on every paint.
        block.layout()->setCacheEnabled(true);
        return m_colours.setBlockFormats(block);
    });
    rules->setDocumentLayout(layout);
    setDocument(rules);
    // First of all: every other reaction to a change finds the blocks already read.
    connect(document(), &QTextDocument::contentsChange, this, &RuleEditor::onContentsChange);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &RuleEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &RuleEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &RuleEditor::onCursorMoved);
    connect(this, &QPlainTextEdit::selectionChanged, this, &RuleEditor::onSelectionChanged);
    // The gutter's width waits for the font the editor is shown in (see event()).
    updateExtraSelections();

    m_warningTimer->setInterval(warningDelayMilliseconds);
    connect(m_warningTimer, &PauseTimer::timeout, this, &RuleEditor::checkWarnings);
    m_typingTimer->setInterval(typingPauseMilliseconds);
    connect(m_typingTimer, &PauseTimer::timeout, this, &RuleEditor::stopTyping);
}

RuleEditor::~RuleEditor() = default;

void RuleEditor::onCursorMoved()
{
    const int current = textCursor().blockNumber();
    if (m_typingBlock >= 0 && current != m_typingBlock)
        stopTyping();
    // The current line's number stands out.
    if (current != m_colours.currentBlock()) {
        const int previous = m_colours.currentBlock();
        m_colours.setCurrentBlock(current);
        m_lineNumbers->updateRow(previous);
        m_lineNumbers->updateRow(current);
        // Each after the change: the line left is no longer the current one.
        m_colours.recolourLine(previous);
        m_colours.recolourLine(current);
    }
    updateExtraSelections();
}

// A selection changes who draws the blocks it reaches. Qt also tells of selections that stay
// empty, on keys that only move the cursor.
void RuleEditor::onSelectionChanged()
{
    const QTextCursor cursor = textCursor();
    const QPair<int, int> selected = cursor.hasSelection() ? qMakePair(cursor.selectionStart(), cursor.selectionEnd())
                                                           : qMakePair(0, 0);
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_colours.colourVisibleBlocks();
}

void RuleEditor::setText(const QString &text)
{
    m_errorMark = QTextCursor();
    const QString exact = TextBlocks::withLineFeeds(text);
    // The gutter takes its width for the new text while the document is empty: a new width
    // lays out every block again, and gives each block a layout object of its own, which for
    // a long document takes more memory than its text.
    // So does the scroll bar that a long text brings: it is shown while the document is empty
    // and stays because the text needs it.
    const int lines = int(exact.count(QLatin1Char('\n'))) + 1;
    const int width = m_lineNumbers->widthFor(lines);
    const bool scrolls = lines > viewport()->height() / qMax(1, fontMetrics().lineSpacing());
    if (width != viewportMargins().left() || (scrolls && !verticalScrollBar()->isVisible())) {
        clear();
        setViewportMargins(width, 0, 0, 0);
        if (scrolls)
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    m_loading = true;
    if (StandIns::needStandIns(exact)) {
        setPlainText(QString());
        StandIns::fill(document(), exact);
        moveCursor(QTextCursor::Start);
    } else {
        setPlainText(exact);
    }
    m_loading = false;
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The gutter took the empty document's width with the scroll bar.
    placeLineNumbers();
    m_model->readAll(exact);
    // Blocks laid out while the text went in were coloured before the model knew them.
    m_colours.renew();
    m_typingBlock = -1;
    m_typingTimer->stop();
    m_colours.colourVisibleBlocks();
    announceDiagnostics();
    m_warningTimer->stop();
}

// The model reads again every block the change touched; work proportional to the change.
void RuleEditor::onContentsChange(int position, int removed, int added)
{
    // Only edits arrive here: colouring marks the layout dirty without a change signal.
    if (m_colours.isColouring())
        return;
    m_colours.setInsideEdit(true);
    const QTextBlock first = document()->findBlock(position);
    const QTextBlock last = document()->findBlock(position + added);
    const LineNumberArea::Mark markBefore = m_lineNumbers->markOf(first);
    const int extraLinesBefore = model().totals().extraLines();
    // A new text is read whole once it is in.
    if (!m_loading)
        m_model->edited(position, removed, added);
    // One block changed under the cursor: the user is typing there.
    const bool typing = first == last && textCursor().block() == first;
    if (m_typingBlock >= 0 && (!typing || first.blockNumber() != m_typingBlock))
        stopTyping();
    if (typing) {
        m_typingBlock = first.blockNumber();
        m_typingTimer->start();
    }
    // Line numbers below move when a block gains or loses a line.
    if (first != last || model().totals().extraLines() != extraLinesBefore)
        m_lineNumbers->update();
    else if (m_lineNumbers->markOf(first) != markBefore)
        m_lineNumbers->updateRow(first.blockNumber());
    QTextBlock unmarked;
    if (!m_errorMark.isNull()) {
        unmarked = m_errorMark.block();
        keepUntilTheEditEnds({m_errorMark});
        m_errorMark = QTextCursor();
        updateExtraSelections();
    }
    // Colours now, inside the change, so the changed lines on screen are laid out once.
    m_colours.colourVisibleBlocks();
    m_colours.setInsideEdit(false);
    if (unmarked.isValid())
        m_colours.recolourLine(unmarked.blockNumber());
    m_warningTimer->start();
    announceDiagnostics();
    emit edited();
}

QString RuleEditor::text() const
{
    return StandIns::exactText(document());
}

void RuleEditor::markErrorLine(int lineNumber, int column)
{
    const QTextCursor cursor = cursorAtLine(lineNumber);
    if (cursor.isNull())
        return;
    QTextCursor onPart = cursor;
    onPart.setPosition(qMin(cursor.position() + column, cursor.block().position() + cursor.block().length() - 1));
    setTextCursor(onPart);
    centerCursor();
    const int unmarked = m_errorMark.isNull() ? -1 : m_errorMark.blockNumber();
    m_errorMark = cursor;
    m_colours.recolourLine(unmarked);
    m_colours.recolourLine(cursor.blockNumber());
    updateExtraSelections();
}

int RuleEditor::errorCount() const
{
    int errors = model().totals().errors();
    if (m_typingBlock >= 0)
        errors -= m_model->errorsOf(document()->findBlockByNumber(m_typingBlock));
    return errors;
}

void RuleEditor::stopTyping()
{
    m_typingTimer->stop();
    if (m_typingBlock < 0)
        return;
    QTextBlock block = document()->findBlockByNumber(m_typingBlock);
    m_typingBlock = -1;
    FormatStamp::markStale(block);
    m_colours.colourVisibleBlocks();
    m_lineNumbers->update();
    announceDiagnostics();
}

// Painting ---------------------------------------------------------------------------------

void RuleEditor::paintEvent(QPaintEvent *event)
{
    // The placeholder of an empty document and the block cursor of overwriting are Qt's to
    // draw.
    if (document()->isEmpty() || overwriteMode()) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    QRect exposed = event->rect();
    // A line's background across the whole width stops at the document's margin, past room
    // for the cursor, as Qt's.
    const qreal width = qMax(qreal(viewport()->width()), document()->documentLayout()->documentSize().width());
    exposed.setRight(
        qMin(exposed.right(), int(contentOffset().x() + width - document()->documentMargin() + cursorWidth())));
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    const QColor text = context.palette.text().color();
    const BlockPainter::Cursor cursor{context.cursorPosition, cursorWidth(), isReadOnly(),
                                      bool(textInteractionFlags() & Qt::TextSelectableByKeyboard)};
    std::vector<BlockPainter::Block> blocks = blocksToPaint(exposed, context);
    m_painter.setFont(font());
    QPainter painter(viewport());
    painter.setClipRect(exposed);
    // Where waves start, as Qt's own underline takes it.
    painter.setBrushOrigin(contentOffset());
    for (BlockPainter::Block &block : blocks) {
        m_painter.paint(painter, block, text, exposed);
        m_painter.paintCursor(painter, block, cursor);
    }
    m_painter.paintWaves(painter, blocks);
}

// The blocks on screen that meet the exposed rectangle, each with its selections, who draws
// it and, when the editor does, its colours.
std::vector<BlockPainter::Block> RuleEditor::blocksToPaint(const QRect &exposed,
                                                           const QAbstractTextDocumentLayout::PaintContext &context)
{
    std::vector<BlockPainter::Block> blocks;
    bool stale = false;
    QPointF offset = contentOffset();
    const int height = viewport()->height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && offset.y() <= height; block = block.next()) {
        const QRectF area = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && area.bottom() >= exposed.top() && area.top() <= exposed.bottom()) {
            bool textSelected = false;
            BlockPainter::Block painted{block, offset, BlockPainter::selectionsIn(context, block, textSelected),
                                        false, {},     false};
            painted.own = !textSelected && !m_colours.drawnByQt(block);
            if (painted.own)
                painted.colours = m_colours.coloursOf(block);
            // A block Qt draws from a layout of fonts alone would lose its colours.
            stale = stale || (!painted.own && !FormatStamp::forQt(block.userState()));
            blocks.push_back(std::move(painted));
        }
        offset.ry() += area.height();
    }
    // Not a pause: the colours go in once this paint is over.
    if (stale)
        QTimer::singleShot(0, this, [this] { m_colours.colourVisibleBlocks(); });
    return blocks;
}

void RuleEditor::setPlaceholder(const QString &text)
{
    if (text == placeholderText())
        return;
    setPlaceholderText(text);
    // Qt's editor looks again when its document says it changed; nothing of the program
    // listens to that signal (the model follows contentsChange, which tells what changed).
    emit document()->contentsChanged();
}

void RuleEditor::setDrawsText(bool draws)
{
    m_colours.setDrawsText(draws);
    m_colours.renew();
    m_colours.colourVisibleBlocks();
    viewport()->update();
}

// Warnings ---------------------------------------------------------------------------------

// From the facts the model keeps, reading no text: a few milliseconds at 100,000 lines, once
// per pause.
void RuleEditor::checkWarnings()
{
    if (m_model->checkRouting() == 0)
        return;
    m_colours.colourVisibleBlocks();
    m_lineNumbers->update();
    announceDiagnostics();
}

void RuleEditor::refreshWarnings()
{
    m_warningTimer->stop();
    checkWarnings();
}

void RuleEditor::announceDiagnostics()
{
    emit diagnosticsChanged(errorCount(), warningCount());
}

// The selections drawn -----------------------------------------------------------------------

void RuleEditor::updateExtraSelections()
{
    QList<QTextCursor> replaced;
    for (const QTextEdit::ExtraSelection &selection : extraSelections())
        replaced.append(selection.cursor);
    keepUntilTheEditEnds(replaced);
    setExtraSelections(m_colours.lineBackgrounds());
}

// The toolkit's setPlainText clears the document, reports the change, and then puts back
// the list of cursors the document had before: a cursor let go inside that report would
// stay in the list, freed. The cursors this editor drops are let go once the event loop
// turns instead, never inside an edit.
void RuleEditor::keepUntilTheEditEnds(const QList<QTextCursor> &cursors)
{
    QMetaObject::invokeMethod(
        this, [kept = cursors] { Q_UNUSED(kept) }, Qt::QueuedConnection);
}

void RuleEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeLineNumbers();
    m_colours.colourVisibleBlocks();
}

void RuleEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_highlighter.setPalette(palette());
        m_colours.renew();
        m_colours.colourVisibleBlocks();
        updateExtraSelections();
        m_lineNumbers->update();
    } else if (event->type() == QEvent::FontChange) {
        m_lineNumbers->setNumberFont(font());
        // The font ranges hold what differs from the font.
        m_colours.renew();
        m_colours.colourVisibleBlocks();
        updateLineNumberAreaWidth();
        emit zoomed();
    }
}

// The gutter's place ------------------------------------------------------------------------

int RuleEditor::lineNumberAreaWidth() const
{
    return m_lineNumbers->widthFor(blockCount() + model().totals().extraLines());
}

void RuleEditor::placeLineNumbers()
{
    const QRect area = contentsRect();
    m_lineNumbers->setGeometry(QRect(area.left(), area.top(), lineNumberAreaWidth(), area.height()));
}

void RuleEditor::updateLineNumberAreaWidth()
{
    // Only a real change: new margins lay the viewport out again, and every line with it.
    const int width = lineNumberAreaWidth();
    if (width != viewportMargins().left())
        setViewportMargins(width, 0, 0, 0);
}

void RuleEditor::updateLineNumberArea(const QRect &rect, int dy)
{
    // Whatever scrolled into view gets its colours before it is painted.
    if (dy)
        m_colours.colourVisibleBlocks();
    if (dy)
        m_lineNumbers->scroll(0, dy);
    // The whole view: lines laid out again, added or removed. A smaller part is a key's or the
    // cursor's; the rows beside it change only with their marks or the current line, and
    // those update their rows themselves.
    else if (rect.contains(viewport()->rect()))
        m_lineNumbers->update();
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth();
}
