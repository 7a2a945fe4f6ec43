// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor: a plain-text editor that numbers, colours and checks rules as they are
// typed, shows routing warnings, completes names and points at the line a verification
// rejected.
#include "app/editor/ruleeditor.h"

#include "language/blockdiagnostics.h"
#include "files/documentfile.h"
#include "app/editor/linenumberarea.h"
#include "language/linewalker.h"
#include "app/editor/routingrefresh.h"
#include "app/editor/ruledocumentlayout.h"
#include "language/rulecompletion.h"
#include "app/editor/tiptext.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

namespace {

const int warningDelayMilliseconds = 300;
// How long the line being typed waits, after the last keystroke, before it shows its error.
const int typingPauseMilliseconds = 800;

} // namespace

RuleEditor::RuleEditor(QWidget *parent)
    : QPlainTextEdit(parent), m_totals(std::make_shared<LineState::Totals>()), m_highlighter(palette()),
      m_lineNumbers(new LineNumberArea(this)), m_routing(new RoutingRefresh(this)),
      m_completer(new QCompleter(this)), m_words(new QStringListModel(this))
{
    m_numbers.setFont(font());
    auto *rules = new QTextDocument(this);
    auto *layout = new RuleDocumentLayout(rules);
    layout->setPrepare([this](const QTextBlock &block) {
        // The glyphs shaped to lay the block out serve again to paint it: each coloured part is
        // shaped on its own, which would cost a block with colours several times a plain one
        // on every paint.
        block.layout()->setCacheEnabled(true);
        return setBlockFormats(block);
    });
    rules->setDocumentLayout(layout);
    setDocument(rules);
    // First of all: every other reaction to a change finds the blocks already read.
    connect(document(), &QTextDocument::contentsChange, this, &RuleEditor::onContentsChange);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &RuleEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &RuleEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int current = textCursor().blockNumber();
        if (m_typingBlock >= 0 && current != m_typingBlock)
            stopTyping();
        // The current line's number stands out.
        if (current != m_cursorBlock) {
            const int previous = m_cursorBlock;
            m_cursorBlock = current;
            updateGutterRow(previous);
            updateGutterRow(current);
            // Each after the change: the line left is no longer the current one.
            recolourLine(previous);
            recolourLine(current);
        }
        updateExtraSelections();
    });
    // A selection changes who draws the blocks it reaches. Qt also tells of selections that
    // stay empty, on keys that only move the cursor.
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] {
        const QTextCursor cursor = textCursor();
        const QPair<int, int> selected =
            cursor.hasSelection() ? qMakePair(cursor.selectionStart(), cursor.selectionEnd()) : qMakePair(0, 0);
        if (selected == m_selected)
            return;
        m_selected = selected;
        colourVisibleBlocks();
    });
    updateLineNumberAreaWidth();
    updateExtraSelections();

    m_warningTimer.setSingleShot(true);
    m_warningTimer.setInterval(warningDelayMilliseconds);
    connect(&m_warningTimer, &QTimer::timeout, this, &RuleEditor::startWarningCheck);
    connect(m_routing, &RoutingRefresh::checked, this, &RuleEditor::applyWarnings);
    m_typingTimer.setSingleShot(true);
    m_typingTimer.setInterval(typingPauseMilliseconds);
    connect(&m_typingTimer, &QTimer::timeout, this, &RuleEditor::stopTyping);
    connect(&m_warningSlices, &QTimer::timeout, this, &RuleEditor::continueWarnings);

    m_completer->setModel(m_words);
    m_completer->setWidget(this);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    connect(m_completer, QOverload<const QString &>::of(&QCompleter::activated), this, &RuleEditor::insertCompletion);
}

RuleEditor::~RuleEditor() = default;

void RuleEditor::setText(const QString &text)
{
    m_errorMark = QTextCursor();
    const QString exact = DocumentFile::normalizeLineEnds(text);
    // The gutter takes its width for the new text while the document is empty: a new width
    // lays out every block again, and gives each block a layout object of its own, which for
    // a long document takes more memory than its text.
    // So does the scroll bar that a long text brings: it is shown while the document is empty
    // and stays because the text needs it.
    const int lines = int(exact.count(QLatin1Char('\n'))) + 1;
    const int width = lineNumberAreaWidth(lines);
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
    readAllBlocks(exact);
    m_typingBlock = -1;
    m_typingTimer.stop();
    colourVisibleBlocks();
    announceDiagnostics();
    m_warningTimer.stop();
    // The text as given is the document's: no need to put it together again.
    m_routing->request(text, m_revision);
}

