// SPDX-License-Identifier: GPL-3.0-or-later
// A short hint, in Spanish, of how to mend a rule line Verificar rejects, and the edit that
// does it when there is one clear edit.
#include "language/fixhint.h"

#include "language/actionhint.h"
#include "language/asciinumber.h"
#include "language/deviceid.h"
#include "language/hintwords.h"
#include "language/linemending.h"
#include "language/namesuggestion.h"
#include "language/nametables.h"
#include "language/receiverule.h"
#include "language/sendrule.h"
#include "language/textlines.h"

#include <QStringList>

namespace {

QString sensorsListed()
{
    return QString::fromUtf8("Los sensores son %1 (menú Sensores).").arg(HintWords::sensorList());
}

// "del 2 al 254"
QString targetRange()
{
    return QStringLiteral("del %1 al %2").arg(DeviceId::firstTarget).arg(DeviceId::lastTarget);
}

QString outOfBounds(QStringView value, const QString &bounds)
{
    return QString::fromUtf8("%1 queda fuera: %2.").arg(value).arg(bounds);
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

// The line with part (a view into it) replaced.
QString replaced(QStringView line, QStringView part, const QString &text)
{
    const qsizetype at = part.data() - line.data();
    return line.left(at).toString() + text + line.mid(at + part.size()).toString();
}

TextFix fixOf(QStringView line, QStringView part, const QString &text, const QString &label)
{
    return {int(part.data() - line.data()), int(part.size()), text, label};
}

// The sensor list of a send rule with its separators, case and ranges mended: "t1;AX" and
// "t1-t3" become "t1,ax" and "t1,t2,t3". Empty when a piece is no sensor at all.
QString mendedSensors(QStringView sensors, QString *what)
{
    QStringList names;
    QString piece;
    bool strayComma = false;
    bool otherSeparator = false;
    bool range = false;
    const auto flush = [&]() {
        if (piece.isEmpty())
            return true;
        const qsizetype dash = piece.indexOf(QLatin1Char('-'));
        if (dash > 0) {
            const QString first = NameSuggestion::sensor(piece.left(dash)).isEmpty()
                                    ? piece.left(dash)
                                    : NameSuggestion::sensor(piece.left(dash));
            const QString last = NameSuggestion::sensor(piece.mid(dash + 1)).isEmpty()
                                   ? piece.mid(dash + 1)
                                   : NameSuggestion::sensor(piece.mid(dash + 1));
            const int from = NameTables::sensorIndex(first);
            const int to = NameTables::sensorIndex(last);
            if (from < 0 || to < from || first.at(0) != last.at(0))
                return false;
            for (int i = from; i <= to; ++i)
                names << NameTables::sensors().at(i);
            range = true;
        } else if (piece == QLatin1String("y") || piece == QLatin1String("e") || piece == QLatin1String("and")) {
            // "t1 y ax": a word for a comma.
            otherSeparator = true;
        } else if (NameTables::sensorIndex(piece) >= 0) {
            names << piece;
        } else if (!NameSuggestion::sensor(piece).isEmpty()) {
            names << NameSuggestion::sensor(piece);
        } else {
            return false;
        }
        piece.clear();
        return true;
    };
    if (sensors.size() > 200)
        return QString();
    QChar previous;
    for (const QChar c : sensors) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-')) {
            piece += c;
        } else {
            if (c == QLatin1Char(',') && (previous.isNull() || previous == QLatin1Char(',')))
                strayComma = true;
            else if (c != QLatin1Char(','))
                otherSeparator = true;
            if (!flush())
                return QString();
        }
        previous = c;
    }
    if (previous == QLatin1Char(','))
        strayComma = true;
    if (!flush() || names.isEmpty())
        return QString();
    const QString joined = names.join(QLatin1Char(','));
    *what = range          ? QString::fromUtf8("Los sensores no forman rangos: escriba %1.").arg(joined)
          : otherSeparator ? QString::fromUtf8("Los sensores se separan con «,»: %1.").arg(joined)
          : strayComma     ? QString::fromUtf8("Sobra una coma: los sensores se separan con una coma, sin espacios.")
                           : QString();
    return joined;
}

