// SPDX-License-Identifier: GPL-3.0-or-later
// A short hint, in Spanish, of how to mend a rule line Verificar rejects.
#include "language/fixhint.h"

#include "language/completioncontext.h"
#include "language/deviceid.h"
#include "language/nametables.h"
#include "language/receiverule.h"
#include "language/sendrule.h"

#include <algorithm>
#include <vector>

namespace {

const int maxSuggestions = 3;

// Edits (insertion, deletion, substitution, swap of neighbours) that turn a into b.
int typingDistance(const QString &a, const QString &b)
{
    const int n = int(a.size());
    const int m = int(b.size());
    std::vector<int> before(size_t(m + 1)), previous(size_t(m + 1)), current(size_t(m + 1));
    for (int j = 0; j <= m; ++j)
        previous[size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, previous[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, before[size_t(j - 2)] + 1);
            current[size_t(j)] = best;
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[size_t(m)];
}

// "a", "a o b", "a, b o c", with "o" or "y" before the last.
QString enumeration(const QStringList &names, const char *conjunction)
{
    if (names.size() <= 1)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QLatin1Char(' ') + QLatin1String(conjunction)
         + QLatin1Char(' ') + names.last();
}

QString alternatives(const QStringList &names)
{
    return enumeration(names, "o");
}

QString didYouMean(QStringView word, const QStringList &candidates, const QString &whereListed)
{
    const QStringList near = FixHint::nearest(word, candidates);
    if (near.isEmpty())
        return whereListed;
    return QString::fromUtf8("¿quiso decir %1? ").arg(alternatives(near)) + whereListed;
}

// A name made of letters and then a number: t7 is ("t", 7).
bool splitNumbered(const QString &name, QString *letters, int *number)
{
    int digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits].isDigit())
        ++digits;
    if (digits == 0 || digits == name.size())
        return false;
    *letters = name.left(name.size() - digits);
    *number = name.rightRef(digits).toInt();
    return true;
}

// The sensor table in words, a run of numbered names as its ends: "t1 a t7, ax, ay, ... y rz".
QString sensorList()
{
    const QStringList &sensors = NameTables::sensors();
    QStringList named;
    for (int i = 0; i < sensors.size();) {
        QString letters;
        int first = 0;
        int last = i;
        if (splitNumbered(sensors.at(i), &letters, &first)) {
            QString nextLetters;
            int next = 0;
            while (last + 1 < sensors.size() && splitNumbered(sensors.at(last + 1), &nextLetters, &next)
                   && nextLetters == letters && next == first + (last + 1 - i))
                ++last;
        }
        named.append(last > i + 1 ? sensors.at(i) + QStringLiteral(" a ") + sensors.at(last) : sensors.at(i));
        if (last == i + 1)
            named.append(sensors.at(last));
        i = last + 1;
    }
    return enumeration(named, "y");
}

// "del 2 al 254"
QString targetRange()
{
    return QStringLiteral("del %1 al %2").arg(DeviceId::firstTarget).arg(DeviceId::lastTarget);
}

QString sensorHint(QStringView name)
{
    const QString listed = QString::fromUtf8("Los sensores son %1 (menú Sensores).").arg(sensorList());
    if (name.isEmpty())
        return QString::fromUtf8("Sobra una coma: los sensores se separan con una coma, sin espacios. ") + listed;
    return didYouMean(name, NameTables::sensors(), listed);
}

// A receive rule that names several sensors, each of them right.
bool isSensorList(QStringView text)
{
    if (!text.contains(QLatin1Char(',')))
        return false;
    for (const QStringView piece : text.split(QLatin1Char(',')))
        if (NameTables::sensorIndex(piece) < 0)
            return false;
    return true;
}

// When the rule before the first "#" verifies alone, what in its comment is read as part of
// the rule; empty otherwise.
QString commentHint(QStringView line)
{
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    if (hash <= 0)
        return QString();
    QStringView rule = line.left(hash);
    while (!rule.isEmpty() && rule.back().isSpace())
        rule.chop(1);
    const RuleLine alone = RuleLine::read(rule);
    if (alone.isError() || !alone.isRule())
        return QString();
    const QStringView comment = line.mid(hash);
    QStringList hints;
    if (alone.hasSend && comment.contains(QLatin1Char(':')))
        hints << QString::fromUtf8("El comentario no puede llevar «:»: los destinos empiezan tras el último «:» "
                                   "de la línea.");
    if (!alone.hasSend && comment.contains(QLatin1String("->")))
        hints << QString::fromUtf8("El comentario no puede llevar «->»: la línea se lee también como regla de envío.");
    if (!alone.hasReceive && comment.contains(QLatin1String("<-")))
        hints << QString::fromUtf8("El comentario no puede llevar «<-»: la línea se lee también como regla de "
                                   "recepción.");
    return hints.join(QLatin1Char(' '));
}

// A mapping the action text swallowed: a valid action directly followed by "[".
bool isMalformedMapping(QStringView action)
{
    const qsizetype bracket = action.indexOf(QLatin1Char('['));
    return bracket > 0 && NameTables::actionCode(action.left(bracket)) >= 0;
}

// The line verifies once the blanks around the action, and its mapping, are taken out.
bool onlyBlanksAround(QStringView line, qsizetype start, QStringView action)
{
    const QStringView trimmed = action.trimmed();
    if (trimmed.size() == action.size())
        return false;
    const QString mended = line.left(start).toString() + trimmed.toString()
                         + line.mid(start + action.size()).toString();
    return !RuleLine::read(mended).isError();
}

