// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter's line numbers, drawn from the digits' glyphs, shaped once for the font.
#include "app/editor/gutternumbers.h"

#include <QPainter>
#include <QRect>
#include <QTextLayout>
#include <QVarLengthArray>

void GutterNumbers::setFont(const QFont &font)
{
    m_font = font;
    m_shaped = false;
}

// Shaped when first drawn: the editor is made with the application's font and given its
// own before it shows, so shaping at once shaped the digits at start for a font the gutter
// never draws in.
void GutterNumbers::shape() const
{
    m_shaped = true;
    m_digits = QGlyphRun();
    QTextLayout layout(QStringLiteral("0123456789"), m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 10)
        return;
    const QVector<QPointF> positions = runs.first().positions();
    const qreal advance = line.horizontalAdvance() / 10;
    for (int i = 0; i < 10; ++i) {
        if (positions[i].x() != i * advance || positions[i].y() != positions[0].y())
            return;
        m_glyphs[i] = runs.first().glyphIndexes()[i];
    }
    m_digits = runs.first();
    m_advance = advance;
    m_baseline = positions[0].y() - line.y();
}

void GutterNumbers::draw(QPainter &painter, const QRect &box, int number) const
{
    if (!m_shaped)
        shape();
    const QString text = QString::number(number);
    if (m_digits.isEmpty() || number < 0) {
        painter.setFont(m_font);
        painter.drawText(box, Qt::AlignRight, text);
        return;
    }
    const qreal left = box.x() + box.width() - text.size() * m_advance;
    QVarLengthArray<quint32, 12> glyphs;
    QVarLengthArray<QPointF, 12> positions;
    for (int i = 0; i < text.size(); ++i) {
        glyphs.append(m_glyphs[text.at(i).unicode() - '0']);
        positions.append(QPointF(left + i * m_advance, box.y() + m_baseline));
    }
    QGlyphRun run(m_digits);
    run.setRawData(glyphs.constData(), positions.constData(), int(glyphs.size()));
    painter.drawGlyphRun(QPointF(), run);
}
