// SPDX-License-Identifier: GPL-3.0-or-later
// Colours rules as they are typed and marks every line that Verificar would reject.
#include "rulehighlighter.h"

#include "linediagnostics.h"
#include "nametables.h"
#include "receiverule.h"
#include "sendrule.h"
#include "standins.h"
#include "textlines.h"
#include "verifier.h"

#include <QTextDocument>

namespace {

QTextCharFormat coloured(const char *colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(QColor(QLatin1String(colour)));
    if (bold)
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(italic);
    return format;
}

QTextCharFormat wavy(const char *colour)
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(QColor(QLatin1String(colour)));
    return format;
}

int offsetIn(QStringView outer, QStringView inner)
{
    return int(inner.data() - outer.data());
}

} // namespace

RuleHighlighter::RuleHighlighter(QTextDocument *document, const StandIns *standIns)
    : QSyntaxHighlighter(document), m_standIns(standIns)
{
    m_formats.id = coloured("#1a4f9c");
    m_formats.arrow = coloured("#b35900", true);
    m_formats.sensor = coloured("#1d7a3a");
    m_formats.action = coloured("#7b2fa6", true);
    m_formats.mapping = coloured("#00727a");
    m_formats.comment = coloured("#707070", false, true);
    m_errorMark = wavy("#e00000");
    m_warningMark = wavy("#d49a00");
}

void RuleHighlighter::set_warnings(const QHash<int, QString> &warnings)
{
    QList<int> changed;
    for (auto it = warnings.begin(); it != warnings.end(); ++it) {
        if (m_warnings.value(it.key()) != it.value())
            changed.append(it.key());
    }
    for (auto it = m_warnings.begin(); it != m_warnings.end(); ++it) {
        if (!warnings.contains(it.key()))
            changed.append(it.key());
    }
    m_warnings = warnings;
    if (changed.isEmpty())
        return;
    if (m_exoticBreaks) {
        rehighlight();
        return;
    }
    for (int line : qAsConst(changed)) {
        const QTextBlock block = block_of_line(line);
        if (block.isValid())
            rehighlightBlock(block);
    }
}

QTextBlock RuleHighlighter::block_of_line(int lineNumber) const
{
    return document()->findBlockByNumber(lineNumber - 1);
}

void RuleHighlighter::highlightBlock(const QString &blockText)
{
    const QString text = m_standIns->reveal(blockText);
    // The block state carries how many extra lines (VT, FF, U+2028 and the like inside a
    // block) came before, so line numbers match the verification pass exactly.
    const int extraBefore = qMax(0, previousBlockState());
    const int firstLine = currentBlock().blockNumber() + 1 + extraBefore;
    auto *diagnostics = new LineDiagnostics;

    int lineIndex = 0;
    int start = 0;
    const int size = int(text.size());
    for (int i = 0; i <= size; ++i) {
        if (i < size && !TextLines::isBreak(text.at(i)))
            continue;
        highlight_line(QStringView(text).mid(start, i - start), start, firstLine + lineIndex, diagnostics);
        ++lineIndex;
        if (i < size && text.at(i) == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (lineIndex > 1)
        m_exoticBreaks = true;
    setCurrentBlockState(extraBefore + lineIndex - 1);
    setCurrentBlockUserData(diagnostics);
}

void RuleHighlighter::highlight_line(QStringView line, int offset, int lineNumber, LineDiagnostics *diagnostics)
{
    if (line.isEmpty())
        return;
    if (TextLines::isComment(line)) {
        setFormat(offset, int(line.size()), m_formats.comment);
        return;
    }
    const QString error = Verifier::checkLine(line, lineNumber);
    QTextCharFormat mark;
    if (!error.isEmpty()) {
        diagnostics->errors.append(error);
        mark = m_errorMark;
    } else if (m_warnings.contains(lineNumber)) {
        diagnostics->warnings.append(m_warnings.value(lineNumber));
        mark = m_warningMark;
    }
    if (mark.hasProperty(QTextFormat::TextUnderlineStyle))
        setFormat(offset, int(line.size()), mark);
    colour_rule(line, offset, mark);
}

void RuleHighlighter::colour_rule(QStringView line, int offset, const QTextCharFormat &mark)
{
    const auto at = [&](QStringView part) { return offset + offsetIn(line, part); };

    const SendRule::Match send = SendRule::match(line);
    if (send.matched) {
        apply(at(send.sender), int(send.sender.size()), m_formats.id, mark);
        apply(at(send.sender) + int(send.sender.size()), 2, m_formats.arrow, mark);
        for (QStringView name : send.sensors.split(QLatin1Char(','))) {
            if (NameTables::sensorIndex(name) >= 0)
                apply(at(name), int(name.size()), m_formats.sensor, mark);
        }
        const qsizetype hash = send.destinations.indexOf(QLatin1Char('#'));
        const QStringView ids = hash < 0 ? send.destinations : send.destinations.left(hash);
        for (int i = 0; i < ids.size(); ++i) {
            if (ids[i].unicode() >= '0' && ids[i].unicode() <= '9')
                apply(at(ids) + i, 1, m_formats.id, mark);
        }
        if (hash >= 0)
            apply(at(send.destinations) + int(hash), int(send.destinations.size() - hash), m_formats.comment, mark);
        return;
    }
    const ReceiveRule::Match receive = ReceiveRule::match(line);
    if (!receive.matched)
        return;
    apply(at(receive.receiver), int(receive.receiver.size()), m_formats.id, mark);
    apply(at(receive.receiver) + int(receive.receiver.size()), 2, m_formats.arrow, mark);
    if (NameTables::sensorIndex(receive.sensor) >= 0)
        apply(at(receive.sensor), int(receive.sensor.size()), m_formats.sensor, mark);
    apply(at(receive.sender), int(receive.sender.size()), m_formats.id, mark);
    if (NameTables::actionCode(receive.action) >= 0)
        apply(at(receive.action), int(receive.action.size()), m_formats.action, mark);
    if (receive.hasFirstValue)
        apply(at(receive.firstValue), int(receive.firstValue.size()) - 1, m_formats.mapping, mark);
    if (receive.hasMapping)
        apply(at(receive.lastValue), int(receive.lastValue.size()), m_formats.mapping, mark);
    if (receive.hasComment)
        apply(at(receive.comment), int(receive.comment.size()), m_formats.comment, mark);
}

void RuleHighlighter::apply(int start, int length, QTextCharFormat format, const QTextCharFormat &mark)
{
    format.merge(mark);
    setFormat(start, length, format);
}
