// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON form of a verification result, with device IDs in ascending numeric order.
#pragma once

#include "verificationresult.h"

#include <QByteArray>

// QJsonObject orders keys as strings ("10" before "9"); device tables must read in
// numeric order, so the objects are laid out here and QJsonDocument escapes the strings.
class JsonWriter
{
public:
    static QByteArray result(const VerificationResult &result);
};
