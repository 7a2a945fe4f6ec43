// SPDX-License-Identifier: GPL-3.0-or-later
// The verification pass fed one line at a time, so that a text can be verified while it is
// being read.
#include "language/verificationpass.h"

#include "language/consoletext.h"
#include "language/faulttable.h"
#include "language/fixhint.h"

namespace {

// The characters before offset, counting a pair of surrogates once, plus one.
int characterColumn(QStringView line, int offset)
{
    int column = 1;
    for (int i = 0; i < offset && i < line.size(); ++i) {
        if (!(line[i].isLowSurrogate() && i > 0 && line[i - 1].isHighSurrogate()))
            ++column;
    }
    return column;
}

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
    return add(line.number, RuleLine::read(line.text), line.text);
}

bool VerificationPass::add(int number, const RuleLine &rule, QStringView text)
{
    ++m_lines;
    if (rule.isError()) {
        m_result.error = true;
        m_result.message = FaultTable::sentence(rule.fault.kind, number, text);
        m_result.errorLine = number;
        m_result.fault = rule.fault;
        m_result.errorColumn = characterColumn(text, rule.fault.start);
        const LineHint hint = FixHint::of(text, rule);
        m_result.hint = hint.text;
        m_result.fixes = hint.fixes;
        if (const TextFix *fix = hint.fix()) {
            m_result.fixColumn = characterColumn(text, fix->start);
            m_result.fixLength = characterColumn(text, fix->start + fix->length) - m_result.fixColumn;
        }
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
        append(recordsOf(m_result.send, m_sendSlots, rule.sender), rule.send, number);
    if (rule.hasReceive)
        append(recordsOf(m_result.receive, m_receiveSlots, rule.receiver), rule.receive, number);
    return true;
}

template <typename Records, typename Record>
void VerificationPass::append(Records &records, const Record &record, int line) const
{
    // The share is told from a sample of at least a sixty-fourth of the text; a device cannot
    // have more records than the text has lines. The room beyond what is written costs
    // address space, not memory, in a large table.
    if (records.size() == records.capacity() && m_expectedLines > line && line >= m_expectedLines / 64) {
        const qint64 share = qMin<qint64>(qint64(records.size()) * m_expectedLines / line, m_expectedLines);
        records.reserve(size_t(qMax<qint64>(share + share / 8, qint64(records.size()) * 2)));
    }
    records.push_back(record);
}

VerificationResult VerificationPass::finish()
{
    VerificationResult result = std::move(m_result);
    m_result = VerificationResult();
    m_sendSlots.fill(nullptr);
    m_receiveSlots.fill(nullptr);
    if (m_lines == 0) {
        result.error = true;
        result.fault = {RuleFault::Kind::EmptyDocument, 0, 0};
        result.message = FaultTable::sentence(result.fault.kind, 0, {});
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
