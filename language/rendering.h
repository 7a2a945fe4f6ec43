// SPDX-License-Identifier: GPL-3.0-or-later
// Text renderings of records and tables, as the upload transcript shows them.
#pragma once

#include "records.h"

#include <QString>

class Rendering
{
public:
    // "[0, 129, 7, 7, 9, 12, 0, 0]"
    static QString record(const SendRecord &record);
    static QString record(const ReceiveRecord &record);
    // "{7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}", in ascending device ID.
    static QString table(const SendTable &table);
    static QString table(const ReceiveTable &table);
};
