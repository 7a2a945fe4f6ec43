// SPDX-License-Identifier: GPL-3.0-or-later
// The hint for a receive rule's action text that is no action: the action meant, or what
// follows a right action (a mapping in other brackets, text without "#", a stray sign).
#include "language/actionhint.h"

#include "language/asciinumber.h"
#include "language/hintwords.h"
#include "language/linemending.h"
#include "language/namesuggestion.h"
#include "language/nametables.h"
#include "language/receiverule.h"
#include "language/textlines.h"

#include <QStringList>

namespace {

// Longer than any action name.
const int longestAction = 16;

// The longest start of text that is an action name, 0 when none; a name's last digit is
// not taken from a number ("Vol10" is Vol and 10, not Vol1 and 0).
int actionPrefix(QStringView text)
{
    for (int length = int(qMin<qsizetype>(text.size(), longestAction)); length > 0; --length) {
        if (length < text.size() && text[length - 1].isDigit() && text[length].isDigit())
            continue;
        if (NameTables::actionCode(text.left(length)) >= 0)
            return length;
    }
    return 0;
}

int skipBlanks(QStringView text, int from)
{
    while (from < text.size() && TextLines::isSpace(text[from]))
        ++from;
    return from;
}

struct Mapping
{
    QString written;  // as it should be: "[10,100]"
    QString sentence; // what was wrong
};

// A mapping after an action written in another way: "(10,100)", "[10;100]", "[10-100]",
// "[10 100", "{100}". Empty written when tail is no mapping.
Mapping mappingOf(QStringView tail)
{
    Mapping found;
    if (tail.size() > 64)
        return found;
    int i = skipBlanks(tail, 0);
    const QChar open = i < tail.size() ? tail[i] : QChar();
    const bool opened = QStringView(u"([{<=").contains(open) && !open.isNull();
    // A bracket typed twice counts once: "[[10,100]".
    while (opened && i < tail.size() && tail[i] == open)
        i = skipBlanks(tail, i + 1);
    if (i < tail.size() && tail[i] == QLatin1Char('-')) {
        found.sentence =
            QString::fromUtf8("Los valores del mapeo van de 0 a %1, sin signo.").arg(ReceiveRule::maxMappingValue);
        return found;
    }
    const int firstDigits = AsciiNumber::leadingDigits(tail.mid(i));
    if (firstDigits == 0)
        return found;
    const QStringView first = tail.mid(i, firstDigits);
    i += firstDigits;
    int between = i;
    i = skipBlanks(tail, i);
    QString separator;
    while (i < tail.size() && QStringView(u",;-.:/ ").contains(tail[i]))
        separator += tail[i++];
    i = skipBlanks(tail, i);
    const int secondDigits = AsciiNumber::leadingDigits(tail.mid(i));
    QStringView second;
    if (secondDigits > 0) {
        second = tail.mid(i, secondDigits);
        i += secondDigits;
        between = i;
    } else if (!separator.trimmed().isEmpty()) {
        return found;
    }
    i = skipBlanks(tail, between);
    const QChar close = i < tail.size() ? tail[i] : QChar();
    const bool closed = QStringView(u")]}>").contains(close) && !close.isNull();
    while (closed && i < tail.size() && tail[i] == close)
        ++i;
    if (skipBlanks(tail, i) != tail.size())
        return found;
    found.written = QLatin1Char('[') + first.toString()
                  + (second.isEmpty() ? QString() : QLatin1Char(',') + second.toString()) + QLatin1Char(']');
    const bool otherBrackets = (opened && open != QLatin1Char('[')) || (closed && close != QLatin1Char(']'));
    if (otherBrackets || !opened)
        found.sentence = QString::fromUtf8("El mapeo va entre corchetes: %1.");
    else if (!closed)
        found.sentence = QString::fromUtf8("Falta «]» al final del mapeo: %1.");
    else if (!second.isEmpty() && separator.trimmed() != QLatin1String(","))
        found.sentence = QString::fromUtf8("Los valores del mapeo se separan con «,»: %1.");
    else
        found.sentence = QString::fromUtf8("El mapeo se escribe sin espacios: %1.");
    return found;
}

// The length of a right mapping at the start of text, or 0.
int rightMapping(QStringView text)
{
    if (!text.startsWith(QLatin1Char('[')))
        return 0;
    int i = 1 + AsciiNumber::leadingDigits(text.mid(1));
    if (i == 1)
        return 0;
    if (i < text.size() && text[i] == QLatin1Char(',')) {
        const int digits = AsciiNumber::leadingDigits(text.mid(i + 1));
        if (digits == 0)
            return 0;
        i += 1 + digits;
    }
    return i < text.size() && text[i] == QLatin1Char(']') ? i + 1 : 0;
}

TextFix fixAt(int start, int length, const QString &text, const QString &label)
{
    return {start, length, text, label};
}

QString quoted(QStringView text)
{
    return QString::fromUtf8("«%1»").arg(text);
}

// What follows a right action name.
LineHint afterName(QStringView line, int start, QStringView action, int name)
{
    const QStringView tail = action.mid(name);
    const int tailStart = start + name;
    const QStringView actionName = action.left(name);
    if (tail == QLatin1String("[]") || tail == QLatin1String("()"))
        return {QString::fromUtf8("Un mapeo vacío sobra: quite %1.").arg(quoted(tail)),
                {fixAt(tailStart, 2, QString(), QString::fromUtf8("quitar %1").arg(quoted(tail)))}};
    const Mapping mapping = mappingOf(tail);
    if (!mapping.written.isEmpty()) {
        const TextFix fix =
            fixAt(tailStart, int(tail.size()), mapping.written,
                  QString::fromUtf8("escribir %1").arg(quoted(actionName.toString() + mapping.written)));
        if (LineMending::verifies(fix.applied(line)))
            return {mapping.sentence.arg(actionName.toString() + mapping.written), {fix}};
    }
    if (!mapping.sentence.isEmpty())
        return {mapping.sentence, {}};
    // A right mapping and text after it, or text after the action, without "#".
    const int mapped = rightMapping(tail);
    const int rest = skipBlanks(tail, mapped);
    if (rest < tail.size() && (rest > mapped || mapped > 0) && tail[rest].isLetterOrNumber()) {
        const bool blank = rest > mapped;
        const TextFix fix = fixAt(tailStart + rest, 0, blank ? QStringLiteral("# ") : QStringLiteral(" # "),
                                  QString::fromUtf8("empezar el comentario con «#»"));
        if (LineMending::verifies(fix.applied(line)))
            return {mapped > 0 ? QString::fromUtf8("Tras el mapeo solo puede ir un comentario, que empieza con «#».")
                               : QString::fromUtf8("Tras la acción solo puede ir un mapeo [mín,máx] o un comentario, "
                                                   "que empieza con «#»."),
                    {fix}};
    }
    // A sign after the action: "Vol;", "Vol.".
    if (mapped == 0 && tail.size() == 1 && QStringView(u".;,:").contains(tail[0]))
        return {QString::fromUtf8("Sobra %1 tras la acción %2.").arg(quoted(tail), actionName),
                {fixAt(tailStart, 1, QString(), QString::fromUtf8("quitar %1").arg(quoted(tail)))}};
    if (mapped == 0 && (tail.startsWith(QLatin1Char(',')) || tail.startsWith(QLatin1Char('+')))
        && NameTables::actionCode(tail.mid(1).trimmed()) >= 0)
        return {QString::fromUtf8("Una regla de recepción lleva una sola acción: escriba una regla para cada una."),
                {}};
    if (tail.startsWith(QLatin1Char('[')))
        return {QString::fromUtf8("El mapeo se escribe [mín,máx] o [máx], con valores de 0 a %1 y sin espacios, "
                                  "p. ej. Vol[10,100].")
                    .arg(ReceiveRule::maxMappingValue),
                {}};
    return {};
}

LineHint suggested(QStringView line, int start, QStringView action)
{
    const NameSuggestion::Suggestion meant = NameSuggestion::action(action);
    if (!meant.note.isEmpty())
        return {meant.note.left(1).toUpper() + meant.note.mid(1) + QLatin1Char(' ') + HintWords::actionsListed(), {}};
    if (meant.names.isEmpty())
        return {HintWords::noSuch(action, QString::fromUtf8("una acción")) + HintWords::actionsListed(), {}};
    QVector<TextFix> fixes;
    for (const QString &name : meant.names) {
        const TextFix fix{start, int(action.size()), name,
                          QString::fromUtf8("%1 en lugar de %2").arg(quoted(name), quoted(action))};
        if (LineMending::verifies(fix.applied(line)))
            fixes.append(fix);
        // The same action in the other list is named, but the fix is the first.
        if (meant.sameAction)
            break;
    }
    return {QString::fromUtf8("¿quiso decir %1? ").arg(HintWords::enumeration(meant.names, "o"))
                + HintWords::actionsListed(),
            fixes};
}

} // namespace

LineHint ActionHint::of(QStringView line, int start, QStringView action)
{
    const int name = actionPrefix(action);
    if (name > 0) {
        // Up to the comment: a bracket typed twice leaves the parser's action text at "Vol[".
        QStringView rest = line.mid(start, LineMending::ruleEnd(line) - start);
        while (rest.size() > action.size() && TextLines::isSpace(rest.back()))
            rest.chop(1);
        LineHint found = afterName(line, start, rest.size() > action.size() ? rest : action, name);
        if (!found.text.isEmpty())
            return found;
    }
    return suggested(line, start, action);
}
