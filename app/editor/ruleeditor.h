// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor: a plain-text editor that numbers, colours and checks rules as they are
// typed, shows routing warnings, completes names and points at the line a verification
// rejected.
#pragma once

#include "app/editor/blockcolours.h"
#include "app/editor/blockpainter.h"
#include "app/editor/modelhandle.h"
#include "app/editor/rulehighlighter.h"
#include "app/editor/standins.h"
#include "base/timesource.h"
#include "language/diagnostic.h"
#include "language/rulehover.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>

#include <memory>
#include <vector>

class CompletionPopup;
class LineNumberArea;
class PauseTimer;

// Work on a keystroke is proportional to what changed, never to the document: the document
// model (RuleDocument, fed by ModelHandle) reads again only the blocks a change touched, a
// block gets its colours when it is laid out and lays out and repaints alone when it changes
// (RuleDocumentLayout), and the routing warnings, which depend on the whole text, are worked
// out by the model from the facts it keeps after a pause in typing. The editor keeps no model
// of its own: it asks the model for lines, errors, warnings and diagnostics. It keeps the
// events and input;
// BlockColours colours the blocks on screen and says who draws each, BlockPainter draws them,
// the gutter (LineNumberArea) paints itself and CompletionPopup offers names.
class RuleEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The pause in typing after which a line shows its error, and the one after which the
    // routing warnings are worked out again, wait on clocks made from time: the system's, the
    // window's or a test's.
    explicit RuleEditor(const TimeSource &time = TimeSource::steady(), QWidget *parent = nullptr);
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

    // The document model of the text, which the window and the map ask too; and the same
    // asked by block.
    const RuleDocument &model() const { return m_model->model(); }
    const ModelHandle &blocks() const { return *m_model; }
    // Line numbers as the verification pass counts them, from 1.
    int firstLineOf(const QTextBlock &block) const { return m_model->firstLineOf(block); }
    // A cursor at the start of that line; a null cursor when there is no such line.
    QTextCursor cursorAtLine(int lineNumber) const { return m_model->cursorAtLine(lineNumber); }

    // Puts the cursor on the line, column (UTF-16 code units) from its start, scrolls it into
    // view and highlights the line until the next edit.
    void markErrorLine(int lineNumber, int column = 0);
    bool hasErrorMark() const { return !m_errorMark.isNull(); }
    const QTextCursor &errorMark() const { return m_errorMark; }

    int errorCount() const;
    int warningCount() const { return model().checkedWarningCount(); }
    // False for the block being typed in, whose errors wait for a pause.
    bool showsErrors(const QTextBlock &block) const { return block.blockNumber() != m_typingBlock; }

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
    const RuleHighlighter &highlighter() const { return m_highlighter; }
    // Where the view starts, for the gutter beside it.
    using QPlainTextEdit::contentOffset;
    using QPlainTextEdit::firstVisibleBlock;

    // The colours of a block, as the highlighter gives them now and as they are shown: from
    // the layout of a block Qt draws, from the highlighter for one the editor draws.
    QVector<QTextLayout::FormatRange> coloursOf(const QTextBlock &block) const { return m_colours.coloursOf(block); }
    QVector<QTextLayout::FormatRange> coloursShown(const QTextBlock &block) const
    {
        return m_colours.coloursShown(block);
    }
    // What an empty document shows in grey, drawn at once: Qt works out whether to draw the
    // placeholder only when the text changes, so one set on the first, empty document would
    // wait for the first edit.
    void setPlaceholder(const QString &text);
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
    void onCursorMoved();
    void onSelectionChanged();
    void onContentsChange(int position, int removed, int added);
    std::vector<BlockPainter::Block> blocksToPaint(const QRect &exposed,
                                                   const QAbstractTextDocumentLayout::PaintContext &context);
    void stopTyping();
    void checkWarnings();
    void announceDiagnostics();
    void keepUntilTheEditEnds(const QList<QTextCursor> &cursors);
    void updateExtraSelections();
    void placeLineNumbers();
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect &rect, int dy);
    bool typesStandIns(const QKeyEvent *event) const;

    std::unique_ptr<ModelHandle> m_model;
    RuleHighlighter m_highlighter;
    BlockColours m_colours;
    BlockPainter m_painter;
    LineNumberArea *m_lineNumbers;
    CompletionPopup *m_completion;
    PauseTimer *m_warningTimer;
    PauseTimer *m_typingTimer;
    int m_typingBlock = -1;     // the block being typed in, whose errors wait for a pause
    QTextCursor m_errorMark;    // the start of the line a verification rejected
    QPair<int, int> m_selected; // the text selected, as start and end; 0, 0 for none
    bool m_loading = false;     // a new text is going in: its blocks are read once it is in
};