// Reads again every block the change touched; work proportional to the change.
void RuleEditor::onContentsChange(int position, int, int added)
{
    // Only edits arrive here: colouring marks the layout dirty without a change signal.
    if (m_colouring)
        return;
    ++m_revision;
    m_changing = true;
    const QTextBlock first = document()->findBlock(position);
    const QTextBlock last = document()->findBlock(position + added);
    const GutterMark markBefore = gutterMarkOf(first);
    const int extraLinesBefore = m_totals->rules.extraLines();
    for (QTextBlock block = first; block.isValid() && !m_loading; block = block.next()) {
        readBlock(block);
        if (block == last)
            break;
    }
    // One block changed under the cursor: the user is typing there.
    const bool typing = first == last && textCursor().block() == first;
    if (m_typingBlock >= 0 && (!typing || first.blockNumber() != m_typingBlock))
        stopTyping();
    if (typing) {
        m_typingBlock = first.blockNumber();
        m_typingTimer.start();
    }
    // Line numbers below move when a block gains or loses a line.
    if (first != last || m_totals->rules.extraLines() != extraLinesBefore)
        m_lineNumbers->update();
    else if (gutterMarkOf(first) != markBefore)
        updateGutterRow(first.blockNumber());
    QTextBlock unmarked;
    if (!m_errorMark.isNull()) {
        unmarked = m_errorMark.block();
        m_errorMark = QTextCursor();
        updateExtraSelections();
    }
    // Colours now, inside the change, so the changed lines on screen are laid out once.
    colourVisibleBlocks();
    m_changing = false;
    if (unmarked.isValid())
        recolourLine(unmarked.blockNumber());
    m_warningTimer.start();
    announceDiagnostics();
    emit edited();
}

QString RuleEditor::text() const
{
    return StandIns::exactText(document());
}

// Every block of a new text, straight from the text: asking each block for its text would
// search the document for it every time. Each paragraph break of the document is a line
// feed of the text, one character for one, unless a CR joins an LF into one break.
void RuleEditor::readAllBlocks(const QString &text)
{
    const bool aligned = !text.contains(QLatin1Char('\r'));
    int at = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        if (aligned)
            readBlock(block, QStringView(text).mid(at, length));
        else
            readBlock(block);
        at += length + 1;
    }
}

void RuleEditor::readBlock(const QTextBlock &block)
{
    readBlock(block, StandIns::exactText(block));
}

// A block without a rule, an error or a second line (a comment, an empty line) keeps no
// state: in a long document that is a good part of its blocks.
void RuleEditor::readBlock(const QTextBlock &block, QStringView exact)
{
    const BlockFacts facts = BlockFacts::read(exact);
    QTextBlock changed = block;
    markStale(changed);
    const LineFacts &first = facts.line(0);
    if (facts.lines() == 1 && facts.errors() == 0 && !first.send && !first.receive) {
        changed.setUserData(nullptr);
        return;
    }
    LineState *state = stateFor(changed);
    state->setFacts(facts);
    // What the routing check said of the old text no longer holds.
    state->setWarnings({});
}

LineState *RuleEditor::stateOf(const QTextBlock &block) const
{
    return static_cast<LineState *>(block.userData());
}

LineState *RuleEditor::stateFor(QTextBlock &block)
{
    LineState *state = stateOf(block);
    if (!state) {
        state = new LineState(m_totals);
        block.setUserData(state);
    }
    return state;
}

// A block's user state is the format generation its colours show; anything else is stale.
void RuleEditor::markStale(QTextBlock &block)
{
    block.setUserState(-1);
}

int RuleEditor::firstRuleLineOf(int device) const
{
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        const LineState *state = stateOf(block);
        if (!state)
            continue;
        const BlockFacts &facts = state->facts();
        for (int line = 0; line < facts.lines(); ++line) {
            const LineFacts &rule = facts.line(line);
            if ((rule.send || rule.receive) && rule.device == device)
                return firstLineOf(block) + line;
        }
    }
    return 0;
}

int RuleEditor::firstLineOf(const QTextBlock &block) const
{
    if (m_totals->rules.extraLines() == 0)
        return block.blockNumber() + 1;
    // Some block holds several lines: count them, once per revision of the text.
    if (m_firstLinesRevision != m_revision || int(m_firstLines.size()) != document()->blockCount()) {
        m_firstLines.clear();
        int line = 1;
        for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next()) {
            m_firstLines.push_back(line);
            const LineState *state = stateOf(b);
            line += 1 + (state ? state->extraLines() : 0);
        }
        m_firstLinesRevision = m_revision;
    }
    return m_firstLines.at(size_t(block.blockNumber()));
}

