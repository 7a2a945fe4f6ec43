// SPDX-License-Identifier: GPL-3.0-or-later
// The devices of a document and where each is used: its own rules, where it sends and where
// it receives, and every rule that names it.
#include "language/deviceuses.h"

#include "language/asciinumber.h"
#include "language/pieces.h"
#include "language/receiverule.h"
#include "language/ruledescription.h"
#include "language/sendrule.h"

#include <map>

namespace {

// Calls visit(block, line number, line's facts, line's text, offset) for each line holding a
// valid rule, in document order: the model finds the rules from its facts, and only their
// blocks are read.
template <typename Visit>
void forEachRule(const RuleDocument &document, Visit visit)
{
    int readBlock = -1;
    QString text;
    document.forEachRule([&](const RuleDocument::RulePlace &place, const LineFacts &facts) {
        if (place.block != readBlock) {
            text = document.blockText(place.block);
            readBlock = place.block;
        }
        BlockFacts::forEachLine(text, [&](int index, QStringView line, int offset) {
            if (index == place.index)
                visit(place.block, place.line, facts, line, offset);
        });
        return true;
    });
}

bool takesIn(const LineFacts &send, int device)
{
    for (int pair = 0; pair < 3; ++pair) {
        const int a = send.ranges[2 * pair];
        const int b = send.ranges[2 * pair + 1];
        if (a != 0 && device >= qMin(a, b) && device <= qMax(a, b))
            return true;
    }
    return false;
}

// The destinations of a valid send rule that take the device in, as places in its line.
QVector<QPair<int, int>> destinationsTaking(QStringView line, int device)
{
    QVector<QPair<int, int>> found;
    const SendRule::Match match = SendRule::match(line);
    QStringView destinations = match.destinations;
    const qsizetype hash = TextLines::indexOf(destinations, QLatin1Char('#'));
    if (hash >= 0)
        destinations = destinations.left(hash);
    destinations = destinations.trimmed();
    for (Pieces pieces(destinations, QLatin1Char(',')); !pieces.atEnd();) {
        const QStringView piece = pieces.next();
        Pieces ends(piece, QLatin1Char('-'));
        int first = 0;
        AsciiNumber::parse(ends.next(), &first);
        int last = first;
        if (!ends.atEnd())
            AsciiNumber::parse(ends.next(), &last);
        if (device >= qMin(first, last) && device <= qMax(first, last))
            found.append({int(piece.data() - line.data()), int(piece.size())});
    }
    return found;
}

TextRange span(int block, int offset, int start, int length)
{
    return {{block, offset + start}, {block, offset + start + length}};
}

// The IDs of a line as parts: a rule's own device, destinations, a receive rule's sender.
class IdParts final : public RulePartSink
{
public:
    struct Part
    {
        int start;
        int length;
    };
    void part(RulePart part, int start, int length) override
    {
        if (part == RulePart::Id || part == RulePart::Destination)
            found.append({start, length});
    }
    QVector<Part> found;
};

} // namespace

QVector<DeviceSymbol> DeviceUses::symbols(const RuleDocument &document)
{
    std::map<int, DeviceSymbol> devices;
    forEachRule(document, [&](int block, int, const LineFacts &facts, QStringView line, int offset) {
        DeviceSymbol &device = devices[facts.device];
        RuleSymbol rule;
        const int length = RuleLine::ruleLength(line);
        rule.range = span(block, offset, 0, length);
        rule.selection = span(block, offset, 0, AsciiNumber::leadingDigits(line));
        rule.rule = line.left(length).toString();
        rule.description = RuleDescription::describe(line, RuleLine::read(line));
        rule.send = facts.send;
        if (device.rules.isEmpty()) {
            device.device = facts.device;
            device.range.start = rule.range.start;
        }
        device.range.end = rule.range.end;
        device.rules.append(rule);
    });
    QVector<DeviceSymbol> symbols;
    for (auto &entry : devices)
        symbols.append(std::move(entry.second));
    return symbols;
}

int DeviceUses::deviceAt(const RuleDocument &document, TextPosition position, TextRange *range)
{
    position = document.clamp(position);
    int device = -1;
    BlockFacts::forEachLine(document.blockText(position.block), [&](int, QStringView line, int offset) {
        if (device >= 0 || position.column < offset || position.column > offset + line.size())
            return;
        IdParts ids;
        RuleLine::read(line, &ids);
        for (const IdParts::Part &part : ids.found) {
            const int column = position.column - offset;
            if (column < part.start || column > part.start + part.length)
                continue;
            AsciiNumber::parse(line.mid(part.start, part.length), &device);
            if (range)
                *range = span(position.block, offset, part.start, part.length);
            return;
        }
    });
    return device;
}

QVector<TextRange> DeviceUses::definitions(const RuleDocument &document, int device)
{
    QVector<TextRange> found;
    for (const RuleDocument::RulePlace &place : document.rulesOf(device)) {
        BlockFacts::forEachLine(document.blockText(place.block), [&](int index, QStringView line, int offset) {
            if (index == place.index)
                found.append(span(place.block, offset, 0, RuleLine::ruleLength(line)));
        });
    }
    return found;
}

QVector<TextRange> DeviceUses::references(const RuleDocument &document, int device, bool includeOwn)
{
    QVector<TextRange> found;
    forEachRule(document, [&](int block, int, const LineFacts &facts, QStringView line, int offset) {
        if (includeOwn && facts.device == device)
            found.append(span(block, offset, 0, AsciiNumber::leadingDigits(line)));
        if (facts.send && takesIn(facts, device)) {
            for (const auto &destination : destinationsTaking(line, device))
                found.append(span(block, offset, destination.first, destination.second));
        }
        if (facts.receive && facts.from == device) {
            const ReceiveRule::Match match = ReceiveRule::match(line);
            found.append(span(block, offset, int(match.sender.data() - line.data()), int(match.sender.size())));
        }
    });
    return found;
}