QString actionHint(QStringView line, qsizetype start, QStringView action)
{
    // Checked first: Vol[10,100] with a blank at the end of the line has a right mapping.
    if (onlyBlanksAround(line, start, action))
        return QString::fromUtf8("Sobran espacios junto a la acción %1.").arg(action.trimmed());
    if (isMalformedMapping(action))
        return QString::fromUtf8("El mapeo se escribe [mín,máx] o [máx], con valores de 0 a %1 y sin espacios, "
                                 "p. ej. Vol[10,100].")
            .arg(ReceiveRule::maxMappingValue);
    return didYouMean(action, CompletionContext::words(CompletionContext::Kind::Action),
                      QString::fromUtf8("La lista de acciones está en el menú Acciones y en qcf(5)."));
}

QString outOfBounds(QStringView value, const QString &bounds)
{
    return QString::fromUtf8("%1 queda fuera: %2.").arg(value).arg(bounds);
}

} // namespace

QStringList FixHint::nearest(QStringView word, const QStringList &candidates)
{
    const QString folded = word.trimmed().toString().toLower();
    if (folded.isEmpty())
        return {};
    // A slip or two in a short name; a few more in a long one.
    const int allowed = folded.size() <= 3 ? 1 : folded.size() <= 6 ? 2 : 3;
    int best = allowed + 1;
    QStringList found;
    for (const QString &candidate : candidates) {
        const int distance = typingDistance(folded, candidate.toLower());
        if (distance > allowed)
            continue;
        if (distance < best) {
            best = distance;
            found.clear();
        }
        if (distance == best && found.size() < maxSuggestions)
            found.append(candidate);
    }
    if (!found.isEmpty())
        return found;
    // Else the names the word begins with, or that begin with it: Volumen, Repro.
    const int shortest = 3;
    for (const QString &candidate : candidates) {
        const QString name = candidate.toLower();
        if (qMin(name.size(), folded.size()) >= shortest && (folded.startsWith(name) || name.startsWith(folded))
            && found.size() < maxSuggestions)
            found.append(candidate);
    }
    return found;
}

QString FixHint::of(QStringView line, const RuleLine &rule)
{
    const QStringView part = line.mid(rule.fault.start, rule.fault.length);
    if (rule.fault.kind != RuleFault::Kind::None) {
        const QString inComment = commentHint(line);
        if (!inComment.isEmpty())
            return inComment;
    }
    switch (rule.fault.kind) {
    case RuleFault::Kind::None:
    case RuleFault::Kind::EmptyDocument:
        return QString();
    case RuleFault::Kind::SingleWord:
        return QString::fromUtf8("Una palabra sola no es una regla: escriba p. ej. 5->t1:7 o 7<-t1:5@Vol, "
                                 "o empiece la línea con # para un comentario.");
    case RuleFault::Kind::SendShape:
        return QString::fromUtf8("Una regla de envío se escribe ID->sensores:destinos, p. ej. 5->t1,ax:7,9-12, "
                                 "con un ID de 1 a 3 cifras al principio de la línea.");
    case RuleFault::Kind::EmptySensorList:
        return QString::fromUtf8("Escriba al menos un sensor entre -> y :, p. ej. 5->t1:7.");
    case RuleFault::Kind::SensorName:
        return sensorHint(part == QLatin1String(",") ? QStringView() : part);
    case RuleFault::Kind::EmptyDestinations:
        return QString::fromUtf8("Escriba los destinos tras :, %1, p. ej. 5->t1:7,9-12.").arg(targetRange());
    case RuleFault::Kind::TooManyRanges:
        return QString::fromUtf8("Una regla envía a %1 destinos o rangos como mucho: escriba otra regla para los "
                                 "demás.")
            .arg(SendRule::maxDestinations);
    case RuleFault::Kind::DestinationNumber:
        return QString::fromUtf8("Los destinos son números %1 o rangos como 9-12, separados por comas y sin "
                                 "espacios.")
            .arg(targetRange());
    case RuleFault::Kind::DestinationRange:
    case RuleFault::Kind::RangeBound:
        return outOfBounds(part, QStringLiteral("los destinos van ") + targetRange());
    case RuleFault::Kind::RangeSyntax:
        return QString::fromUtf8("Un rango se escribe con dos números y un guion, p. ej. 9-12.");
    case RuleFault::Kind::ReceiveShape:
        return QString::fromUtf8("Una regla de recepción se escribe ID<-sensor:emisor@acción[mín,máx], "
                                 "p. ej. 7<-t1:5@Vol[10,100], con ID de 1 a 3 cifras.");
    case RuleFault::Kind::ReceiverRange:
        return outOfBounds(part, QStringLiteral("el dispositivo que recibe va ") + targetRange());
    case RuleFault::Kind::EmptySensor:
        return QString::fromUtf8("Escriba un sensor entre <- y :, p. ej. 7<-t1:5@Vol.");
    case RuleFault::Kind::SensorText:
        if (isSensorList(part))
            return QString::fromUtf8("Una regla de recepción lleva un solo sensor: escriba una regla para cada uno.");
        return sensorHint(part);
    case RuleFault::Kind::EmptyAction:
        return QString::fromUtf8("Escriba una acción tras @, p. ej. 7<-t1:5@Vol. La lista de acciones está en el "
                                 "menú Acciones y en qcf(5).");
    case RuleFault::Kind::ActionName:
        return actionHint(line, rule.fault.start, part);
    case RuleFault::Kind::MappingRange:
        return outOfBounds(part,
                           QStringLiteral("los valores del mapeo van de 0 a %1").arg(ReceiveRule::maxMappingValue));
    }
    return QString();
}