QTextCursor RuleEditor::cursorAtLine(int lineNumber) const
{
    QTextBlock block = document()->findBlockByNumber(lineNumber - 1);
    if (m_totals->rules.extraLines() > 0) {
        firstLineOf(document()->firstBlock());
        const auto after = std::upper_bound(m_firstLines.begin(), m_firstLines.end(), lineNumber);
        block = after == m_firstLines.begin() ? QTextBlock()
                                              : document()->findBlockByNumber(int(after - m_firstLines.begin()) - 1);
    }
    if (!block.isValid())
        return QTextCursor();
    int position = -1;
    LineWalker::forEach(
        StandIns::exactText(block),
        [&](const LineWalker::Line &line) {
            if (line.number == lineNumber)
                position = block.position() + int(line.offset);
            return line.number < lineNumber;
        },
        firstLineOf(block));
    // The empty line after a break at the end of the block.
    if (position < 0) {
        const int lines = 1 + (stateOf(block) ? stateOf(block)->extraLines() : 0);
        if (lineNumber >= firstLineOf(block) + lines)
            return QTextCursor();
        position = block.position() + block.length() - 1;
    }
    QTextCursor cursor(document());
    cursor.setPosition(position);
    return cursor;
}

void RuleEditor::markErrorLine(int lineNumber)
{
    const QTextCursor cursor = cursorAtLine(lineNumber);
    if (cursor.isNull())
        return;
    setTextCursor(cursor);
    centerCursor();
    const int unmarked = m_errorMark.isNull() ? -1 : m_errorMark.blockNumber();
    m_errorMark = cursor;
    recolourLine(unmarked);
    recolourLine(cursor.blockNumber());
    updateExtraSelections();
}

int RuleEditor::errorCount() const
{
    int errors = m_totals->rules.errors();
    if (m_typingBlock >= 0) {
        const LineState *state = stateOf(document()->findBlockByNumber(m_typingBlock));
        errors -= state ? state->errors() : 0;
    }
    return errors;
}

bool RuleEditor::showsErrors(const QTextBlock &block) const
{
    return block.blockNumber() != m_typingBlock;
}

void RuleEditor::stopTyping()
{
    m_typingTimer.stop();
    if (m_typingBlock < 0)
        return;
    QTextBlock block = document()->findBlockByNumber(m_typingBlock);
    m_typingBlock = -1;
    markStale(block);
    colourVisibleBlocks();
    m_lineNumbers->update();
    announceDiagnostics();
}

// At most as many blocks as lines fit in the view, and one more at each end.
int RuleEditor::blocksOnScreen() const
{
    return viewport()->height() / qMax(1, fontMetrics().lineSpacing()) + 2;
}

// By block numbers, not geometry: asking where a block lies would lay it out first, and
// colouring it would then lay it out again.
void RuleEditor::colourVisibleBlocks()
{
    const int screenful = blocksOnScreen();
    QTextBlock block = firstVisibleBlock();
    for (int i = 0; i < screenful && block.isValid(); ++i, block = block.next())
        colourBlock(block);
}

// Blocks off screen wait until they are scrolled into view: callers pass blocks on screen. A
// block not laid out yet gets its colours from the layout, when it lays it out.
void RuleEditor::colourBlock(const QTextBlock &block)
{
    if (block.layout()->lineCount() == 0 || !setBlockFormats(block))
        return;
    // Inside an edit, the layout that follows the edit takes the new formats; otherwise the
    // block is laid out again now.
    if (!m_changing) {
        m_colouring = true;
        document()->markContentsDirty(block.position(), block.length());
        m_colouring = false;
    }
}

// Whether the block's line has a background over its text: the current line, a rejected line.
bool RuleEditor::highlightsLine(const QTextBlock &block) const
{
    return block.blockNumber() == m_cursorBlock || (!m_errorMark.isNull() && m_errorMark.block() == block);
}

// A block Qt draws that starts or stops being highlighted takes its underline from the other
// painter: at once on screen, and off screen when it is scrolled into view again
// (colourVisibleBlocks()). A block the editor draws paints its highlight itself.
void RuleEditor::recolourLine(int blockNumber)
{
    QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (!block.isValid() || (block.userState() >= 0 && block.userState() % 2 == 0 && !drawnByQt(block)))
        return;
    markStale(block);
    const int first = firstVisibleBlock().blockNumber();
    if (blockNumber >= first && blockNumber < first + blocksOnScreen())
        colourBlock(block);
}

