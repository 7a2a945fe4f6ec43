// SPDX-License-Identifier: GPL-3.0-or-later
// A page of the language reference, read from the small part of Markdown its pages use.
#include "docs/tool/markdownpage.h"

#include <QRegularExpression>

namespace {

bool isFence(const QString &line)
{
    return line.startsWith(QLatin1String("```"));
}

bool isComment(const QString &line)
{
    return line.startsWith(QLatin1String("<!--")) && line.endsWith(QLatin1String("-->"));
}

int headingLevel(const QString &line)
{
    int level = 0;
    while (level < line.size() && line.at(level) == QLatin1Char('#'))
        ++level;
    return level >= 1 && level <= 4 && line.mid(level, 1) == QLatin1String(" ") ? level : 0;
}

bool isListItem(const QString &line)
{
    return line.startsWith(QLatin1String("- "));
}

// "12. text": the length of "12. ", or 0.
int orderedItemStart(const QString &line)
{
    static const QRegularExpression number(QStringLiteral("^\\d{1,2}\\. "));
    const QRegularExpressionMatch m = number.match(line);
    return m.hasMatch() ? int(m.capturedLength()) : 0;
}

bool startsBlock(const QString &line)
{
    return isFence(line) || isComment(line) || headingLevel(line) > 0 || line.startsWith(QLatin1Char('|'))
        || isListItem(line) || orderedItemStart(line) > 0;
}

QStringList tableCells(const QString &line)
{
    QString inner = line.trimmed();
    inner = inner.mid(1);
    if (inner.endsWith(QLatin1Char('|')))
        inner.chop(1);
    QStringList cells = inner.split(QLatin1Char('|'));
    for (QString &cell : cells)
        cell = cell.trimmed();
    return cells;
}

bool isSeparatorRow(const QStringList &cells)
{
    static const QRegularExpression rule(QStringLiteral("^:?-+:?$"));
    for (const QString &cell : cells) {
        if (!rule.match(cell).hasMatch())
            return false;
    }
    return !cells.isEmpty();
}

} // namespace

QString MarkdownPage::Block::text() const
{
    QString all;
    for (const QString &line : lines)
        all += line + QLatin1Char('\n');
    return all;
}

MarkdownPage MarkdownPage::parse(const QString &markdown)
{
    MarkdownPage page;
    QStringList lines = markdown.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    QMap<QString, QString> tags;
    int i = 0;
    const int count = int(lines.size());
    while (i < count) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty()) {
            ++i;
            continue;
        }
        Block block;
        block.sourceLine = i + 1;
        if (isComment(line)) {
            const QString body = line.mid(4, line.size() - 7).trimmed();
            const int colon = int(body.indexOf(QLatin1Char(':')));
            const QString key = body.left(colon).trimmed();
            const QString value = body.mid(colon + 1).trimmed();
            if (colon < 0)
                page.problems << QStringLiteral("line %1: comment without a key").arg(i + 1);
            else if (key == QLatin1String("names") || key == QLatin1String("man"))
                tags.insert(key, value);
            else
                page.fields.insert(key, value);
            ++i;
            continue;
        }
        if (isFence(line)) {
            block.kind = Block::Kind::Code;
            block.info = line.mid(3).trimmed();
            ++i;
            while (i < count && lines.at(i) != QLatin1String("```"))
                block.lines << lines.at(i++);
            if (i == count)
                page.problems << QStringLiteral("line %1: code block without its closing fence").arg(block.sourceLine);
            ++i;
        } else if (const int level = headingLevel(line)) {
            block.kind = Block::Kind::Heading;
            block.level = level;
            block.lines << line.mid(level + 1).trimmed();
            ++i;
        } else if (line.startsWith(QLatin1Char('|'))) {
            block.kind = Block::Kind::Table;
            while (i < count && lines.at(i).startsWith(QLatin1Char('|')))
                block.rows << tableCells(lines.at(i++));
            if (block.rows.size() < 2 || !isSeparatorRow(block.rows.at(1)))
                page.problems << QStringLiteral("line %1: table without its header rule").arg(block.sourceLine);
            else
                block.rows.removeAt(1);
            for (const QStringList &row : qAsConst(block.rows)) {
                if (row.size() != block.rows.first().size())
                    page.problems << QStringLiteral("line %1: table rows of different widths").arg(block.sourceLine);
            }
        } else if (isListItem(line) || orderedItemStart(line) > 0) {
            const bool ordered = !isListItem(line);
            block.kind = ordered ? Block::Kind::OrderedList : Block::Kind::List;
            if (ordered)
                block.start = line.left(orderedItemStart(line) - 2).toInt();
            while (i < count) {
                const QString &item = lines.at(i);
                const int start = ordered ? orderedItemStart(item) : (isListItem(item) ? 2 : 0);
                if (start > 0) {
                    block.lines << item.mid(start).trimmed();
                } else if (item.startsWith(QLatin1String("  ")) && !item.trimmed().isEmpty()) {
                    block.lines.last() += QLatin1Char('\n') + item.trimmed();
                } else {
                    break;
                }
                ++i;
            }
        } else {
            block.kind = Block::Kind::Paragraph;
            while (i < count && !lines.at(i).trimmed().isEmpty()
                   && (block.lines.isEmpty() || !startsBlock(lines.at(i))))
                block.lines << lines.at(i++).trimmed();
        }
        block.tags = tags;
        tags.clear();
        page.blocks << block;
    }
    return page;
}

MarkdownPage::Spans MarkdownPage::spans(const QString &text)
{
    Spans out;
    QString plainText;
    const auto flush = [&] {
        if (!plainText.isEmpty())
            out.append({Span::Kind::Text, plainText, QString()});
        plainText.clear();
    };
    int i = 0;
    const int size = int(text.size());
    while (i < size) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('`')) {
            const int end = int(text.indexOf(QLatin1Char('`'), i + 1));
            if (end > i) {
                flush();
                out.append({Span::Kind::Code, text.mid(i + 1, end - i - 1), QString()});
                i = end + 1;
                continue;
            }
        } else if (text.mid(i, 2) == QLatin1String("**")) {
            const int end = int(text.indexOf(QLatin1String("**"), i + 2));
            if (end > i + 2) {
                flush();
                out.append({Span::Kind::Bold, text.mid(i + 2, end - i - 2), QString()});
                i = end + 2;
                continue;
            }
        } else if (c == QLatin1Char('*')) {
            const int end = int(text.indexOf(QLatin1Char('*'), i + 1));
            if (end > i + 1) {
                flush();
                out.append({Span::Kind::Italic, text.mid(i + 1, end - i - 1), QString()});
                i = end + 1;
                continue;
            }
        } else if (c == QLatin1Char('[')) {
            const int middle = int(text.indexOf(QLatin1String("]("), i + 1));
            const int end = middle < 0 ? -1 : int(text.indexOf(QLatin1Char(')'), middle + 2));
            if (end > 0 && text.mid(i + 1, middle - i - 1).indexOf(QLatin1Char(']')) < 0) {
                flush();
                out.append({Span::Kind::Link, text.mid(i + 1, middle - i - 1), text.mid(middle + 2, end - middle - 2)});
                i = end + 1;
                continue;
            }
        }
        plainText += c;
        ++i;
    }
    flush();
    return out;
}

QString MarkdownPage::plain(const QString &text)
{
    QString out;
    for (const Span &span : spans(text))
        out += span.text;
    return out;
}
