// SPDX-License-Identifier: GPL-3.0-or-later
// The messages of a language client, cut out of the bytes it sends: a header with the body's
// Content-Length, a blank line, then the body.
#include "lspframing.h"

#include <QList>

#include <cstring>

namespace {

const char lengthField[] = "content-length:";
const qsizetype lengthFieldSize = sizeof(lengthField) - 1;
// Room for "Content-Length:", blanks and the digits of any length, and a CR LF.
const qsizetype longestLengthLine = lengthFieldSize + 40;

bool startsWithField(const char *at, const char *end, const char *field, qsizetype size)
{
    return end - at >= size && qstrnicmp(at, field, uint(size)) == 0;
}

// Where "Content-Length:" starts in bytes[from, to), or -1; with complete, only when blanks,
// digits and a CR LF follow it.
qsizetype findLengthField(const QByteArray &bytes, qsizetype from, qsizetype to, bool complete)
{
    const char *data = bytes.constData();
    for (qsizetype i = qMax<qsizetype>(0, from); i + lengthFieldSize <= to; ++i) {
        if ((data[i] | 0x20) != 'c' || !startsWithField(data + i, data + to, lengthField, lengthFieldSize))
            continue;
        if (!complete)
            return i;
        qsizetype j = i + lengthFieldSize;
        while (j < to && data[j] == ' ')
            ++j;
        const qsizetype digits = j;
        while (j < to && data[j] >= '0' && data[j] <= '9')
            ++j;
        if (j > digits && j + 1 < to && data[j] == '\r' && data[j + 1] == '\n')
            return i;
    }
    return -1;
}

// A Content-Length value: digits only, blanks around them allowed; -1 when it is none.
qint64 lengthValue(QByteArray value)
{
    value = value.trimmed();
    if (value.isEmpty() || value.size() > 18)
        return -1;
    qint64 length = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return -1;
        length = length * 10 + (c - '0');
    }
    return length;
}

} // namespace

void LspFraming::feed(const char *data, qsizetype size)
{
    if (m_state != State::Skip) {
        m_buffer.append(data, int(size));
        return;
    }
    // Skipped bytes are never kept: only enough of them to find a header cut in two.
    const qint64 skipped = qMin<qint64>(m_toSkip, size);
    m_toSkip -= skipped;
    const QByteArray tail = m_buffer.right(int(longestLengthLine));
    m_buffer = tail + QByteArray(data, int(size));
    const qsizetype found = findLengthField(m_buffer, 0, m_buffer.size(), true);
    if (found >= 0) {
        m_buffer.remove(0, int(found));
        m_state = State::Header;
        m_toSkip = 0;
        return;
    }
    if (m_toSkip == 0) {
        m_buffer = QByteArray(data + skipped, int(size - skipped));
        m_state = State::Header;
    }
}

bool LspFraming::next(Frame *frame)
{
    *frame = Frame();
    switch (m_state) {
    case State::Header:
        return readHeader(frame);
    case State::Body:
        return readBody(frame);
    case State::Skip:
        return false;
    }
    return false;
}

bool LspFraming::error(Frame *frame, const QString &what)
{
    frame->isError = true;
    frame->error = what;
    return true;
}

bool LspFraming::resync(qsizetype from)
{
    const qsizetype found = findLengthField(m_buffer, from, m_buffer.size(), false);
    if (found >= 0) {
        m_buffer.remove(0, int(found));
        return true;
    }
    // Keep what may be the start of a header cut in two.
    m_buffer = m_buffer.right(int(qMin<qsizetype>(m_buffer.size(), lengthFieldSize - 1)));
    return false;
}

bool LspFraming::readHeader(Frame *frame)
{
    // Bytes that start no header: given up as one error up to the next header.
    if (!m_buffer.isEmpty() && !startsWithField(m_buffer.constData(), m_buffer.constData() + m_buffer.size(),
                                                lengthField, qMin<qsizetype>(lengthFieldSize, m_buffer.size()))
        && !startsWithField(m_buffer.constData(), m_buffer.constData() + m_buffer.size(), "content-type:",
                            qMin<qsizetype>(13, m_buffer.size()))) {
        const bool found = resync(1);
        if (!m_droppedGarbage) {
            m_droppedGarbage = true;
            return error(frame, QString::fromUtf8("bytes sin cabecera Content-Length"));
        }
        if (!found)
            return false;
    }
    const int end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() <= maxHeader)
            return false;
        resync(1);
        m_droppedGarbage = true;
        return error(frame, QString::fromUtf8("cabecera de más de %1 bytes").arg(maxHeader));
    }
    m_droppedGarbage = false;
    qint64 length = -1;
    bool lengthGiven = false;
    for (const QByteArray &line : m_buffer.left(end).split('\n')) {
        const QByteArray field = line.endsWith('\r') ? line.chopped(1) : line;
        if (!field.toLower().startsWith(lengthField))
            continue;
        lengthGiven = true;
        length = lengthValue(field.mid(int(lengthFieldSize)));
    }
    m_buffer.remove(0, end + 4);
    if (!lengthGiven || length < 0) {
        // The body, whose end cannot be told, goes with the header.
        resync(0);
        m_droppedGarbage = true;
        return error(frame, lengthGiven ? QString::fromUtf8("Content-Length no válido")
                                        : QString::fromUtf8("falta la cabecera Content-Length"));
    }
    if (length > m_maxBody) {
        m_state = State::Skip;
        m_toSkip = length;
        const QByteArray held = m_buffer;
        m_buffer.clear();
        feed(held.constData(), held.size());
        return error(frame, QString::fromUtf8("mensaje de %1 bytes, por encima del límite de %2 bytes")
                                .arg(length)
                                .arg(m_maxBody));
    }
    m_state = State::Body;
    m_bodyLength = length;
    m_scanned = 0;
    return readBody(frame);
}

bool LspFraming::readBody(Frame *frame)
{
    if (m_buffer.size() >= m_bodyLength) {
        frame->body = m_buffer.left(int(m_bodyLength));
        m_buffer.remove(0, int(m_bodyLength));
        m_state = State::Header;
        return true;
    }
    // Still awaited: a header inside shows that the length was wrong.
    const qsizetype found = findLengthField(m_buffer, m_scanned - longestLengthLine, m_buffer.size(), true);
    m_scanned = m_buffer.size();
    if (found < 0)
        return false;
    m_buffer.remove(0, int(found));
    m_state = State::Header;
    return error(frame, QString::fromUtf8("Content-Length mayor que el mensaje"));
}
