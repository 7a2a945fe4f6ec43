// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the hints are worded from: the name tables in words, the forms of the two rules
// and what a malformed one lacks, a destination list mended.
#include "language/hintwords.h"

#include "language/asciinumber.h"
#include "language/nametables.h"
#include "language/textlines.h"

#include <utility>
#include <vector>

namespace {

// A name made of letters and then a number: t7 is ("t", 7).
bool splitNumbered(const QString &name, QString *letters, int *number)
{
    int digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits].isDigit())
        ++digits;
    // Both halves are needed: "ax" has no number and "12" has no letters. The outputs are left
    // untouched on false.
    if (digits == 0 || digits == name.size())
        return false;
    *letters = name.left(name.size() - digits);
    *number = name.rightRef(digits).toInt();
    return true;
}

// The digits at the start of a line.
int leadingId(QStringView line)
{
    return AsciiNumber::leadingDigits(line);
}

} // namespace

QString HintWords::enumeration(const QStringList &names, const char *conjunction)
{
    // Covers the empty list too, for which last() below must not be called.
    if (names.size() <= 1)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QLatin1Char(' ') + QLatin1String(conjunction)
         + QLatin1Char(' ') + names.last();
}

// Walks the table once, with i at the start of a run and last at its end. A name without a number
// is a run of its own.
QString HintWords::sensorList()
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
            // The next name joins the run when it has the same letters and the number due at its
            // place. From t1 at i, the name two places on must be t3, as 1 + 2 = 3; a gap in the
            // numbers ends the run.
            while (last + 1 < sensors.size() && splitNumbered(sensors.at(last + 1), &nextLetters, &next)
                   && nextLetters == letters && next == first + (last + 1 - i))
                ++last;
        }
        // "a" is used from three names on. For two, as with t1 and t2, both are listed, since a
        // range would save nothing.
        named.append(last > i + 1 ? sensors.at(i) + QStringLiteral(" a ") + sensors.at(last) : sensors.at(i));
        if (last == i + 1)
            named.append(sensors.at(last));
        i = last + 1;
    }
    return enumeration(named, "y");
}

QString HintWords::actionsListed()
{
    return QString::fromUtf8("La lista de acciones está en el menú Acciones y en qcf(5).");
}

QString HintWords::noSuch(QStringView word, const QString &what)
{
    const int longest = 24;
    // A long word is cut to 24 characters and an ellipsis, so that a pasted text does not swamp
    // the hint.
    const QString shown = word.size() > longest ? word.left(longest).toString() + QString::fromUtf8("…")
                                                : word.toString();
    // Both values go into one arg call, which replaces them in a single pass: a "%2" typed in the
    // word is shown as it is. The sentence ends in a blank because callers append the next one
    // directly.
    return QString::fromUtf8("«%1» no es %2. ").arg(shown, what);
}

// Tests from left to right and names the first thing missing: an ID that is too long, no ID, no
// ":" after it. "1234->t1:7" stops at the first test with 4 digits. The general form is the answer
// when none of these applies.
QString HintWords::sendShape(QStringView line)
{
    const int digits = leadingId(line);
    if (digits > 3)
        return QString::fromUtf8("El ID de envío tiene de 1 a 3 cifras (de 0 a 999), y %1 tiene %2.")
            .arg(line.left(digits))
            .arg(digits);
    if (digits == 0)
        return QString::fromUtf8("Una regla de envío empieza por el ID del que envía, de 1 a 3 cifras, p. ej. "
                                 "5->t1,ax:7,9-12.");
    if (!line.mid(digits).contains(QLatin1Char(':')))
        return QString::fromUtf8("Falta «:» entre los sensores y los destinos, p. ej. 5->t1,ax:7,9-12.");
    return QString::fromUtf8("Una regla de envío se escribe ID->sensores:destinos, p. ej. 5->t1,ax:7,9-12, "
                             "con un ID de 1 a 3 cifras al principio de la línea.");
}

