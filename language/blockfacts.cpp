// SPDX-License-Identifier: GPL-3.0-or-later
// What the language knows of one block of a document, kept beside the block so that an edit
// reads again only the blocks it touched.
#include "language/blockfacts.h"

#include "language/nametables.h"
#include "language/rulelikeline.h"

LineFacts::Note LineFacts::noteOf(const RuleLine &rule, QStringView line)
{
    if (rule.kind == RuleLine::Kind::Ignored)
        return RuleLikeLine::find(line).found ? Note::RuleLike : Note::None;
    if (!rule.hasReceive)
        return Note::None;
    switch (NameTables::actionList(rule.receive.action(), line.mid(rule.actionStart, rule.actionLength))) {
    case NameTables::ActionList::English:
        return Note::EnglishAction;
    case NameTables::ActionList::Spanish:
        return Note::SpanishAction;
    case NameTables::ActionList::None:
    case NameTables::ActionList::Both:
        break;
    }
    return Note::None;
}

LineFacts LineFacts::of(const RuleLine &rule, QStringView line)
{
    LineFacts facts;
    facts.error = rule.isError();
    facts.send = rule.hasSend;
    facts.receive = rule.hasReceive;
    facts.note = noteOf(rule, line);
    if (rule.hasSend) {
        facts.device = quint16(rule.sender);
        facts.mask = quint16(rule.send.mask());
        for (int slot = 0; slot < SendRecord::destinationSlots; ++slot) {
            facts.ranges[2 * slot] = quint8(rule.send.destination(slot).first);
            facts.ranges[2 * slot + 1] = quint8(rule.send.destination(slot).last);
        }
    } else if (rule.hasReceive) {
        facts.device = quint16(rule.receiver);
        facts.sensor = quint8(rule.receive.sensor());
        facts.action = quint8(rule.receive.action());
        facts.from = quint16(rule.receive.sender());
    }
    return facts;
}

BlockFacts BlockFacts::read(QStringView text)
{
    BlockFacts block;
    forEachLine(text, [&block](int index, QStringView line, int) {
        // The number only goes into the message, which is not kept.
        const LineFacts facts = LineFacts::of(RuleLine::read(line), line);
        block.m_errors += facts.error;
        if (index == 0)
            block.m_first = facts;
        else
            block.m_more.append(facts);
    });
    return block;
}
