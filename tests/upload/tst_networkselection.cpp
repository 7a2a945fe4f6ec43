// SPDX-License-Identifier: GPL-3.0-or-later
// Discovery of local addresses and the texts that show the chosen network.
#include "upload/deviceaddress.h"
#include "upload/ipv4address.h"
#include "upload/networkselection.h"

#include <QNetworkInterface>

#include <QtTest>

// Checks how local IPv4 addresses are found, described and accepted as the network of the devices.
// Tests with several cases are driven by tables: the function ending in _data fills named rows,
// and the test of the same name runs once for each row and fetches its columns by name. The tests
// share no state, so they can run in any order or alone. All but one work on interface lists and
// texts written here; the exception reads the interfaces of the machine it runs on and needs at
// least one.
class TestNetworkSelection : public QObject
{
    Q_OBJECT
private slots:
    void deviceAddresses_data();
    void deviceAddresses();
    void systemInterfacesAsTheToolkitSeesThem();
    void dottedAddresses_data();
    void dottedAddresses();
    void discover_data();
    void discover();
    void netmasks();
    void texts_data();
    void texts();
    void prefixes_data();
    void prefixes();
    void longValuesAreCut();
    void localAddresses_data();
    void localAddresses();
};

// Each inner list is one interface with its addresses in system order, and "ips" is what may be
// offered to the user. At most one address comes out of each interface, in the order of the
// interfaces.
void TestNetworkSelection::discover_data()
{
    // clang-format off
    QTest::addColumn<NetworkSelection::Interfaces>("interfaces");
    QTest::addColumn<QStringList>("ips");
    QTest::newRow("loopback skipped, order kept")
        << NetworkSelection::Interfaces{{"127.0.0.1"}, {"192.168.1.23"}, {"10.0.0.5"}}
        << QStringList{"192.168.1.23", "10.0.0.5"};
    QTest::newRow("first address of an interface only")
        << NetworkSelection::Interfaces{{"192.168.1.23", "192.168.2.7"}} << QStringList{"192.168.1.23"};
    QTest::newRow("other loopback addresses stay")
        << NetworkSelection::Interfaces{{"127.0.1.1"}} << QStringList{"127.0.1.1"};
    QTest::newRow("loopback first hides its second address")
        << NetworkSelection::Interfaces{{"127.0.0.1", "10.1.1.1"}} << QStringList{};
    // An interface without addresses adds nothing, not even an empty text.
    QTest::newRow("interfaces without IPv4") << NetworkSelection::Interfaces{{}, {}} << QStringList{};
    // Such an address can be configured, but its network holds no devices.
    QTest::newRow("reserved and multicast networks are not offered")
        << NetworkSelection::Interfaces{{"240.0.0.1"}, {"10.0.0.5"}, {"254.9.9.9/8"}, {"224.0.0.7"}}
        << QStringList{"10.0.0.5"};
    QTest::newRow("prefix lengths as the system gives them")
        << NetworkSelection::Interfaces{{"127.0.0.1/8"}, {"10.0.0.5/16", "10.1.0.5/24"}} << QStringList{"10.0.0.5"};
    // clang-format on
}

// The lists are compared whole, so a wrong order or a repeated address fails as much as a missing
// one.
void TestNetworkSelection::discover()
{
    QFETCH(NetworkSelection::Interfaces, interfaces);
    QFETCH(QStringList, ips);
    QCOMPARE(NetworkSelection::discover(interfaces), ips);
}

void TestNetworkSelection::netmasks()
{
    // Three cases in one list: a wide mask, a narrow mask on a second address, and an address
    // given without any length.
    const NetworkSelection::Interfaces interfaces = {{"127.0.0.1/8"}, {"10.0.0.5/16", "10.1.0.5/30"}, {"192.168.1.2"}};
    QCOMPARE(NetworkSelection::prefixLength(interfaces, "10.0.0.5"), 16);
    // A second address still has its own length, although discover() would not offer it.
    QCOMPARE(NetworkSelection::prefixLength(interfaces, "10.1.0.5"), 30);
    // Without a length after the address, 24 is assumed.
    QCOMPARE(NetworkSelection::prefixLength(interfaces, "192.168.1.2"), 24);
    // Unlike discover(), this keeps loopback and second addresses, in order and without their
    // lengths.
    QCOMPARE(NetworkSelection::allAddresses(interfaces),
             QStringList({"127.0.0.1", "10.0.0.5", "10.1.0.5", "192.168.1.2"}));
    // The network shown is the first three octets and a 0 whatever the mask. With /16 the text
    // adds which addresses will really be used. The four blanks at the end belong to the expected
    // text.
    QCOMPARE(NetworkSelection::statusText("10.0.0.5", 16),
             QString::fromUtf8("RED 10.0.0.0   IP 10.0.0.5 (máscara /16: se usa 10.0.0.N)    "));
    // A mask narrower than /24 is warned about just as a wider one is.
    QCOMPARE(NetworkSelection::maskWarning("10.1.0.5", 30),
             QString::fromUtf8("la red de 10.1.0.5 tiene máscara /30: se usa 10.1.0.N"));
    // /24 is exactly what the program uses, so there is nothing to warn about.
    QCOMPARE(NetworkSelection::maskWarning("192.168.1.2", 24), QString());
}