QString HintWords::receiveShape(QStringView line)
{
    const int digits = leadingId(line);
    if (digits > 3)
        return QString::fromUtf8("El ID de recepción tiene de 1 a 3 cifras (del 2 al 254), y %1 tiene %2.")
            .arg(line.left(digits))
            .arg(digits);
    // The two characters after the ID are skipped as the arrow. The results are used below only
    // when there is an ID.
    const QStringView rest = line.mid(digits + 2);
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    // "@" is asked for before ":", so a line that lacks both is told about the action first.
    if (digits > 0 && at < 0)
        return QString::fromUtf8("Falta «@» y la acción tras el emisor, p. ej. 7<-t1:5@Vol.");
    if (digits > 0 && colon < 0)
        return QString::fromUtf8("Falta «:» entre el sensor y el emisor, p. ej. 7<-t1:5@Vol.");
    if (digits > 0 && colon >= 0 && at > colon) {
        // The sender lies between the last ":" and the first "@". In "t1:5@Vol" these are at 2 and
        // 4, so one character is taken from position 3: "5".
        const QStringView sender = rest.mid(colon + 1, at - colon - 1);
        const int senderDigits = AsciiNumber::leadingDigits(sender);
        // The digits must fill the whole sender, so that "1234" is called too long while "1234x"
        // gets the general form.
        if (senderDigits == sender.size() && senderDigits > 3)
            return QString::fromUtf8("El emisor tiene de 1 a 3 cifras (de 0 a 999), y %1 tiene %2.")
                .arg(sender)
                .arg(senderDigits);
        // Digits followed by "," or "-", as in "5,6" or "5-7", show that several senders were
        // meant, which a receive rule cannot hold.
        if (senderDigits > 0 && senderDigits < sender.size()
            && (sender[senderDigits] == QLatin1Char(',') || sender[senderDigits] == QLatin1Char('-')))
            return QString::fromUtf8("Una regla de recepción tiene un solo emisor: escriba una regla para cada uno.");
    }
    return QString::fromUtf8("Una regla de recepción se escribe ID<-sensor:emisor@acción[mín,máx], "
                             "p. ej. 7<-t1:5@Vol[10,100], con ID de 1 a 3 cifras.");
}

