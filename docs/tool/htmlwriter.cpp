// SPDX-License-Identifier: GPL-3.0-or-later
// A reference page as the HTML the window's reference shows.
#include "docs/tool/htmlwriter.h"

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

QString inlineHtml(const QString &markdown, const HtmlWriter::Options &options)
{
    QString out;
    for (const Span &span : MarkdownPage::spans(markdown)) {
        switch (span.kind) {
        case Span::Kind::Text:
            out += escape(span.text);
            break;
        case Span::Kind::Code: {
            const QString code = codeStart + escape(span.text) + codeEnd;
            const QString link = options.linkFor ? options.linkFor(span.text) : QString();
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

QString HtmlWriter::write(const MarkdownPage &page, const Options &options)
{
    QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n");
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
            const QString anchor = anchorFor(block.lines.first());
            const QString text = escape(MarkdownPage::plain(block.lines.first()));
            body += QStringLiteral("<h%1><a name=\"%2\"></a>%3</h%1>\n").arg(block.level).arg(anchor, text);
            if (block.level == 1 && !options.intro.isEmpty())
                body += QLatin1String("<p>") + escape(options.intro) + QLatin1String("</p>\n<!--contents-->");
            if (block.level == 2)
                contents += QStringLiteral("<a href=\"#%1\">%2</a><br>\n").arg(anchor, text);
            break;
        }
        case Block::Kind::Paragraph:
            body += QLatin1String("<p>") + inlineHtml(block.lines.join(QLatin1Char('\n')), options)
                  + QLatin1String("</p>\n");
            break;
        case Block::Kind::List:
            body += QLatin1String("<ul>\n");
            for (const QString &item : block.lines)
                body += QLatin1String("<li>") + inlineHtml(item, options) + openLinks(item, options)
                      + QLatin1String("</li>\n");
            body += QLatin1String("</ul>\n");
            break;
        case Block::Kind::OrderedList:
            // Numbered by hand: a list interrupted by a code block goes on with its numbers.
            for (int i = 0; i < block.lines.size(); ++i)
                body += QStringLiteral("<p><b>%1.</b> %2</p>\n")
                            .arg(block.start + i)
                            .arg(inlineHtml(block.lines.at(i), options));
            break;
        case Block::Kind::Code:
            // Long lines wrap rather than widen the whole page.
            body += preStart + escape(block.lines.join(QLatin1Char('\n'))) + preEnd + QLatin1Char('\n');
            if (isExample(block) && !options.openLabel.isEmpty())
                body += QStringLiteral("<p><a href=\"%1\">%2</a></p>\n")
                            .arg(escape(openLink(block.text())), escape(options.openLabel));
            break;
        case Block::Kind::Table:
            body += QLatin1String("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
            for (int r = 0; r < block.rows.size(); ++r) {
                body += QLatin1String("<tr>");
                for (const QString &cell : block.rows.at(r)) {
                    const QString tag = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
                    body += QStringLiteral("<%1>%2</%1>").arg(tag, inlineHtml(cell, options));
                }
                body += QLatin1String("</tr>\n");
            }
            body += QLatin1String("</table>\n");
            break;
        }
    }
    if (!options.contentsLabel.isEmpty())
        contents = QStringLiteral("<p><a name=\"%1\"></a><b>%2</b><br>\n")
                       .arg(anchorFor(options.contentsLabel), escape(options.contentsLabel))
                 + contents + QLatin1String("</p>\n");
    if (body.contains(QLatin1String("<!--contents-->")))
        body.replace(QLatin1String("<!--contents-->"), contents);
    else
        body.prepend(contents);
    return out + body + QLatin1String("</body></html>\n");
}
