// SPDX-License-Identifier: GPL-3.0-or-later
// A value from the command line or a file, as an error message quotes it.
#include "base/quotedvalue.h"

QString QuotedValue::cut(const QString &value)
{
    if (value.size() <= longest)
        return value;
    int kept = longest - 1;
    if (value.at(kept - 1).isHighSurrogate())
        --kept;
    return value.left(kept) + QChar(0x2026);
}
