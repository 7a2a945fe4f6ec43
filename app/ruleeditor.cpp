// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor: a plain-text editor with line numbers, highlighting, errors and routing
// warnings shown while typing, and a way to point at the line a verification rejected.
#include "ruleeditor.h"

#include "linediagnostics.h"
#include "linenumberarea.h"
#include "routingcheck.h"
#include "rulehighlighter.h"
#include "textlines.h"

#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

namespace {

const int warningDelayMilliseconds = 300;

// Character position where the given line starts, counting lines as the pass does.
int positionOfLine(const QString &text, int lineNumber)
{
    int position = -1;
    int current = 0;
    TextLines::forEachLine(text, [&](QStringView line) {
        if (++current == lineNumber) {
            position = int(line.data() - text.data());
            return false;
        }
        return true;
    });
    return position;
}

} // namespace

RuleEditor::RuleEditor(QWidget *parent)
    : QPlainTextEdit(parent), m_lineNumbers(new LineNumberArea(this)),
      m_highlighter(new RuleHighlighter(document(), &m_standIns))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &RuleEditor::update_line_number_area_width);
    connect(this, &QPlainTextEdit::updateRequest, this, &RuleEditor::update_line_number_area);
    update_line_number_area_width();

    m_warningTimer.setSingleShot(true);
    m_warningTimer.setInterval(warningDelayMilliseconds);
    connect(&m_warningTimer, &QTimer::timeout, this, &RuleEditor::refresh_warnings);
    // Only edits move the revision; the highlighter repainting a line reports a change too.
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        if (document()->revision() == m_revision)
            return;
        m_revision = document()->revision();
        clear_error_mark();
        m_warningTimer.start();
    });
}

QString RuleEditor::text() const
{
    // Inside the document every paragraph break is a PARAGRAPH SEPARATOR; the real ones of
    // the text are stand-ins there.
    QString raw = document()->toRawText();
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator)
            c = QLatin1Char('\n');
    }
    return m_standIns.reveal(raw);
}

void RuleEditor::setText(const QString &text)
{
    setPlainText(m_standIns.hide(text));
}

QMimeData *RuleEditor::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    QString selected = textCursor().selectedText();
    for (QChar &c : selected) {
        if (c == QChar::ParagraphSeparator)
            c = QLatin1Char('\n');
    }
    data->setText(m_standIns.reveal(selected));
    return data;
}

void RuleEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    textCursor().insertText(m_standIns.hideInserted(source->text()));
    ensureCursorVisible();
}

int RuleEditor::line_number_area_width() const
{
    int digits = 1;
    for (int max = qMax(1, blockCount()); max >= 10; max /= 10)
        ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(digits, 2);
}

void RuleEditor::update_line_number_area_width()
{
    setViewportMargins(line_number_area_width(), 0, 0, 0);
}

void RuleEditor::update_line_number_area(const QRect &rect, int dy)
{
    if (dy)
        m_lineNumbers->scroll(0, dy);
    else
        m_lineNumbers->update(0, rect.y(), m_lineNumbers->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        update_line_number_area_width();
}

void RuleEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_lineNumbers->setGeometry(QRect(area.left(), area.top(), line_number_area_width(), area.height()));
}

void RuleEditor::paint_line_numbers(QPaintEvent *event)
{
    QPainter painter(m_lineNumbers);
    painter.fillRect(event->rect(), QColor(0xf0, 0xf0, 0xf0));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int current = textCursor().blockNumber();
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(block.blockNumber() == current ? QColor(0x20, 0x20, 0x20) : QColor(0x90, 0x90, 0x90));
            // Numbered as the verification pass counts: a vertical tab or line separator
            // inside a paragraph starts a line there too (the highlighter keeps the count).
            const int extraLines = qMax(0, block.previous().userState());
            painter.drawText(0, top, m_lineNumbers->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1 + extraLines));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

void RuleEditor::mark_error_line(int lineNumber)
{
    const int position = positionOfLine(text(), lineNumber);
    if (position < 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(position);
    setTextCursor(cursor);
    centerCursor();

    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(QColor(0xff, 0xd6, 0xd6));
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.cursor = cursor;
    m_errorMark = {selection};
    update_extra_selections();
}

void RuleEditor::clear_error_mark()
{
    if (m_errorMark.isEmpty())
        return;
    m_errorMark.clear();
    update_extra_selections();
}

void RuleEditor::update_extra_selections()
{
    setExtraSelections(m_errorMark);
}

void RuleEditor::refresh_warnings()
{
    m_warningTimer.stop();
    QHash<int, QString> warnings;
    for (const RoutingCheck::Warning &warning : RoutingCheck::check(text()))
        warnings.insert(warning.line, warning.message);
    m_highlighter->set_warnings(warnings);
}

QString RuleEditor::diagnostics_at(const QPoint &viewportPoint) const
{
    const QTextBlock block = cursorForPosition(viewportPoint).block();
    const auto *diagnostics = static_cast<const LineDiagnostics *>(block.userData());
    if (!diagnostics)
        return QString();
    QStringList texts = diagnostics->errors;
    for (const QString &warning : diagnostics->warnings)
        texts.append(QStringLiteral("Aviso: ") + warning);
    return texts.join(QLatin1Char('\n'));
}

bool RuleEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPoint inViewport = viewport()->mapFrom(this, help->pos());
        const QString text = diagnostics_at(inViewport);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QPlainTextEdit::event(event);
}
