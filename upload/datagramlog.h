// SPDX-License-Identifier: GPL-3.0-or-later
// The datagrams of an upload that sends nothing ("qcfc upload --dry-run"), one line each.
#pragma once

#include "upload/oscmessage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A line reads "<address> <name> <integers separated by single blanks>". The lines are kept
// as UTF-8 in blocks of about a megabyte, each with the number of its address in place of
// the address: a dry run of millions of datagrams costs about 25 bytes each, with no string
// or list entry of its own.
class DatagramLog
{
public:
    // The number that stands for address in the lines: the same number for the same address.
    int addressNumber(const QString &address);
    void append(int addressNumber, const OscMessage &message);

    qint64 size() const { return m_count; }
    // Each line, without a line break, in the order appended.
    void forEachLine(const std::function<void(const QByteArray &line)> &visit) const;
    QStringList lines() const;

private:
    static constexpr int blockBytes = 1 << 20;

    std::vector<QByteArray> m_addresses;
    std::vector<QByteArray> m_blocks; // lines "<address number> <name> <integers>\n"
    qint64 m_count = 0;
};
