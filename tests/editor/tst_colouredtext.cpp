// SPDX-License-Identifier: GPL-3.0-or-later
// A block drawn in its colours over a layout of its fonts alone gives the pixels of Qt's
// drawing of the same block with every colour range in its layout.
#include "app/editor/colouredtext.h"
#include "app/editor/rulehighlighter.h"
#include "textpixels.h"
#include "app/editor/wavyunderline.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>
#include <QtTest>

// Renders each sample text twice through one helper, once with the layout's own draw over the full
// ranges and once with ColouredText over the font ranges, and counts the pixels that differ. The
// ranges come from a RuleHighlighter built on a light or a dark palette, and both images share
// them. The other two tests take the pieces alone: which texts drawable accepts, and how
// fontRanges reduces a list of ranges. Qt Test runs each _data slot first to fill the rows for the
// slot it is named after.
class TestColouredText : public QObject
{
    Q_OBJECT

private slots:
    void samePixelsAsQt_data();
    void samePixelsAsQt();
    void drawableText_data();
    void drawableText();
    void fontRangesHoldFontsOnly();
};

namespace {

// Reaches Qt as the painter's pen and ColouredText as an argument, so text without a foreground of
// its own has one colour in both images.
const QColor textColour(QStringLiteral("#202020"));

// The block laid out as the editor lays it out, over lines of the given width, and drawn by
// Qt from every range or here from the font ranges; the waves go over it either way.
QImage render(const QString &text, const QVector<QTextLayout::FormatRange> &ranges, const QFont &font, qreal width,
              qreal originX, bool own)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    // The two ways part here. Qt's layout carries every range; the other knows only the fonts, so
    // its colours can reach the image only through the full ranges handed to draw below.
    layout.setFormats(own ? ColouredText::fontRanges(ranges, font) : ranges);
    TextPixels::layOut(layout, width);
    QImage image = TextPixels::canvasFor(layout, width);
    QPainter painter(&image);
    const QPointF offset(originX, 3);
    painter.setBrushOrigin(offset);
    painter.setPen(textColour);
    // Covers the whole image, so neither way of drawing may leave out a line as lying outside the
    // exposed part.
    const QRectF exposed(QPointF(0, 0), QSizeF(image.size()));
    if (own)
        ColouredText::draw(painter, layout, ranges, offset, textColour, exposed);
    else
        layout.draw(&painter, offset, {}, exposed);
    // Made anew for each image, so nothing kept from the first drawing can influence the second.
    WavyUnderline waves;
    waves.paint(painter, layout, text, ranges, offset, font);
    return image;
}

} // namespace

void TestColouredText::samePixelsAsQt_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("originX");
    QTest::addColumn<int>("pointSize");
    // Far too long for the 180 pixels of its row, so it wraps. Both layouts must then break it at
    // the same places, although one of them holds no colours.
    const QString longRule = QStringLiteral("9->t1,ax:20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40 "
                                            "# una línea larga que se parte");
    QTest::newRow("send") << QStringLiteral("2->t1,ax:9,10-20 # escena") << false << false << 700.0 << 0.0 << 10;
    QTest::newRow("receive, warned") << QStringLiteral("3<-t1:6@Vol[10,100]") << true << false << 700.0 << 0.0 << 10;
    // An origin of half a pixel puts the glyphs between whole pixels, where a position rounded by
    // only one of the two ways would show.
    QTest::newRow("rejected") << QStringLiteral("7<-t1:5@Vol[1,2,3]") << false << false << 700.0 << 0.5 << 10;
    QTest::newRow("comment with accents") << QStringLiteral("# ñandú, acción, pingüino") << false << false << 700.0
                                          << 0.0 << 10;
    QTest::newRow("free text") << QStringLiteral("hola, mundo") << false << false << 700.0 << 0.25 << 10;
    QTest::newRow("tabs") << QStringLiteral("\t8->t1:7\t# con tabuladores") << false << false << 700.0 << 0.0 << 10;
    QTest::newRow("wrapped, warned") << longRule << true << false << 180.0 << 0.0 << 10;
    QTest::newRow("tabs, larger") << QStringLiteral("\t8->t1:7\t# con tabuladores") << false << false << 700.0 << 0.0
                                  << 11;
    QTest::newRow("small") << QStringLiteral("2->t1,ax:9,10-20 # escena") << true << false << 700.0 << 0.0 << 8;
    QTest::newRow("large") << QStringLiteral("7<-t1:5@Vol[10,100] # ñandú") << true << false << 700.0 << 0.5 << 17;
    QTest::newRow("dark") << QStringLiteral("4<-ax:9@Onda2 # sube") << true << true << 700.0 << 0.0 << 10;
    // clang-format on
}

