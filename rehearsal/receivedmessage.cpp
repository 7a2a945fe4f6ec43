// SPDX-License-Identifier: GPL-3.0-or-later
// One datagram as a virtual device took it.
#include "rehearsal/receivedmessage.h"

#include "base/quotedvalue.h"

QString ReceivedMessage::milliseconds(qint64 nanoseconds)
{
    // Tenths of a millisecond, rounded down: a gap of 249.96 ms must not read "250,0".
    const qint64 tenths = nanoseconds / 100000;
    return QStringLiteral("%1,%2 ms").arg(tenths / 10).arg(tenths % 10);
}

QString ReceivedMessage::text() const
{
    QString line = QString::number(device) + QStringLiteral(": ");
    if (kind == Kind::NotOsc) {
        line += QString::fromUtf8("%1 bytes que no son un mensaje").arg(size);
    } else {
        line += QuotedValue::cut(QString::fromUtf8(name));
        for (int argument : arguments)
            line += QLatin1Char(' ') + QString::number(argument);
        if (arguments.size() < types.size())
            line += QStringLiteral(" (tipos «%1»)").arg(QString::fromLatin1(types));
    }
    if (gap >= 0)
        line += QStringLiteral(" (+") + milliseconds(gap) + QLatin1Char(')');
    return line;
}
