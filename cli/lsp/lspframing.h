// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the language server protocol: a header with the body's Content-Length, a
// blank line, then the body. The client's messages are cut out of the bytes it sends, and the
// server's are framed here alike.
#pragma once

#include <QByteArray>
#include <QString>

// Bad input never stops the reading: a frame that cannot be read comes out as an error, and
// reading goes on at the next "Content-Length:" header. Bodies above the bound are refused
// unread and never held. A body cannot hold "Content-Length: N" and a CR LF outside a string
// (valid JSON has no such text, and no raw CR LF inside one), so finding that in a body, or
// in one being skipped, shows that its Content-Length was wrong, and finding it inside a
// header that it ends a header that never did: the frame is given up there and the next one
// read.
class LspFraming
{
public:
    static constexpr qint64 defaultMaxBody = qint64(64) << 20; // 64 MiB
    static constexpr int maxHeader = 4096;

    struct Frame
    {
        bool isError = false;
        QByteArray body; // a message's body
        QString error;   // what was wrong, for an error
    };

    explicit LspFraming(qint64 maxBody = defaultMaxBody) : m_maxBody(maxBody) {}

    // "Content-Length: N\r\n\r\n", the header before a body of bodySize bytes.
    static QByteArray header(qsizetype bodySize);
    // The header and the body: one whole message.
    static QByteArray frame(const QByteArray &body);

    void feed(const char *data, qsizetype size);
    // The next frame, or false when more bytes are needed.
    bool next(Frame *frame);

private:
    enum class State { Header, Body, Skip };

    bool readHeader(Frame *frame);
    bool readBody(Frame *frame);
    bool error(Frame *frame, const QString &what);
    // Drops what comes before the next header at or after from; false when none is there yet.
    bool resync(qsizetype from);

    qint64 m_maxBody;
    State m_state = State::Header;
    QByteArray m_buffer;
    qint64 m_bodyLength = 0;
    qint64 m_toSkip = 0;
    qsizetype m_scanned = 0; // how far an awaited body has been searched for a header
    bool m_droppedGarbage = false;
};