// A block's user state is the stamp of the formats its layout holds: the generation of the
// colours, and whether Qt draws the block (odd) or the editor does (even).
int RuleEditor::stampOf(const QTextBlock &block) const
{
    return m_formatGeneration * 2 + (drawnByQt(block) ? 1 : 0);
}

// Qt draws what only it can: selected text, an input method's text, and text that is not
// plain left-to-right. The editor draws every other block, in its colours, over a layout of
// its fonts alone (ColouredText), and the background of the current or rejected line under it.
bool RuleEditor::drawnByQt(const QTextBlock &block) const
{
    if (!m_drawsText || !block.layout()->preeditAreaText().isEmpty() || !ColouredText::drawable(block.text()))
        return true;
    const QTextCursor cursor = textCursor();
    return cursor.hasSelection() && cursor.selectionStart() < block.position() + block.length()
           && cursor.selectionEnd() > block.position();
}

void RuleEditor::setDrawsText(bool draws)
{
    m_drawsText = draws;
    ++m_formatGeneration;
    colourVisibleBlocks();
    viewport()->update();
}

QVector<QTextLayout::FormatRange> RuleEditor::coloursOf(const QTextBlock &block) const
{
    const LineState *state = stateOf(block);
    return m_highlighter.formats(StandIns::exactText(block), firstLineOf(block),
                                 state ? state->warnings() : QVector<RoutingCheck::Warning>(), showsErrors(block));
}

QVector<QTextLayout::FormatRange> RuleEditor::coloursShown(const QTextBlock &block) const
{
    return drawnByQt(block) ? block.layout()->formats() : coloursOf(block);
}

// The block's formats, when they are stale; true when they were set.
bool RuleEditor::setBlockFormats(const QTextBlock &block)
{
    const int stamp = stampOf(block);
    if (block.userState() == stamp)
        return false;
    QTextBlock(block).setUserState(stamp);
    QVector<QTextLayout::FormatRange> ranges = coloursOf(block);
    if (stamp % 2 == 0) {
        ranges = ColouredText::fontRanges(ranges, font());
    } else if (highlightsLine(block)) {
        for (QTextLayout::FormatRange &range : ranges) {
            if (range.format.underlineColor().isValid())
                range.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        }
    }
    QTextLayout *layout = block.layout();
    if (ranges.isEmpty() && layout->formats().isEmpty())
        return false;
    layout->setFormats(ranges);
    return true;
}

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
    std::vector<PaintedBlock> blocks = blocksToPaint(exposed, context);
    QPainter painter(viewport());
    painter.setClipRect(exposed);
    // Where waves start, as Qt's own underline takes it.
    painter.setBrushOrigin(contentOffset());
    for (PaintedBlock &painted : blocks) {
        if (painted.own) {
            paintOwnBlock(painter, painted, text, exposed);
        } else {
            painter.setPen(text);
            painted.block.layout()->draw(&painter, painted.offset, painted.selections, exposed);
        }
        paintCursor(painter, painted, context);
    }
    paintWaves(painter, blocks);
}

// The blocks on screen that meet the exposed rectangle, each with its selections and who
// draws it.
std::vector<RuleEditor::PaintedBlock>
RuleEditor::blocksToPaint(const QRect &exposed, const QAbstractTextDocumentLayout::PaintContext &context)
{
    std::vector<PaintedBlock> blocks;
    bool stale = false;
    QPointF offset = contentOffset();
    const int height = viewport()->height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && offset.y() <= height; block = block.next()) {
        const QRectF area = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && area.bottom() >= exposed.top() && area.top() <= exposed.bottom()) {
            bool textSelected = false;
            PaintedBlock painted{block, offset, selectionsIn(context, block, textSelected), false, {}, false};
            painted.own = !textSelected && !drawnByQt(block);
            // A block Qt draws from a layout of fonts alone would lose its colours.
            stale = stale || (!painted.own && block.userState() % 2 == 0);
            blocks.push_back(std::move(painted));
        }
        offset.ry() += area.height();
    }
    if (stale)
        QTimer::singleShot(0, this, &RuleEditor::colourVisibleBlocks);
    return blocks;
}

