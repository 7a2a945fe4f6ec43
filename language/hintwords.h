// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the hints are worded from: the name tables in words, the forms of the two rules
// and what a malformed one lacks, a destination list mended.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class HintWords
{
public:
    // "a", "a o b", "a, b o c", with conjunction ("o", "y") before the last.
    static QString enumeration(const QStringList &names, const char *conjunction);
    // The sensor table, a run of numbered names as its ends: "t1 a t7, ax, ay, ... y rz".
    static QString sensorList();
    // Where the actions are listed.
    static QString actionsListed();
    // "«t8» no es un sensor. "
    static QString noSuch(QStringView word, const QString &what);
    // What a line without the shape of a send or receive rule lacks.
    static QString sendShape(QStringView line);
    static QString receiveShape(QStringView line);
    // A send rule's destinations with their slips mended: other separators (";", blanks,
    // "y"), stray commas, a range written "7..9" or "7 a 9", numbers in a row beyond max
    // pieces joined into a range. what receives the sentence that names the slip. Empty when
    // something in it is no destination at all.
    static QString mendedDestinations(QStringView written, int max, QString *what);
};
