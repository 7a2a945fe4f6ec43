// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the language server protocol: a header with the body's Content-Length, a
// blank line, then the body. The client's messages are cut out of the bytes it sends, and the
// server's are framed here alike.
#include "cli/lsp/lspframing.h"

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

// True when the bytes from a start in [from, before) to the end of bytes may still grow into
// a "Content-Length:" line: its name, or part of it, then blanks and digits, and a CR.
bool mayBecomeLengthField(const QByteArray &bytes, qsizetype from, qsizetype before)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype i = qMax<qsizetype>(0, from); i < before; ++i) {
        if ((data[i] | 0x20) != 'c')
            continue;
        qsizetype j = i;
        while (j < size && j - i < lengthFieldSize && (data[j] | 0x20) == lengthField[j - i])
            ++j;
        if (j == size)
            return true;
        if (j - i < lengthFieldSize)
            continue;
        while (j < size && data[j] == ' ')
            ++j;
        while (j < size && data[j] >= '0' && data[j] <= '9')
            ++j;
        if (j == size || (j + 1 == size && data[j] == '\r'))
            return true;
    }
    return false;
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

QByteArray LspFraming::header(qsizetype bodySize)
{
    return "Content-Length: " + QByteArray::number(qint64(bodySize)) + "\r\n\r\n";
}

QByteArray LspFraming::frame(const QByteArray &body)
{
    return header(body.size()) + body;
}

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
    if (!m_buffer.isEmpty()
        && !startsWithField(m_buffer.constData(), m_buffer.constData() + m_buffer.size(), lengthField,
                            qMin<qsizetype>(lengthFieldSize, m_buffer.size()))
        && !startsWithField(m_buffer.constData(), m_buffer.constData() + m_buffer.size(),
                            "content-type:", qMin<qsizetype>(13, m_buffer.size()))) {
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
    // A length field before the blank line that does not start a line of its own, or a second
    // one: the header before it never ended (lines ended by LF alone, say), and what stood
    // between was its body.
    const qsizetype second = findLengthField(m_buffer, 1, end + 2, true);
    const char *data = m_buffer.constData();
    const bool ownLine = second >= 2 && data[second - 2] == '\r' && data[second - 1] == '\n';
    if (second > 0 && (!ownLine || startsWithField(data, data + end, lengthField, lengthFieldSize))) {
        m_buffer.remove(0, int(second));
        m_droppedGarbage = true;
        return error(frame, QString::fromUtf8("cabecera sin su línea en blanco"));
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
        return error(
            frame,
            QString::fromUtf8("mensaje de %1 bytes, por encima del límite de %2 bytes").arg(length).arg(m_maxBody));
    }
    m_state = State::Body;
    m_bodyLength = length;
    m_scanned = 0;
    return readBody(frame);
}

bool LspFraming::readBody(Frame *frame)
{
    // A header that starts inside the body shows that the length was wrong, whether the body
    // is still awaited or already here with the start of the next message in it.
    const bool complete = m_buffer.size() >= m_bodyLength;
    const qsizetype searched = complete ? qMin<qsizetype>(m_buffer.size(), m_bodyLength + longestLengthLine)
                                        : m_buffer.size();
    const qsizetype found = findLengthField(m_buffer, m_scanned - longestLengthLine, searched, true);
    m_scanned = searched;
    if (found >= 0 && found < m_bodyLength) {
        m_buffer.remove(0, int(found));
        m_state = State::Header;
        return error(frame, QString::fromUtf8("Content-Length mayor que el mensaje"));
    }
    // A valid body ends in "}": its last bytes can start no header, so it is never held back.
    if (!complete || mayBecomeLengthField(m_buffer, m_bodyLength - longestLengthLine, m_bodyLength))
        return false;
    frame->body = m_buffer.left(int(m_bodyLength));
    m_buffer.remove(0, int(m_bodyLength));
    m_state = State::Header;
    return true;
}
