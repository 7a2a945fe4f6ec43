// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed vocabularies of the rule language: sensor names and action names.
#pragma once

#include <QStringList>
#include <QStringView>

// Sensor index = bit number in a send mask and sensor code in a receive record.
// Action code = position in the English list when the word is there, otherwise its
// position in the Spanish list. The two action lists are deliberately kept apart:
// "Delay1" exists only in Spanish, so the lists stop being aligned after code 12.
class NameTables
{
public:
    static const QStringList &sensors();
    // A sensor's name as UTF-8 bytes, by index.
    static const QByteArray &sensorUtf8(int index);
    static const QStringList &englishActions();
    static const QStringList &spanishActions();

    // Exact, case-sensitive lookups; -1 when the word is not in the table.
    static int sensorIndex(QStringView word);
    static int actionCode(QStringView word);
    // Which list an action name comes from: both (EQ, Vol), one of them, or neither.
    enum class ActionList : unsigned char { None, Both, English, Spanish };
    static ActionList actionList(QStringView word);
    // The same for an action name whose code is known: no lookup.
    static ActionList actionList(int code, QStringView word);

    // Actions that take no mapping, so the insertion menu types them without "[]".
    static bool actionTakesNoMapping(QStringView word);
};
