// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing ".qcf" documents: strict UTF-8 text with LF line ends.
#pragma once

#include <QByteArray>
#include <QString>

class DocumentFile
{
public:
    // Reads path as strict UTF-8. A leading byte-order mark is dropped, CR LF and lone CR
    // become LF. On failure returns false and error names the file and the reason.
    static bool read(const QString &path, QString *text, QString *error);
    // The same decoding for bytes already in memory; error holds only the reason.
    static bool decode(const QByteArray &bytes, QString *text, QString *error);

    // Writes text atomically: on any failure the previous file stays whole.
    static bool write(const QString &path, const QString &text, QString *error);

    static QString normalizeLineEnds(const QString &text);
};
