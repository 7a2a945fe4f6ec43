// SPDX-License-Identifier: GPL-3.0-or-later
// What the language knows of one block of a document, kept beside the block so that an edit
// reads again only the blocks it touched.
#include "language/blockfacts.h"

LineFacts LineFacts::of(const RuleLine &rule)
{
    LineFacts facts;
    facts.error = rule.isError();
    facts.send = rule.hasSend;
    facts.receive = rule.hasReceive;
    if (rule.looksLikeRule)
        facts.note = LineFacts::Note::RuleLike;
    else if (rule.actions == NameTables::ActionList::English)
        facts.note = LineFacts::Note::EnglishAction;
    else if (rule.actions == NameTables::ActionList::Spanish)
        facts.note = LineFacts::Note::SpanishAction;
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
        const LineFacts facts = LineFacts::of(RuleLine::read(line));
        block.m_errors += facts.error;
        if (index == 0)
            block.m_first = facts;
        else
            block.m_more.append(facts);
    });
    return block;
}
