// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a reference page for its errors and warnings, found by code or by message.
#include "docs/tool/referenceentries.h"

#include <QRegularExpression>

namespace {

using Block = MarkdownPage::Block;

// N, "…" and words in capitals stand for what the program fills in; "ID" is a word of the
// messages themselves.
const QRegularExpression &placeholder()
{
    static const QRegularExpression pattern(QString::fromUtf8("\\bN\\b|\"…\"|…|\\b[A-ZÁÉÍÓÚÑ]{3,}\\b"));
    return pattern;
}

QString collapsedBlanks(const QString &text)
{
    return text.simplified();
}

// The message as a pattern for a whole pasted text.
QRegularExpression messagePattern(const QString &message)
{
    QString pattern;
    int from = 0;
    QRegularExpressionMatchIterator each = placeholder().globalMatch(message);
    while (each.hasNext()) {
        const QRegularExpressionMatch found = each.next();
        pattern += QRegularExpression::escape(message.mid(from, found.capturedStart() - from));
        pattern += found.captured() == QLatin1String("N") ? QStringLiteral("\\d+") : QStringLiteral(".*");
        from = found.capturedEnd();
    }
    pattern += QRegularExpression::escape(message.mid(from));
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
}

// The message up to its first stand-in, without the words that lead to the line's number
// ("En la línea", "en línea") and the blanks and full stop at its end: what is left when the
// line's part is not pasted.
QString fixedHead(const QString &message)
{
    const QRegularExpressionMatch first = placeholder().match(message);
    QString head = first.hasMatch() ? message.left(first.capturedStart()) : message;
    static const QRegularExpression lineWords(QString::fromUtf8("\\s*(En la línea\\.?|en la línea|en línea)\\s*$"));
    head.remove(lineWords);
    while (head.endsWith(QLatin1Char(' ')) || head.endsWith(QLatin1Char('.')))
        head.chop(1);
    return head;
}

// The longest fixed part of the message that the text holds, in characters.
int longestFixedPartIn(const QString &message, const QString &text)
{
    int longest = 0;
    for (const QString &part : message.split(placeholder())) {
        if (part.size() > longest && text.contains(part))
            longest = int(part.size());
    }
    return longest;
}

// What a pasted text may carry around the message: a warning's "aviso: línea N: " (qcfc
// check --warnings) or "Aviso: " (the window's tooltips), an error's leading "Error en la
// línea N:"; blanks and line breaks of its copying.
QString withoutWrapping(const QString &pasted)
{
    QString text = collapsedBlanks(pasted);
    static const QRegularExpression warningLine(QString::fromUtf8("^(aviso: línea \\d+: |Aviso: )"));
    text.remove(warningLine);
    static const QRegularExpression errorLine(QString::fromUtf8("^Error en la línea \\d+:\\s*"));
    if (text.contains(errorLine)) {
        text.remove(errorLine);
        if (!text.startsWith(QLatin1String("Error:")))
            text.prepend(QLatin1String("Error: "));
    }
    return text;
}

// A warning's heading without its "aviso: línea N: ", as pasted texts are read.
QString withoutWarningLine(const QString &message)
{
    static const QString head = QString::fromUtf8("aviso: línea N: ");
    return message.startsWith(head) ? message.mid(head.size()) : message;
}

// Inline code keeps its backquotes, so that "7, 8" stays apart from the words around it.
QString terminalText(const QString &markdown)
{
    QString out;
    for (const MarkdownPage::Span &span : MarkdownPage::spans(markdown))
        out += span.kind == MarkdownPage::Span::Kind::Code ? QLatin1Char('`') + span.text + QLatin1Char('`')
                                                           : span.text;
    return out;
}

// The words of a text, inline code with its blanks kept as one word.
QStringList words(const QString &text)
{
    QStringList found(QString{});
    bool inCode = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('`'))
            inCode = !inCode;
        if (c == QLatin1Char(' ') && !inCode) {
            if (!found.last().isEmpty())
                found.append(QString());
            continue;
        }
        found.last() += c;
    }
    if (found.last().isEmpty())
        found.removeLast();
    return found;
}

