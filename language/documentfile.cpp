// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing ".qcf" documents: strict UTF-8 text with LF line ends.
#include "documentfile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

namespace {

QString describe(const char *what, const QString &path, const QString &reason)
{
    return QString::fromUtf8(what).arg(path, reason);
}

} // namespace

bool DocumentFile::decode(const QByteArray &bytes, QString *text, QString *error)
{
    QTextCodec::ConverterState state; // drops a leading byte-order mark
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    const QString decoded = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0) {
        *error = QStringLiteral("el contenido no es texto UTF-8 válido");
        return false;
    }
    *text = normalizeLineEnds(decoded);
    return true;
}

bool DocumentFile::read(const QString &path, QString *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = describe("No se pudo abrir «%1»: %2", path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = describe("No se pudo leer «%1»: %2", path, file.errorString());
        return false;
    }
    QString reason;
    if (!decode(bytes, text, &reason)) {
        *error = describe("No se pudo leer «%1»: %2", path, reason);
        return false;
    }
    return true;
}

bool DocumentFile::write(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = describe("No se pudo guardar «%1»: %2", path, file.errorString());
        return false;
    }
    file.write(text.toUtf8());
    if (!file.commit()) {
        *error = describe("No se pudo guardar «%1»: %2", path, file.errorString());
        return false;
    }
    return true;
}

QString DocumentFile::normalizeLineEnds(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}
