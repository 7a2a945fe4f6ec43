// SPDX-License-Identifier: GPL-3.0-or-later
// What an upload did to one device: the console's summary and qcfc's JSON are made from it.
#pragma once

#include "upload/devicestate.h"

#include <QString>

struct DeviceReport
{
    int id = 0;
    QString address;
    int messagesSent = 0;
    DeviceState state = DeviceState::Waiting; // once the upload ends, never Waiting or Programming
    QString reason;                           // why it failed or was not reached
    bool incomplete = false;                  // it received /initprog but not /endprog
    bool committed = false;                   // it received /commit
};
