// SPDX-License-Identifier: GPL-3.0-or-later
// Slips that can stand anywhere in a rule line, and that are its real fault whatever check
// failed first: a look-alike or invisible character, a comment begun with "//", blanks
// inside the rule, the other rule's arrow, the parts of a rule in the wrong order.
#include "language/linemending.h"

#include "language/asciinumber.h"
#include "language/lookalike.h"
#include "language/namesuggestion.h"
#include "language/nametables.h"
#include "language/textlines.h"

#include <QStringList>

#include <algorithm>

namespace {

// Wraps text in the guillemets that hints put round anything taken from the line or proposed for
// it. The literal goes through fromUtf8 because those marks are not ASCII.
QString quoted(QStringView text)
{
    return QString::fromUtf8("«%1»").arg(text);
}

// Packs a message with a single fix worked out from the whole line before and after mending, so
// callers build the mended line and need not track which characters changed.
LineHint hint(const QString &text, QStringView line, const QString &mended, const QString &label)
{
    return {text, {TextFix::between(line, mended, label)}};
}

// The characters before offset plus one, a pair of surrogates counted once.
int columnOf(QStringView line, int offset)
{
    // Counting from 1 over UTF-16 units, where the low half of a pair adds nothing: with one pair
    // before offset 2, the first half raises column to 2, the second is skipped, and 2 is
    // returned. A low surrogate without its high half still counts as a character.
    int column = 1;
    for (int i = 0; i < offset; ++i)
        if (!(line[i].isLowSurrogate() && i > 0 && line[i - 1].isHighSurrogate()))
            ++column;
    return column;
}

bool isRulePunctuation(QChar c)
{
    // The signs blanks() takes as separators: a blank touching one of them can go without joining
    // two words or numbers.
    switch (c.unicode()) {
    case ',':
    case ':':
    case '@':
    case '<':
    case '-':
    case '>':
    case '[':
    case ']':
    case '#':
        return true;
    default:
        return false;
    }
}

// The word (letters and digits) that starts at or ends before a blank, for naming it.
QStringView wordAt(QStringView line, int from, int step)
{
    int start = from;
    int end = from;
    // Only the sign of step matters. Forwards, from is the word's first character; backwards, it
    // is the position just after its last one. When the neighbour is no letter or digit the loop
    // never runs and the result is empty, which blanks() uses to pick another wording.
    if (step > 0) {
        while (end < line.size() && line[end].isLetterOrNumber())
            ++end;
    } else {
        while (start > 0 && line[start - 1].isLetterOrNumber())
            --start;
    }
    return line.mid(start, end - start);
}

} // namespace

bool LineMending::verifies(QStringView line)
{
    // Both tests are needed: a line can be read without an error and still be no rule. The
    // mendings here rest on this check, so that a proposed line is one the language really
    // accepts.
    const RuleLine rule = RuleLine::read(line);
    return !rule.isError() && rule.isRule();
}

int LineMending::ruleEnd(QStringView line)
{
    // With no "#" the rule runs to the end of the line; a line that starts with "#" gives 0, an
    // empty rule part.
    const qsizetype hash = TextLines::indexOf(line, QLatin1Char('#'));
    return int(hash < 0 ? line.size() : hash);
}

