// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the verification pass on typical documents and on pathological lines.
#include "language/verifier.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>

namespace {

QString typicalDocument(int lines)
{
    QRandomGenerator random(7);
    const QStringList sensors = {"t1", "t2", "ax", "gz", "rx", "t1,ax", "t3,t4,ry"};
    const QStringList actions = {"Vol", "Play", "Onda2", "Frec1[3,90]", "Vol[10,100]", "Detener", "EQ[64]"};
    QString text;
    for (int i = 0; i < lines; ++i) {
        const int device = 2 + int(random.bounded(200));
        const QString sensor = sensors.at(int(random.bounded(sensors.size())));
        switch (i % 5) {
        case 0:
            text += QStringLiteral("%1->%2:%3,%4-%5\n").arg(device).arg(sensor).arg(device + 1).arg(10).arg(20);
            break;
        case 1:
            text += QStringLiteral("%1->%2:%3 # al grupo\n").arg(device).arg(sensor).arg(device + 2);
            break;
        case 2:
        case 3:
            text += QStringLiteral("%1<-%2:%3@%4\n")
                        .arg(device)
                        .arg(sensors.at(int(random.bounded(5))))
                        .arg(device + 1)
                        .arg(actions.at(int(random.bounded(actions.size()))));
            break;
        default:
            text += QStringLiteral("# escena %1: luces y sonido\n").arg(i);
        }
    }
    return text;
}

void run(benchmark::State &state, const QString &text)
{
    for (auto _ : state) {
        VerificationResult result = Verifier::verify(text);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.toUtf8().size());
}

void TypicalDocument(benchmark::State &state)
{
    run(state, typicalDocument(int(state.range(0))));
}
BENCHMARK(TypicalDocument)->Arg(100000)->Unit(benchmark::kMillisecond);

QString pathological(int kind, int length)
{
    switch (kind) {
    case 0: // the receive line that makes backtracking engines quadratic
        return QStringLiteral("3<-t1:5@") + QString(length, QLatin1Char(' ')) + QLatin1Char('x');
    case 1: // a receive line of colons: the sender's ":" is searched from the right
        return QStringLiteral("3<-") + QString(length, QLatin1Char(':')) + QStringLiteral("5@Vol");
    case 2: // a receive action text full of unfinished mappings
        return QStringLiteral("3<-t1:5@Vol") + QString(length / 2, QLatin1Char('[')) + QStringLiteral("1]x");
    case 3: // a send rule with a long sensor list
        return QStringLiteral("5->") + QStringLiteral("t1,").repeated(length / 3) + QStringLiteral("ax:7");
    default: // a send rule with a long blank destination text
        return QStringLiteral("5->t1:7") + QString(length, QLatin1Char(' ')) + QStringLiteral("# fin");
    }
}

void PathologicalLine(benchmark::State &state)
{
    run(state, pathological(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(PathologicalLine)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1 << 10, 1 << 14, 1 << 16, 1 << 20}})
    ->ArgNames({"kind", "length"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
