// SPDX-License-Identifier: GPL-3.0-or-later
// What another program does to a document's file while it is open: the ways a save from
// elsewhere, a deletion or a move reach the disk.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

enum class OutsideChange {
    RenameOver, // a new file written beside it and renamed over it, as most editors save
    Append,     // `echo >> file`
    SameSize,   // rewritten in place to the same length, a second later
    Delete,
    MoveAway,
    HardLink, // another name for the file: its text is unchanged
    Chmod,    // a new mode: its text is unchanged
};
Q_DECLARE_METATYPE(OutsideChange)

// Makes the change to path as another program would; text is what that program writes (the
// part appended, or the whole new text). A step that fails fails the test that called it.
inline void changeOutside(OutsideChange change, const QString &path, const QByteArray &text)
{
    const QByteArray name = QFile::encodeName(path);
    switch (change) {
    case OutsideChange::RenameOver: {
        const QByteArray fresh = name + ".nuevo";
        QFile file(QFile::decodeName(fresh));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), qint64(text.size()));
        file.close();
        QCOMPARE(::rename(fresh.constData(), name.constData()), 0);
        return;
    }
    case OutsideChange::Append: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write(text), qint64(text.size()));
        return;
    }
    case OutsideChange::SameSize: {
        struct stat before = {};
        QCOMPARE(::stat(name.constData(), &before), 0);
        QCOMPARE(qint64(text.size()), qint64(before.st_size));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite)); // in place: the inode stays
        QCOMPARE(file.write(text), qint64(text.size()));
        file.close();
        // Later than the clock's tick could hide.
        const struct timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
        QCOMPARE(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        return;
    }
    case OutsideChange::Delete:
        QCOMPARE(::unlink(name.constData()), 0);
        return;
    case OutsideChange::MoveAway:
        QCOMPARE(::rename(name.constData(), (name + ".movido").constData()), 0);
        return;
    case OutsideChange::HardLink:
        QCOMPARE(::link(name.constData(), (name + ".enlace").constData()), 0);
        return;
    case OutsideChange::Chmod:
        QCOMPARE(::chmod(name.constData(), 0600), 0);
        return;
    }
}
