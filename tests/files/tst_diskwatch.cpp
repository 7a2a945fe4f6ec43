// SPDX-License-Identifier: GPL-3.0-or-later
// The document's file followed on disk: which changes made outside show, which do not, and
// the watcher still following the file after another program renamed a new one over it.
#include "outsidechange.h"

#include "files/diskwatch.h"
#include "files/documentfile.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The kernel queues a watch's events while the change is made, so they are there to read as
// soon as it returns: handling the pending events delivers them, with no time to wait.
void deliverWatcherEvents()
{
    QCoreApplication::processEvents();
}

} // namespace

class TestDiskWatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void changeMadeOutside_data();
    void changeMadeOutside();
    void ownSaveIsNoChange();
    void changedWhileReadShowsAtOnce();
    void followsTheFileRenamedOverIt_data();
    void followsTheFileRenamedOverIt();
    void seesTheFileMadeAgainInItsFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void TestDiskWatch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = m_dir->filePath("reglas.qcf");
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("5->t1:7\n"), qint64(8));
}

void TestDiskWatch::changeMadeOutside_data()
{
    // clang-format off
    QTest::addColumn<OutsideChange>("change");
    QTest::addColumn<DiskWatch::State>("state");
    QTest::newRow("renamed over") << OutsideChange::RenameOver << DiskWatch::State::Changed;
    QTest::newRow("appended") << OutsideChange::Append << DiskWatch::State::Changed;
    QTest::newRow("same size in place") << OutsideChange::SameSize << DiskWatch::State::Changed;
    QTest::newRow("deleted") << OutsideChange::Delete << DiskWatch::State::Missing;
    QTest::newRow("moved away") << OutsideChange::MoveAway << DiskWatch::State::Missing;
    // The text is what it was: no alarm.
    QTest::newRow("another hard link") << OutsideChange::HardLink << DiskWatch::State::Same;
    QTest::newRow("new mode") << OutsideChange::Chmod << DiskWatch::State::Same;
    // clang-format on
}

void TestDiskWatch::changeMadeOutside()
{
    QFETCH(OutsideChange, change);
    QFETCH(DiskWatch::State, state);
    DiskWatch watch;
    watch.watch(m_file, FileIdentity::of(m_file));
    QSignalSpy changes(&watch, &DiskWatch::stateChanged);
    changeOutside(change, m_file, change == OutsideChange::SameSize ? "6->t1:7\n" : "7<-t1:5@Vol\n");

    // Seen by the check a save makes before it writes, watcher or not.
    QCOMPARE(watch.check(), state);
    QCOMPARE(changes.size(), state == DiskWatch::State::Same ? 0 : 1);
    QCOMPARE(watch.check(), state);
    QCOMPARE(changes.size(), state == DiskWatch::State::Same ? 0 : 1);

    // Taken as it now is, the file is the same again until the next change.
    watch.acceptCurrent();
    QCOMPARE(watch.state(), DiskWatch::State::Same);
    QCOMPARE(watch.check(), DiskWatch::State::Same);
}

void TestDiskWatch::ownSaveIsNoChange()
{
    DiskWatch watch;
    watch.watch(m_file, FileIdentity::of(m_file));
    QSignalSpy changes(&watch, &DiskWatch::stateChanged);
    QString error;
    // The window gives the watch what its save left, before the watcher's own signals come.
    QVERIFY2(DocumentFile::write(m_file, "5->t1:7\n7<-t1:5@Vol\n", &error), qPrintable(error));
    watch.watch(m_file, FileIdentity::of(m_file));
    deliverWatcherEvents();
    QCOMPARE(watch.check(), DiskWatch::State::Same);
    QCOMPARE(changes.size(), 0);
}

void TestDiskWatch::changedWhileReadShowsAtOnce()
{
    const FileIdentity read = FileIdentity::of(m_file);
    changeOutside(OutsideChange::Append, m_file, "# otro\n");
    DiskWatch watch;
    watch.watch(m_file, read);
    QCOMPARE(watch.state(), DiskWatch::State::Changed);
}

void TestDiskWatch::followsTheFileRenamedOverIt_data()
{
    QTest::addColumn<bool>("oldStillOpen");
    QTest::newRow("old file gone") << false;
    // Another program still reading the old file keeps its inode alive, and the watcher on it.
    QTest::newRow("old file still open") << true;
}

// The watcher follows an inode: after a rename over the file it follows the old one, or
// nothing once that is gone. The real watcher's signals must still reach the watch for the
// next change, with no check called by hand.
void TestDiskWatch::followsTheFileRenamedOverIt()
{
    QFETCH(bool, oldStillOpen);
    QFile old(m_file);
    if (oldStillOpen)
        QVERIFY(old.open(QIODevice::ReadOnly));
    DiskWatch watch;
    watch.watch(m_file, FileIdentity::of(m_file));
    QSignalSpy changes(&watch, &DiskWatch::stateChanged);
    changeOutside(OutsideChange::RenameOver, m_file, "6->t1:7\n");
    deliverWatcherEvents();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(watch.state(), DiskWatch::State::Changed);

    watch.acceptCurrent(); // "Mantener el mío" or "Recargar"
    QCOMPARE(changes.size(), 2);
    // Only the file's own watch sees an append: its folder's entries stay as they were.
    changeOutside(OutsideChange::Append, m_file, "# más\n");
    deliverWatcherEvents();
    QCOMPARE(changes.size(), 3);
    QCOMPARE(watch.state(), DiskWatch::State::Changed);
}

void TestDiskWatch::seesTheFileMadeAgainInItsFolder()
{
    DiskWatch watch;
    watch.watch(m_file, FileIdentity::of(m_file));
    changeOutside(OutsideChange::Delete, m_file, QByteArray());
    deliverWatcherEvents();
    QCOMPARE(watch.state(), DiskWatch::State::Missing);
    watch.acceptCurrent(); // the user keeps the text; nothing on disk
    QCOMPARE(watch.state(), DiskWatch::State::Same);

    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("8->t1:7\n"), qint64(8));
    file.close();
    deliverWatcherEvents();
    QCOMPARE(watch.state(), DiskWatch::State::Changed);
    // Followed from then on.
    watch.acceptCurrent();
    changeOutside(OutsideChange::Append, m_file, "# más\n");
    deliverWatcherEvents();
    QCOMPARE(watch.state(), DiskWatch::State::Changed);
}

QTEST_GUILESS_MAIN(TestDiskWatch)
#include "tst_diskwatch.moc"
