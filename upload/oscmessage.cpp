// SPDX-License-Identifier: GPL-3.0-or-later
// One device message: an OSC 1.0 address with int32 arguments, one per UDP datagram.
#include "upload/oscmessage.h"

#include <lo/lo.h>

#include <cstdlib>
#include <memory>

OscMessage::OscMessage(QByteArray name, QVector<int> arguments)
    : m_name(std::move(name)), m_arguments(std::move(arguments))
{}

QByteArray OscMessage::toDatagram() const
{
    const std::unique_ptr<std::remove_pointer_t<lo_message>, void (*)(lo_message)> message(lo_message_new(),
                                                                                           lo_message_free);
    for (int argument : m_arguments)
        lo_message_add_int32(message.get(), argument);
    size_t size = 0;
    void *bytes = lo_message_serialise(message.get(), m_name.constData(), nullptr, &size);
    if (!bytes)
        return QByteArray();
    QByteArray datagram(static_cast<const char *>(bytes), int(size));
    std::free(bytes);
    return datagram;
}
