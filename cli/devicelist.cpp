// SPDX-License-Identifier: GPL-3.0-or-later
// The devices named by "qcfc upload --device 5,7-9".
#include "cli/devicelist.h"

#include "language/asciinumber.h"
#include "base/quotedvalue.h"

#include <QStringList>

#include <set>
#include <utility>

namespace {

bool readRanges(const QString &text, std::vector<std::pair<int, int>> *ranges, QString *error)
{
    for (const QString &piece : text.split(QLatin1Char(','))) {
        const QStringList ends = piece.split(QLatin1Char('-'));
        int first = 0;
        int last = 0;
        const bool numbers = ends.size() <= 2 && ends.first().size() <= 3 && ends.last().size() <= 3
                          && AsciiNumber::parse(ends.first(), &first) && AsciiNumber::parse(ends.last(), &last);
        if (!numbers || first > last) {
            *error = QString::fromUtf8("lista de dispositivos no válida: «%1» (por ejemplo 5,7-9)")
                         .arg(QuotedValue::cut(text));
            return false;
        }
        ranges->push_back({first, last});
    }
    return true;
}

} // namespace

bool DeviceList::check(const QString &text, QString *error)
{
    std::vector<std::pair<int, int>> ranges;
    return readRanges(text, &ranges, error);
}

bool DeviceList::select(const QString &text, const std::vector<int> &keylist, std::vector<int> *devices, QString *error)
{
    std::vector<std::pair<int, int>> ranges;
    if (!readRanges(text, &ranges, error))
        return false;
    std::set<int> chosen;
    for (const auto &range : ranges) {
        bool any = false;
        for (int id : keylist) {
            if (id >= range.first && id <= range.second) {
                chosen.insert(id);
                any = true;
            }
        }
        if (any)
            continue;
        *error = range.first == range.second
                   ? QString::fromUtf8("el dispositivo %1 no tiene reglas en el documento").arg(range.first)
                   : QString::fromUtf8("ningún dispositivo de %1-%2 tiene reglas en el documento")
                         .arg(range.first)
                         .arg(range.second);
        return false;
    }
    devices->assign(chosen.begin(), chosen.end());
    return true;
}

bool DeviceList::expand(const QString &text, std::vector<int> *devices, QString *error)
{
    std::vector<std::pair<int, int>> ranges;
    if (!readRanges(text, &ranges, error))
        return false;
    std::set<int> chosen;
    for (const auto &range : ranges) {
        for (int id = range.first; id <= range.second; ++id)
            chosen.insert(id);
    }
    devices->assign(chosen.begin(), chosen.end());
    return true;
}
