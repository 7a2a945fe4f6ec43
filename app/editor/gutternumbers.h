// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter's line numbers, drawn from the digits' glyphs, shaped once for the font.
#pragma once

#include <QFont>
#include <QGlyphRun>

class QPainter;
class QRect;

// Drawing a number as text lays it out again every time: on Page Down, a tenth of the view's
// paint went to the gutter's numbers. Digits of one width, one glyph each, give the same
// pixels placed by hand: right-aligned as QPainter::drawText places them, each at the digit
// width after the one before. A font whose digits are not such draws as text.
class GutterNumbers
{
public:
    void setFont(const QFont &font);
    // As painter.drawText(box, Qt::AlignRight, QString::number(number)) with the font.
    void draw(QPainter &painter, const QRect &box, int number) const;

private:
    void shape() const;

    QFont m_font;
    mutable bool m_shaped = false;
    mutable QGlyphRun m_digits; // "0123456789", when usable
    mutable quint32 m_glyphs[10] = {};
    mutable qreal m_advance = 0;
    mutable qreal m_baseline = 0;
};
