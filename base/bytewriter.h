// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 text written piece by piece into a buffer the caller has sized, for output made of
// many small pieces, such as a million warnings.
#pragma once

#include "base/decimal.h"

#include <QByteArray>

#include <cstring>

class ByteWriter
{
public:
    explicit ByteWriter(char *to) : m_at(to) {}

    // A string literal, without its terminating zero.
    template <size_t size>
    ByteWriter &operator<<(const char (&literal)[size])
    {
        std::memcpy(m_at, literal, size - 1);
        m_at += size - 1;
        return *this;
    }
    ByteWriter &operator<<(const QByteArray &text)
    {
        std::memcpy(m_at, text.constData(), size_t(text.size()));
        m_at += text.size();
        return *this;
    }
    ByteWriter &operator<<(char c)
    {
        *m_at++ = c;
        return *this;
    }
    ByteWriter &operator<<(int value)
    {
        m_at = Decimal::write(m_at, value);
        return *this;
    }

    char *end() const { return m_at; }

private:
    char *m_at;
};