QString HintWords::mendedDestinations(QStringView written, int max, QString *what)
{
    // The numbers, and before each the kind of what stands between it and the last.
    enum class Gap { List, Range, Comma, Strays };
    std::vector<std::pair<int, Gap>> numbers;
    bool otherSeparator = false;
    bool otherRange = false;
    bool strayComma = false;
    bool trailing = false;
    const int size = int(written.size());
    int i = 0;
    int commas = 0;
    QString separator;
    // Longer text is not mended, which bounds the work done for one line.
    if (size > 4000)
        return QString();
    // Reads numbers and collects what stands between them in separator. When a number begins, the
    // separator before it is classified and cleared. The last pass, with i equal to size, leaves
    // in separator the text after the last number.
    while (i <= size) {
        const int digits = i < size ? AsciiNumber::leadingDigits(written.mid(i)) : 0;
        if (digits > 0) {
            int value = 0;
            AsciiNumber::parse(written.mid(i, digits), &value);
            const QString gap = separator.trimmed();
            Gap kind = Gap::List;
            if (numbers.empty()) {
                // Before the first number just commas are tolerated, as in ",7"; another sign
                // there means the text is not a list that can be mended.
                if (!gap.isEmpty() && gap.count(QLatin1Char(',')) != gap.size())
                    return QString();
                strayComma = strayComma || !gap.isEmpty();
            } else if (gap == QLatin1String("-") || gap == QLatin1String("..") || gap == QString::fromUtf8("…")
                       || gap == QLatin1String("a") || gap == QLatin1String("al") || gap == QLatin1String("hasta")
                       || gap == QLatin1String("to")) {
                kind = Gap::Range;
                // A range needs mending when it uses another sign or has blanks around it: for "7
                // - 9" gap is "-" but separator is " - ".
                otherRange = otherRange || gap != QLatin1String("-") || separator != gap;
            } else if (gap == QLatin1String(",") && separator == gap) {
                kind = Gap::Comma;
            } else if (commas > 1 && gap.count(QLatin1Char(',')) == commas) {
                strayComma = true;
            } else if (gap.isEmpty() || gap == QLatin1String(";") || gap == QLatin1String("/")
                       || gap == QLatin1String("&") || gap == QLatin1String("+") || gap == QLatin1String("y")
                       || gap == QLatin1String("e") || gap == QLatin1String("and") || gap == QLatin1String(",")) {
                // Reached by ", " as well, since a comma with a blank beside it failed the exact
                // comparison above; "7, 9" is thus reported as a separator slip.
                otherSeparator = true;
            } else {
                return QString();
            }
            numbers.emplace_back(value, kind);
            separator.clear();
            commas = 0;
            i += digits;
            continue;
        }
        if (i == size)
            break;
        separator += written[i];
        if (written[i] == QLatin1Char(','))
            ++commas;
        ++i;
    }
    if (numbers.empty())
        return QString();
    const QString rest = separator.trimmed();
    // A comma or a closing sign after the last number is dropped and reported. Other text makes
    // the whole list unreadable, which is how "7 nota" gets past this mending to the comment check
    // in destinationHint.
    if (!rest.isEmpty()) {
        if (rest == QLatin1String(",") || rest == QLatin1String(",,"))
            strayComma = true;
        else if (rest == QLatin1String(".") || rest == QLatin1String(";"))
            trailing = true;
        else
            return QString();
    }
    // Pieces: each number, or two joined by a range.
    QStringList pieces;
    std::vector<std::pair<int, int>> ranges;
    for (size_t n = 0; n < numbers.size(); ++n) {
        // A range sign extends the last piece only while that piece is a single number, so
        // "7-9-12" becomes 7-9 and then 12 on its own.
        if (numbers[n].second == Gap::Range && !ranges.empty() && ranges.back().first == ranges.back().second)
            ranges.back().second = numbers[n].first;
        else
            ranges.emplace_back(numbers[n].first, numbers[n].first);
    }
    bool joined = false;
    // Numbers in a row are joined just when there are too many pieces; a list that fits keeps the
    // form the user gave it.
    if (int(ranges.size()) > max) {
        std::vector<std::pair<int, int>> merged;
        for (const auto &range : ranges) {
            // A single number is added to the piece before it when it comes right after its end.
            // With max 2, "7,8,9,12" has four pieces and becomes 7-9 and 12.
            if (!merged.empty() && merged.back().second + 1 == range.first && range.first == range.second)
                merged.back().second = range.second;
            else
                merged.push_back(range);
        }
        // Joining was not enough, and dropping destinations would change the rule, so no mending
        // is offered.
        if (int(merged.size()) > max)
            return QString();
        joined = true;
        ranges = merged;
    }
    for (const auto &range : ranges)
        pieces << (range.first == range.second ? QString::number(range.first)
                                               : QStringLiteral("%1-%2").arg(range.first).arg(range.second));
    const QString mended = pieces.join(QLatin1Char(','));
    *what = joined         ? QString::fromUtf8("Los destinos seguidos se escriben como un rango: %1.").arg(mended)
          : strayComma     ? QString::fromUtf8("Sobra una coma entre los destinos: %1.").arg(mended)
          : otherRange     ? QString::fromUtf8("Un rango se escribe con un guion y sin espacios: %1.").arg(mended)
          : otherSeparator ? QString::fromUtf8("Los destinos se separan con «,», sin espacios: %1.").arg(mended)
          : trailing       ? QString::fromUtf8("Sobra el signo al final de los destinos: %1.").arg(mended)
                           : QString::fromUtf8("Los destinos se escriben así: %1.").arg(mended);
    return mended;
}
