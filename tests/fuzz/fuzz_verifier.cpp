// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the document decoder and the verification pass, both as UTF-8
// and as raw UTF-16 (which reaches lone surrogates), and checks what any result must hold;
// and walks the text in pieces as a file is read, and block by block as an editor holds it,
// which must give the very same lines.
#include "base/textblocks.h"
#include "files/documentfile.h"
#include "language/faulttable.h"
#include "language/linewalker.h"
#include "language/ruleline.h"
#include "language/verificationpass.h"
#include "language/verifier.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// "number offset text|terminator" for every line.
QStringList linesOf(const QString &text, int pieceSize)
{
    QStringList lines;
    const auto record = [&lines](const LineWalker::Line &line) {
        lines.append(QStringLiteral("%1 %2 ").arg(line.number).arg(line.offset) + line.text.toString()
                     + QLatin1Char('|') + line.terminator.toString());
        return true;
    };
    if (pieceSize <= 0) {
        LineWalker::forEach(text, record);
        return lines;
    }
    LineWalker walker(record);
    for (int at = 0; at < text.size(); at += pieceSize)
        walker.feed(QStringView(text).mid(at, pieceSize));
    walker.finish();
    return lines;
}

// The lines of each block in turn: the text's own lines, then the empty one that the last
// block ends when the text is empty or ends with a break. Terminators are left out: a block's
// last line ends where the block does.
void checkBlocksHoldTheLines(const QString &text)
{
    QStringList whole;
    const auto record = [](QStringList &lines) {
        return [&lines](const LineWalker::Line &line) {
            lines.append(QStringLiteral("%1 %2 ").arg(line.number).arg(line.offset) + line.text.toString());
            return true;
        };
    };
    LineWalker::forEach(text, record(whole));
    if (text.isEmpty() || TextLines::isBreak(text.back()))
        whole.append(QStringLiteral("%1 %2 ").arg(whole.size() + 1).arg(text.size()));
    QStringList inBlocks;
    qsizetype offset = 0;
    TextBlocks::forEach(text, [&](QStringView block, TextBlocks::Terminator terminator) {
        LineWalker::forEachInBlock(block, record(inBlocks), inBlocks.size() + 1, offset);
        offset += block.size() + TextBlocks::text(terminator).size();
    });
    check(inBlocks == whole);
}

void verifyText(const QString &text, int pieceSize)
{
    const VerificationResult result = Verifier::verify(text);
    check(linesOf(text, 0) == linesOf(text, pieceSize));
    checkBlocksHoldTheLines(text);
    check(result.console.startsWith(QLatin1String("Analizando...\n")));
    if (result.error) {
        check(result.keylist.empty());
        check(result.console.endsWith(result.message + QLatin1Char('\n')));
        // Reading the failing line alone, as the editor does, gives the same message.
        if (result.errorLine > 0) {
            LineWalker::forEach(text, [&](const LineWalker::Line &line) {
                if (line.number == result.errorLine) {
                    check(FaultTable::sentence(RuleLine::read(line.text).fault.kind, line.number, line.text)
                          == result.message);
                    // Every fix the hint offers edits the line itself and changes it.
                    for (const TextFix &fix : result.fixes)
                        check(fix.start >= 0 && fix.length >= 0 && fix.start + fix.length <= line.text.size()
                              && fix.applied(line.text) != line.text && !fix.label.isEmpty());
                }
                return line.number < result.errorLine;
            });
        }
        return;
    }
    check(result.console.endsWith(QLatin1String("Verificado... OK.\n")));
    for (const auto &entry : result.send) {
        check(entry.first >= 0 && entry.first <= 999);
        for (const SendRecord &record : entry.second) {
            for (int slot = 0; slot < SendRecord::destinationSlots; ++slot) {
                for (int id : {record.destination(slot).first, record.destination(slot).last})
                    check(id == 0 || (id >= 2 && id <= 254));
            }
        }
    }
    for (const auto &entry : result.receive) {
        check(entry.first >= 2 && entry.first <= 254);
        for (const ReceiveRecord &record : entry.second) {
            check(record.sensor() >= 0 && record.sensor() <= 15 && record.sender() >= 0 && record.sender() <= 999);
            check(record.action() >= 0 && record.action() <= 20);
            for (int value : {record.firstMapping(), record.lastMapping()})
                check((value >= 0 && value <= 127) || value == ReceiveRecord::noValue);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const int pieceSize = size > 0 ? 1 + data[0] % 7 : 1;
    QString decoded;
    QString error;
    if (DocumentFile::decode(bytes, &decoded, &error))
        verifyText(decoded, pieceSize);
    verifyText(QString::fromUtf8(bytes), pieceSize);
    QString raw(int(size / 2), Qt::Uninitialized);
    std::memcpy(raw.data(), data, size / 2 * 2);
    verifyText(raw, pieceSize);
    return 0;
}
