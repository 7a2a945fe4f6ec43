// SPDX-License-Identifier: GPL-3.0-or-later
// One line of rule text read as the verification pass reads it: its kind, its record or its
// error, and the parts the editor colours.
#include "language/ruleline.h"

#include "language/receiverule.h"
#include "language/sendrule.h"
#include "language/textlines.h"

namespace {

bool isWordCodePoint(uint ucs4)
{
    if (ucs4 < 128) {
        return (ucs4 >= 'a' && ucs4 <= 'z') || (ucs4 >= 'A' && ucs4 <= 'Z') || (ucs4 >= '0' && ucs4 <= '9')
            || ucs4 == '_';
    }
    return QChar::isLetterOrNumber(ucs4);
}

// A line made only of letters, numerals (any script) and "_", at least one of them.
bool isSingleWord(QStringView line)
{
    if (line.isEmpty())
        return false;
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        uint ucs4 = line[i].unicode();
        if (QChar::isHighSurrogate(ucs4) && i + 1 < size && line[i + 1].isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(line[i], line[i + 1]);
            ++i;
        }
        if (!isWordCodePoint(ucs4))
            return false;
    }
    return true;
}

// Optional white space followed by "#"; returns the position of the "#" or -1.
int commentStart(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('#'))
            return int(i);
        if (!TextLines::isSpace(line[i]))
            return -1;
    }
    return -1;
}

struct Arrows
{
    bool send = false;
    bool receive = false;
};

// Both arrows hold a "-": only those characters need a second look.
Arrows findArrows(QStringView line)
{
    Arrows found;
    const ushort *data = reinterpret_cast<const ushort *>(line.data());
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != '-')
            continue;
        if (i + 1 < size && data[i + 1] == '>')
            found.send = true;
        if (i > 0 && data[i - 1] == '<')
            found.receive = true;
    }
    return found;
}

} // namespace

RuleLine RuleLine::read(QStringView line, RulePartSink *parts)
{
    RuleLine rule;
    // A lone word (abc, t1, 123) is a typing slip, never free text.
    if (isSingleWord(line)) {
        rule.kind = Kind::SingleWord;
        rule.fault = {RuleFault::Kind::SingleWord, 0, int(line.size())};
        return rule;
    }
    // Comment.
    const int hash = commentStart(line);
    if (hash >= 0) {
        rule.kind = Kind::Comment;
        if (parts)
            parts->part(RulePart::Comment, hash, int(line.size()) - hash);
        return rule;
    }
    // Send rule, then independently receive rule: a line with both arrows meets both parsers.
    const Arrows arrows = findArrows(line);
    if (arrows.send && arrows.receive)
        rule.kind = Kind::SendAndReceive;
    else if (arrows.send)
        rule.kind = Kind::Send;
    else if (arrows.receive)
        rule.kind = Kind::Receive;

    const SendRule::Match send = arrows.send ? SendRule::match(line) : SendRule::Match();
    const ReceiveRule::Match receive = arrows.receive ? ReceiveRule::match(line) : ReceiveRule::Match();
    if (arrows.send)
        rule.hasSend = SendRule::read(line, send, &rule.sender, &rule.send, &rule.fault);
    if (arrows.receive && !rule.isError())
        rule.hasReceive = ReceiveRule::read(line, receive, &rule.receiver, &rule.receive, &rule.fault);
    if (rule.isError()) {
        rule.hasSend = false;
        rule.hasReceive = false;
    }
    if (rule.hasReceive) {
        rule.actionStart = int(receive.action.data() - line.data());
        rule.actionLength = int(receive.action.size());
    }
    // One shape gives the parts: the send rule's when it has one, else the receive rule's.
    if (parts && send.matched)
        SendRule::parts(line, send, parts);
    else if (parts && receive.matched)
        ReceiveRule::parts(line, receive, parts);
    return rule;
}

int RuleLine::ruleLength(QStringView line)
{
    qsizetype end = TextLines::indexOf(line, QLatin1Char('#'));
    if (end < 0)
        end = line.size();
    while (end > 0 && TextLines::isSpace(line[end - 1]))
        --end;
    return int(end);
}
