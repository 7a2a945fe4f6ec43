// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the document decoder and the verification pass, both as UTF-8
// and as raw UTF-16 (which reaches lone surrogates), and checks what any result must hold.
#include "documentfile.h"
#include "textlines.h"
#include "verifier.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void verifyText(const QString &text)
{
    const VerificationResult result = Verifier::verify(text);
    check(result.console.startsWith(QLatin1String("Analizando...\n")));
    if (result.error) {
        check(result.keylist.empty());
        check(result.console.endsWith(result.message + QLatin1Char('\n')));
        // The line-by-line check used while typing agrees with the pass on the failing line.
        if (result.errorLine > 0)
            check(Verifier::checkLine(TextLines::split(text).at(result.errorLine - 1), result.errorLine)
                  == result.message);
        return;
    }
    check(result.console.endsWith(QLatin1String("Verificado... OK.\n")));
    for (const auto &entry : result.send) {
        check(entry.first >= 0 && entry.first <= 999);
        for (const SendRecord &record : entry.second) {
            for (int i = 2; i < 8; ++i)
                check(record[i] == 0 || (record[i] >= 2 && record[i] <= 254));
        }
    }
    for (const auto &entry : result.receive) {
        check(entry.first >= 2 && entry.first <= 254);
        for (const ReceiveRecord &record : entry.second) {
            check(record[0] >= 0 && record[0] <= 15 && record[1] >= 0 && record[1] <= 999);
            check(record[2] >= 0 && record[2] <= 20);
            check((record[3] >= 0 && record[3] <= 127) || record[3] == 255);
            check((record[4] >= 0 && record[4] <= 127) || record[4] == 255);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QString decoded;
    QString error;
    if (DocumentFile::decode(bytes, &decoded, &error))
        verifyText(decoded);
    verifyText(QString::fromUtf8(bytes));
    QString raw(int(size / 2), Qt::Uninitialized);
    std::memcpy(raw.data(), data, size / 2 * 2);
    verifyText(raw);
    return 0;
}
