// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc devices": virtual devices on this computer that take an upload.
#include "cli/devicescommand.h"

#include "cli/devicelist.h"
#include "cli/devicesreport.h"
#include "cli/interruptwatch.h"
#include "rehearsal/programcomparison.h"
#include "rehearsal/virtualdevices.h"
#include "base/clock.h"
#include "base/quotedvalue.h"
#include "base/timesource.h"
#include "language/verificationpass.h"
#include "upload/deviceaddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

// Runs a listening session from command line to exit status. readRequest() settles the options,
// reads up to two documents and works out which devices to listen as and which to compare; run()
// then starts the virtual devices and waits in the event loop. Their signals reach Listening,
// which prints messages and stops the loop on the first of completion, failed output, time out or
// interrupt. Only after that does run() compare the programs held with the expected ones, print
// the closing report and choose the status. Listening refers to the request and the devices, so
// both must outlive it.
const QString networkOption = QStringLiteral("network");
const QString deviceOption = QStringLiteral("device");
const QString expectOption = QStringLiteral("expect");
const QString jsonOption = QStringLiteral("json");
const QString timeoutOption = QStringLiteral("timeout");

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QString::fromUtf8("Escucha en este equipo como los dispositivos del documento (el dispositivo N en "
                          "PREFIJO.N, puerto 12000), recibe una subida y dice qué tiene cada uno."));
    CommandLine::addHelp(parser);
    parser.addOption({networkOption,
                      QString::fromUtf8("Prefijo de red de 127.0.0.0/8 en que escuchar (127.0.0. si no se da)."),
                      QStringLiteral("PREFIJO")});
    parser.addOption({deviceOption, QString::fromUtf8("Escucha solo como estos dispositivos, por ejemplo 5,7-9."),
                      QStringLiteral("LISTA")});
    parser.addOption({expectOption,
                      QString::fromUtf8("Compara lo recibido con los registros de ARCHIVO y termina cuando cada "
                                        "dispositivo ha terminado su programación."),
                      QStringLiteral("ARCHIVO")});
    parser.addOption({jsonOption, QString::fromUtf8("Escribe al final un objeto JSON con lo que tiene cada "
                                                    "dispositivo, en lugar de las líneas.")});
    parser.addOption({timeoutOption, QString::fromUtf8("Termina tras SEGUNDOS aunque falten dispositivos."),
                      QStringLiteral("SEGUNDOS")});
    // The command word is declared as a positional because the arguments still carry it after the
    // program name; that is why readRequest() finds the document at index 1.
    parser.addPositionalArgument(QStringLiteral("devices"), QStringLiteral("La orden."));
    parser.addPositionalArgument(QStringLiteral("ARCHIVO"),
                                 QString::fromUtf8("El documento .qcf cuyos dispositivos escuchar."),
                                 QStringLiteral("[ARCHIVO]"));
}

// A positive number of seconds, with a point or a comma; nothing when the text is none.
std::optional<qint64> timeoutNanoseconds(const QString &text)
{
    bool isNumber = false;
    const double seconds = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&isNumber);
    // A year at most: beyond it a wait is no longer a time out.
    if (!isNumber || !std::isfinite(seconds) || seconds <= 0 || seconds > 366.0 * 86400)
        return std::nullopt;
    // The limit of 366 days is about 3.2e16 nanoseconds, well within a qint64.
    return qint64(std::llround(seconds * 1e9));
}

// Reads and verifies a document; false after saying why on standard error.
bool readDocument(const QString &path, VerificationResult *verified)
{
    VerificationPass pass;
    // verifyDocument() has already said why it failed, or an interrupt came and it stays quiet; a
    // second message here would be wrong in both cases.
    if (!CommandLine::verifyDocument(path, pass, nullptr, verified))
        return false;
    if (!verified->error)
        return true;
    CommandLine::fail(QString::fromUtf8("«%1» no se verifica: %2").arg(QuotedValue::cut(path), verified->message));
    return false;
}

