// SPDX-License-Identifier: GPL-3.0-or-later
// The rich text of the editor's tooltips: what a line is or what is wrong with it, and how to
// mend it, wrapped only between the tokens of a rule.
#include "app/editor/tiptext.h"

#include "base/terminaltext.h"

#include <QStringList>

namespace {

const QChar wordJoiner(0x2060);
const QChar zeroWidthSpace(0x200b);

// A message quotes its rule line: its control and bidirectional characters are shown as the
// console shows them, so that a U+202E cannot reverse the rest of the tooltip.
QString paragraph(const QString &text, bool italic = false)
{
    const QString escaped = TipText::glued(TerminalText::escape(text, TerminalText::Style::Console)).toHtmlEscaped();
    return QStringLiteral("<p style=\"white-space:pre-wrap; margin:0\">") + (italic ? QStringLiteral("<i>") : QString())
         + escaped + (italic ? QStringLiteral("</i>") : QString()) + QStringLiteral("</p>");
}

QString diagnosticsHtml(const QVector<Diagnostic> &diagnostics)
{
    QString html;
    for (const Diagnostic &diagnostic : diagnostics) {
        // The message, then the hint in italics, then the fix Ctrl+. makes.
        const QStringList lines = diagnostic.lines(Diagnostic::Heading::Marked);
        for (int i = 0; i < lines.size(); ++i)
            html += paragraph(i > 0 ? TipText::windowHint(lines.at(i)) : lines.at(i), i > 0);
        if (const TextFix *fix = diagnostic.fix())
            html += paragraph(fix->title() + QStringLiteral(" (Ctrl+.)"));
    }
    return html;
}

} // namespace

QString TipText::html(const Hover &hover)
{
    if (hover.isEmpty())
        return QString();
    return (hover.description.isEmpty() ? QString() : paragraph(hover.description))
         + diagnosticsHtml(hover.diagnostics);
}

QString TipText::html(const QVector<Diagnostic> &diagnostics)
{
    return diagnosticsHtml(diagnostics);
}

QString TipText::windowHint(const QString &hint)
{
    return QString(hint).replace(QStringLiteral("qcf(5)"), QStringLiteral("la referencia (F1)"));
}

QString TipText::glued(QStringView text)
{
    QString out;
    out.reserve(text.size() * 2);
    int brackets = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i > 0) {
            const QChar before = text[i - 1];
            // The layout would not break after "," or ":" followed by a letter on its own.
            if (!c.isSpace() && brackets == 0 && (before == QLatin1Char(',') || before == QLatin1Char(':')))
                out += zeroWidthSpace;
            // Never inside a character of two units, nor before a mark that joins the one before.
            else if (!before.isSpace() && !c.isSpace() && !c.isLowSurrogate() && !c.isMark())
                out += wordJoiner;
        }
        if (c == QLatin1Char('['))
            ++brackets;
        else if (c == QLatin1Char(']') && brackets > 0)
            --brackets;
        out += c;
    }
    return out;
}
