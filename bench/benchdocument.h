// SPDX-License-Identifier: GPL-3.0-or-later
// The document the editor benchmarks type into: rules of every kind and comments, 200 devices.
#pragma once

#include <QString>

inline QString document(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i) {
        const int device = 2 + i % 200;
        switch (i % 4) {
        case 0:
            text += QStringLiteral("%1->t1,ax:%2,10-20 # escena\n").arg(device).arg(2 + (i + 7) % 200);
            break;
        case 1:
            text += QStringLiteral("%1<-t1:%2@Vol[10,100]\n").arg(device).arg(2 + (i + 3) % 200);
            break;
        case 2:
            text += QStringLiteral("%1<-ax:%2@Onda2 # sube\n").arg(device).arg(2 + (i + 5) % 200);
            break;
        default:
            text += QStringLiteral("# luces y sonido %1\n").arg(i);
        }
    }
    return text;
}
