// SPDX-License-Identifier: GPL-3.0-or-later
// What each device address was last programmed with, so that an upload can skip the devices
// whose records have not changed since.
#pragma once

#include "upload/devicereport.h"
#include "language/verificationresult.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

class ProgrammedDevices
{
public:
    // Devices of the key list whose records differ from what their address last received;
    // a device never programmed counts as changed. Ascending.
    std::vector<int> changed(const VerificationResult &verified, const QString &network) const;
    // Devices once programmed on this network that have no rules in verified. Ascending.
    std::vector<int> removed(const VerificationResult &verified, const QString &network) const;

    // After an upload: a device programmed without fault now holds its records; any other
    // device of the upload is in an unknown state and is forgotten.
    void remember(const VerificationResult &verified, const std::vector<DeviceReport> &reports);

    // Every device of network is in an unknown state again: devices that start afresh there
    // (virtual devices) hold nothing this window sent before.
    void forget(const QString &network);

    // What remember() would keep if every one of devices were programmed on network: the
    // largest state an upload of them can leave, whose size the state file must find room for.
    ProgrammedDevices ifProgrammed(const VerificationResult &verified, const QString &network,
                                   const std::vector<int> &devices) const;

    bool isEmpty() const { return m_devices.empty(); }

    // A state file: {"formato": "quimbelo-estado", "version": 1, "dispositivos":
    // {"10.0.0.5": {"envía": [[...]], "recibe": [[...]]}}}.
    QByteArray toJson() const;
    // False with the reason in error when bytes are not exactly such a file: the three
    // members and no other, "dispositivos" an object of device addresses each holding only its
    // two lists of records, and no name given twice in one object.
    static bool fromJson(const QByteArray &bytes, ProgrammedDevices *devices, QString *error);

private:
    struct Records
    {
        std::vector<SendRecord> send;
        std::vector<ReceiveRecord> receive;
        bool operator==(const Records &other) const { return send == other.send && receive == other.receive; }
    };

    static Records recordsOf(const VerificationResult &verified, int id);
    // What fromJson() does; the reason, or an empty string once devices holds the file.
    static QString readJson(const QByteArray &bytes, ProgrammedDevices *devices);

    std::map<QString, Records> m_devices; // by address
};