LineHint LineMending::lookAlikes(QStringView line, const RuleLine &rule)
{
    // Only the rule part is searched and mended. The comment is glued back unchanged, since any
    // character may stand in it.
    const QStringView before = line.left(ruleEnd(line));
    const LookAlike::Found first = LookAlike::next(before);
    if (first.start < 0)
        return {};
    const QString mended = LookAlike::mended(before) + line.mid(before.size()).toString();
    // A look-alike that starts before the end of the reported fault is named even if the mended
    // line still fails, because other errors may remain. With a fault at 3 of length 2, one at 4
    // qualifies and one at 5 does not; a later one is reported only if replacing them makes the
    // line a valid rule.
    const bool inFault = first.start < rule.fault.start + rule.fault.length;
    if (!inFault && !verifies(mended))
        return {};
    const QString code = LookAlike::codePointName(first.codePoint);
    const QString invisible = LookAlike::invisibleName(first.codePoint);
    const QStringView shown = line.mid(first.start, first.length);
    QString text;
    QString label;
    // Three cases, told apart by the replacement and the invisible name: nothing to put in its
    // place means deleting it; a replacement together with an invisible name is an unusual space;
    // otherwise it is a visible character that resembles another.
    if (first.replacement.isEmpty()) {
        text = QString::fromUtf8("Hay un carácter invisible en la columna %1: %2, %3. Bórrelo.")
                   .arg(columnOf(line, first.start))
                   .arg(code, invisible);
        label = QString::fromUtf8("borrar el carácter invisible (%1)").arg(code);
    } else if (!invisible.isEmpty()) {
        text = QString::fromUtf8("El espacio de la columna %1 es un %2 (%3), no un espacio normal.")
                   .arg(columnOf(line, first.start))
                   .arg(invisible, code);
        label = QString::fromUtf8("un espacio normal en lugar del %1").arg(invisible);
    } else {
        // The values go in through one arg() call, which substitutes them in a single pass, so a
        // "%1" inside the quoted text is not taken for a placeholder.
        text =
            QString::fromUtf8("El %1 (%2) no es %3: escriba %3.").arg(quoted(shown), code, quoted(first.replacement));
        label = QString::fromUtf8("%1 en lugar de %2").arg(quoted(first.replacement), quoted(shown));
    }
    // The message names just the first look-alike, but the fix replaces them throughout the rule
    // part. With a second one present the label therefore shows the whole mended rule instead of a
    // single character.
    if (LookAlike::next(before, first.start + first.length).start >= 0)
        label = QString::fromUtf8("escribir con los caracteres del lenguaje: %1")
                    .arg(quoted(mended.left(int(before.size()))));
    return hint(text, line, mended, label);
}

LineHint LineMending::commentMarker(QStringView line)
{
    static const QLatin1String markers[] = {QLatin1String("//"), QLatin1String("--"), QLatin1String(";"),
                                            QLatin1String("%")};
    // A marker starts the line or follows a blank ("-->" is an arrow's slip); a few places
    // are tried, each a reading of the line, and a line of markers is no rule anyway.
    int tried = 0;
    const int mostTried = 4;
    const int size = int(line.size());
    bool afterBlank = true;
    for (int at = 0; at < size && tried < mostTried; ++at) {
        const bool blank = TextLines::isSpace(line[at]);
        // The state left by the previous character decides, and it is updated before any continue,
        // so each position sees the right neighbour. In "5-->t1:7" neither "-" follows a blank,
        // and the arrow is left to arrow().
        const bool candidate = afterBlank && !blank;
        afterBlank = blank;
        const ushort first = line[at].unicode();
        if (!candidate || (first != '/' && first != '-' && first != ';' && first != '%'))
            continue;
        // The markers begin with different characters, so at most one matches at a position. A
        // lone "-" or "/" passes the test above but matches none and does not use up a try.
        for (const QLatin1String &mark : markers) {
            if (!line.mid(at).startsWith(mark))
                continue;
            const bool starts = line.left(at).trimmed().isEmpty();
            ++tried;
            const QString mended = line.left(at).toString() + QLatin1Char('#') + line.mid(at + mark.size()).toString();
            // When the marker opens the line, putting "#" there would leave only a comment, which
            // never verifies, so the text after the marker is tested instead: "//5->t1:7" counts
            // because "5->t1:7" is a rule. Further on, the mended line itself must verify, as when
            // "5->t1:7 // x" becomes "5->t1:7 # x".
            if (!(starts ? verifies(line.mid(at + mark.size()).trimmed()) : verifies(mended)))
                continue;
            const QString written = QString(mark);
            const QString text =
                starts ? QString::fromUtf8("Un comentario empieza con «#», no con %1: escriba # al principio de la "
                                           "línea, o quite %1 para que la regla cuente.")
                             .arg(quoted(written))
                       : QString::fromUtf8("Un comentario empieza con «#», no con %1.").arg(quoted(written));
            // The fix covers the marker's own characters and nothing else. For a marker at the
            // start it turns the line into a comment; the other choice, removing the marker so
            // that the rule counts, is left to the message.
            return {text,
                    {{at, int(mark.size()), QStringLiteral("#"),
                      QString::fromUtf8("«#» en lugar de %1").arg(quoted(written))}}};
        }
    }
    return {};
}

