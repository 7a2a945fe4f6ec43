// SPDX-License-Identifier: GPL-3.0-or-later
// What a valid rule compiles to, in words and numbers, for the editor's hover text.
#include "language/ruledescription.h"

#include "language/nametables.h"
#include "language/receiverule.h"

#include <QStringList>

namespace {

const QChar enDash(0x2013);

// "a", "a y b", "a, b y c"
QString spanishList(const QStringList &items)
{
    if (items.size() <= 1)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + items.last();
}

QString describeSend(const RuleLine &rule)
{
    QStringList sensors;
    for (int sensor : rule.send.sensors())
        sensors.append(NameTables::sensors().at(sensor));
    QStringList destinations;
    for (const SendRecord::Destination &destination : rule.send.destinations()) {
        destinations.append(destination.isRange()
                                ? QString::number(destination.first) + enDash + QString::number(destination.last)
                                : QString::number(destination.first));
    }
    return QString::fromUtf8("envía %1 (máscara %2) a %3")
        .arg(sensors.join(QStringLiteral(", ")))
        .arg(rule.send.mask())
        .arg(spanishList(destinations));
}

QString describeReceive(QStringView line, const RuleLine &rule)
{
    const ReceiveRecord &r = rule.receive;
    // The action as the rule writes it: Onda1 and Wave1 share a code.
    const QString action = ReceiveRule::match(line).action.toString();
    QString text = QString::fromUtf8("recibe %1 de %2 → %3 (código %4)")
                       .arg(NameTables::sensors().at(r.sensor()))
                       .arg(r.sender())
                       .arg(action)
                       .arg(r.action());
    if (r.firstMapping() != ReceiveRecord::noValue)
        text += QStringLiteral(", mapeo %1").arg(r.firstMapping()) + enDash + QString::number(r.lastMapping());
    else if (r.lastMapping() != ReceiveRecord::noValue)
        text += QStringLiteral(", mapeo %1").arg(r.lastMapping());
    return text;
}

} // namespace

QString RuleDescription::describe(QStringView line, const RuleLine &rule)
{
    if (rule.hasSend)
        return describeSend(rule);
    if (rule.hasReceive)
        return describeReceive(line, rule);
    return QString();
}
