// SPDX-License-Identifier: GPL-3.0-or-later
// The verification pass fed one line at a time, so that a text can be verified while it is
// being read.
#pragma once

#include "language/linewalker.h"
#include "language/ruleline.h"
#include "language/verificationresult.h"

#include <array>
#include <set>

class VerificationPass
{
public:
    // Without records the result holds the key list and any error, but empty tables: all a
    // check that prints no tables needs, in a fraction of the memory.
    explicit VerificationPass(bool keepRecords = true) : m_keepRecords(keepRecords) {}

    // Reads the line and takes its records; false at the first error, after which no further
    // line may be added.
    bool add(const LineWalker::Line &line);
    // The same with the line already read from text, whose number counts from 1.
    bool add(int number, const RuleLine &rule, QStringView text);
    // The result once every line is in; a text without lines is an empty document.
    VerificationResult finish();

    // How many lines the whole text is expected to have, as far as a reader can tell (from
    // its size and the lines read so far). With it, a device's records grow at once to its
    // expected share of the lines instead of by doubling, which copies them again and again.
    void expectLines(qint64 lines) { m_expectedLines = lines; }

private:
    template <typename Records, typename Record>
    void append(Records &records, const Record &record, int line) const;

    VerificationResult m_result;
    qint64 m_expectedLines = 0;
    int m_lines = 0;
    bool m_keepRecords;
    std::set<int> m_devices; // with records of their own, when the records are not kept
    // Each device's records in the tables, found without a search: IDs have at most three
    // digits, and a table's entries stay where they are as others are added.
    std::array<std::vector<SendRecord> *, 1000> m_sendSlots{};
    std::array<std::vector<ReceiveRecord> *, 1000> m_receiveSlots{};
};
