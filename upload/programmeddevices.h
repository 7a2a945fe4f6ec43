// SPDX-License-Identifier: GPL-3.0-or-later
// What each device address was last programmed with, so that an upload can skip the devices
// whose records have not changed since.
#pragma once

#include "upload/devicereport.h"
#include "language/verificationresult.h"

#include <QByteArray>
#include <QString>

#include <functional>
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

    // The size of toJson() if every one of devices were programmed on network: the largest
    // state an upload of them can leave, which the state file must find room for.
    qint64 largestJsonSize(const VerificationResult &verified, const QString &network,
                           const std::vector<int> &devices) const;

    bool isEmpty() const { return m_devices.empty(); }

    // A state file: {"formato": "quimbelo-estado", "version": 1, "dispositivos":
    // {"10.0.0.5": {"envía": [[...]], "recibe": [[...]]}}}.
    QByteArray toJson() const;
    // What toJson() gives after remember(verified, reports), without keeping a copy of the
    // records: a device's records can be hundreds of megabytes.
    QByteArray jsonAfter(const VerificationResult &verified, const std::vector<DeviceReport> &reports) const;
    // False with the reason in error when bytes are not exactly such a file: the three
    // members and no other, "dispositivos" an object of device addresses each holding only its
    // two lists of records, and no name given twice in one object.
    static bool fromJson(const QByteArray &bytes, ProgrammedDevices *devices, QString *error);

private:
    struct Records
    {
        std::vector<SendRecord> send;
        std::vector<ReceiveRecord> receive;
    };

    // The records of an address, kept here or still in a verification result.
    struct View
    {
        const std::vector<SendRecord> *send;
        const std::vector<ReceiveRecord> *receive;
    };
    using Views = std::map<QString, View>;

    static Records recordsOf(const VerificationResult &verified, int id);
    static View viewOf(const VerificationResult &verified, int id);
    Views views() const;
    // The state file of views, in pieces handed to write.
    static void writeJson(const Views &views, const std::function<void(const QByteArray &)> &write);
    static QByteArray json(const Views &views);
    // What fromJson() does; the reason, or an empty string once devices holds the file.
    static QString readJson(const QByteArray &bytes, ProgrammedDevices *devices);

    std::map<QString, Records> m_devices; // by address
};