void TestNetworkSelection::texts_data()
{
    // clang-format off
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("entry");
    QTest::newRow("home network") << "192.168.1.23" << "192.168.1." << "RED 192.168.1.0   IP 192.168.1.23    "
                                  << "192.168.1.23 (192.168.1.0)";
    QTest::newRow("wider network treated as /24") << "172.16.5.4" << "172.16.5." << "RED 172.16.5.0   IP 172.16.5.4    "
                                                  << "172.16.5.4 (172.16.5.0)";
    // clang-format on
}

void TestNetworkSelection::texts()
{
    QFETCH(QString, address);
    QFETCH(QString, prefix);
    QFETCH(QString, status);
    QFETCH(QString, entry);
    QCOMPARE(NetworkSelection::prefix(address), prefix);
    // No length is passed here, and the expected texts carry no remark about a mask.
    QCOMPARE(NetworkSelection::statusText(address), status);
    QCOMPARE(NetworkSelection::entryText(address), entry);
}

// A prefix is three decimal octets, each followed by a dot, ready to have a device ID appended.
// The rows cover the edges of the range, where 223 is the last first octet accepted and 224 the
// first refused, and spellings that a lenient number reader would let through.
void TestNetworkSelection::prefixes_data()
{
    // clang-format off
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("valid");
    QTest::newRow("192.168.1.") << "192.168.1." << true;
    QTest::newRow("loopback 127.0.0.") << "127.0.0." << true;
    QTest::newRow("zeros inside 10.0.0.") << "10.0.0." << true;
    QTest::newRow("223.255.255.") << "223.255.255." << true;
    QTest::newRow("error_no final dot") << "192.168.1" << false;
    QTest::newRow("error_two octets") << "192.168." << false;
    QTest::newRow("error_four octets") << "192.168.1.5." << false;
    QTest::newRow("error_octet 300") << "192.168.300." << false;
    QTest::newRow("error_a name") << "example.org." << false;
    // Some address parsers read a leading zero as octal, which would make 010 mean 8. Refusing it
    // leaves one reading for each text.
    QTest::newRow("error_octal leading zero") << "010.99.0." << false;
    QTest::newRow("error_hex") << "0x0a.99.0." << false;
    QTest::newRow("error_leading blank") << " 10.99.0." << false;
    QTest::newRow("error_trailing blank") << "10.99.0. " << false;
    // QString::toInt() reads "+10" as 10, so converting each part is not enough to refuse this.
    QTest::newRow("error_sign") << "+10.99.0." << false;
    QTest::newRow("error_empty octet") << "10..0." << false;
    // QChar::isDigit() is true for these digits as well; the check has to ask for 0 to 9.
    QTest::newRow("error_non-ASCII digits") << QString::fromUtf8("١٠.99.0.") << false;
    QTest::newRow("error_multicast 224") << "224.0.0." << false;
    QTest::newRow("error_multicast 239") << "239.1.2." << false;
    QTest::newRow("error_reserved 240") << "240.1.2." << false;
    QTest::newRow("error_reserved 254") << "254.1.2." << false;
    QTest::newRow("error_this network 0.x") << "0.0.0." << false;
    QTest::newRow("error_broadcast 255.x") << "255.255.255." << false;
    // clang-format on
}

void TestNetworkSelection::prefixes()
{
    QFETCH(QString, prefix);
    QFETCH(bool, valid);
    // An empty text means that the prefix is good; otherwise the text is the message for the user.
    const QString problem = NetworkSelection::prefixProblem(prefix);
    QCOMPARE(problem.isEmpty(), valid);
    // A refusal has to quote what was written, so that the user can find the mistake.
    if (!valid)
        QVERIFY2(problem.contains(prefix), qPrintable(problem));
}

// A long mistake is quoted cut, not whole.
void TestNetworkSelection::longValuesAreCut()
{
    const QString prefix = QString(5000, QLatin1Char('1'));
    const QString problem = NetworkSelection::prefixProblem(prefix);
    // The ellipsis right before the closing quote shows that the value was cut, not merely left
    // out.
    QVERIFY2(problem.size() < 300 && problem.contains(QString::fromUtf8("…»")), qPrintable(problem));
    QVERIFY(NetworkSelection::localAddressProblem(prefix, {}).size() < 300);
}

