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
    if (rule.hasSend) {
        facts.device = quint16(rule.sender);
        facts.mask = quint16(rule.send[0] << 8 | rule.send[1]);
        for (int i = 0; i < 6; ++i)
            facts.ranges[i] = quint8(rule.send[2 + i]);
    } else if (rule.hasReceive) {
        facts.device = quint16(rule.receiver);
        facts.sensor = quint8(rule.receive[0]);
        facts.from = quint16(rule.receive[1]);
    }
    return facts;
}

BlockFacts BlockFacts::read(QStringView text)
{
    BlockFacts block;
    forEachLine(text, [&block](int index, QStringView line, int) {
        // The number only goes into the message, which is not kept.
        const LineFacts facts = LineFacts::of(RuleLine::read(line, 1));
        block.m_errors += facts.error;
        if (index == 0)
            block.m_first = facts;
        else
            block.m_more.append(facts);
    });
    return block;
}
