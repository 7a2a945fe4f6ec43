// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed vocabularies of the rule language: sensor names and action names.
#include "nametables.h"

namespace {

int indexIn(const QStringList &list, QStringView word)
{
    for (int i = 0; i < list.size(); ++i) {
        if (QStringView(list.at(i)) == word)
            return i;
    }
    return -1;
}

} // namespace

const QStringList &NameTables::sensors()
{
    static const QStringList list = {
        QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t4"),
        QStringLiteral("t5"), QStringLiteral("t6"), QStringLiteral("t7"),
        QStringLiteral("ax"), QStringLiteral("ay"), QStringLiteral("az"),
        QStringLiteral("gx"), QStringLiteral("gy"), QStringLiteral("gz"),
        QStringLiteral("rx"), QStringLiteral("ry"), QStringLiteral("rz"),
    };
    return list;
}

const QStringList &NameTables::englishActions()
{
    static const QStringList list = {
        QStringLiteral("Play"), QStringLiteral("Pause"), QStringLiteral("Stop"),
        QStringLiteral("Resume"), QStringLiteral("EQ"), QStringLiteral("Vol"),
        QStringLiteral("PlayStop"), QStringLiteral("PlayPause"), QStringLiteral("PlayTouch"),
        QStringLiteral("PlaySweep"), QStringLiteral("Wave1"), QStringLiteral("Freq1"),
        QStringLiteral("Gain1"), QStringLiteral("Wave2"), QStringLiteral("Freq2"),
        QStringLiteral("Gain2"), QStringLiteral("Wave3"), QStringLiteral("Freq3"),
        QStringLiteral("Gain3"), QStringLiteral("GainNoise"),
    };
    return list;
}

const QStringList &NameTables::spanishActions()
{
    static const QStringList list = {
        QStringLiteral("Reproducir"), QStringLiteral("Pausar"), QStringLiteral("Detener"),
        QStringLiteral("Reanudar"), QStringLiteral("EQ"), QStringLiteral("Vol"),
        QStringLiteral("ReproDetener"), QStringLiteral("ReproReanudar"),
        QStringLiteral("ReproTactil"), QStringLiteral("ReproBarrido"),
        QStringLiteral("Onda1"), QStringLiteral("Frec1"), QStringLiteral("Vol1"),
        QStringLiteral("Delay1"), QStringLiteral("Onda2"), QStringLiteral("Frec2"),
        QStringLiteral("Vol2"), QStringLiteral("Onda3"), QStringLiteral("Frec3"),
        QStringLiteral("Vol3"), QStringLiteral("VolRuido"),
    };
    return list;
}

int NameTables::sensorIndex(QStringView word)
{
    return indexIn(sensors(), word);
}

int NameTables::actionCode(QStringView word)
{
    const int english = indexIn(englishActions(), word);
    return english >= 0 ? english : indexIn(spanishActions(), word);
}

bool NameTables::actionTakesNoMapping(QStringView word)
{
    return word == QLatin1String("Pausar") || word == QLatin1String("Detener")
        || word == QLatin1String("Reanudar");
}
