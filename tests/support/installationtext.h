// SPDX-License-Identifier: GPL-3.0-or-later
// Made-up installations of any size, as rule texts, for the map's tests and benchmark.
#pragma once

#include <QString>
#include <QStringList>

class InstallationText
{
public:
    // Devices 2, 3… each sending two sensors to three others, which listen to both.
    static QString threeDestinations(int devices)
    {
        const QStringList actions = {"Vol[10,100]", "Onda1", "Frec2[3,90]", "Play", "Vol1[20]"};
        QString text = QStringLiteral("# %1 dispositivos\n").arg(devices);
        for (int i = 0; i < devices; ++i) {
            const int sender = 2 + i;
            QStringList destinations;
            for (int step : {1, 5, 13})
                destinations << QString::number(2 + (i + step) % devices);
            text += QStringLiteral("%1->t1,ax:%2\n").arg(sender).arg(destinations.join(','));
            for (const QString &destination : qAsConst(destinations)) {
                text +=
                    QStringLiteral("%1<-t1:%2@%3\n").arg(destination).arg(sender).arg(actions.at(i % actions.size()));
                text += QStringLiteral("%1<-ax:%2@Onda1\n").arg(destination).arg(sender);
            }
        }
        return text;
    }

    // Devices 2, 3… each sending to all (themselves included), and all listening to all:
    // devices² pairs.
    static QString allToAll(int devices)
    {
        const int last = 1 + devices;
        QString text;
        for (int sender = 2; sender <= last; ++sender)
            text += QStringLiteral("%1->t1:2-%2\n").arg(sender).arg(last);
        for (int receiver = 2; receiver <= last; ++receiver) {
            for (int sender = 2; sender <= last; ++sender)
                text += QStringLiteral("%1<-t1:%2@Vol\n").arg(receiver).arg(sender);
        }
        return text;
    }
};
