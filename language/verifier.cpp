// SPDX-License-Identifier: GPL-3.0-or-later
// The verification pass: rule text in, send table, receive table and key list out.
#include "verifier.h"

#include "consoletext.h"
#include "linemessage.h"
#include "receiverule.h"
#include "sendrule.h"
#include "textlines.h"

#include <set>

namespace {

struct Arrows
{
    bool send = false;
    bool receive = false;
};

// Both arrows hold a "-": only those characters need a second look.
Arrows findArrows(QStringView line)
{
    Arrows found;
    const ushort *data = reinterpret_cast<const ushort *>(line.data());
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != '-')
            continue;
        if (i + 1 < size && data[i + 1] == '>')
            found.send = true;
        if (i > 0 && data[i - 1] == '<')
            found.receive = true;
    }
    return found;
}

// Checks one line and adds its records; returns the error message or an empty string.
QString visitLine(QStringView line, int lineNumber, SendTable &send, ReceiveTable &receive)
{
    // A lone word (abc, t1, 123) is a typing slip, never free text.
    if (TextLines::isSingleWord(line))
        return LineMessage::format("Error: sintáxis en línea ", lineNumber, line);
    // Comment.
    if (TextLines::isComment(line))
        return QString();
    // Send rule, then independently receive rule: a line with both arrows meets both parsers.
    const Arrows arrows = findArrows(line);
    if (arrows.send) {
        const QString error = SendRule::parse(line, lineNumber, send);
        if (!error.isEmpty())
            return error;
    }
    if (arrows.receive)
        return ReceiveRule::parse(line, lineNumber, receive);
    // Anything else (blank, free text) is ignored.
    return QString();
}

VerificationResult failure(VerificationResult result, const QString &message, int lineNumber)
{
    result.error = true;
    result.message = message;
    result.errorLine = lineNumber;
    const QString analyzing = ConsoleText::analyzing();
    result.console.reserve(analyzing.size() + message.size() + 1);
    result.console.append(analyzing).append(message).append(QLatin1Char('\n'));
    return result;
}

} // namespace

VerificationResult Verifier::verify(QStringView text)
{
    VerificationResult result;
    if (text.isEmpty())
        return failure(std::move(result), ConsoleText::emptyDocument(), 0);

    int lineNumber = 0;
    QString error;
    TextLines::forEachLine(text, [&](QStringView line) {
        error = visitLine(line, ++lineNumber, result.send, result.receive);
        return error.isEmpty();
    });
    if (!error.isEmpty())
        return failure(std::move(result), error, lineNumber);

    std::set<int> keys;
    for (const auto &entry : result.send)
        keys.insert(entry.first);
    for (const auto &entry : result.receive)
        keys.insert(entry.first);
    result.keylist.assign(keys.begin(), keys.end());
    result.console = ConsoleText::analyzing() + ConsoleText::verified();
    return result;
}

QString Verifier::checkLine(QStringView line, int lineNumber)
{
    SendTable send;
    ReceiveTable receive;
    return visitLine(line, lineNumber, send, receive);
}
