// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor: a plain-text editor that numbers, colours and checks rules as they are
// typed, shows routing warnings, completes names and points at the line a verification
// rejected.
#pragma once

#include "app/editor/colouredtext.h"
#include "language/completioncontext.h"
#include "language/diagnostic.h"
#include "app/editor/gutternumbers.h"
#include "app/editor/linestate.h"
#include "language/rulehover.h"
#include "app/editor/rulehighlighter.h"
#include "app/editor/standins.h"
#include "app/editor/wavyunderline.h"

#include <QAbstractTextDocumentLayout>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>

#include <memory>
#include <vector>

class LineNumberArea;
class QCompleter;
class QPainter;
class QPainterPath;
class QStringListModel;
class RoutingRefresh;

// Work on a keystroke is proportional to what changed, never to the document: a change reads
// again only the blocks it touched (their state lives on the blocks), a block gets its colours
// when it is laid out and lays out and repaints alone when it changes (RuleDocumentLayout), and
// the routing warnings, which depend on the whole text, are worked out off the window's
// thread after a pause in typing.
class RuleEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit RuleEditor(QWidget *parent = nullptr);
    ~RuleEditor() override;

    // The document's exact text, as the file holds it and as verification reads it. Unlike
    // toPlainText(), no-break spaces, line and paragraph separators and every other
    // character stay what they are. Put together from the document when asked for, so that
    // a keystroke never costs the length of the document.
    QString text() const;
    // Line ends become LF, as when a file is read.
    void setText(const QString &text);
    // The exact characters of a block, and of a selection with its paragraph breaks as LF.
    QString exactText(const QTextBlock &block) const { return StandIns::exactText(block); }
    QString exactText(const QTextCursor &selection) const { return StandIns::exactText(selection); }
    // Puts exact text in at the cursor, in place of its selection, as one step to undo.
    void insertExact(QTextCursor &cursor, const QString &text) { StandIns::insert(cursor, text); }

    // Line numbers as the verification pass counts them, from 1.
    int firstLineOf(const QTextBlock &block) const;
    // The line of a device's first rule of its own, as the blocks know it; 0 when it has none.
    int firstRuleLineOf(int device) const;
    // A cursor at the start of that line; a null cursor when there is no such line.
    QTextCursor cursorAtLine(int lineNumber) const;

    // Puts the cursor at the start of the line, scrolls it into view and highlights it until
    // the next edit.
    void markErrorLine(int lineNumber);
    bool hasErrorMark() const { return !m_errorMark.isNull(); }

    int errorCount() const;
    int warningCount() const { return m_totals->warnings; }

    // What hovering shows at a point of the viewport: the error and its hint, or what the
    // rule compiles to and its warnings; empty away from the text of a line.
    Hover hoverAt(const QPoint &viewportPoint) const;
    QString hoverTextAt(const QPoint &viewportPoint) const;
    // The errors and warnings of the line beside a height of the gutter, as its tooltip shows
    // them.
    QVector<Diagnostic> diagnosticsBeside(int gutterY) const;

    // Works out the routing warnings now, on this thread; edits do it after a pause.
    void refreshWarnings();

    int lineNumberAreaWidth() const;
    void paintLineNumbers(QPaintEvent *event);

    // The colours of a block, as the highlighter gives them now and as they are shown: from
    // the layout of a block Qt draws, from the highlighter for one the editor draws.
    QVector<QTextLayout::FormatRange> coloursOf(const QTextBlock &block) const;
    QVector<QTextLayout::FormatRange> coloursShown(const QTextBlock &block) const;
    // Whether the editor draws plain text itself (the default) or leaves every block to Qt,
    // whose pixels its own drawing keeps.
    void setDrawsText(bool draws);

