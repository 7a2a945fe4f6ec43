// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the rule language and the marks of errors and warnings, as the format
// ranges of one block, in light or dark after the editor's palette.
#include "app/editor/rulehighlighter.h"

#include "language/linewalker.h"
#include "language/ruleline.h"

#include <QVarLengthArray>

namespace {

struct Style
{
    const char *light;
    const char *dark;
    bool bold;
    bool italic;
};

// By part, in the order of RulePart.
const Style styles[] = {
    {"#1a4f9c", "#82b1ff", false, false}, // Id
    {"#b35900", "#ffab40", true, false},  // Arrow
    {"#1d7a3a", "#69db8f", false, false}, // Sensor
    {"#1a4f9c", "#82b1ff", false, false}, // Destination
    {"#7b2fa6", "#d7a6ff", true, false},  // Action
    {"#00727a", "#4dd0e1", false, false}, // Mapping
    {"#707070", "#9e9e9e", false, true},  // Comment
};

class CollectParts final : public RulePartSink
{
public:
    struct Part
    {
        RulePart part;
        int start;
        int length;
    };
    void part(RulePart part, int start, int length) override { found.append({part, start, length}); }
    QVarLengthArray<Part, 24> found;
};

} // namespace

RuleHighlighter::RuleHighlighter(const QPalette &palette)
{
    setPalette(palette);
}

void RuleHighlighter::setPalette(const QPalette &palette)
{
    m_dark = palette.color(QPalette::Base).lightness() < 128;
    m_errorColour = QColor(QLatin1String(m_dark ? "#ff6e6e" : "#e00000"));
    m_warningColour = QColor(QLatin1String(m_dark ? "#ffd54f" : "#d49a00"));
    for (int mark = None; mark < Marks; ++mark) {
        QTextCharFormat marked;
        // The colour alone: the editor paints the wave itself (WavyUnderline).
        if (mark != None)
            marked.setUnderlineColor(mark == Error ? m_errorColour : m_warningColour);
        m_mark[mark] = marked;
        for (int part = 0; part < parts; ++part) {
            QTextCharFormat format = marked;
            format.setForeground(QColor(QLatin1String(m_dark ? styles[part].dark : styles[part].light)));
            if (styles[part].bold)
                format.setFontWeight(QFont::Bold);
            format.setFontItalic(styles[part].italic);
            m_part[part][mark] = format;
        }
    }
}

QVector<QTextLayout::FormatRange> RuleHighlighter::formats(const QString &text, int firstLine,
                                                           const QVector<RoutingCheck::Warning> &warnings,
                                                           bool showErrors) const
{
    QVector<QTextLayout::FormatRange> ranges;
    LineWalker::forEach(
        text,
        [&](const LineWalker::Line &line) {
            bool warned = false;
            for (const RoutingCheck::Warning &warning : warnings)
                warned = warned || warning.line == line.number - firstLine;
            addLine(ranges, line.text, int(line.offset), warned ? Warning : None, showErrors);
            return true;
        },
        firstLine);
    return ranges;
}

void RuleHighlighter::addLine(QVector<QTextLayout::FormatRange> &ranges, QStringView line, int offset, Mark shown,
                              bool showErrors) const
{
    if (line.isEmpty())
        return;
    CollectParts collected;
    const bool detailed = line.size() <= detailLimit;
    const RuleLine rule = RuleLine::read(line, detailed ? &collected : nullptr);
    Mark mark = shown;
    // A warning marks the whole line, an error the part of it the error is about.
    int markStart = 0;
    int markEnd = int(line.size());
    if (rule.isError()) {
        mark = showErrors ? Error : None;
        markStart = rule.fault.start;
        markEnd = rule.fault.start + rule.fault.length;
    }
    // From..until in a part's colours (none: a gap between parts), marked where it meets the
    // marked span.
    const auto add = [&](int from, int until, int part) {
        const int pieces[] = {from, qBound(from, markStart, until), qBound(from, markEnd, until), until};
        for (int i = 0; i < 3; ++i) {
            const Mark shownHere = i == 1 ? mark : None;
            if (pieces[i + 1] <= pieces[i] || (part < 0 && shownHere == None))
                continue;
            ranges.append({offset + pieces[i], pieces[i + 1] - pieces[i],
                           part < 0 ? m_mark[shownHere] : m_part[part][shownHere]});
        }
    };
    // Parts in order, and the mark alone in the gaps between them.
    int at = 0;
    for (const CollectParts::Part &part : collected.found) {
        if (part.start < at || part.length <= 0)
            continue;
        add(at, part.start, -1);
        add(part.start, part.start + part.length, int(part.part));
        at = part.start + part.length;
    }
    add(at, int(line.size()), -1);
}