// Both lists must be ascending, as std::set_union requires; an ID in both appears once, so 5,7 and
// 7,9 give 5,7,9.
std::vector<int> joined(const std::vector<int> &one, const std::vector<int> &other)
{
    std::vector<int> both;
    std::set_union(one.begin(), one.end(), other.begin(), other.end(), std::back_inserter(both));
    return both;
}

// What the command was asked, once it is read.
struct Request
{
    QString network = QStringLiteral("127.0.0.");
    std::vector<int> devices; // listened as, ascending
    std::optional<VerificationResult> expected;
    std::vector<int> expectedDevices; // those the expected text programs, of those asked for
    // Stays empty when no document was given on the command line; the devices then come from the
    // expected text or from the list alone.
    std::optional<VerificationResult> document;
    std::optional<qint64> timeout;
    bool json = false;
};

// Reads the command line and the documents into request; the status to exit with when the
// command ends here.
std::optional<int> readRequest(const QStringList &arguments, Request *request)
{
    QCommandLineParser parser;
    describe(parser);
    // parse() reports a failure by its result, where process() would end the program with a status
    // of its own.
    if (!parser.parse(arguments))
        return CommandLine::fail(CommandLine::parseError(parser));
    // Looked at before the operands are checked, so help can be asked for without naming a
    // document.
    if (parser.isSet(QStringLiteral("help"))) {
        CommandLine::print(parser.helpText());
        return CommandLine::success;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 2)
        return CommandLine::fail(QStringLiteral("se espera un solo documento .qcf"));
    // Index 0 is the command word. value() gives an empty string when there is no index 1, which
    // stands for no document from here on.
    const QString path = positional.value(1);
    const bool byList = parser.isSet(deviceOption);
    // At least one source of devices must be named. The branch below that takes the keylist
    // without a device list relies on this: it uses named without a null test.
    if (path.isEmpty() && !byList && !parser.isSet(expectOption))
        return CommandLine::fail(QStringLiteral("falta el documento .qcf (o --device, o --expect)"));
    request->json = parser.isSet(jsonOption);
    if (parser.isSet(networkOption))
        request->network = parser.value(networkOption);
    const QString networkProblem = VirtualDevices::prefixProblem(request->network);
    if (!networkProblem.isEmpty())
        return CommandLine::fail(networkProblem);
    QString listError;
    // Only the syntax is judged here, so a mistyped list is refused before any document is read.
    // Whether its devices have rules can be told only afterwards, by select().
    if (byList && !DeviceList::check(parser.value(deviceOption), &listError))
        return CommandLine::fail(listError);
    if (parser.isSet(timeoutOption)) {
        request->timeout = timeoutNanoseconds(parser.value(timeoutOption));
        if (!request->timeout)
            return CommandLine::fail(QString::fromUtf8("--timeout espera un número de segundos mayor que 0: «%1»")
                                         .arg(QuotedValue::cut(parser.value(timeoutOption))));
    }
    // Both files are checked before either is read and before anything is printed as a report. An
    // option that was not given has an empty value and is skipped.
    for (const QString &file : {path, parser.value(expectOption)}) {
        if (file.isEmpty())
            continue;
        if (const std::optional<int> refused = CommandLine::refuseStreamsOver(file))
            return refused;
    }

    if (!path.isEmpty() && !readDocument(path, &request->document.emplace()))
        return CommandLine::usageError;
    if (parser.isSet(expectOption) && !readDocument(parser.value(expectOption), &request->expected.emplace()))
        return CommandLine::usageError;
    // The document decides which devices a list may name, and the expected text does so only
    // without one. With neither, the list is taken literally: 5,7-9 listens as 5, 7, 8 and 9,
    // while a document with rules for 5, 7 and 9 leaves 8 out.
    const VerificationResult *named = request->document ? &*request->document
                                    : request->expected ? &*request->expected
                                                        : nullptr;
    if (byList) {
        const bool chosen = named ? DeviceList::select(parser.value(deviceOption), named->keylist, &request->devices,
                                                       &listError)
                                  : DeviceList::expand(parser.value(deviceOption), &request->devices, &listError);
        if (!chosen)
            return CommandLine::fail(listError);
    } else {
        request->devices = named->keylist;
    }
    // Without a list, a document with devices 5,7 and an expected text with 7,9 listens as 5,7,9
    // and compares 7,9. With a list, only devices that were both asked for and programmed by the
    // expected text are compared, so the union below adds nothing new.
    if (request->expected) {
        std::vector<int> &wanted = request->expectedDevices;
        if (byList)
            std::set_intersection(request->devices.begin(), request->devices.end(), request->expected->keylist.begin(),
                                  request->expected->keylist.end(), std::back_inserter(wanted));
        else
            wanted = request->expected->keylist;
        request->devices = joined(request->devices, wanted);
    }
    return std::nullopt;
}