// "problem" is a piece of the expected message, and empty means that the address is accepted.
// Loopback is accepted when asked for by name, although discover() does not offer it.
void TestNetworkSelection::localAddresses_data()
{
    // clang-format off
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("problem");
    QTest::newRow("local") << "192.168.1.23" << "";
    QTest::newRow("loopback") << "127.0.0.1" << "";
    QTest::newRow("error_not local") << "192.168.1.24" << "no es una dirección de este equipo";
    QTest::newRow("error_three octets") << "10.99.0" << "no válida";
    QTest::newRow("error_leading zero") << "192.168.001.23" << "no válida";
    QTest::newRow("error_host name") << "localhost" << "no válida";
    // This address is in the list that localAddresses() passes, so the refusal is for its class
    // and not for being foreign.
    QTest::newRow("error_local but reserved") << "240.0.0.1" << "reservada (clase E)";
    // clang-format on
}

void TestNetworkSelection::localAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, problem);
    const QString found = NetworkSelection::localAddressProblem(address, {"127.0.0.1", "192.168.1.23", "240.0.0.1"});
    // This comparison is what checks the accepted rows: the one below holds for them whatever the
    // message, since every text contains the empty one.
    QCOMPARE(found.isEmpty(), problem.isEmpty());
    QVERIFY2(found.contains(problem), qPrintable(found));
}

void TestNetworkSelection::deviceAddresses_data()
{
    // clang-format off
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first host") << 1 << "10.0.0.1";
    QTest::newRow("last host") << 254 << "10.0.0.254";
    QTest::newRow("leading zeros read away") << 7 << "10.0.0.7";
    QTest::newRow("the network itself") << 0 << QString::fromUtf8("10.0.0.0 (dirección no válida)");
    QTest::newRow("the broadcast") << 255 << QString::fromUtf8("10.0.0.255 (dirección no válida)");
    // The ID is appended as it is, neither cut nor wrapped to a byte, so the user sees the number
    // that was written.
    QTest::newRow("a sender of three digits") << 999 << QString::fromUtf8("10.0.0.999 (dirección no válida)");
    // clang-format on
}

// A device's address is the prefix and its ID; only 1 to 254 name a host of a /24.
void TestNetworkSelection::deviceAddresses()
{
    QFETCH(int, id);
    QFETCH(QString, shown);
    QCOMPARE(DeviceAddress::marked(DeviceAddress::of(QStringLiteral("10.0.0."), id), id), shown);
    // The bracket appears only in the marked rows, so isValid() must agree with marked() about
    // each ID.
    QCOMPARE(DeviceAddress::isValid(id), !shown.contains(QLatin1Char('(')));
}

// The main() made here creates no application object, as nothing in these tests waits for events.
// It needs only the class declaration, so test functions may be defined after it.
QTEST_APPLESS_MAIN(TestNetworkSelection)
// The system's interfaces read without the toolkit's network library give what it gives:
// the same interfaces in the same order, each with its IPv4 addresses and prefix lengths.
void TestNetworkSelection::systemInterfacesAsTheToolkitSeesThem()
{
    NetworkSelection::Interfaces toolkit;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        QStringList addresses;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                addresses.append(entry.ip().toString() + QLatin1Char('/') + QString::number(entry.prefixLength()));
        }
        // Appended even when empty: an interface without IPv4 keeps its place in the list.
        toolkit.append(addresses);
    }
    // Two empty lists would compare equal and prove nothing.
    QVERIFY(!toolkit.isEmpty());
    QCOMPARE(NetworkSelection::systemInterfaces(), toolkit);
}

void TestNetworkSelection::dottedAddresses_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("address");
    QTest::newRow("a device") << "192.168.1.7" << true << quint32(0xc0a80107);
    QTest::newRow("the highest") << "255.255.255.255" << true << quint32(0xffffffff);
    QTest::newRow("three parts") << "10.0.5" << false << quint32(0);
    QTest::newRow("past 255") << "10.0.0.256" << false << quint32(0);
    QTest::newRow("a name") << "localhost" << false << quint32(0);
    QTest::newRow("IPv6") << "::1" << false << quint32(0);
    QTest::newRow("a NUL inside") << QStringLiteral("10.0.0.5") + QChar(0) + "7" << false << quint32(0);
    QTest::newRow("empty") << "" << false << quint32(0);
    // clang-format on
}

void TestNetworkSelection::dottedAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, address);
    quint32 parsed = 0;
    QCOMPARE(Ipv4Address::parse(text, &parsed), valid);
    // After a refusal only the returned false counts; what is left in "parsed" is not checked.
    if (valid)
        QCOMPARE(parsed, address);
}

#include "tst_networkselection.moc"
