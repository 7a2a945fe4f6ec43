// SPDX-License-Identifier: GPL-3.0-or-later
// What an upload did to its devices, in a few lines for standard error: said when the
// transcript or the JSON could not be written, so that a closed output still tells.
#pragma once

#include "upload/devicereport.h"

#include <QStringList>

#include <vector>

class UploadRecap
{
public:
    // "dispositivos programados: 2, 3", "dispositivos sin programar: 5" and
    // "dispositivos a medio programar: 4 (no recibió /commit ni /endprog)", in that order,
    // each saying "ninguno" when it has no device.
    static QStringList lines(const std::vector<DeviceReport> &reports);
};
