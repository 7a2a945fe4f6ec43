// SPDX-License-Identifier: GPL-3.0-or-later
// Warnings about rules that verify but can never meet: a receive rule whose sender never
// sends it that sensor, and a send rule whose destinations never listen.
#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

class RoutingCheck
{
public:
    struct Warning
    {
        int line = 0; // counting from 1, as the verification pass counts
        QString message;
    };

    // Lines that the verification pass would reject are left out; the result does not
    // depend on whether the document as a whole verifies. Ordered by line.
    static QVector<Warning> check(QStringView text);
};
