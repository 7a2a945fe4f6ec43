// SPDX-License-Identifier: GPL-3.0-or-later
// The devices of a document and where each is used: its own rules, where it sends and where
// it receives, and every rule that names it.
#pragma once

#include "language/ruledocument.h"
#include "language/textrange.h"

#include <QString>
#include <QVector>

struct RuleSymbol
{
    TextRange range;     // the rule without its comment
    TextRange selection; // the device's ID at its start
    QString rule;        // the rule's text without its comment
    QString description; // what it compiles to
    bool send = false;   // a send rule; else a receive rule
};

struct DeviceSymbol
{
    int device = 0;
    TextRange range;           // from the start of its first rule to the end of its last
    QVector<RuleSymbol> rules; // in document order
};

class DeviceUses
{
public:
    // Every device with valid rules of its own, ascending, each with those rules.
    static QVector<DeviceSymbol> symbols(const RuleDocument &document);

    // The device whose ID stands at position: a rule's own device, a destination or either end
    // of a range, a receive rule's sender. -1 when there is none; range receives the ID's
    // place.
    static int deviceAt(const RuleDocument &document, TextPosition position, TextRange *range = nullptr);

    // Where the device sends and receives: its valid send and receive rules, without their
    // comments, in document order.
    static QVector<TextRange> definitions(const RuleDocument &document, int device);
    // Every place that names the device, in document order: its own rules' IDs (when
    // includeOwn), the destinations and ranges of send rules that take it in, and the sender
    // of receive rules that listen to it.
    static QVector<TextRange> references(const RuleDocument &document, int device, bool includeOwn);
};
