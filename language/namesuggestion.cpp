// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor or action a user most likely meant by a word that is none: the same name in
// other letters, a synonym in either language, a slip of typing, never a different action
// because it is close in letters.
#include "language/namesuggestion.h"

#include "language/nametables.h"

#include <algorithm>
#include <vector>

namespace {

// Longer words are no slip of any name, and are not looked at.
const int longestWord = 40;

// Lower case, accents and the blanks, "_", "-" and "." inside a name taken out: "Frecuencia 1"
// and "frecuéncia_1" are "frecuencia1".
QString folded(QStringView word)
{
    QString out;
    if (word.size() > longestWord)
        return out;
    for (const QChar c : word) {
        if (c.isSpace() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            continue;
        const QString plain = QString(c).normalized(QString::NormalizationForm_D);
        out += plain.at(0).toLower();
    }
    return out;
}

// One meaning in both lists; the English name empty where the list has none.
struct Meaning
{
    const char *spanish;
    const char *english;
    bool numbered;            // a family of three: Onda1 to Onda3
    const char *spanishWords; // folded synonyms, separated by "|"
    const char *englishWords;
};

// clang-format off
const Meaning meanings[] = {
    {"Reproducir", "Play", false, "reproduce|reproduccion|reproducion|tocar|sonar|iniciar|empezar|comenzar|arrancar", "start|playback"},
    {"Pausar", "Pause", false, "pausa|pausado|pausar", "paused"},
    {"Detener", "Stop", false, "parar|para|pare|alto|deten|detente|detenerse|terminar|parada|fin", "halt|end|stopped"},
    {"Reanudar", "Resume", false, "reanuda|reanudacion|continuar|continua|seguir|retomar", "continue"},
    {"EQ", "EQ", false, "ecualizador|ecualizacion|ecualizar", "equalizer|equaliser|equalization"},
    {"Vol", "Vol", false, "volumen", "volume"},
    {"ReproTactil", "PlayTouch", false, "tactil|toque|tocarpantalla", "touch"},
    {"ReproBarrido", "PlaySweep", false, "barrido", "sweep"},
    {"Onda", "Wave", true, "onda|formadeonda|forma", "wave|waveform"},
    {"Frec", "Freq", true, "frecuencia|frec|tono", "frequency|freq|pitch"},
    {"Vol", "Gain", true, "ganancia|volumen|amplitud|vol", "gain|amplitude|volume"},
    {"Delay1", "", false, "retardo|retardo1|retraso|retraso1|eco|delay", "delay1"},
    {"VolRuido", "GainNoise", false, "ruido|volumenruido|gananciaruido|gananciaderuido|volumendelruido", "noise|noisegain|gainruido|noisevolume"},
};
// clang-format on

bool listed(const char *words, const QString &word)
{
    for (const QString &each : QString::fromLatin1(words).split(QLatin1Char('|')))
        if (each == word)
            return true;
    return false;
}

// A word without its number at the end: "frecuencia2" is ("frecuencia", 2); number 0 when
// there is none.
QString withoutNumber(const QString &word, int *number)
{
    int digits = 0;
    while (digits < word.size() && word[word.size() - 1 - digits].isDigit())
        ++digits;
    *number = digits > 0 && digits <= 2 ? word.rightRef(digits).toInt() : 0;
    return digits <= 2 ? word.left(word.size() - digits) : word;
}

// The name of a meaning in the language the word was written in, then in the other.
QStringList bothNames(const QString &spanish, const QString &english, bool englishFirst)
{
    QStringList names;
    if (english.isEmpty() || english == spanish)
        return {spanish};
    return englishFirst ? QStringList{english, spanish} : QStringList{spanish, english};
}

NameSuggestion::Suggestion synonym(const QString &word)
{
    int number = 0;
    const QString stem = withoutNumber(word, &number);
    // One delay only: "Delay2" is no slip of Delay1.
    if (number > 1 && listed("retardo|retraso|delay", stem))
        return {{}, false, QString::fromUtf8("no hay %1%2: el único retardo es Delay1.").arg(stem).arg(number)};
    for (const Meaning &meaning : meanings) {
        const QString spanish = QString::fromLatin1(meaning.spanish);
        const QString english = QString::fromLatin1(meaning.english);
        if (!meaning.numbered) {
            const bool inEnglish = listed(meaning.englishWords, word);
            if (inEnglish || listed(meaning.spanishWords, word))
                return {bothNames(spanish, english, inEnglish), true, QString()};
            continue;
        }
        const bool inEnglish = listed(meaning.englishWords, stem);
        if (!inEnglish && !listed(meaning.spanishWords, stem))
            continue;
        // "Vol" alone is an action of its own, and "volumen" without a number means it.
        if (number == 0 && stem == QLatin1String("volumen"))
            continue;
        const QString family = inEnglish ? english : spanish;
        if (number >= 1 && number <= 3)
            return {bothNames(spanish + QString::number(number), english + QString::number(number), inEnglish), true,
                    QString()};
        const QStringList members{family + QLatin1Char('1'), family + QLatin1Char('2'), family + QLatin1Char('3')};
        if (number == 0)
            return {members, false, QString()};
        return {{},
                false,
                QString::fromUtf8("no hay %1%2: hay %3, %4 y %5.")
                    .arg(family)
                    .arg(number)
                    .arg(members.at(0), members.at(1), members.at(2))};
    }
    return {};
}

// Every action name, the Spanish list first, each once.
const QStringList &actionNames()
{
    static const QStringList names = [] {
        QStringList all = NameTables::spanishActions();
        for (const QString &english : NameTables::englishActions())
            if (!all.contains(english))
                all.append(english);
        return all;
    }();
    return names;
}

} // namespace

int NameSuggestion::typingDistance(QStringView a, QStringView b, int limit)
{
    const int n = int(a.size());
    const int m = int(b.size());
    if (qAbs(n - m) > limit)
        return limit + 1;
    std::vector<int> before(size_t(m + 1)), previous(size_t(m + 1)), current(size_t(m + 1));
    for (int j = 0; j <= m; ++j)
        previous[size_t(j)] = j;
    const auto same = [](QChar x, QChar y) { return x == y || x.toLower() == y.toLower(); };
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        int rowBest = i;
        for (int j = 1; j <= m; ++j) {
            const int cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
            int best = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, previous[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                best = std::min(best, before[size_t(j - 2)] + 1);
            current[size_t(j)] = best;
            rowBest = std::min(rowBest, best);
        }
        if (rowBest > limit + 1)
            return limit + 1;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[size_t(m)], limit + 1);
}

QString NameSuggestion::sensor(QStringView word)
{
    if (word.size() != 2)
        return QString();
    // A digit written as a letter: "tl", "tI".
    QString mended = word.toString().toLower();
    if (mended[1] == QLatin1Char('l') || mended[1] == QLatin1Char('i'))
        mended[1] = QLatin1Char('1');
    if (NameTables::sensorIndex(mended) >= 0)
        return mended;
    const QChar first = mended[0];
    mended[0] = mended[1];
    mended[1] = first;
    if (NameTables::sensorIndex(mended) >= 0)
        return mended;
    return QString();
}

NameSuggestion::Suggestion NameSuggestion::action(QStringView word)
{
    const QString plain = folded(word);
    if (plain.isEmpty())
        return {};
    // The same name in other letters: vol, STOP, Frec 1.
    for (const QString &name : actionNames())
        if (name.toLower() == plain)
            return {{name}, true, QString()};
    Suggestion meant = synonym(plain);
    if (!meant.names.isEmpty() || !meant.note.isEmpty())
        return meant;
    // A slip or two of typing: one in a short name, two in a long one. Parar is two slips
    // from Pausar, and a different action: it is a synonym of Detener above.
    const int allowed = plain.size() < 4 ? 0 : plain.size() < 8 ? 1 : 2;
    int best = allowed + 1;
    QStringList found;
    for (const QString &name : actionNames()) {
        const int distance = typingDistance(plain, name, allowed);
        if (distance < best) {
            best = distance;
            found.clear();
        }
        if (distance == best && distance <= allowed)
            found.append(name);
    }
    if (!found.isEmpty()) {
        const bool one = std::all_of(found.begin(), found.end(), [&](const QString &name) {
            return NameTables::actionCode(name) == NameTables::actionCode(found.first()) && found.size() <= 2;
        });
        return {found.mid(0, 3), one, QString()};
    }
    // The start of several names: "Repro".
    if (plain.size() >= 3) {
        for (const QString &name : actionNames())
            if (name.toLower().startsWith(plain) && found.size() < 3)
                found.append(name);
    }
    return {found, false, QString()};
}