void TestColouredText::samePixelsAsQt()
{
    QFETCH(QString, text);
    QFETCH(bool, warned);
    QFETCH(bool, dark);
    QFETCH(qreal, width);
    QFETCH(qreal, originX);
    QFETCH(int, pointSize);
    QPalette palette;
    palette.setColor(QPalette::Base, dark ? Qt::black : Qt::white);
    const RuleHighlighter highlighter(palette);
    QVector<RoutingCheck::Warning> warnings;
    if (warned)
        warnings.append(RoutingCheck::Warning()); // on the block's first line
    const QVector<QTextLayout::FormatRange> ranges = highlighter.formats(text, 1, warnings, true);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    const QImage qt = render(text, ranges, font, width, originX, false);
    const QImage own = render(text, ranges, font, width, originX, true);
    // Checked before the pixels, as a count of differences means something only for images of one
    // size; a failed QCOMPARE leaves the function here.
    QCOMPARE(own.size(), qt.size());
    QCOMPARE(TextPixels::differingPixels(own, qt), 0);
}

void TestColouredText::drawableText_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("drawable");
    QTest::newRow("rule") << QStringLiteral("5->t1:7 # nota") << true;
    QTest::newRow("Spanish") << QStringLiteral("# ñ á é í ó ú ü ¿ ¡") << true;
    QTest::newRow("tab") << QStringLiteral("\t5->t1:7") << true;
    QTest::newRow("empty") << QString() << true;
    // From here on each row must be refused. The refused character comes after an ordinary "# ",
    // so looking at the start of the text is not enough. The last row is a single character that
    // QString stores as two surrogates.
    QTest::newRow("combining mark") << QStringLiteral("# e\u0301") << false;
    QTest::newRow("right to left") << QStringLiteral("# שלום") << false;
    QTest::newRow("stand-in") << QStringLiteral("# \uE000") << false;
    QTest::newRow("control") << QStringLiteral("# \x1b") << false;
    QTest::newRow("line separator") << QStringLiteral("# a\u2028b") << false;
    QTest::newRow("astral") << QStringLiteral("# \U0001F600") << false;
    // clang-format on
}

void TestColouredText::drawableText()
{
    QFETCH(QString, text);
    QFETCH(bool, drawable);
    QCOMPARE(ColouredText::drawable(text), drawable);
}

// Only what changes glyphs stays, neighbours of one font are one range, and what the font
// already is needs no range.
void TestColouredText::fontRangesHoldFontsOnly()
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::red);
    // Sets the italic property to the value the font already has. It must be dropped all the same,
    // which the check of the property keys below confirms.
    bold.setFontItalic(false);
    QTextCharFormat boldBlue = bold;
    boldBlue.setForeground(Qt::blue);
    // Colours alone, for the text and its underline: no glyph changes, so this range must vanish
    // from the result.
    QTextCharFormat plain;
    plain.setForeground(Qt::green);
    plain.setUnderlineColor(Qt::red);
    // The ranges at 2 and 4 touch and differ only in colour, so they merge into one from 2 with
    // length 2 + 3 = 5. The one at 8 has the same weight, but position 7 lies in no range, so it
    // stays apart. With the plain one gone, two remain.
    const QVector<QTextLayout::FormatRange> ranges = {{0, 2, plain}, {2, 2, bold}, {4, 3, boldBlue}, {8, 1, bold}};
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QVector<QTextLayout::FormatRange> fonts = ColouredText::fontRanges(ranges, font);
    QCOMPARE(fonts.size(), 2);
    QCOMPARE(fonts[0].start, 2);
    QCOMPARE(fonts[0].length, 5);
    QCOMPARE(fonts[1].start, 8);
    QCOMPARE(fonts[0].format.properties().keys(), QList<int>{QTextFormat::FontWeight});
    // Now the base font itself is bold, so the weight in the ranges changes nothing and no range
    // is left.
    font.setBold(true);
    QVERIFY(ColouredText::fontRanges(ranges, font).isEmpty());
}

// Fonts and text painting need a GUI application object, which this main creates before the slots
// run.
QTEST_MAIN(TestColouredText)
#include "tst_colouredtext.moc"
