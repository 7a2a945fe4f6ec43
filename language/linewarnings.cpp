// SPDX-License-Identifier: GPL-3.0-or-later
// The warnings a document's lines give by themselves, beside the routing's: a line skipped
// although it looks like a rule, and action names of both lists in one document.
#include "language/linewarnings.h"

#include "base/bytewriter.h"
#include "language/nametables.h"

namespace {

// The code from which the two lists name different actions: "Delay1" is only in Spanish.
constexpr int firstDifferentCode = 13;

// A code past the end of the chosen list gives an empty array, which writeMessage() reads as that
// list having no such action.
QByteArray actionUtf8(int code, bool spanish)
{
    const QStringList &list = spanish ? NameTables::spanishActions() : NameTables::englishActions();
    return code < list.size() ? list.at(code).toUtf8() : QByteArray();
}

} // namespace

void LineWarnings::add(int line, LineFacts::Note note, quint8 action)
{
    // Lines without a note are not stored, so the list grows with the lines worth a warning and
    // not with the document.
    if (note == LineFacts::Note::None)
        return;
    const Entry entry = {line, note, action};
    // The note is tested first, so the counter rises only for its own list; the old value 0 picks
    // out the first entry, kept for ties and as the example of the other list.
    if (note == LineFacts::Note::EnglishAction && m_english++ == 0)
        m_firstEnglish = entry;
    if (note == LineFacts::Note::SpanishAction && m_spanish++ == 0)
        m_firstSpanish = entry;
    m_entries.push_back(entry);
}

void LineWarnings::clear()
{
    // The two first entries keep old values, but with both counts at 0 minority() returns None
    // before reading them, and the next action of each list overwrites its own.
    m_entries.clear();
    m_english = 0;
    m_spanish = 0;
}

LineFacts::Note LineWarnings::minority() const
{
    if (m_english == 0 || m_spanish == 0)
        return LineFacts::Note::None;
    if (m_english != m_spanish)
        return m_english < m_spanish ? LineFacts::Note::EnglishAction : LineFacts::Note::SpanishAction;
    return m_firstEnglish.line > m_firstSpanish.line ? LineFacts::Note::EnglishAction : LineFacts::Note::SpanishAction;
}

LineWarnings::Warning LineWarnings::warningOf(const Entry &entry, LineFacts::Note minority) const
{
    Warning warning;
    warning.line = entry.line;
    if (entry.note == LineFacts::Note::RuleLike) {
        warning.kind = Warning::Kind::RuleLike;
        return warning;
    }
    // Callers pass only RuleLike entries or those of the minority list, so what gets here belongs
    // to the minority, and the other list's first action serves as the contrasting example.
    warning.kind = Warning::Kind::MixedActions;
    warning.action = entry.action;
    warning.spanish = minority == LineFacts::Note::SpanishAction;
    warning.otherAction = (warning.spanish ? m_firstEnglish : m_firstSpanish).action;
    return warning;
}

char *LineWarnings::writeMessage(const Warning &warning, char *to)
{
    ByteWriter out(to);
    if (warning.kind == Warning::Kind::RuleLike) {
        out << "parece una regla pero no tiene «->» ni «<-»: se ignora";
        return out.end();
    }
    const bool spanish = warning.spanish;
    // Each name is looked up in its own list: action in the minority's, otherAction in the
    // opposite one, hence the negated flag.
    out << "el documento mezcla acciones en inglés y en español: «" << actionUtf8(warning.action, spanish)
        << "» es de la lista " << (spanish ? QByteArray("española") : QByteArray("inglesa")) << " (código "
        << warning.action << ") y «" << actionUtf8(warning.otherAction, !spanish) << "», de la "
        << (spanish ? QByteArray("inglesa") : QByteArray("española")) << "; desde el código " << firstDifferentCode
        << " las dos listas difieren";
    // Below code 13 the lists agree and the sentence ends here. From 13 on it adds what the same
    // code means in the other list, or that it has no such code.
    if (warning.action >= firstDifferentCode) {
        const QByteArray counterpart = actionUtf8(warning.action, !spanish);
        if (counterpart.isEmpty())
            out << ": la " << (spanish ? QByteArray("inglesa") : QByteArray("española")) << " no tiene el "
                << warning.action;
        else
            out << ": en la " << (spanish ? QByteArray("inglesa") : QByteArray("española")) << ", el " << warning.action
                << " es «" << counterpart << "»";
    }
    return out.end();
}
