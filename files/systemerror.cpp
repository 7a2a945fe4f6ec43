// SPDX-License-Identifier: GPL-3.0-or-later
// The system's reason for a failed call, worded in Spanish like the rest of the program.
#include "files/systemerror.h"

#include <cerrno>
#include <cstring>

namespace {

struct Wording
{
    int code;
    const char *text;
};

// The failures a save, a read, a datagram or a listening socket can meet. The interface is Spanish whatever
// the locale, so these do not come from the C library's catalogue.
const Wording wordings[] = {
    {ENOSPC, "no queda espacio en el dispositivo"},
    {EDQUOT, "se ha superado la cuota de disco"},
    {EROFS, "el sistema de archivos es de solo lectura"},
    {EACCES, "permiso denegado"},
    {EPERM, "operación no permitida"},
    {ENOENT, "no existe el archivo o el directorio"},
    {ENOTDIR, "una parte de la ruta no es un directorio"},
    {EISDIR, "es un directorio"},
    {EEXIST, "el archivo ya existe"},
    {EFBIG, "el archivo es demasiado grande"},
    {EIO, "error de entrada/salida"},
    {EMFILE, "demasiados archivos abiertos"},
    {ENFILE, "demasiados archivos abiertos en el sistema"},
    {ENAMETOOLONG, "el nombre del archivo es demasiado largo"},
    {ELOOP, "demasiados niveles de enlaces simbólicos"},
    {EXDEV, "el destino está en otro sistema de archivos"},
    {ETXTBSY, "el archivo está en uso"},
    {EPIPE, "la tubería está rota"},
    {EBADF, "descriptor de archivo no válido"},
    {ENETUNREACH, "la red no es accesible"},
    {EHOSTUNREACH, "no hay ruta hasta el equipo"},
    {ENETDOWN, "la red está caída"},
    {EHOSTDOWN, "el equipo no responde"},
    {EADDRNOTAVAIL, "la dirección no está disponible"},
    {EADDRINUSE, "la dirección ya está en uso"},
    {ECONNREFUSED, "conexión rechazada"},
    {ENOBUFS, "no queda espacio en el búfer de envío"},
    {EAGAIN, "el búfer de envío está lleno"},
    {EMSGSIZE, "el mensaje es demasiado largo"},
    {EINVAL, "argumento no válido"},
    {ENOMEM, "no queda memoria"},
};

} // namespace

QString SystemError::describe(int code)
{
    for (const Wording &wording : wordings) {
        if (wording.code == code)
            return QString::fromUtf8(wording.text);
    }
    return QStringLiteral("%1 (error %2)").arg(QString::fromLocal8Bit(std::strerror(code))).arg(code);
}
