// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor on a 10,000-line document: loading it, typing one character, and the
// routing check that follows a pause in typing, from the text and from the document model.
#include "benchdocument.h"
#include "language/routingcheck.h"
#include "language/ruledocument.h"
#include "app/editor/ruleeditor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextBlock>

namespace {

const QString tenThousand = document(10000);

void LoadDocument(benchmark::State &state)
{
    RuleEditor editor;
    for (auto _ : state)
        editor.setPlainText(tenThousand);
}
BENCHMARK(LoadDocument)->Unit(benchmark::kMillisecond);

void TypeOneCharacter(benchmark::State &state)
{
    RuleEditor editor;
    editor.resize(800, 480);
    editor.show();
    editor.setPlainText(tenThousand);
    QTextCursor cursor(editor.document()->findBlockByNumber(5000));
    cursor.movePosition(QTextCursor::EndOfBlock);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("7"));
        cursor.deletePreviousChar();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(TypeOneCharacter)->Unit(benchmark::kMicrosecond);

void RoutingWarnings(benchmark::State &state)
{
    for (auto _ : state) {
        auto warnings = RoutingCheck::check(tenThousand);
        benchmark::DoNotOptimize(warnings);
    }
}
BENCHMARK(RoutingWarnings)->Unit(benchmark::kMillisecond);

// What the editor does after a pause: the document model checks the routing again from the
// facts it keeps, reading no text.
void RoutingWarningsFromTheModel(benchmark::State &state)
{
    const RuleDocument model(tenThousand);
    for (auto _ : state) {
        auto changed = model.checkRouting();
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(RoutingWarningsFromTheModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
