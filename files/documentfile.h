// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing ".qcf" documents: strict UTF-8 text with LF line ends, read safely
// and saved all or nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

class DocumentFile
{
public:
    // No rule document comes near this; anything larger is refused before it is read.
    static constexpr qint64 sizeLimit = 64 * 1024 * 1024;

    // Reads path as strict UTF-8. A leading byte-order mark is dropped (byteOrderMark tells
    // whether there was one), CR LF and lone CR become LF. On failure returns false and
    // error is a Spanish sentence naming the file.
    static bool read(const QString &path, QString *text, QString *error, bool *byteOrderMark = nullptr);
    // Reads path as read() does, with the same checks and decoding, but hands the text over
    // in pieces as it is read instead of holding all of it; visit returns false to stop
    // (reading still goes on to the end, to tell whether the whole file is valid text).
    static bool readPieces(const QString &path, const std::function<bool(QStringView)> &visit, QString *error,
                           bool *byteOrderMark = nullptr);
    // Reads the bytes of a regular file of at most sizeLimit bytes. Anything else (a FIFO,
    // a device, a socket, a directory) is refused at once, without blocking.
    static bool readBytes(const QString &path, QByteArray *bytes, QString *error);
    // The decoding of read() for bytes already in memory; error holds only the reason.
    static bool decode(const QByteArray &bytes, QString *text, QString *error);

    // Writes text as UTF-8, all or nothing, keeping what protected the file (see
    // FileReplacement): a failure at any step leaves the previous file as it was and no
    // temporary file behind. A symbolic link keeps pointing at the file; a file without write
    // permission is not replaced, even by root, and readOnlyAdvice, when given, is added to
    // the reason. byteOrderMark puts one before the text, as the file had it.
    static bool write(const QString &path, const QString &text, QString *error, bool byteOrderMark = false,
                      const QString &readOnlyAdvice = QString());
    static bool writeBytes(const QString &path, const QByteArray &bytes, QString *error,
                           const QString &readOnlyAdvice = QString());

    // Why a file of this kind (st_mode) is no document, or an empty string for a regular file.
    static QString kindProblem(quint32 mode);
};