LineHint sendSensorHint(QStringView line, QStringView part)
{
    const SendRule::Match match = SendRule::match(line);
    QString what;
    const QString sensors = match.matched ? mendedSensors(match.sensors, &what) : QString();
    if (!sensors.isEmpty() && sensors != match.sensors) {
        const QString mended = replaced(line, match.sensors, sensors);
        if (LineMending::verifies(mended)) {
            const QString suggested = NameSuggestion::sensor(part);
            if (what.isEmpty())
                what = QString::fromUtf8("¿quiso decir %1?").arg(suggested);
            const QString label = what.startsWith(QLatin1String("Sobra"))
                                    ? QStringLiteral("quitar la coma")
                                    : QString::fromUtf8("escribir «%1»").arg(sensors);
            return {what + QLatin1Char(' ') + sensorsListed(), {fixOf(line, match.sensors, sensors, label)}};
        }
    }
    if (part.isEmpty() || part == QLatin1String(","))
        return {QString::fromUtf8("Sobra una coma: los sensores se separan con una coma, sin espacios. ")
                    + sensorsListed(),
                {}};
    return {HintWords::noSuch(part, QString::fromUtf8("un sensor")) + sensorsListed(), {}};
}

LineHint receiveSensorHint(QStringView line, QStringView part)
{
    if (isSensorList(part))
        return {QString::fromUtf8("Una regla de recepción lleva un solo sensor: escriba una regla para cada uno."), {}};
    if (part.endsWith(QLatin1Char(',')) && NameTables::sensorIndex(part.chopped(1)) >= 0)
        return {QString::fromUtf8("Sobra la coma tras %1: una regla de recepción lleva un solo sensor.")
                    .arg(part.chopped(1)),
                {fixOf(line, part.mid(part.size() - 1), QString(), QStringLiteral("quitar la coma"))}};
    // A blank inside the name: "r x".
    QString suggested = NameSuggestion::sensor(part);
    if (suggested.isEmpty() && part.size() <= 4)
        suggested = NameSuggestion::sensor(part.toString().remove(QLatin1Char(' ')));
    if (!suggested.isEmpty() && LineMending::verifies(replaced(line, part, suggested)))
        return {QString::fromUtf8("¿quiso decir %1? ").arg(suggested) + sensorsListed(),
                {fixOf(line, part, suggested, QString::fromUtf8("«%1» en lugar de «%2»").arg(suggested, part))}};
    return {HintWords::noSuch(part, QString::fromUtf8("un sensor")) + sensorsListed(), {}};
}

LineHint destinationHint(QStringView line, const QString &fallback)
{
    const SendRule::Match match = SendRule::match(line);
    if (match.matched) {
        QStringView written = match.destinations;
        const qsizetype hash = TextLines::indexOf(written, QLatin1Char('#'));
        if (hash >= 0)
            written = written.left(hash);
        written = written.trimmed();
        QString what;
        const QString mended = HintWords::mendedDestinations(written, SendRule::maxDestinations, &what);
        if (!mended.isEmpty() && mended != written) {
            const TextFix fix = fixOf(line, written, mended, QString::fromUtf8("escribir «%1»").arg(mended));
            if (LineMending::verifies(fix.applied(line)))
                return {what, {fix}};
        }
        // Text after the destinations, with no "#" before it: "5->t1:7 nota".
        const int digits = AsciiNumber::leadingDigits(written);
        const qsizetype blank = written.indexOf(QLatin1Char(' '));
        int word = int(blank);
        while (blank > 0 && word < written.size() && TextLines::isSpace(written[word]))
            ++word;
        if (digits > 0 && blank > 0 && word < written.size() && written[word].isLetter()) {
            const TextFix fix = fixOf(line, written.mid(word, 0), QStringLiteral("# "),
                                      QString::fromUtf8("empezar el comentario con «#»"));
            if (LineMending::verifies(fix.applied(line)))
                return {QString::fromUtf8("Tras los destinos solo puede ir un comentario, que empieza con «#»."),
                        {fix}};
        }
    }
    return {fallback, {}};
}

// No fix: the value meant may be the highest, or another one mistyped.
LineHint mappingValueHint(QStringView part)
{
    return {outOfBounds(part, QStringLiteral("los valores del mapeo van de 0 a %1").arg(ReceiveRule::maxMappingValue)),
            {}};
}

