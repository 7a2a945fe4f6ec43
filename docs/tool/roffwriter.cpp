// SPDX-License-Identifier: GPL-3.0-or-later
// A reference page as a manual page: man macros, with tbl for its tables.
#include "docs/tool/roffwriter.h"

#include <QSet>

namespace {

using Block = MarkdownPage::Block;
using Span = MarkdownPage::Span;

// Characters that roff would read as its own. In code, "'" is the ASCII apostrophe.
QString escape(const QString &text, bool code)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\e");
        else if (c == QLatin1Char('-'))
            out += QLatin1String("\\-");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("\\(dq");
        else if (c == QLatin1Char('\'') && code)
            out += QLatin1String("\\(aq");
        else
            out += c;
    }
    return out;
}

// A line of text may not start with a control character.
QString guardLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')) || line.isEmpty())
            line.prepend(QLatin1String("\\&"));
    }
    return lines.join(QLatin1Char('\n'));
}

QString inlineText(const QString &markdown)
{
    QString out;
    for (const Span &span : MarkdownPage::spans(markdown)) {
        switch (span.kind) {
        case Span::Kind::Text:
            out += escape(span.text, false);
            break;
        case Span::Kind::Code:
            // "\%": not hyphenated, so that a path or a rule is never cut by a hyphen.
            out += QLatin1String("\\fB\\%") + escape(span.text, true) + QLatin1String("\\fR");
            break;
        case Span::Kind::Bold:
            out += QLatin1String("\\fB") + escape(span.text, false) + QLatin1String("\\fR");
            break;
        case Span::Kind::Italic:
            out += QLatin1String("\\fI") + escape(span.text, false) + QLatin1String("\\fR");
            break;
        case Span::Kind::Link:
            out += escape(span.text, false);
            if (span.url.startsWith(QLatin1String("https://")))
                out += QLatin1String(" <") + escape(span.url, true) + QLatin1Char('>');
            break;
        }
    }
    return guardLines(out);
}

void writeTable(QString &out, const Block &table)
{
    const int columns = int(table.rows.first().size());
    QStringList header;
    QStringList body;
    for (int c = 0; c < columns; ++c) {
        header << QStringLiteral("lB");
        body << (c == columns - 1 ? QStringLiteral("lx") : QStringLiteral("l"));
    }
    out += QLatin1String(".TS\nnokeep;\n") + header.join(QLatin1Char(' ')) + QLatin1Char('\n')
         + body.join(QLatin1Char(' ')) + QLatin1String(".\n");
    for (int r = 0; r < table.rows.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            const QString cell = inlineText(table.rows.at(r).at(c));
            // The last column fills and wraps within the page's width.
            cells << (c == columns - 1 && r > 0 ? QLatin1String("T{\n") + cell + QLatin1String("\nT}") : cell);
        }
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        if (r == 0)
            out += QLatin1String("_\n");
    }
    out += QLatin1String(".TE\n");
}

// Short keys (codes, names) make a table; long ones read better as a list of tagged
// paragraphs, each row's first cell its tag.
bool hasShortKeys(const Block &table)
{
    for (const QStringList &row : table.rows) {
        for (int c = 0; c + 1 < row.size(); ++c) {
            if (MarkdownPage::plain(row.at(c)).size() > 16)
                return false;
        }
    }
    return true;
}

void writeTaggedList(QString &out, const Block &table)
{
    for (int r = 1; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows.at(r);
        out += QLatin1String(".TP\n") + inlineText(row.first()) + QLatin1Char('\n');
        out += inlineText(row.mid(1).join(QStringLiteral("; "))) + QLatin1Char('\n');
    }
}

void writeCode(QString &out, const Block &code)
{
    out += QLatin1String(".RS 4\n.nf\n");
    for (const QString &line : code.lines)
        out += guardLines(escape(line, true)) + QLatin1Char('\n');
    out += QLatin1String(".fi\n.RE\n");
}

