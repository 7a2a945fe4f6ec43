// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc map": the map of who sends what to whom, as SVG, PNG, Graphviz's language or a table.
#include "cli/mapcommand.h"

#include "base/filename.h"
#include "cli/commandline.h"
#include "cli/interruptwatch.h"
#include "map/devicegraph.h"
#include "map/devicetablemodel.h"
#include "files/documentfile.h"
#include "map/graphlayout.h"
#include "map/mappainter.h"
#include "files/outputguard.h"
#include "base/quotedvalue.h"
#include "language/verifier.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <unistd.h>

int MapCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString::fromUtf8("Dibuja el mapa de dispositivos de un documento .qcf: quién envía qué a quién."));
    CommandLine::addHelp(parser);
    const QCommandLineOption format(
        QStringLiteral("format"),
        QString::fromUtf8("svg (por omisión), png, dot (el lenguaje de Graphviz) o table-html (la tabla de "
                          "quién envía a quién, como página web)."),
        QStringLiteral("FORMATO"), QStringLiteral("svg"));
    parser.addOption(format);
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QString::fromUtf8("Escribe el mapa en ARCHIVO en lugar de la salida estándar."),
                                    QStringLiteral("ARCHIVO"));
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("map"), QStringLiteral("La orden."));
    parser.addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El documento .qcf."));

    QString path;
    if (const std::optional<int> ended = CommandLine::parse(parser, arguments, &path))
        return *ended;
    const QString kind = parser.value(format);
    const bool table = kind == QLatin1String("table-html");
    const bool image = kind == QLatin1String("svg") || kind == QLatin1String("png");
    if (!image && !table && kind != QLatin1String("dot"))
        return CommandLine::fail(
            QString::fromUtf8("formato desconocido: %1 (svg, png, dot o table-html)").arg(QuotedValue::cut(kind)));
    if (kind == QLatin1String("png") && !parser.isSet(output) && ::isatty(STDOUT_FILENO))
        return CommandLine::fail(QString::fromUtf8("un PNG no se escribe en la terminal; use -o ARCHIVO"));

    const QString overRules = parser.isSet(output) ? OutputGuard::problem(parser.value(output), path) : QString();
    if (!overRules.isEmpty())
        return CommandLine::fail(QString::fromUtf8("no se escribe «%1»: %2").arg(parser.value(output), overRules));

    QString text;
    QString error;
    if (!DocumentFile::read(path, &text, &error))
        return CommandLine::fail(error);
    if (InterruptWatch::pending())
        return CommandLine::stopInterrupted();
    const DeviceGraph graph = DeviceGraph::fromText(text);
    if (!graph.verified()) {
        // The map is drawn only from rules that verify; the error goes where errors go.
        const VerificationResult result = Verifier::verify(text);
        CommandLine::warn(result.message);
        return CommandLine::ruleError;
    }

    if (image && !GraphLayout::drawable(graph))
        return CommandLine::fail(GraphLayout::tooManyEdges(graph)
                                 + QString::fromUtf8("; --format table-html los da como tabla."));

    QByteArray bytes;
    if (kind == QLatin1String("dot")) {
        bytes = GraphLayout::dot(graph);
    } else if (table) {
        DeviceTableModel model;
        model.setGraph(graph);
        bytes = model.html(FileName::shown(QFileInfo(path).fileName()));
    } else {
        const MapPainter painter;
        MapLayout layout;
        if (!GraphLayout::layout(graph, painter.measure(graph), &layout, &error))
            return CommandLine::fail(error);
        const QString title = FileName::shown(QFileInfo(path).fileName());
        bytes = kind == QLatin1String("png") ? painter.png(graph, layout) : painter.svg(graph, layout, title);
    }
    // Nothing is written after an interrupt.
    if (InterruptWatch::pending())
        return CommandLine::stopInterrupted();
    if (parser.isSet(output)) {
        if (!DocumentFile::writeBytes(parser.value(output), bytes, &error))
            return CommandLine::fail(error);
        return CommandLine::success;
    }
    CommandLine::printBytes(bytes);
    return CommandLine::success;
}