// What the failed check is about, once no slip of the whole line explains it.
LineHint ofKind(QStringView line, const RuleLine &rule)
{
    const QStringView part = line.mid(rule.fault.start, rule.fault.length);
    switch (rule.fault.kind) {
    case RuleFault::Kind::None:
    case RuleFault::Kind::EmptyDocument:
        return {};
    case RuleFault::Kind::SingleWord:
        return {QString::fromUtf8("Una palabra sola no es una regla: escriba p. ej. 5->t1:7 o 7<-t1:5@Vol, "
                                  "o empiece la línea con # para un comentario."),
                {}};
    case RuleFault::Kind::SendShape:
        return {HintWords::sendShape(line), {}};
    case RuleFault::Kind::EmptySensorList:
        return {QString::fromUtf8("Escriba al menos un sensor entre -> y :, p. ej. 5->t1:7."), {}};
    case RuleFault::Kind::SensorName:
        return sendSensorHint(line, part);
    case RuleFault::Kind::EmptyDestinations:
        return {QString::fromUtf8("Escriba los destinos tras :, %1, p. ej. 5->t1:7,9-12.").arg(targetRange()), {}};
    case RuleFault::Kind::TooManyRanges:
        return destinationHint(line,
                               QString::fromUtf8("Una regla envía a %1 destinos o rangos como mucho: escriba otra "
                                                 "regla para los demás.")
                                   .arg(SendRule::maxDestinations));
    case RuleFault::Kind::DestinationNumber:
        return destinationHint(line,
                               QString::fromUtf8("Los destinos son números %1 o rangos como 9-12, separados por comas "
                                                 "y sin espacios.")
                                   .arg(targetRange()));
    case RuleFault::Kind::DestinationRange:
    case RuleFault::Kind::RangeBound:
        return {outOfBounds(part, QStringLiteral("los destinos van ") + targetRange()), {}};
    case RuleFault::Kind::RangeSyntax:
        return destinationHint(line, QString::fromUtf8("Un rango se escribe con dos números y un guion, p. ej. 9-12."));
    case RuleFault::Kind::ReceiveShape:
        return {HintWords::receiveShape(line), {}};
    case RuleFault::Kind::ReceiverRange:
        return {outOfBounds(part, QStringLiteral("el dispositivo que recibe va ") + targetRange()), {}};
    case RuleFault::Kind::EmptySensor:
        return {QString::fromUtf8("Escriba un sensor entre <- y :, p. ej. 7<-t1:5@Vol."), {}};
    case RuleFault::Kind::SensorText:
        return receiveSensorHint(line, part);
    case RuleFault::Kind::EmptyAction:
        return {QString::fromUtf8("Escriba una acción tras @, p. ej. 7<-t1:5@Vol. ") + HintWords::actionsListed(), {}};
    case RuleFault::Kind::ActionName:
        return ActionHint::of(line, rule.fault.start, part);
    case RuleFault::Kind::MappingRange:
        return mappingValueHint(part);
    }
    return {};
}

} // namespace

LineHint FixHint::of(QStringView line, const RuleLine &rule)
{
    if (!rule.fault.isFault() || rule.fault.kind == RuleFault::Kind::EmptyDocument)
        return {};
    const QString inComment = commentHint(line);
    if (!inComment.isEmpty())
        return {inComment, {}};
    // The slips of the whole line, each the real fault when it is there, in this order.
    if (LineHint found = LineMending::lookAlikes(line, rule); !found.text.isEmpty()) {
        // Once the characters are the language's, what is still wrong is said and mended
        // with them: a no-break space beside a name is a blank too many.
        const QString mended = found.fixes.first().applied(line);
        const RuleLine after = RuleLine::read(mended);
        if (!after.isError())
            return found;
        const LineHint rest = of(mended, after);
        if (const TextFix *fix = rest.fix(); fix && LineMending::verifies(fix->applied(mended)))
            return {found.text + QLatin1Char(' ') + rest.text,
                    {TextFix::between(line, fix->applied(mended),
                                      found.fixes.first().label + QStringLiteral(" y ") + fix->label)}};
        return {found.text + QString::fromUtf8(" Aun así la línea tiene otro error."), found.fixes};
    }
    for (LineHint (*slip)(QStringView) : {&LineMending::commentMarker, &LineMending::blanks, &LineMending::arrow}) {
        if (LineHint found = slip(line); !found.text.isEmpty())
            return found;
    }
    // The parts in another order, or a sign missing between them, when no shape was found.
    const RuleFault::Kind kind = rule.fault.kind;
    if (kind == RuleFault::Kind::SendShape || kind == RuleFault::Kind::ReceiveShape
        || (kind == RuleFault::Kind::DestinationNumber && line.contains(QLatin1Char('@')))) {
        if (LineHint found = LineMending::order(line); !found.text.isEmpty())
            return found;
    }
    return ofKind(line, rule);
}