LineHint LineMending::blanks(QStringView line)
{
    const int end = ruleEnd(line);
    // Leaves at once when the rule part has no blank, before any counting or copying.
    if (std::none_of(line.begin(), line.begin() + end, [](QChar c) { return TextLines::isSpace(c); }))
        return {};
    // Blanks before a comment stay, and so do those between two words or numbers: taking
    // them out of "7 8" would make 78.
    const auto removable = [&](int from, int to) {
        // A run that reaches end counts as standing before a comment only if a "#" follows; at the
        // real end of the line it is trailing and can go. In "5 ->t1:7" the blank touches "-" and
        // can go as well.
        const bool beforeComment = to == end && end < line.size();
        const bool betweenWords = from > 0 && to < end && !isRulePunctuation(line[from - 1])
                               && !isRulePunctuation(line[to]);
        return !beforeComment && !betweenWords;
    };
    // A few blanks too many are a slip; a line of hundreds of runs of them is something else.
    const int mostRuns = 64;
    // The first pass copies nothing: it only learns whether some run can go. Runs that must stay
    // count too, and the 65th ends the search.
    int runs = 0;
    bool any = false;
    for (int i = 0; i < end; ++i) {
        if (!TextLines::isSpace(line[i]))
            continue;
        int run = i;
        while (run < end && TextLines::isSpace(line[run]))
            ++run;
        any = any || removable(i, run);
        if (++runs > mostRuns)
            return {};
        // Steps back by one because the loop's own ++i follows; the next character looked at is
        // the first after the run.
        i = run - 1;
    }
    if (!any)
        return {};
    QString mended;
    mended.reserve(end);
    int removed = 0;
    int firstBlank = -1;
    int kept = 0; // the start of what is still to copy
    for (int i = 0; i < end; ++i) {
        if (!TextLines::isSpace(line[i]))
            continue;
        int run = i;
        while (run < end && TextLines::isSpace(line[run]))
            ++run;
        if (removable(i, run)) {
            // Copies the stretch since the last removed run. Runs that must stay do not move kept,
            // so they are copied along with the text around them.
            mended.append(line.mid(kept, i - kept));
            kept = run;
            // Counts characters, not runs: two blanks together give 2 and get the plural wording.
            removed += run - i;
            if (firstBlank < 0)
                firstBlank = i;
        }
        i = run - 1;
    }
    mended.append(line.mid(kept, end - kept));
    if (removed == 0)
        return {};
    mended += line.mid(end);
    // Blanks left between two words, or some other error, can still make the line fail. No hint is
    // given then, since the blanks would not be the whole fault.
    if (!verifies(mended))
        return {};
    QString text;
    // Blanks at the start take this wording even when others were removed further on.
    if (firstBlank == 0)
        text = QString::fromUtf8("Sobran espacios al principio de la línea: una regla empieza por su ID.");
    else if (removed == 1) {
        // Positions are those of the original line. Exactly one character was removed, so the next
        // word can only start at firstBlank + 1.
        const QStringView after = wordAt(line, firstBlank + 1, 1);
        const QStringView beforeWord = wordAt(line, firstBlank, -1);
        // The blank was last if the mended rule is as long as the text before it. "5->t1:7 " has
        // it at 7 and mends to 7 characters, so it was; "5->t1: 7" has it at 6, so it was not, and
        // the "7" after it is named. In "5->t1 :7" no word follows, and "t1" before it is named.
        // The trim drops blanks kept before a comment.
        const bool last = QStringView(mended).left(ruleEnd(mended)).trimmed().size() == firstBlank;
        text = last ? QString::fromUtf8("Sobra el espacio al final de la regla: %1.")
                          .arg(quoted(QStringView(mended).left(ruleEnd(mended)).trimmed()))
             : !after.isEmpty() ? QString::fromUtf8("Sobra el espacio antes de %1: una regla se escribe sin espacios.")
                                      .arg(quoted(after))
             : !beforeWord.isEmpty() ? QString::fromUtf8("Sobra el espacio tras %1: una regla se escribe sin espacios.")
                                           .arg(quoted(beforeWord))
                                     : QString::fromUtf8("Sobra un espacio: una regla se escribe sin espacios.");
    } else {
        text = QString::fromUtf8("Sobran espacios: una regla se escribe sin ellos, así: %1.")
                   .arg(quoted(QStringView(mended).left(ruleEnd(mended)).trimmed()));
    }
    return hint(text, line, mended,
                removed == 1 ? QStringLiteral("quitar el espacio") : QStringLiteral("quitar los espacios"));
}

