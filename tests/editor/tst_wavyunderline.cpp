// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's wavy underline, painted once per line, gives the pixels of Qt's own.
#include "textpixels.h"
#include "app/editor/wavyunderline.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

class TestWavyUnderline : public QObject
{
    Q_OBJECT

private slots:
    void samePixelsAsQt_data();
    void samePixelsAsQt();
};

namespace {

enum class Wave { Qt, Own, None };

// A line of rules laid out as the editor does, in ranges of two characters, every other
// one bold, each third one unmarked and the colour changing every five, with the wave drawn
// by Qt, by the painter or not at all.
QImage render(const QString &text, qreal width, qreal originX, Wave wave)
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QVector<QTextLayout::FormatRange> ranges;
    for (int start = 0, i = 0; start < text.size(); start += 2, ++i) {
        QTextCharFormat format;
        if (i % 3 != 2) {
            format.setUnderlineColor(QColor(i / 5 % 2 ? "#e00000" : "#d49a00"));
            if (wave == Wave::Qt)
                format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        }
        if (i % 2 == 0)
            format.setFontWeight(QFont::Bold);
        format.setForeground(QColor(i % 2 ? "#1a4f9c" : "#b35900"));
        ranges.append({start, int(qMin(2, int(text.size()) - start)), format});
    }
    layout.setFormats(ranges);
    TextPixels::layOut(layout, width);
    QImage image = TextPixels::canvasFor(layout, width);
    QPainter painter(&image);
    const QPointF offset(originX, 3);
    painter.setBrushOrigin(offset);
    layout.draw(&painter, offset);
    if (wave == Wave::Own) {
        WavyUnderline waves;
        waves.paint(painter, layout, text, layout.formats(), offset, font);
    }
    return image;
}

} // namespace

void TestWavyUnderline::samePixelsAsQt_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("originX");
    const QString rule = QStringLiteral("8->t1,ax:2,3,4,5,6,7,9,10,11,12,13,14,15,16,17,18,19,20 # larga");
    QTest::newRow("one line") << rule << 700.0 << 0.0;
    QTest::newRow("from a fraction of a pixel") << rule << 700.0 << 0.5;
    QTest::newRow("wrapped anywhere") << rule << 150.0 << 0.0;
    QTest::newRow("wrapped at blanks") << QStringLiteral("5->t1:7 # uno dos tres cuatro cinco seis") << 120.0 << 3.0;
    QTest::newRow("blanks at the end") << rule + QStringLiteral("   ") << 700.0 << 0.0;
    QTest::newRow("blanks across a wrap") << rule + QString(90, QLatin1Char(' ')) << 300.0 << 0.25;
    // clang-format on
}

void TestWavyUnderline::samePixelsAsQt()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(qreal, originX);
    const QImage qt = render(text, width, originX, Wave::Qt);
    const QImage own = render(text, width, originX, Wave::Own);
    QCOMPARE(own.size(), qt.size());
    QCOMPARE(TextPixels::differingPixels(own, qt), 0);
    QVERIFY(qt != render(text, width, originX, Wave::None));
}

QTEST_MAIN(TestWavyUnderline)
#include "tst_wavyunderline.moc"
