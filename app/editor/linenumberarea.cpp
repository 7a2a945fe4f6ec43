// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter beside the rule editor: line numbers as the verification pass counts them, the
// marks of errors and warnings, and their tooltips.
#include "app/editor/linenumberarea.h"

#include "app/editor/modelhandle.h"
#include "app/editor/ruleeditor.h"
#include "app/editor/tiptext.h"
#include "language/blockdiagnostics.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

LineNumberArea::LineNumberArea(RuleEditor *editor) : QWidget(editor), m_editor(editor)
{
    setAccessibleName(QStringLiteral("Números de línea"));
    m_numbers.setFont(editor->font());
}

QSize LineNumberArea::sizeHint() const
{
    return QSize(m_editor->lineNumberAreaWidth(), 0);
}

int LineNumberArea::widthFor(int lines) const
{
    int digits = 1;
    for (int max = qMax(1, lines); max >= 10; max /= 10)
        ++digits;
    // Room for a mark before the numbers.
    const QFontMetrics metrics = m_editor->fontMetrics();
    return metrics.height() + 8 + metrics.horizontalAdvance(QLatin1Char('9')) * qMax(digits, 2);
}

// Where the first block on screen starts in the view: the editor places each block below the
// one before, from the content offset on.
qreal LineNumberArea::firstBlockTop() const
{
    const QTextBlock first = m_editor->firstVisibleBlock();
    return m_editor->document()->documentLayout()->blockBoundingRect(first).translated(m_editor->contentOffset()).top();
}

qreal LineNumberArea::heightOf(const QTextBlock &block) const
{
    return m_editor->document()->documentLayout()->blockBoundingRect(block).height();
}

void LineNumberArea::updateRow(int blockNumber)
{
    QTextBlock block = m_editor->firstVisibleBlock();
    qreal top = firstBlockTop();
    const int viewHeight = m_editor->viewport()->height();
    while (block.isValid() && top <= viewHeight && block.blockNumber() <= blockNumber) {
        const qreal height = heightOf(block);
        if (block.blockNumber() == blockNumber) {
            // A pixel more on each side: rows are painted at rounded heights.
            update(0, qFloor(top) - 1, width(), qCeil(height) + 2);
            return;
        }
        top += height;
        block = block.next();
    }
}

LineNumberArea::Mark LineNumberArea::markOf(const QTextBlock &block) const
{
    const ModelHandle &blocks = m_editor->blocks();
    if (blocks.errorsOf(block) > 0 && m_editor->showsErrors(block))
        return Mark::Error;
    return blocks.warningsOf(block).isEmpty() ? Mark::None : Mark::Warning;
}

QTextBlock LineNumberArea::blockBeside(int y) const
{
    QTextBlock block = m_editor->firstVisibleBlock();
    int top = qRound(firstBlockTop());
    while (block.isValid() && top <= y) {
        const int bottom = top + qRound(heightOf(block));
        if (y < bottom)
            return block;
        block = block.next();
        top = bottom;
    }
    return QTextBlock();
}

QVector<Diagnostic> LineNumberArea::diagnosticsBeside(int y) const
{
    const QTextBlock block = blockBeside(y);
    if (!block.isValid())
        return {};
    QVector<Diagnostic> found = m_editor->model().diagnosticsOf(block.blockNumber());
    // The line being typed shows its error after a pause, as its mark does.
    if (!m_editor->showsErrors(block))
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [](const Diagnostic &d) { return d.severity == Diagnostic::Severity::Error; }),
                    found.end());
    return found;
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
const QPixmap &LineNumberArea::markPixmap(bool error, int size, qreal ratio)
{
    const RuleHighlighter &highlighter = m_editor->highlighter();
    const QColor colour = error ? highlighter.errorColour() : highlighter.warningColour();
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

void LineNumberArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPalette colours = m_editor->palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    painter.setFont(m_editor->font());
    QColor dim = colours.color(QPalette::Text);
    dim.setAlphaF(0.45);
    const QFontMetrics metrics = m_editor->fontMetrics();
    const int markSize = metrics.height();
    const qreal ratio = devicePixelRatioF();
    QTextBlock block = m_editor->firstVisibleBlock();
    int top = qRound(firstBlockTop());
    int bottom = top + qRound(heightOf(block));
    const int current = m_editor->textCursor().blockNumber();
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(block.blockNumber() == current ? colours.color(QPalette::Text) : dim);
            m_numbers.draw(painter, QRect(markSize + 4, top, width() - markSize - 8, metrics.height()),
                           m_editor->firstLineOf(block));
            const Mark mark = markOf(block);
            if (mark != Mark::None)
                painter.drawPixmap(QPointF(2, top + (metrics.height() - markSize) / 2.0),
                                   markPixmap(mark == Mark::Error, markSize, ratio));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(heightOf(block));
    }
}

bool LineNumberArea::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QString text = TipText::html(diagnosticsBeside(help->pos().y()));
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}
