// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file's content, all or nothing, keeping what protected the file.
//
// Usually a new file is written beside the old one, flushed to disk and renamed over it: a
// failure at any step leaves the old file exactly as it was. The new file is given the old
// one's owner and group, its mode, its access ACL and its extended attributes (security.*
// ones such as an SELinux label included, set only where the new file does not carry the
// same value already), so the save grants nobody more, or less, than before. A regular file
// has no default ACL of its own; a file that did not exist yet is created with mode 0666
// like any other program's, so the folder's default ACL or the umask shapes it.
//
// The new file cannot stand in for the old one when the old one has other hard links (they
// would keep the old text), or when any of the above cannot be given to it (a group the
// user is not in, an owner only root may give, an attribute the system does not let the user
// set). Then the file is written in place, so every name sees the save and the inode keeps
// all it had. In place is not atomic, so it goes like this:
//   1. the old content is copied to a sibling backup file, which is flushed to disk with its
//      folder entry;
//   2. when the new content is longer, the room for it is reserved (so a full disk fails
//      here, before anything changed);
//   3. the new content is written over the old from the start, cut to its length, flushed;
//   4. the backup is removed.
// If 3 fails, the old content is written back from memory and flushed; only when that fails
// too is the backup kept, and the error names it. What is guaranteed: at every moment the
// old content is whole on disk, in the file or in the flushed backup (after a crash as well,
// where the backup stays beside the file), until the new content is whole on disk in the
// file; a failed save never leaves the file changed without saying where the old content is.
// Asking the user instead was weighed and left out: there is no sound answer other than
// "keep every name", and qcfc has nobody to ask.
//
// A file the user may write in a folder the user may not add to (the new file cannot be
// created beside it) is written in place as well, the backup of step 1 going to the
// temporary folder ($TMPDIR, or /tmp) instead, private to the user (mode 0600). The backup is
// what is left when a failed write cannot be undone either, and it is named in the message
// then; the temporary folder keeps that promise as well as the file's own. What it keeps less
// well is a crash: a temporary folder may live in memory or be emptied at start-up, so after
// a power cut the old content may be lost with the half-written file, where a backup beside
// it would be found. Writing no backup at all would lose that case every time, and the one
// above too, for the cost of one more copy of a document; so the copy is made, and when the
// temporary folder cannot take it the save fails before the file is touched, saying so.
#pragma once

#include <QByteArray>
#include <QString>

struct stat;

class FileReplacement
{
public:
    // path may be a symbolic link: the file it leads to is replaced and the link stays.
    explicit FileReplacement(const QString &path);
    // A replacement not committed leaves no temporary file behind.
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // Added to the reason given for a file without write permission: what the program that
    // shows the message offers instead.
    void setReadOnlyAdvice(const QString &advice) { m_readOnlyAdvice = advice; }

    // Proves that the file can be replaced, before anything else is done: it is a regular
    // file that may be written (or does not exist yet), and a file can be created beside it,
    // which the temporary file now is, or, when the folder refuses, in the temporary folder
    // for the backup of a write in place. False with a Spanish sentence naming the file.
    bool prepare(QString *error);
    // Proves there is room for a content of up to size bytes (prepare() first, when not done
    // yet): the blocks a commit() of that size needs are taken now, in the temporary file and,
    // for a write in place, past the end of the file itself, where its content does not change.
    // So a full disk or a quota shows up here and not after an upload. False with the reason,
    // the file untouched.
    bool reserve(qint64 size, QString *error);
    // Puts bytes in place of the file's content as described above (prepare() first, when not
    // done yet). False with the reason, and the file as it was unless the reason says where
    // its old content is kept.
    bool commit(const QByteArray &bytes, QString *error);

private:
    // Whether the file exists, and false with the reason when it may not be replaced.
    bool judgeTarget(struct stat *existing, bool *exists, QString *error) const;
    bool existingProblem(const struct stat &existing, QString *error) const;
    bool replace(const QByteArray &bytes, const struct stat *existing, bool *carried, QString *error);
    bool carryOver(const struct stat &existing);
    bool writeInPlace(const QByteArray &bytes, const struct stat &existing, QString *error);
    QString failure(const QString &reason) const;
    void dropTemporary();
    void releaseReservation();

    QString m_path;
    QByteArray m_target; // the file itself, links followed
    QByteArray m_temporaryName;
    int m_temporary = -1;
    bool m_madeForNewFile = false; // the temporary file has a new file's mode
    bool m_inPlaceOnly = false;    // the folder takes no new file: the temporary file is the backup
    bool m_keepTemporary = false;
    bool m_reservedInFile = false; // blocks taken past the file's end, given back unless committed
    QString m_readOnlyAdvice;
};