// The devices listening, what is printed as they go, and when they stop.
class Listening : public QObject
{
public:
    Listening(const Request &request, VirtualDevices &devices) : m_request(request), m_devices(devices)
    {
        connect(&devices, &VirtualDevices::messageReceived, this, &Listening::said);
        connect(&devices, &VirtualDevices::deviceChanged, this, &Listening::changed);
        connect(&devices, &VirtualDevices::allFinished, this, &Listening::allFinished);
    }

    DevicesReport::Ending ending() const { return m_ending; }
    // Whether the programs were printed since the devices last changed.
    bool programsShown() const { return m_programsShown; }

    // The first ending wins: an interrupt or time out that comes later changes neither the reason
    // nor the report. The 0 given to exit() only leaves the loop; run() works out the command's
    // status itself.
    void end(DevicesReport::Ending ending)
    {
        if (m_ended)
            return;
        m_ended = true;
        m_ending = ending;
        m_devices.stop();
        QCoreApplication::exit(0);
    }

    // Sets one fixed deadline from now; messages that arrive meanwhile do not extend it.
    void waitFor(qint64 nanoseconds)
    {
        m_clock = TimeSource::steady().makeClock(this);
        connect(m_clock, &Clock::woke, this, [this] { end(DevicesReport::Ending::TimedOut); });
        m_clock->wakeAt(m_clock->now() + nanoseconds);
    }

private:
    void said(const ReceivedMessage &message)
    {
        // Output that can no longer be written has no reader: listening for it ends, and the
        // status says the output failed.
        if (!m_request.json && !CommandLine::print(DevicesReport::message(message)))
            end(DevicesReport::Ending::Finished);
    }

    // A listing printed earlier no longer matches what the devices hold, so run() must print it
    // again at the end.
    void changed() { m_programsShown = false; }

    void allFinished()
    {
        // With an expected text it ends when each of its devices has finished; without, it
        // says what every device holds and goes on listening for the next upload.
        if (m_request.expected)
            return;
        if (!m_request.json)
            CommandLine::print(QLatin1Char('\n') + DevicesReport::programs(m_devices.states()));
        m_programsShown = true;
    }

    // Held by reference, not copied: run() keeps both objects alive until the session is over.
    const Request &m_request;
    VirtualDevices &m_devices;
    Clock *m_clock = nullptr;
    DevicesReport::Ending m_ending = DevicesReport::Ending::Finished;
    bool m_programsShown = false;
    // Makes end() act once, whichever of its callers comes first.
    bool m_ended = false;
};

// Every device the expected text programs that can be listened as has finished.
bool expectedFinished(const Request &request, const VirtualDevices &devices)
{
    // A device without a state is not being listened as and could never finish, so it is passed
    // over instead of keeping the command waiting. An empty list counts as finished.
    for (int device : request.expectedDevices) {
        const VirtualDeviceState *state = devices.state(device);
        if (state && !state->latestEnded())
            return false;
    }
    return true;
}