// Characters a page quotes for what they look like (a full-width ":", a zero-width space)
// that a device's fonts may lack: each gets a fallback, the ASCII it stands for or nothing,
// which groff uses only where the font has no glyph of its own (a terminal shows the real one).
QString fallbackGlyphs(const MarkdownPage &page)
{
    QString all;
    for (const Block &block : page.blocks) {
        all += block.lines.join(QLatin1Char('\n'));
        for (const QStringList &row : block.rows)
            all += row.join(QLatin1Char('\n'));
    }
    QString out;
    QSet<char16_t> done;
    for (const QChar c : all) {
        if (c.unicode() < 0x100 || done.contains(c.unicode()))
            continue;
        done.insert(c.unicode());
        const QString plain = QString(c).normalized(QString::NormalizationForm_KC);
        const bool invisible = c.category() == QChar::Other_Format;
        const bool lookAlike = plain.size() == 1 && plain.at(0).unicode() < 128 && plain != QString(c);
        if (invisible || lookAlike)
            out += QStringLiteral(".fchar \\[u%1] %2\n")
                       .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                            invisible ? QStringLiteral("\\&") : escape(plain, true));
    }
    return out;
}

} // namespace

QString RoffWriter::write(const MarkdownPage &page, const QString &source, const QString &version)
{
    const QString name = page.fields.value(QStringLiteral("man-name"));
    const QString title = name.section(QLatin1Char(' '), 0, 0).toUpper();
    QString out;
    // The first line asks man to run tbl.
    out += QLatin1String("'\\\" t\n");
    out += QLatin1String(".\\\" SPDX-License-Identifier: GPL-3.0-or-later\n");
    out += QStringLiteral(".\\\" Made by qcf-reference from %1: change that page, not this one.\n").arg(source);
    out += QStringLiteral(".TH %1 %2 \"%3\" \"Quimbelo Configurador %4\" \"%5\"\n")
               .arg(title, page.fields.value(QStringLiteral("man-section")),
                    page.fields.value(QStringLiteral("man-date")), version,
                    page.fields.value(QStringLiteral("man-manual")));
    out += fallbackGlyphs(page);
    out += QLatin1String(".SH ") + page.fields.value(QStringLiteral("man-name-heading")) + QLatin1Char('\n');
    out += escape(name, false) + QLatin1Char('\n');

    bool afterHeading = true; // a paragraph right after a heading needs no .PP
    bool inSection = false;   // what comes before the first "## " belongs to the web page only
    for (const Block &block : page.blocks) {
        inSection = inSection || (block.kind == Block::Kind::Heading && block.level == 2);
        if (!inSection)
            continue;
        const bool paragraphBreak = !afterHeading;
        afterHeading = false;
        switch (block.kind) {
        case Block::Kind::Heading:
            // A "<!-- man: NAME -->" before a heading gives the section its usual manual name.
            out += block.level == 2 ? QLatin1String(".SH ") : QLatin1String(".SS ");
            out += escape(block.tags.value(QStringLiteral("man"),
                                           block.level == 2 ? MarkdownPage::plain(block.lines.first()).toUpper()
                                                            : MarkdownPage::plain(block.lines.first())),
                          false)
                 + QLatin1Char('\n');
            afterHeading = true;
            break;
        case Block::Kind::Paragraph:
            if (paragraphBreak)
                out += QLatin1String(".PP\n");
            out += inlineText(block.lines.join(QLatin1Char('\n'))) + QLatin1Char('\n');
            break;
        case Block::Kind::List:
        case Block::Kind::OrderedList:
            for (int i = 0; i < block.lines.size(); ++i) {
                if (block.kind == Block::Kind::List)
                    out += QLatin1String(".IP \\(bu 2\n");
                else
                    out += QStringLiteral(".IP %1. 4\n").arg(block.start + i);
                out += inlineText(block.lines.at(i)) + QLatin1Char('\n');
            }
            break;
        case Block::Kind::Code:
            if (paragraphBreak)
                out += QLatin1String(".PP\n");
            writeCode(out, block);
            break;
        case Block::Kind::Table:
            if (paragraphBreak)
                out += QLatin1String(".PP\n");
            if (hasShortKeys(block))
                writeTable(out, block);
            else
                writeTaggedList(out, block);
            break;
        }
    }
    return out;
}