LineHint LineMending::arrow(QStringView line)
{
    // The arrow is looked for right after a leading number of one to three digits; a line that
    // starts otherwise is not this slip.
    const int digits = AsciiNumber::leadingDigits(line);
    if (digits < 1 || digits > 3)
        return {};
    // An arrow mistyped is a few signs: a longer run is something else.
    const int longestSlip = 4;
    const auto isArrowSign = [](QChar c) {
        return c == QLatin1Char('-') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')
            || c == QLatin1Char('~');
    };
    int end = digits;
    // The bound lets the loop take one sign more than longestSlip, so that a run of five or more
    // ends up with size 5 and is refused below instead of being cut to four and accepted.
    while (end < line.size() && end - digits <= longestSlip && isArrowSign(line[end]))
        ++end;
    const QStringView written = line.mid(digits, end - digits);
    if (written.isEmpty() || written.size() > longestSlip)
        return {};
    // Only a receive rule has an "@": the other arrow can mend a line only on the right side.
    const bool hasAt = line.left(ruleEnd(line)).contains(QLatin1Char('@'));
    for (const QString &right : {QStringLiteral("<-"), QStringLiteral("->")}) {
        // Leaves at most one arrow to try: the one that fits the presence of "@", unless it is
        // already written. "5=>t1:7" has no "@", so only "5->t1:7" is tested.
        if (written == right || hasAt != (right == QLatin1String("<-")))
            continue;
        const QString mended = line.left(digits).toString() + right + line.mid(end).toString();
        if (!verifies(mended))
            continue;
        const bool receive = right == QLatin1String("<-");
        const QString rule = QStringView(mended).left(ruleEnd(mended)).trimmed().toString();
        // "5<-t1:7" may be a send rule or a receive rule without its action: both are said,
        // and neither is applied.
        if (!receive && written == QLatin1String("<-"))
            return {QString::fromUtf8("Una regla de envío se escribe con «->»: %1; una de recepción lleva tras el "
                                      "emisor «@» y la acción: %2.")
                        .arg(quoted(rule), quoted(QStringView(line).left(ruleEnd(line)).trimmed().toString()
                                                  + QStringLiteral("@Vol"))),
                    {}};
        LineHint found = hint((receive ? QString::fromUtf8("Una regla de recepción se escribe con «<-»: %1.")
                                       : QString::fromUtf8("Una regla de envío se escribe con «->»: %1."))
                                  .arg(quoted(rule)),
                              line, mended, QString::fromUtf8("%1 en lugar de %2").arg(quoted(right), quoted(written)));
        // "5->t1:7@Vol" may as well be the sender's side of 7<-t1:5@Vol: which device
        // receives is the user's to say.
        const LineHint turned = receive ? order(line) : LineHint();
        // For "5->t1:7@Vol" the arrow alone gives "5<-t1:7@Vol" and order() gives "7<-t1:5@Vol".
        // As the results differ, both are explained and both fixes offered, the one that keeps the
        // number order first. If they agree, the single fix stands.
        if (!turned.text.isEmpty() && turned.fixes.first().applied(line) != mended) {
            // The fix from order() may end with a blank meant for a following comment; it is
            // trimmed before being quoted.
            const QString other = turned.fixes.first().text.trimmed();
            found.text = QString::fromUtf8("Una regla de recepción se escribe con «<-» y empieza por el que recibe: "
                                           "%1 si recibe %2, %3 si recibe %4.")
                             .arg(quoted(rule), rule.left(digits), quoted(other),
                                  other.left(AsciiNumber::leadingDigits(other)));
            found.fixes.append(turned.fixes.first());
        }
        return found;
    }
    return {};
}

