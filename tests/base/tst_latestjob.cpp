// SPDX-License-Identifier: GPL-3.0-or-later
// Jobs off the window's thread: one at a time, only the latest waiting one runs, and nothing
// is left behind when the owner goes first.
#include "base/latestjob.h"

#include <QSemaphore>
#include <QtTest>

#include <atomic>

class TestLatestJob : public QObject
{
    Q_OBJECT
private slots:
    void onlyTheLatestWaitingJobRuns();
    void waitDropsTheWaitingJob();
};

void TestLatestJob::onlyTheLatestWaitingJobRuns()
{
    LatestJob job;
    QSemaphore started;
    QSemaphore release;
    QStringList ran;
    QMutex ranLock;
    auto record = [&](const QString &name) {
        QMutexLocker locker(&ranLock);
        ran << name;
    };
    job.run([&] {
        started.release();
        release.acquire();
        record(QStringLiteral("first"));
    });
    started.acquire();
    job.run([&] { record(QStringLiteral("second")); });
    job.run([&] { record(QStringLiteral("third")); });
    QVERIFY(job.busy());
    release.release();
    QTRY_VERIFY(!job.busy());
    QCOMPARE(ran, QStringList({"first", "third"}));
}

void TestLatestJob::waitDropsTheWaitingJob()
{
    std::atomic<int> runs{0};
    QSemaphore started;
    QSemaphore release;
    {
        LatestJob job;
        job.run([&] {
            started.release();
            release.acquire();
            ++runs;
        });
        started.acquire();
        job.run([&] { ++runs; });
        release.release();
        // Going out of scope waits for the running job and drops the waiting one.
    }
    QCOMPARE(runs.load(), 1);
}

QTEST_GUILESS_MAIN(TestLatestJob)
#include "tst_latestjob.moc"