// The selections of the paint, the text's and the extra ones, as ranges of the block. One
// that selects nothing but spans the whole width marks the line its cursor is on.
QVector<QTextLayout::FormatRange> RuleEditor::selectionsIn(const QAbstractTextDocumentLayout::PaintContext &context,
                                                           const QTextBlock &block, bool &textSelected) const
{
    textSelected = false;
    QVector<QTextLayout::FormatRange> ranges;
    const int start = block.position();
    const int length = block.length();
    for (const QAbstractTextDocumentLayout::Selection &selection : context.selections) {
        const QTextCursor &cursor = selection.cursor;
        if (cursor.hasSelection()) {
            const int from = qMax(cursor.selectionStart() - start, 0);
            const int to = qMin(cursor.selectionEnd() - start, length);
            if (from < to) {
                ranges.append({from, to - from, selection.format});
                textSelected = true;
            }
        } else if (selection.format.hasProperty(QTextFormat::FullWidthSelection) && block.contains(cursor.position())) {
            const QTextLine line = block.layout()->lineForTextPosition(cursor.position() - start);
            // The last line takes the block's end with it.
            const int lineEnd = line.textStart() + line.textLength();
            ranges.append({line.textStart(), line.textLength() + (lineEnd == length - 1 ? 1 : 0), selection.format});
        }
    }
    return ranges;
}

void RuleEditor::paintOwnBlock(QPainter &painter, PaintedBlock &painted, const QColor &text, const QRect &exposed)
{
    painted.colours = coloursOf(painted.block);
    // As Qt lays a line's background: each over the underline drawn, within it, under the one
    // before, and the underline once more over the text.
    for (const QTextLayout::FormatRange &selection : painted.selections) {
        const QPainterPath region = lineBackground(painted, selection, exposed);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(selection.format.background());
        painter.drawPath(region);
        painter.setClipPath(region, Qt::IntersectClip);
        paintWavesOf(painter, painted);
        painter.restore();
    }
    ColouredText::draw(painter, *painted.block.layout(), painted.colours, painted.offset, text, exposed);
    // Over a background, the underline goes over the text before the cursor does.
    if (!painted.selections.isEmpty()) {
        paintWavesOf(painter, painted);
        painted.wavesDrawn = true;
    }
}

// Where Qt lays the background of a selection of the whole width (selectionsIn() gives one
// line): on the line it starts on, from its start to the right edge, as high as the line.
QPainterPath RuleEditor::lineBackground(const PaintedBlock &painted, const QTextLayout::FormatRange &selection,
                                        const QRect &exposed) const
{
    const QTextLayout &layout = *painted.block.layout();
    const QTextLine line = layout.lineForTextPosition(selection.start);
    QPainterPath region;
    if (!line.isValid())
        return region;
    const QRectF clip(exposed);
    const QPointF origin = painted.offset + layout.position();
    const QRectF text = line.naturalTextRect().translated(origin);
    const qreal left = origin.x() + line.cursorToX(selection.start);
    region.addRect(QRectF(left, text.top(), clip.right() - left, text.height()) & clip);
    return region;
}

// The text cursor in its block, or where a drag would drop its text, or inside an input
// method's text.
void RuleEditor::paintCursor(QPainter &painter, const PaintedBlock &painted,
                             const QAbstractTextDocumentLayout::PaintContext &context)
{
    const QTextLayout &layout = *painted.block.layout();
    int cursor = context.cursorPosition - painted.block.position();
    if (context.cursorPosition < -1) {
        if (isReadOnly() || layout.preeditAreaText().isEmpty())
            return;
        cursor = layout.preeditAreaPosition() - (context.cursorPosition + 2);
    } else if (cursor < 0 || cursor >= painted.block.length()
               || (isReadOnly() && !(textInteractionFlags() & Qt::TextSelectableByKeyboard))) {
        return;
    }
    layout.drawCursor(&painter, painted.offset, cursor, cursorWidth());
}

// The wavy underlines over the text just painted, from the brush origin the paint set. The
// current line and a rejected line that Qt draws keep Qt's own underline (highlightsLine()).
void RuleEditor::paintWaves(QPainter &painter, const std::vector<PaintedBlock> &blocks)
{
    for (const PaintedBlock &painted : blocks) {
        if (!painted.wavesDrawn)
            paintWavesOf(painter, painted);
    }
}

// A block's waves, from the colours it was drawn in, or from its layout when Qt drew it.
void RuleEditor::paintWavesOf(QPainter &painter, const PaintedBlock &painted)
{
    const QTextLayout &layout = *painted.block.layout();
    m_waves.paint(painter, layout, painted.block.text(), painted.own ? painted.colours : layout.formats(),
                  painted.offset, font());
}

void RuleEditor::startWarningCheck()
{
    m_routing->request(text(), m_revision);
}

