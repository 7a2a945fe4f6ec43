// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed vocabularies of the rule language: sensor names and action names.
#include "language/nametables.h"

#include <QHash>

#include <vector>

namespace {

// Views into the static lists, which live as long as the program.
using Index = QHash<QStringView, int>;

void addMissing(Index &index, const QStringList &list)
{
    for (int i = 0; i < list.size(); ++i) {
        if (!index.contains(list.at(i)))
            index.insert(list.at(i), i);
    }
}

int find(const Index &index, QStringView word)
{
    return index.value(word, -1);
}

} // namespace

const QStringList &NameTables::sensors()
{
    // The names stand in the groups of their codes.
    // clang-format off
    static const QStringList list = {
        QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t4"),
        QStringLiteral("t5"), QStringLiteral("t6"), QStringLiteral("t7"),
        QStringLiteral("ax"), QStringLiteral("ay"), QStringLiteral("az"),
        QStringLiteral("gx"), QStringLiteral("gy"), QStringLiteral("gz"),
        QStringLiteral("rx"), QStringLiteral("ry"), QStringLiteral("rz"),
    };
    // clang-format on
    return list;
}

const QStringList &NameTables::englishActions()
{
    // The names stand in the groups of their codes.
    // clang-format off
    static const QStringList list = {
        QStringLiteral("Play"), QStringLiteral("Pause"), QStringLiteral("Stop"),
        QStringLiteral("Resume"), QStringLiteral("EQ"), QStringLiteral("Vol"),
        QStringLiteral("PlayStop"), QStringLiteral("PlayPause"), QStringLiteral("PlayTouch"),
        QStringLiteral("PlaySweep"), QStringLiteral("Wave1"), QStringLiteral("Freq1"),
        QStringLiteral("Gain1"), QStringLiteral("Wave2"), QStringLiteral("Freq2"),
        QStringLiteral("Gain2"), QStringLiteral("Wave3"), QStringLiteral("Freq3"),
        QStringLiteral("Gain3"), QStringLiteral("GainNoise"),
    };
    // clang-format on
    return list;
}

const QStringList &NameTables::spanishActions()
{
    // The names stand in the groups of their codes.
    // clang-format off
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
    // clang-format on
    return list;
}

const QByteArray &NameTables::sensorUtf8(int index)
{
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> utf8;
        for (const QString &name : sensors())
            utf8.push_back(name.toUtf8());
        return utf8;
    }();
    return names.at(size_t(index));
}

int NameTables::sensorIndex(QStringView word)
{
    // Every sensor name has two characters, so a name packs into one integer; this
    // lookup runs for each sensor of each rule and is the pass's hottest.
    static const std::vector<quint32> packed = [] {
        std::vector<quint32> codes;
        for (const QString &name : sensors()) {
            Q_ASSERT(name.size() == 2);
            codes.push_back(quint32(name.at(0).unicode()) << 16 | name.at(1).unicode());
        }
        return codes;
    }();
    if (word.size() != 2)
        return -1;
    const quint32 code = quint32(word[0].unicode()) << 16 | word[1].unicode();
    for (size_t i = 0; i < packed.size(); ++i) {
        if (packed[i] == code)
            return int(i);
    }
    return -1;
}

int NameTables::actionCode(QStringView word)
{
    // English first: a word in both lists takes its English position.
    static const Index index = [] {
        Index built;
        addMissing(built, englishActions());
        addMissing(built, spanishActions());
        return built;
    }();
    return find(index, word);
}

NameTables::ActionList NameTables::actionList(QStringView word)
{
    return actionList(actionCode(word), word);
}

NameTables::ActionList NameTables::actionList(int code, QStringView word)
{
    // A word's code is its English position when it is English.
    if (code < 0)
        return ActionList::None;
    const QStringList &english = englishActions();
    const QStringList &spanish = spanishActions();
    if (code < english.size() && english.at(code) == word)
        return spanish.at(code) == word ? ActionList::Both : ActionList::English;
    return ActionList::Spanish;
}

bool NameTables::actionTakesNoMapping(QStringView word)
{
    return word == QLatin1String("Pausar") || word == QLatin1String("Detener") || word == QLatin1String("Reanudar");
}
