// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter's numbers drawn from the digits' glyphs give the pixels of drawing them as text.
#include "app/editor/gutternumbers.h"
#include "textpixels.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QtTest>

// Draws the same column of numbers into two images, one through QPainter::drawText and one through
// GutterNumbers::draw, and counts the pixels that differ. Each data row gives a font family and a
// size; an empty family means the system's fixed font. GutterNumbers gets the font through setFont
// before its first draw.
class TestGutterNumbers : public QObject
{
    Q_OBJECT

private slots:
    void samePixelsAsText_data();
    void samePixelsAsText();
};

void TestGutterNumbers::samePixelsAsText_data()
{
    // clang-format off
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("fixed, 11 pt") << QString() << 11;
    QTest::newRow("fixed, 8 pt") << QString() << 8;
    QTest::newRow("fixed, 17 pt") << QString() << 17;
    QTest::newRow("proportional, 11 pt") << QStringLiteral("DejaVu Sans") << 11;
    QTest::newRow("serif, 13 pt") << QStringLiteral("DejaVu Serif") << 13;
    // clang-format on
}

void TestGutterNumbers::samePixelsAsText()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFont font = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
    font.setPointSize(pointSize);
    GutterNumbers numbers;
    numbers.setFont(font);
    const int rowHeight = QFontMetrics(font).height();
    const QVector<int> shown = {1, 7, 10, 42, 99, 100, 808, 1234, 99999, 100000, 1000000};
    QImage text(160, rowHeight * shown.size() + 8, QImage::Format_RGB32);
    QImage own = text;
    for (QImage *image : {&text, &own}) {
        image->fill(Qt::white);
        QPainter painter(image);
        painter.setFont(font);
        // The pen is partly transparent, so digits that overlap or are painted twice would come
        // out darker than in the text.
        painter.setPen(QColor(0, 0, 0, 115));
        for (int row = 0; row < shown.size(); ++row) {
            // The left edge moves by 0, 1 or 2 pixels from row to row, so the numbers are compared
            // at several positions.
            const QRect box(13 + row % 3, 4 + row * rowHeight, 120, rowHeight);
            if (image == &text)
                painter.drawText(box, Qt::AlignRight, QString::number(shown[row]));
            else
                numbers.draw(painter, box, shown[row]);
        }
    }
    QCOMPARE(TextPixels::differingPixels(own, text), 0);
}

QTEST_MAIN(TestGutterNumbers)
#include "tst_gutternumbers.moc"
