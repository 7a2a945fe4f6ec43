// SPDX-License-Identifier: GPL-3.0-or-later
// The devices named by "qcfc upload --device 5,7-9" and "qcfc devices --device 5,7-9".
#pragma once

#include <QString>

#include <vector>

class DeviceList
{
public:
    // IDs and ascending ranges separated by commas, without blanks. False with the reason
    // in error when the text is no such list.
    static bool check(const QString &text, QString *error);
    // The devices of keylist that text names, ascending. A single ID must have rules and a
    // range must hold at least one device that has; false with the reason otherwise.
    static bool select(const QString &text, const std::vector<int> &keylist, std::vector<int> *devices, QString *error);
    // Every ID the list names, ascending, with no document to choose from.
    static bool expand(const QString &text, std::vector<int> *devices, QString *error);
};
