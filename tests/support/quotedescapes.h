// SPDX-License-Identifier: GPL-3.0-or-later
// The characters a quoted rule line may hold and how the console, the editor's tooltips and
// qcfc on a terminal show each: one table for every place that must show them alike.
#pragma once

#include <QString>
#include <QtTest>

// Adds the columns "written" (text inside a quoted rule line) and "shown" and their rows.
inline void addQuotedEscapeRows()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");
    QTest::newRow("escape sequence") << QString::fromUtf8("\x1b[31mrojo") << "\\x1b[31mrojo";
    QTest::newRow("right-to-left override") << QString::fromUtf8("abc\u202edef") << "abc\\u202edef";
    QTest::newRow("right-to-left mark and isolate") << QString::fromUtf8("\u200fa\u2067b") << "\\u200fa\\u2067b";
    QTest::newRow("NUL, DEL and a C1 control") << QString::fromUtf8("a\0b\x7f"
                                                                    "c\u009b",
                                                                    7)
                                               << "a\\x00b\\x7fc\\x9b";
    QTest::newRow("tag character beyond the BMP") << QString::fromUtf8("x\U000E0041") << "x\\U000e0041";
    QTest::newRow("soft hyphen, a format character") << QString::fromUtf8("a\u00adb") << "a\\xadb";
    QTest::newRow("tab, accents and ñ as they are") << QString::fromUtf8("a\tñ é") << QString::fromUtf8("a\tñ é");
}