// Ignores the punctuation between the pieces and rebuilds the rule from their kinds and order,
// trying the send form before the receive form. Since separators are thrown away, the result is a
// guess until verifies() accepts it.
LineHint LineMending::order(QStringView line)
{
    // The pieces of the rule: numbers, names and a mapping, whatever stands between them.
    const int end = ruleEnd(line);
    QStringList numbers;
    QStringList names;
    QString mapping;
    for (int i = 0; i < end;) {
        if (line[i].isLetterOrNumber()) {
            // A number ends where letters start ("5Vol" is 5 and Vol); a name holds its digits.
            int j = i;
            const bool number = AsciiNumber::isDigit(line[i]);
            while (j < end && (number ? AsciiNumber::isDigit(line[j]) : line[j].isLetterOrNumber()))
                ++j;
            const QStringView piece = line.mid(i, j - i);
            int value = 0;
            // Only whether it parses matters, so the text is kept as written. A run of digits that
            // parse() refuses goes to names, where it must pass the sensor or action lookup like
            // any other name.
            if (AsciiNumber::parse(piece, &value))
                numbers << piece.toString();
            else
                names << piece.toString();
            i = j;
        } else if (line[i] == QLatin1Char('[')) {
            // A mapping is taken whole, brackets included, so the numbers inside it are not
            // counted as devices. One that is never closed ends the attempt.
            const qsizetype close = line.mid(i, end - i).indexOf(QLatin1Char(']'));
            if (close < 0)
                return {};
            mapping = line.mid(i, close + 1).toString();
            i += int(close) + 1;
        } else {
            ++i;
        }
        // Checked after each piece, so a long line is dropped at its fifth number or fourth name.
        if (numbers.size() > 4 || names.size() > 3)
            return {};
    }
    const auto allSensors = [&names]() {
        for (const QString &name : names)
            if (NameTables::sensorIndex(name) < 0)
                return false;
        return true;
    };
    // A send rule: the first number is the sender, the rest are destinations, and each name must
    // be a sensor. "5->7,9:t1" gives the numbers 5, 7 and 9 and the name t1, rebuilt as
    // "5->t1:7,9". An action among the names leads on to the receive form.
    if (QStringView(line).left(end).contains(QLatin1String("->")) && numbers.size() >= 2 && !names.isEmpty()
        && mapping.isEmpty() && allSensors()) {
        const QString rule = numbers.at(0) + QStringLiteral("->") + names.join(QLatin1Char(',')) + QLatin1Char(':')
                           + numbers.mid(1).join(QLatin1Char(','));
        // The fix replaces everything before the "#", blanks included, so one blank is put back to
        // keep the rule apart from its comment.
        const TextFix fix{0, end, rule + (end < line.size() ? QStringLiteral(" ") : QString()),
                          QString::fromUtf8("escribir %1").arg(quoted(rule))};
        if (!verifies(fix.applied(line)))
            return {};
        return {QString::fromUtf8("Una regla de envío se escribe ID->sensores:destinos: %1.").arg(quoted(rule)), {fix}};
    }
    if (numbers.size() != 2 || names.size() != 2)
        return {};
    // A receive rule: two devices, a sensor and an action, the receiver first unless the
    // line is written from the sender's side ("5->t1:7@Vol").
    const int sensor = NameTables::sensorIndex(names.at(0)) >= 0 ? 0 : 1;
    if (NameTables::sensorIndex(names.at(sensor)) < 0 || NameTables::actionCode(names.at(1 - sensor)) < 0)
        return {};
    const bool fromSender = QStringView(line).left(end).contains(QLatin1String("->"));
    // A "->" marks the line as written from the sender's side, so the numbers swap: "5->t1:7@Vol"
    // has receiver 7 and sender 5. Otherwise the first number receives.
    const QString receiver = fromSender ? numbers.at(1) : numbers.at(0);
    const QString sender = fromSender ? numbers.at(0) : numbers.at(1);
    const QString rule = receiver + QStringLiteral("<-") + names.at(sensor) + QLatin1Char(':') + sender
                       + QLatin1Char('@') + names.at(1 - sensor) + mapping;
    const TextFix fix{0, end, rule + (end < line.size() ? QStringLiteral(" ") : QString()),
                      QString::fromUtf8("escribir %1").arg(quoted(rule))};
    if (!verifies(fix.applied(line)))
        return {};
    const QString text = fromSender
                           ? QString::fromUtf8("Una regla de recepción empieza por el que recibe: %1.")
                           : QString::fromUtf8("Una regla de recepción se escribe ID<-sensor:emisor@acción: %1.");
    return {text.arg(quoted(rule)), {fix}};
}