QString wrapped(const QString &text, int width)
{
    QString out;
    QString line;
    for (const QString &word : words(text)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            out += line + QLatin1Char('\n');
            line.clear();
        }
        if (!line.isEmpty())
            line += QLatin1Char(' ');
        line += word;
    }
    return out + line + QLatin1Char('\n');
}

} // namespace

ReferenceEntries::ReferenceEntries(const MarkdownPage &page) : m_page(page)
{
    for (int i = 0; i < page.blocks.size(); ++i) {
        const Block &block = page.blocks.at(i);
        if (block.kind != Block::Kind::Heading)
            continue;
        if (!m_entries.isEmpty() && m_entries.last().end == 0 && block.level <= 3)
            m_entries.last().end = i;
        const QString code = block.level == 3 ? codeOf(block.lines.first()) : QString();
        if (!code.isEmpty())
            m_entries.append({code, block.lines.first().mid(code.size() + 2), i, 0});
    }
    if (!m_entries.isEmpty() && m_entries.last().end == 0)
        m_entries.last().end = int(page.blocks.size());
}

QString ReferenceEntries::codeOf(const QString &heading)
{
    static const QRegularExpression code(QStringLiteral("^([a-z]+(-[a-z]+)*): "));
    const QRegularExpressionMatch found = code.match(heading);
    return found.hasMatch() ? found.captured(1) : QString();
}

const ReferenceEntries::Entry *ReferenceEntries::byCode(const QString &code) const
{
    for (const Entry &entry : m_entries) {
        if (entry.code == code.trimmed())
            return &entry;
    }
    return nullptr;
}

QVector<const ReferenceEntries::Entry *> ReferenceEntries::byMessage(const QString &pasted) const
{
    const QString text = withoutWrapping(pasted);
    QVector<const Entry *> found;
    if (text.isEmpty())
        return found;
    // The whole message, or its fixed head alone.
    for (const Entry &entry : m_entries) {
        QString head = text;
        while (head.endsWith(QLatin1Char(' ')) || head.endsWith(QLatin1Char('.')))
            head.chop(1);
        const QString message = withoutWarningLine(entry.message);
        if (messagePattern(message).match(text).hasMatch() || (!head.isEmpty() && head == fixedHead(message)))
            found.append(&entry);
    }
    if (!found.isEmpty())
        return found;
    // Else the entries whose longest fixed part the text holds, when that part says enough
    // (a warning about a range of devices words its start otherwise).
    int best = 20;
    for (const Entry &entry : m_entries) {
        const int length = longestFixedPartIn(withoutWarningLine(entry.message), text);
        if (length > best) {
            best = length;
            found.clear();
        }
        if (length == best)
            found.append(&entry);
    }
    return found;
}

QString ReferenceEntries::plainText(const Entry &entry, int width) const
{
    QString out = m_page.blocks.at(entry.first).lines.first() + QLatin1Char('\n');
    for (int i = entry.first + 1; i < entry.end; ++i) {
        const Block &block = m_page.blocks.at(i);
        out += QLatin1Char('\n');
        switch (block.kind) {
        case Block::Kind::Code:
            for (const QString &line : block.lines)
                out += QLatin1String("    ") + line + QLatin1Char('\n');
            break;
        case Block::Kind::List:
        case Block::Kind::OrderedList:
            for (const QString &item : block.lines)
                out += wrapped(QLatin1String("- ") + terminalText(item), width);
            break;
        case Block::Kind::Table:
            for (const QStringList &row : block.rows)
                out += terminalText(row.join(QLatin1String(" | "))) + QLatin1Char('\n');
            break;
        default:
            out += wrapped(terminalText(block.lines.join(QLatin1Char(' '))), width);
            break;
        }
    }
    return out;
}
