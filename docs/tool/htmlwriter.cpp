// SPDX-License-Identifier: GPL-3.0-or-later
// A reference page as the HTML the window's reference shows.
#include "docs/tool/htmlwriter.h"

#include "docs/tool/referenceentries.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

using Block = MarkdownPage::Block;
using Span = MarkdownPage::Span;

const QLatin1String openScheme("abrir:");

// Code in a fixed font named by family: Qt's HTML reader asks the system for its fixed font
// anew at every <code> and <pre>, which made opening the reference three times slower.
const QLatin1String codeStart("<span style=\"font-family: monospace; white-space: nowrap\">");
const QLatin1String codeEnd("</span>");
const QLatin1String preStart("<p style=\"white-space: pre-wrap; font-family: monospace\">");
const QLatin1String preEnd("</p>");

QString escape(const QString &text)
{
    return text.toHtmlEscaped();
}

// What the page's text links to: the sections by the name a manual page gives them in
// capitals ("vea ERRORES"), and the entries by their code.
struct CrossReferences
{
    QMap<QString, QString> sections; // "ERRORES" -> "errores"
    QSet<QString> entryCodes;
    QRegularExpression sectionWords;

    explicit CrossReferences(const MarkdownPage &page)
    {
        QStringList words;
        for (const Block &block : page.blocks) {
            if (block.kind == Block::Kind::Heading && block.level == 2) {
                const QString anchor = HtmlWriter::anchorFor(block.lines.first());
                sections.insert(MarkdownPage::plain(block.lines.first()).toUpper(), anchor);
                if (block.tags.contains(QStringLiteral("man")))
                    sections.insert(block.tags.value(QStringLiteral("man")), anchor);
            }
            const QString code = block.kind == Block::Kind::Heading ? ReferenceEntries::codeOf(block.lines.first())
                                                                    : QString();
            if (!code.isEmpty())
                entryCodes.insert(code);
        }
        for (auto it = sections.cbegin(); it != sections.cend(); ++it)
            words << QRegularExpression::escape(it.key());
        // The longest first, so that "LA SUBIDA" is not taken for a shorter name.
        std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        sectionWords = QRegularExpression(QStringLiteral("(?<![\\w])(") + words.join(QLatin1Char('|'))
                                              + QStringLiteral(")(?![\\w])"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    }

    // Plain text, escaped, with each section's name in capitals a link to it.
    QString linked(const QString &text) const
    {
        QString out;
        int from = 0;
        QRegularExpressionMatchIterator each = sectionWords.globalMatch(text);
        while (each.hasNext()) {
            const QRegularExpressionMatch found = each.next();
            out += escape(text.mid(from, found.capturedStart() - from));
            out += QStringLiteral("<a href=\"#%1\">%2</a>")
                       .arg(sections.value(found.captured()), escape(found.captured()));
            from = found.capturedEnd();
        }
        return out + escape(text.mid(from));
    }
};

QString inlineHtml(const QString &markdown, const HtmlWriter::Options &options, const CrossReferences &references)
{
    QString out;
    for (const Span &span : MarkdownPage::spans(markdown)) {
        switch (span.kind) {
        case Span::Kind::Text:
            out += references.linked(span.text);
            break;
        case Span::Kind::Code: {
            const QString code = codeStart + escape(span.text) + codeEnd;
            QString link = options.linkFor ? options.linkFor(span.text) : QString();
            if (link.isEmpty() && references.entryCodes.contains(span.text))
                link = QLatin1Char('#') + span.text;
            out += link.isEmpty() ? code : QStringLiteral("<a href=\"%1\">%2</a>").arg(escape(link), code);
            break;
        }
        case Span::Kind::Bold:
            out += QLatin1String("<b>") + escape(span.text) + QLatin1String("</b>");
            break;
        case Span::Kind::Italic:
            out += QLatin1String("<i>") + escape(span.text) + QLatin1String("</i>");
            break;
        case Span::Kind::Link:
            // Links between the pages lead nowhere inside the program.
            out += escape(span.text);
            break;
        }
    }
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// " Abrir..." after an item, for each thing it names that opens.
QString openLinks(const QString &item, const HtmlWriter::Options &options)
{
    QString links;
    for (const Span &span : MarkdownPage::spans(item)) {
        const QString link = span.kind == Span::Kind::Code && options.openFor ? options.openFor(span.text) : QString();
        if (!link.isEmpty())
            links += QStringLiteral("<br><a href=\"%1\">%2</a>").arg(escape(link), escape(options.openLabel));
    }
    return links;
}

bool isExample(const Block &block)
{
    return block.kind == Block::Kind::Code
        && (block.info == QLatin1String("qcf") || block.info.startsWith(QLatin1String("qcf-")));
}

} // namespace

QString HtmlWriter::anchorFor(const QString &heading)
{
    const QString plain = MarkdownPage::plain(heading).normalized(QString::NormalizationForm_D).toLower();
    QString anchor;
    for (const QChar c : plain) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            anchor += c;
        else if ((c.isSpace() || c == QLatin1Char('-')) && !anchor.endsWith(QLatin1Char('-')))
            anchor += QLatin1Char('-');
    }
    while (anchor.endsWith(QLatin1Char('-')))
        anchor.chop(1);
    return anchor;
}

QString HtmlWriter::openLink(const QString &text)
{
    return openScheme + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::optional<QString> HtmlWriter::openedText(const QUrl &link)
{
    const QByteArray encoded = link.toEncoded();
    if (!encoded.startsWith(openScheme.data()))
        return std::nullopt;
    return QUrl::fromPercentEncoding(encoded.mid(openScheme.size()));
}

namespace {

// The anchors given so far, so that no two places share one.
class Anchors
{
public:
    // The heading's anchor: an entry's code, else its words; a second heading of the same
    // words gets "-2".
    QString forHeading(const QString &heading)
    {
        const QString code = ReferenceEntries::codeOf(heading);
        const QString wanted = code.isEmpty() ? HtmlWriter::anchorFor(heading) : code;
        QString anchor = wanted;
        for (int n = 2; m_given.contains(anchor); ++n)
            anchor = wanted + QLatin1Char('-') + QString::number(n);
        m_given.insert(anchor);
        return anchor;
    }
    // A name's anchor, the name itself, given where the name is first listed; empty after.
    QString forName(const QString &name)
    {
        if (m_given.contains(name))
            return QString();
        m_given.insert(name);
        return name;
    }

private:
    QSet<QString> m_given;
};

// The name a names table lists in a cell: "`t1`" gives "t1".
QString listedName(const QString &cell)
{
    const MarkdownPage::Spans spans = MarkdownPage::spans(cell);
    return spans.size() == 1 && spans.first().kind == Span::Kind::Code ? spans.first().text : QString();
}

struct IndexItem
{
    QString label;
    QString anchor;
};

QString indexHtml(QVector<IndexItem> items, const QString &label, const QString &anchor)
{
    std::sort(items.begin(), items.end(), [](const IndexItem &a, const IndexItem &b) {
        return QString::localeAwareCompare(a.label.toLower(), b.label.toLower()) < 0;
    });
    QString out = QStringLiteral("<h2><a name=\"%1\"></a>%2</h2>\n<p>").arg(anchor, escape(label));
    for (const IndexItem &item : items)
        out += QStringLiteral("<a href=\"#%1\">%2</a><br>\n").arg(item.anchor, escape(item.label));
    return out + QLatin1String("</p>\n");
}

} // namespace

QString HtmlWriter::write(const MarkdownPage &page, const Options &options)
{
    QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n");
    const CrossReferences references(page);
    Anchors anchors;
    QVector<IndexItem> index;
    QString contents;
    QString body;
    bool inSection = false;
    for (const Block &block : page.blocks) {
        const bool section = block.kind == Block::Kind::Heading && block.level == 2;
        inSection = inSection || section;
        if (!inSection && !(block.kind == Block::Kind::Heading && block.level == 1))
            continue;
        switch (block.kind) {
        case Block::Kind::Heading: {
            const QString anchor = anchors.forHeading(block.lines.first());
            const QString text = escape(MarkdownPage::plain(block.lines.first()));
            body += QStringLiteral("<h%1><a name=\"%2\"></a>%3</h%1>\n").arg(block.level).arg(anchor, text);
            if (block.level == 1 && !options.intro.isEmpty())
                body += QLatin1String("<p>") + escape(options.intro) + QLatin1String("</p>\n<!--contents-->");
            if (block.level == 2)
                contents += QStringLiteral("<a href=\"#%1\">%2</a><br>\n").arg(anchor, text);
            if (!ReferenceEntries::codeOf(block.lines.first()).isEmpty())
                index.append({MarkdownPage::plain(block.lines.first()), anchor});
            break;
        }
        case Block::Kind::Paragraph:
            body += QLatin1String("<p>") + inlineHtml(block.lines.join(QLatin1Char('\n')), options, references)
                  + QLatin1String("</p>\n");
            break;
        case Block::Kind::List:
            body += QLatin1String("<ul>\n");
            for (const QString &item : block.lines)
                body += QLatin1String("<li>") + inlineHtml(item, options, references) + openLinks(item, options)
                      + QLatin1String("</li>\n");
            body += QLatin1String("</ul>\n");
            break;
        case Block::Kind::OrderedList:
            // Numbered by hand: a list interrupted by a code block goes on with its numbers.
            for (int i = 0; i < block.lines.size(); ++i)
                body += QStringLiteral("<p><b>%1.</b> %2</p>\n")
                            .arg(block.start + i)
                            .arg(inlineHtml(block.lines.at(i), options, references));
            break;
        case Block::Kind::Code:
            // Long lines wrap rather than widen the whole page.
            body += preStart + escape(block.lines.join(QLatin1Char('\n'))) + preEnd + QLatin1Char('\n');
            if (isExample(block) && !options.openLabel.isEmpty())
                body += QStringLiteral("<p><a href=\"%1\">%2</a></p>\n")
                            .arg(escape(openLink(block.text())), escape(options.openLabel));
            break;
        case Block::Kind::Table: {
            // A names table gives each name its anchor, where F1 and the index lead.
            const bool names = block.tags.contains(QStringLiteral("names"));
            body += QLatin1String("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
            for (int r = 0; r < block.rows.size(); ++r) {
                body += QLatin1String("<tr>");
                for (const QString &cell : block.rows.at(r)) {
                    const QString tag = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
                    const QString name = names && r > 0 ? listedName(cell) : QString();
                    const QString anchor = name.isEmpty() ? QString() : anchors.forName(name);
                    if (!anchor.isEmpty())
                        index.append({name, anchor});
                    const QString mark = anchor.isEmpty() ? QString()
                                                          : QStringLiteral("<a name=\"%1\"></a>").arg(anchor);
                    body += QStringLiteral("<%1>%2%3</%1>").arg(tag, mark, inlineHtml(cell, options, references));
                }
                body += QLatin1String("</tr>\n");
            }
            body += QLatin1String("</table>\n");
            break;
        }
        }
    }
    if (!options.indexLabel.isEmpty()) {
        const QString anchor = anchors.forHeading(options.indexLabel);
        contents += QStringLiteral("<a href=\"#%1\">%2</a><br>\n").arg(anchor, escape(options.indexLabel));
        body += indexHtml(index, options.indexLabel, anchor);
    }
    if (!options.contentsLabel.isEmpty())
        contents = QStringLiteral("<p><a name=\"%1\"></a><b>%2</b><br>\n")
                       .arg(anchors.forHeading(options.contentsLabel), escape(options.contentsLabel))
                 + contents + QLatin1String("</p>\n");
    if (body.contains(QLatin1String("<!--contents-->")))
        body.replace(QLatin1String("<!--contents-->"), contents);
    else
        body.prepend(contents);
    return out + body + QLatin1String("</body></html>\n");
}