void RuleEditor::refreshWarnings()
{
    m_warningTimer.stop();
    applyWarnings(m_revision, RoutingCheck::check(text()));
    while (continueWarnings()) {
    }
}

void RuleEditor::applyWarnings(int revision, const QVector<RoutingCheck::Warning> &warnings)
{
    // A check of an older text: the newer one is on its way.
    if (revision != m_revision)
        return;
    m_warningJob = WarningJob();
    m_warningJob.revision = revision;
    m_warningJob.warnings = warnings;
    m_warningJob.block = document()->firstBlock();
    m_warningSlices.start(0);
}

// One slice of placing the warnings, walking the blocks in document order: each block gets
// the new warnings of its lines, and loses warnings the new check no longer gives. False when
// the job is done or no longer applies.
bool RuleEditor::continueWarnings()
{
    WarningJob &job = m_warningJob;
    if (job.revision != m_revision) {
        m_warningSlices.stop();
        return false;
    }
    QElapsedTimer slice;
    slice.start();
    while (job.block.isValid() && slice.nsecsElapsed() < 4000000) {
        LineState *state = stateOf(job.block);
        const int lines = 1 + (state ? state->extraLines() : 0);
        const int first = job.next;
        while (job.next < job.warnings.size() && job.warnings.at(job.next).line < job.blockFirstLine + lines)
            ++job.next;
        // Exactly as many as the block has: there are as many of these as warned blocks.
        QVector<RoutingCheck::Warning> own = job.warnings.mid(first, job.next - first);
        for (RoutingCheck::Warning &warning : own)
            warning.line -= job.blockFirstLine;
        if (own != (state ? state->warnings() : QVector<RoutingCheck::Warning>())) {
            stateFor(job.block)->setWarnings(own);
            markStale(job.block);
        }
        job.blockFirstLine += lines;
        job.block = job.block.next();
    }
    colourVisibleBlocks();
    m_lineNumbers->update();
    announceDiagnostics();
    if (!job.block.isValid())
        m_warningSlices.stop();
    return job.block.isValid();
}

void RuleEditor::announceDiagnostics()
{
    emit diagnosticsChanged(errorCount(), warningCount());
}

void RuleEditor::updateExtraSelections()
{
    QList<QTextEdit::ExtraSelection> selections;
    // The current line, faintly, as in every code editor.
    QTextEdit::ExtraSelection current;
    QColor faint = palette().color(QPalette::Highlight);
    faint.setAlpha(m_highlighter.isDark() ? 40 : 22);
    current.format.setBackground(faint);
    current.format.setProperty(QTextFormat::FullWidthSelection, true);
    current.cursor = textCursor();
    current.cursor.clearSelection();
    selections.append(current);
    if (!m_errorMark.isNull()) {
        QTextEdit::ExtraSelection mark;
        QColor error = m_highlighter.errorColour();
        error.setAlpha(m_highlighter.isDark() ? 70 : 45);
        mark.format.setBackground(error);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = m_errorMark;
        selections.append(mark);
    }
    setExtraSelections(selections);
}

Hover RuleEditor::hoverAt(const QPoint &viewportPoint) const
{
    const QTextBlock block = cursorForPosition(viewportPoint).block();
    if (!block.isValid() || !block.layout())
        return Hover();
    const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
    if (!geometry.contains(viewportPoint))
        return Hover();
    // Only over the text itself, not the blank beside or below it.
    const QPointF local = viewportPoint - geometry.topLeft();
    const QTextLayout *layout = block.layout();
    int position = -1;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (local.y() < line.y() || local.y() >= line.y() + line.height())
            continue;
        if (line.textLength() > 0 && local.x() <= line.x() + line.naturalTextWidth())
            position = line.xToCursor(local.x());
        break;
    }
    if (position < 0)
        return Hover();
    const QString exact = StandIns::exactText(block);
    return RuleHover::at(exact, block.blockNumber(), position, firstLineOf(block),
                         stateOf(block) ? stateOf(block)->warnings() : QVector<RoutingCheck::Warning>(),
                         showsErrors(block));
}

QString RuleEditor::hoverTextAt(const QPoint &viewportPoint) const
{
    return hoverAt(viewportPoint).text();
}

