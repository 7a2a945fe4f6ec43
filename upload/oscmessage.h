// SPDX-License-Identifier: GPL-3.0-or-later
// One device message: an OSC 1.0 address with int32 arguments, one per UDP datagram.
#pragma once

#include <QByteArray>
#include <QVector>

class OscMessage
{
public:
    OscMessage(QByteArray name, QVector<int> arguments);

    static OscMessage initprog() { return OscMessage("/initprog", {0}); }
    static OscMessage commit() { return OscMessage("/commit", {0}); }
    static OscMessage endprog() { return OscMessage("/endprog", {0}); }

    const QByteArray &name() const { return m_name; }
    const QVector<int> &arguments() const { return m_arguments; }

    // The OSC 1.0 encoding: the name and then ",iii…", each NUL-terminated and padded to a
    // multiple of four bytes (a name of 8 letters gets four NULs), then every argument as
    // a big-endian 32-bit integer. No bundle.
    QByteArray toDatagram() const;

private:
    QByteArray m_name;
    QVector<int> m_arguments;
};