// Warns and lets the command go on with the remaining devices, instead of refusing the whole
// request for one ID that has no valid address.
void noteUnlistened(const std::vector<int> &devices)
{
    std::vector<int> left;
    std::copy_if(devices.begin(), devices.end(), std::back_inserter(left),
                 [](int device) { return !DeviceAddress::isValid(device); });
    if (!left.empty())
        CommandLine::warn(QString::fromUtf8("qcfc: aviso: no se escucha como %1: %2")
                              .arg(DevicesReport::idList(left), DeviceAddress::invalid()));
}

} // namespace

int DevicesCommand::run(const QStringList &arguments)
{
    Request request;
    if (const std::optional<int> ended = readRequest(arguments, &request))
        return *ended;
    // An interrupt that came while the documents were read ends the command here, before any
    // address is taken.
    if (InterruptWatch::pending())
        return CommandLine::stopInterrupted(QString::fromUtf8("interrumpido; no se escuchó nada"));

    noteUnlistened(request.devices);
    VirtualDevices devices(TimeSource::steady());
    QString error;
    // The status that fail() returns is dropped on purpose: an address that cannot be listened on
    // has its own status, 3, apart from wrong usage, 2.
    if (!devices.start(request.devices, request.network, &error)) {
        CommandLine::fail(error);
        return cannotListen;
    }
    // Here the expected text goes before the document, the reverse of the order readRequest() uses
    // to choose devices.
    const VerificationResult *totals = request.expected ? &*request.expected
                                     : request.document ? &*request.document
                                                        : nullptr;
    if (totals)
        devices.setExpected(*totals);
    // Taken from the states, not from the request, so that the line names the devices really
    // listening.
    std::vector<int> listened;
    for (const auto &entry : devices.states())
        listened.push_back(entry.first);
    CommandLine::warn(QString::fromUtf8("qcfc: escuchando como los dispositivos %1 en %2N, puerto %3; Ctrl+C termina")
                          .arg(DevicesReport::idList(listened), request.network)
                          .arg(VirtualDevices::port));

    Listening listening(request, devices);
    InterruptWatch interrupts;
    QObject::connect(&interrupts, &InterruptWatch::interrupted, &listening,
                     [&listening] { listening.end(DevicesReport::Ending::Interrupted); });
    // Connected after Listening's own slot, and direct connections run in the order they were
    // made: changed() marks the listing as stale before end() can stop the loop.
    if (request.expected) {
        QObject::connect(&devices, &VirtualDevices::deviceChanged, &listening, [&] {
            if (expectedFinished(request, devices))
                listening.end(DevicesReport::Ending::Finished);
        });
    }
    if (request.timeout)
        listening.waitFor(*request.timeout);
    // An expected text that programs no device that can be listened as is finished at once;
    // otherwise the loop runs until end(), an interrupt before it included (the watch tells it).
    if (request.expected && expectedFinished(request, devices))
        listening.end(DevicesReport::Ending::Finished);
    else
        QCoreApplication::exec();

    // Compared however the listening ended, so a time out or an interrupt still shows what is
    // missing. Empty means no comparison was asked for; an empty vector inside means that
    // everything matched.
    std::optional<std::vector<ProgramDifference>> differences;
    if (request.expected)
        differences = ProgramComparison::compare(*request.expected, request.expectedDevices, devices.states());
    if (request.json) {
        CommandLine::printJson(DevicesReport::json(request.network, listening.ending(), devices.states(),
                                                   differences ? &*differences : nullptr));
    } else {
        // Skipped when allFinished() has printed the same programs and nothing changed since,
        // which avoids showing them twice.
        if (!listening.programsShown())
            CommandLine::print(QLatin1Char('\n') + DevicesReport::programs(devices.states()));
        if (differences)
            CommandLine::print(DevicesReport::differences(*differences));
    }
    // Goes before the differences: an interrupted run returns 130 even when some were printed.
    if (listening.ending() == DevicesReport::Ending::Interrupted)
        return CommandLine::interrupted;
    // A time out has no status of its own: it gives 1 if the comparison found differences and 0
    // otherwise, also when nothing was compared.
    return differences && !differences->empty() ? differs : CommandLine::success;
}
