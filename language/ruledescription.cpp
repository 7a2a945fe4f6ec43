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
    const int mask = rule.send[0] << 8 | rule.send[1];
    QStringList sensors;
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (mask & (1 << sensor))
            sensors.append(NameTables::sensors().at(sensor));
    }
    QStringList destinations;
    for (int pair = 0; pair < 3; ++pair) {
        const int first = rule.send[2 + 2 * pair];
        const int last = rule.send[3 + 2 * pair];
        if (first == 0)
            continue;
        destinations.append(first == last ? QString::number(first)
                                          : QString::number(first) + enDash + QString::number(last));
    }
    return QString::fromUtf8("envía %1 (máscara %2) a %3")
        .arg(sensors.join(QStringLiteral(", ")))
        .arg(mask)
        .arg(spanishList(destinations));
}

QString describeReceive(QStringView line, const RuleLine &rule)
{
    const ReceiveRecord &r = rule.receive;
    // The action as the rule writes it: Onda1 and Wave1 share a code.
    const QString action = ReceiveRule::match(line).action.toString();
    QString text = QString::fromUtf8("recibe %1 de %2 → %3 (código %4)")
                       .arg(NameTables::sensors().at(r[0]))
                       .arg(r[1])
                       .arg(action)
                       .arg(r[2]);
    if (r[3] != 255)
        text += QStringLiteral(", mapeo %1").arg(r[3]) + enDash + QString::number(r[4]);
    else if (r[4] != 255)
        text += QStringLiteral(", mapeo %1").arg(r[4]);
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