signals:
    // The counts shown in the status bar changed.
    void diagnosticsChanged(int errors, int warnings);
    // The text changed by an edit (not by colouring).
    void edited();
    // The text size changed (zoom).
    void zoomed();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void onContentsChange(int position, int removed, int added);
    void readAllBlocks(const QString &text);
    void readBlock(const QTextBlock &block);
    void readBlock(const QTextBlock &block, QStringView exact);
    LineState *stateOf(const QTextBlock &block) const;
    LineState *stateFor(QTextBlock &block);
    static void markStale(QTextBlock &block);
    int blocksOnScreen() const;
    void colourVisibleBlocks();
    struct PaintedBlock
    {
        QTextBlock block;
        QPointF offset;
        QVector<QTextLayout::FormatRange> selections;
        bool own; // drawn by the editor, not by Qt
        QVector<QTextLayout::FormatRange> colours; // the colours it was drawn in, when own
        bool wavesDrawn; // its underline too
    };
    std::vector<PaintedBlock> blocksToPaint(const QRect &exposed,
                                            const QAbstractTextDocumentLayout::PaintContext &context);
    QVector<QTextLayout::FormatRange> selectionsIn(const QAbstractTextDocumentLayout::PaintContext &context,
                                                   const QTextBlock &block, bool &textSelected) const;
    void paintOwnBlock(QPainter &painter, PaintedBlock &painted, const QColor &text, const QRect &exposed);
    QPainterPath lineBackground(const PaintedBlock &painted, const QTextLayout::FormatRange &selection,
                                const QRect &exposed) const;
    void paintCursor(QPainter &painter, const PaintedBlock &painted,
                     const QAbstractTextDocumentLayout::PaintContext &context);
    void paintWaves(QPainter &painter, const std::vector<PaintedBlock> &blocks);
    void paintWavesOf(QPainter &painter, const PaintedBlock &painted);
    void colourBlock(const QTextBlock &block);
    int stampOf(const QTextBlock &block) const;
    bool drawnByQt(const QTextBlock &block) const;
    bool setBlockFormats(const QTextBlock &block);
    bool highlightsLine(const QTextBlock &block) const;
    void recolourLine(int blockNumber);
    bool showsErrors(const QTextBlock &block) const;
    void stopTyping();
    void startWarningCheck();
    void applyWarnings(int revision, const QVector<RoutingCheck::Warning> &warnings);
    bool continueWarnings();
    void announceDiagnostics();
    void updateExtraSelections();
    int lineNumberAreaWidth(int lines) const;
    void placeLineNumbers();
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect &rect, int dy);
    bool typesStandIns(const QKeyEvent *event) const;
    void updateGutterRow(int blockNumber);
    enum class GutterMark { None, Warning, Error };
    GutterMark gutterMarkOf(const QTextBlock &block) const;
    const QPixmap &markPixmap(bool error, int size, qreal ratio);
    bool completeOnKey(QKeyEvent *event);
    void offerCompletion();
    void insertCompletion(const QString &word);

    std::shared_ptr<LineState::Totals> m_totals;
    RuleHighlighter m_highlighter;
    WavyUnderline m_waves;
    GutterNumbers m_numbers;
    int m_formatGeneration = 0;
    LineNumberArea *m_lineNumbers;
    RoutingRefresh *m_routing;
    QTimer m_warningTimer;
    QTimer m_typingTimer;
    int m_typingBlock = -1; // the block being typed in, whose errors wait for a pause
    int m_cursorBlock = 0;  // the block of the current line, whose number stands out
    QTextCursor m_errorMark; // the start of the line a verification rejected
    QPair<int, int> m_selected; // the text selected, as start and end; 0, 0 for none
    bool m_drawsText = true;
    int m_revision = 0; // counts the edits
    bool m_colouring = false;
    bool m_changing = false; // inside an edit's change signal
    bool m_loading = false;  // a new text is going in: its blocks are read once it is in
    // The first line of blocks, cached while no line is added or removed above them.
    mutable std::vector<int> m_firstLines;
    mutable int m_firstLinesRevision = -1;
    // Warnings go onto their blocks in slices of a few milliseconds, in document order, so
    // that tens of thousands of them never hold the window.
    struct WarningJob
    {
        int revision = -1;
        QVector<RoutingCheck::Warning> warnings;
        int next = 0;
        QTextBlock block; // walked through the whole document once
        int blockFirstLine = 1;
    };
    WarningJob m_warningJob;
    QTimer m_warningSlices;
    struct MarkPixmap
    {
        QPixmap pixmap;
        int size = 0;
        QColor colour;
    };
    MarkPixmap m_markPixmaps[2]; // a warning's, an error's
    QCompleter *m_completer;
    QStringListModel *m_words;
    CompletionContext::Kind m_completing = CompletionContext::Kind::None;
};