QVector<Diagnostic> RuleEditor::diagnosticsBeside(int gutterY) const
{
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= gutterY) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (gutterY < bottom) {
            const LineState *state = stateOf(block);
            QVector<Diagnostic> found =
                BlockDiagnostics::of(StandIns::exactText(block), block.blockNumber(), firstLineOf(block),
                                     state ? state->warnings() : QVector<RoutingCheck::Warning>());
            // The line being typed shows its error after a pause, as its mark does.
            if (!showsErrors(block))
                found.erase(std::remove_if(found.begin(), found.end(),
                                           [](const Diagnostic &d) { return d.severity == Diagnostic::Severity::Error; }),
                            found.end());
            return found;
        }
        block = block.next();
        top = bottom;
    }
    return {};
}

bool RuleEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPoint inViewport = viewport()->mapFrom(this, help->pos());
        const QString text = TipText::html(hoverAt(inViewport));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QPlainTextEdit::event(event);
}

void RuleEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeLineNumbers();
    colourVisibleBlocks();
}

void RuleEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_highlighter.setPalette(palette());
        ++m_formatGeneration;
        colourVisibleBlocks();
        updateExtraSelections();
        m_lineNumbers->update();
    } else if (event->type() == QEvent::FontChange) {
        m_numbers.setFont(font());
        // The font ranges hold what differs from the font.
        ++m_formatGeneration;
        colourVisibleBlocks();
        updateLineNumberAreaWidth();
        emit zoomed();
    }
}

void RuleEditor::wheelEvent(QWheelEvent *event)
{
    // Ctrl and the wheel zoom, as in every editor.
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y() / 120;
        if (steps > 0)
            zoomIn(steps);
        else if (steps < 0)
            zoomOut(-steps);
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

QMimeData *RuleEditor::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(StandIns::exactText(textCursor()));
    return data;
}

void RuleEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    StandIns::insert(cursor, source->text());
    ensureCursorVisible();
}

// Typed text that a paragraph break of the document would replace goes in exactly. Which
// keys type anything at all is Qt's rule for a text edit.
bool RuleEditor::typesStandIns(const QKeyEvent *event) const
{
    const QString text = event->text();
    if (isReadOnly() || !StandIns::needStandIns(text))
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    const QChar first = text.at(0);
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || first.category() == QChar::Other_Format
           || (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

void RuleEditor::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly() || event->replacementLength() != 0 || !StandIns::needStandIns(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
    } else {
        QTextCursor cursor = textCursor();
        StandIns::insert(cursor, event->commitString());
        setTextCursor(cursor);
        QInputMethodEvent preedit(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&preedit);
    }
    // The text being composed is Qt's to draw, and so is its line while it lasts.
    recolourLine(textCursor().blockNumber());
}

// Completion -------------------------------------------------------------------------------

void RuleEditor::keyPressEvent(QKeyEvent *event)
{
    if (completeOnKey(event))
        return;
    if (typesStandIns(event)) {
        QTextCursor cursor = textCursor();
        StandIns::insert(cursor, event->text());
        setTextCursor(cursor);
        event->accept();
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (typed || event->key() == Qt::Key_Backspace)
        offerCompletion();
    else
        m_completer->popup()->hide();
}

// While the list is open, Enter and Tab take the chosen word and Escape closes it.
bool RuleEditor::completeOnKey(QKeyEvent *event)
{
    QAbstractItemView *popup = m_completer->popup();
    if (!popup->isVisible())
        return false;
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Tab:
        insertCompletion(popup->currentIndex().isValid() ? popup->currentIndex().data().toString()
                                                         : m_completer->currentCompletion());
        popup->hide();
        return true;
    case Qt::Key_Escape:
        popup->hide();
        return true;
    default:
        return false;
    }
}

void RuleEditor::offerCompletion()
{
    const QTextCursor cursor = textCursor();
    const QString exact = StandIns::exactText(cursor.block());
    const Completion completion = RuleCompletion::at(exact, cursor.blockNumber(), cursor.positionInBlock(),
                                                     m_totals->rules);
    QAbstractItemView *popup = m_completer->popup();
    if (completion.kind == CompletionContext::Kind::None) {
        popup->hide();
        return;
    }
    // Sensors and actions are fixed lists; the devices change with the text.
    if (completion.kind != m_completing || completion.kind == CompletionContext::Kind::Device) {
        m_words->setStringList(completion.words);
        m_completing = completion.kind;
    }
    const QString prefix = exact.mid(completion.range.start.column,
                                     completion.range.end.column - completion.range.start.column);
    m_completer->setCompletionPrefix(prefix);
    if (m_completer->completionCount() == 0
        || (m_completer->completionCount() == 1 && m_completer->currentCompletion() == prefix)) {
        popup->hide();
        return;
    }
    popup->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    QRect where = cursorRect();
    where.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width() + 8);
    m_completer->complete(where);
}

