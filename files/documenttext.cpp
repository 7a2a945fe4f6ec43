// SPDX-License-Identifier: GPL-3.0-or-later
// What the console says of the document itself: loaded, saved, or to be saved first.
#include "files/documenttext.h"

QString DocumentText::fileLoaded(const QString &fileName)
{
    return QStringLiteral("Archivo ") + fileName + QStringLiteral(" cargado.");
}

QString DocumentText::savedAs(const QString &fileName)
{
    return QStringLiteral("Archivo guardado como ") + fileName + QLatin1Char('.');
}

QString DocumentText::savedBeforeVerifying()
{
    return QString::fromUtf8("Antes de verificar, las reglas se guardan en un archivo: elija su nombre.");
}
