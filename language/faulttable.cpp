// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of rule error with its code and the sentence the console prints for it.
#include "language/faulttable.h"

#include "language/asciinumber.h"

#include <iterator>

namespace {

using Kind = RuleFault::Kind;

// In the order of RuleFault::Kind, None left out.
constexpr FaultTable::Entry entries[] = {
    {Kind::EmptyDocument, "empty-document", "Error: archivo vacío.", false},
    {Kind::SingleWord, "single-word", "Error: sintáxis en línea ", true},
    {Kind::SendShape, "send-shape", "Error: ID de envío debe ser un número. En la línea ", true},
    {Kind::EmptySensorList, "empty-sensor-list", "Error: la lista de sensores no puede estar vacía. En la línea ",
     true},
    {Kind::SensorName, "sensor-name", "Error: el nombre del sensor no es válido. En la línea ", true},
    {Kind::EmptyDestinations, "empty-destinations", "Error: ID de recepción debe ser un número. En la línea ", true},
    {Kind::TooManyRanges, "too-many-ranges", "Error: máximo de 3 rangos de ID para %1-> .", false},
    {Kind::DestinationNumber, "destination-number", "Error: ID de recepción debe ser un número. En la línea ", true},
    {Kind::DestinationRange, "destination-range", "Error: ID destino debe estar entre 2 y 254. En la línea. ", true},
    {Kind::RangeSyntax, "range-syntax", "Error: error de sintaxis en la línea ", true},
    {Kind::RangeBound, "range-bound", "Error: ID destino debe estar entre 2 y 254. En la línea ", true},
    {Kind::ReceiveShape, "receive-shape", "Error: ID de recepción debe ser un número. En la línea ", true},
    {Kind::ReceiverRange, "receiver-range", "Error: ID de recepción debe estar entre 2 y 254. En la línea ", true},
    {Kind::EmptySensor, "empty-sensor", "Error: el sensor debe ser válido. En la línea ", true},
    {Kind::SensorText, "sensor-text", "Error: el sensor no es válido. En la línea ", true},
    {Kind::EmptyAction, "empty-action", "Error: la acción no puede estar vacía. En la línea ", true},
    {Kind::ActionName, "action-name", "Error: la acción no es válida. En la línea ", true},
    {Kind::MappingRange, "mapping-range", "Error: los valores del mapeo deben estar entre 0 y 127. En la línea ", true},
};

using WarningKind = RoutingCheck::Warning::Kind;

// In the order of RoutingCheck::Warning::Kind.
constexpr FaultTable::WarningEntry warningEntries[] = {
    {WarningKind::Unfed, "unfed"},
    {WarningKind::Unheard, "unheard"},
    {WarningKind::RuleLike, "rule-like"},
    {WarningKind::MixedActions, "mixed-actions"},
};

constexpr bool warningsInKindOrder()
{
    for (size_t i = 0; i < std::size(warningEntries); ++i) {
        if (size_t(warningEntries[i].kind) != i)
            return false;
    }
    return true;
}

static_assert(std::size(warningEntries) == size_t(WarningKind::MixedActions) + 1 && warningsInKindOrder(),
              "one entry for every kind of warning, in the order of the kinds");

constexpr bool inKindOrder()
{
    for (size_t i = 0; i < std::size(entries); ++i) {
        if (size_t(entries[i].kind) != i + 1)
            return false;
    }
    return true;
}

static_assert(std::size(entries) == size_t(Kind::MappingRange) && inKindOrder(),
              "one entry for every kind but None, in the order of the kinds");

} // namespace

const FaultTable::Entry *FaultTable::begin()
{
    return std::begin(entries);
}

const FaultTable::Entry *FaultTable::end()
{
    return std::end(entries);
}

const FaultTable::Entry &FaultTable::of(RuleFault::Kind kind)
{
    static const Entry none = {Kind::None, "", "", false};
    return kind == Kind::None ? none : entries[size_t(kind) - 1];
}

const FaultTable::WarningEntry *FaultTable::warningsBegin()
{
    return std::begin(warningEntries);
}

const FaultTable::WarningEntry *FaultTable::warningsEnd()
{
    return std::end(warningEntries);
}

const char *FaultTable::warningCode(RoutingCheck::Warning::Kind kind)
{
    return warningEntries[size_t(kind)].code;
}

QString FaultTable::sentence(RuleFault::Kind kind, int lineNumber, QStringView line)
{
    const Entry &entry = of(kind);
    if (kind == Kind::TooManyRanges) {
        int sender = 0;
        AsciiNumber::parse(line.left(AsciiNumber::leadingDigits(line)), &sender);
        return QString::fromUtf8(entry.sentence).arg(sender);
    }
    if (!entry.carriesLine)
        return QString::fromUtf8(entry.sentence);
    // Built in place: the line may be megabytes long.
    const QString head = QString::fromUtf8(entry.sentence) + QString::number(lineNumber) + QStringLiteral(" \"");
    QString text;
    text.reserve(head.size() + int(line.size()) + 1);
    text.append(head).append(line.data(), int(line.size())).append(QLatin1Char('"'));
    return text;
}