void RuleEditor::insertCompletion(const QString &word)
{
    QTextCursor cursor = textCursor();
    const int typed = m_completer->completionPrefix().size();
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, typed);
    StandIns::insert(cursor, word);
    setTextCursor(cursor);
}

// The gutter -------------------------------------------------------------------------------

int RuleEditor::lineNumberAreaWidth() const
{
    return lineNumberAreaWidth(blockCount() + m_totals->rules.extraLines());
}

int RuleEditor::lineNumberAreaWidth(int lines) const
{
    int digits = 1;
    for (int max = qMax(1, lines); max >= 10; max /= 10)
        ++digits;
    // Room for a mark before the numbers.
    return fontMetrics().height() + 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(digits, 2);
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
        colourVisibleBlocks();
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

// The gutter's row beside a block on screen; nothing for a block off screen.
void RuleEditor::updateGutterRow(int blockNumber)
{
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= viewport()->height() && block.blockNumber() <= blockNumber) {
        const qreal height = blockBoundingRect(block).height();
        if (block.blockNumber() == blockNumber) {
            // A pixel more on each side: rows are painted at rounded heights.
            m_lineNumbers->update(0, qFloor(top) - 1, m_lineNumbers->width(), qCeil(height) + 2);
            return;
        }
        top += height;
        block = block.next();
    }
}

RuleEditor::GutterMark RuleEditor::gutterMarkOf(const QTextBlock &block) const
{
    const LineState *state = stateOf(block);
    if (state && state->errors() > 0 && showsErrors(block))
        return GutterMark::Error;
    return state && !state->warnings().isEmpty() ? GutterMark::Warning : GutterMark::None;
}

namespace {

// An error is a round mark with a cross and a warning a triangle with a bar: told apart by
// their shapes, not only by their colours.
void paintMark(QPainter &painter, const QRectF &box, bool error, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QRectF r = box.adjusted(1.5, 1.5, -1.5, -1.5);
    QPen inner(error ? QColor(Qt::white) : QColor(0x20, 0x20, 0x20), qMax(1.5, r.width() / 7));
    inner.setCapStyle(Qt::RoundCap);
    if (error) {
        painter.drawEllipse(r);
        painter.setPen(inner);
        const QRectF cross = r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    } else {
        QPainterPath triangle;
        triangle.moveTo(r.center().x(), r.top());
        triangle.lineTo(r.right(), r.bottom());
        triangle.lineTo(r.left(), r.bottom());
        triangle.closeSubpath();
        painter.drawPath(triangle);
        painter.setPen(inner);
        painter.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.35),
                         QPointF(r.center().x(), r.top() + r.height() * 0.65));
        painter.drawPoint(QPointF(r.center().x(), r.top() + r.height() * 0.82));
    }
    painter.restore();
}

} // namespace

// The marks are drawn once for their size and colour and then copied beside each line: a page
// of marks drawn shape by shape cost more than its numbers.
const QPixmap &RuleEditor::markPixmap(bool error, int size, qreal ratio)
{
    const QColor colour = error ? m_highlighter.errorColour() : m_highlighter.warningColour();
    MarkPixmap &mark = m_markPixmaps[error ? 1 : 0];
    if (mark.pixmap.isNull() || mark.size != size || mark.colour != colour || mark.pixmap.devicePixelRatio() != ratio) {
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintMark(painter, QRectF(0, 0, size, size), error, colour);
        painter.end();
        mark = {pixmap, size, colour};
    }
    return mark.pixmap;
}

void RuleEditor::paintLineNumbers(QPaintEvent *event)
{
    QPainter painter(m_lineNumbers);
    const QPalette colours = palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    painter.setFont(font());
    QColor dim = colours.color(QPalette::Text);
    dim.setAlphaF(0.45);
    const int markSize = fontMetrics().height();
    const qreal ratio = m_lineNumbers->devicePixelRatioF();
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int current = textCursor().blockNumber();
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(block.blockNumber() == current ? colours.color(QPalette::Text) : dim);
            m_numbers.draw(painter,
                           QRect(markSize + 4, top, m_lineNumbers->width() - markSize - 8, fontMetrics().height()),
                           firstLineOf(block));
            const GutterMark mark = gutterMarkOf(block);
            if (mark != GutterMark::None)
                painter.drawPixmap(QPointF(2, top + (fontMetrics().height() - markSize) / 2.0),
                                   markPixmap(mark == GutterMark::Error, markSize, ratio));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}
