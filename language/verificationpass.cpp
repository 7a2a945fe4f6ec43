// SPDX-License-Identifier: GPL-3.0-or-later
// The verification pass fed one line at a time, so that a text can be verified while it is
// being read.
#include "verificationpass.h"

#include "consoletext.h"

namespace {

template <typename Table, typename Slots>
typename Table::mapped_type &recordsOf(Table &table, Slots &slots, int device)
{
    if (size_t(device) >= slots.size())
        return table[device];
    auto *&slot = slots[size_t(device)];
    if (!slot)
        slot = &table[device];
    return *slot;
}

} // namespace

bool VerificationPass::add(const LineWalker::Line &line)
{
    return add(line.number, RuleLine::read(line.text, line.number));
}

bool VerificationPass::add(int number, const RuleLine &rule)
{
    ++m_lines;
    if (rule.isError()) {
        m_result.error = true;
        m_result.message = rule.error;
        m_result.errorLine = number;
        return false;
    }
    if (!m_keepRecords) {
        if (rule.hasSend)
            m_devices.insert(rule.sender);
        if (rule.hasReceive)
            m_devices.insert(rule.receiver);
        return true;
    }
    if (rule.hasSend)
        recordsOf(m_result.send, m_sendSlots, rule.sender).push_back(rule.send);
    if (rule.hasReceive)
        recordsOf(m_result.receive, m_receiveSlots, rule.receiver).push_back(rule.receive);
    return true;
}

VerificationResult VerificationPass::finish()
{
    VerificationResult result = std::move(m_result);
    m_result = VerificationResult();
    m_sendSlots.fill(nullptr);
    m_receiveSlots.fill(nullptr);
    if (m_lines == 0) {
        result.error = true;
        result.message = ConsoleText::emptyDocument();
        result.errorLine = 0;
    }
    if (result.error) {
        const QString analyzing = ConsoleText::analyzing();
        result.console.reserve(analyzing.size() + result.message.size() + 1);
        result.console.append(analyzing).append(result.message).append(QLatin1Char('\n'));
        return result;
    }
    std::set<int> keys = std::move(m_devices);
    for (const auto &entry : result.send)
        keys.insert(entry.first);
    for (const auto &entry : result.receive)
        keys.insert(entry.first);
    result.keylist.assign(keys.begin(), keys.end());
    result.console = ConsoleText::analyzing() + ConsoleText::verified();
    return result;
}
