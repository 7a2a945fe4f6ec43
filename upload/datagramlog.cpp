// SPDX-License-Identifier: GPL-3.0-or-later
// The datagrams of an upload that sends nothing ("qcfc upload --dry-run"), one line each.
#include "upload/datagramlog.h"

#include "base/decimal.h"

#include <algorithm>

int DatagramLog::addressNumber(const QString &address)
{
    const QByteArray bytes = address.toUtf8();
    const auto known = std::find(m_addresses.begin(), m_addresses.end(), bytes);
    if (known != m_addresses.end())
        return int(known - m_addresses.begin());
    m_addresses.push_back(bytes);
    return int(m_addresses.size()) - 1;
}

void DatagramLog::append(int addressNumber, const OscMessage &message)
{
    if (m_blocks.empty() || m_blocks.back().size() >= blockBytes) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(blockBytes + 256);
    }
    QByteArray &block = m_blocks.back();
    Decimal::append(block, addressNumber);
    block += ' ';
    block += message.name();
    for (int argument : message.arguments()) {
        block += ' ';
        Decimal::append(block, argument);
    }
    block += '\n';
    ++m_count;
}

void DatagramLog::forEachLine(const std::function<void(const QByteArray &line)> &visit) const
{
    QByteArray line;
    for (const QByteArray &block : m_blocks) {
        const char *at = block.constData();
        const char *end = at + block.size();
        while (at < end) {
            const char *blank = std::find(at, end, ' ');
            const char *lineEnd = std::find(blank, end, '\n');
            line = m_addresses[size_t(QByteArray::fromRawData(at, int(blank - at)).toInt())];
            line.append(blank, int(lineEnd - blank));
            visit(line);
            at = lineEnd + 1;
        }
    }
}

QStringList DatagramLog::lines() const
{
    QStringList lines;
    forEachLine([&lines](const QByteArray &line) { lines.append(QString::fromUtf8(line)); });
    return lines;
}
