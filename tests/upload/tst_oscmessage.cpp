// SPDX-License-Identifier: GPL-3.0-or-later
// Device messages byte for byte, NUL padding included, and decoded back by liblo.
#include "upload/oscmessage.h"

#include <lo/lo.h>

#include <QtTest>

#include <cstring>

// Encodes device messages and compares the datagrams with bytes written out by hand, then has
// liblo decode them. The first comparison pins the exact padding, and the second shows that
// another implementation of OSC reads the same message. A message is its name, a type text of a
// comma and one "i" per integer, and the integers as four bytes each, highest first. Both texts
// end in at least one NUL and are filled with more up to a multiple of four bytes.
class TestOscMessage : public QObject
{
    Q_OBJECT
private slots:
    void encoding_data();
    void encoding();
};

void TestOscMessage::encoding_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVector<int>>("arguments");
    QTest::addColumn<QByteArray>("hex");

    // "/initprog" has 9 bytes and takes 3 NULs to reach 12; ",i" takes 2 to reach 4.
    QTest::newRow("initprog") << QByteArray("/initprog") << QVector<int>{0}
                              << QByteArray("2f696e697470726f67000000" "2c690000" "00000000");
    QTest::newRow("commit") << QByteArray("/commit") << QVector<int>{0}
                            << QByteArray("2f636f6d6d697400" "2c690000" "00000000");
    // With the slash the name has 8 bytes, already a multiple of four. The closing NUL is still
    // required, so four are added; without them the type text would run on from the name.
    QTest::newRow("endprog eight letters, four NULs") << QByteArray("/endprog") << QVector<int>{0}
                                                      << QByteArray("2f656e6470726f6700000000" "2c690000" "00000000");
    // Eight integers: 8 bytes of name, 12 of types and 32 of values make 52. 129 is 0x81.
    QTest::newRow("send record") << QByteArray("/send") << QVector<int>{0, 129, 7, 7, 9, 12, 0, 0}
                                 << QByteArray("2f73656e64000000" "2c6969696969696969000000"
                                               "00000000" "00000081" "00000007" "00000007"
                                               "00000009" "0000000c" "00000000" "00000000");
    // The blanks in the literals only set the padding apart; replace() removes them before the
    // comparison.
    QTest::newRow("receive record") << QByteArray("/receive") << QVector<int>{0, 5, 5, 10, 100}
                                    << QByteArray("2f72656365697665" "00000000" "2c696969696900 00"
                                                  "00000000" "00000005" "00000005" "0000000a" "00000064")
                                           .replace(" ", "");
    // 999 is 3 * 256 + 231, or 0x3e7: an argument is not limited to one byte.
    QTest::newRow("receive without mapping, sender 999")
        << QByteArray("/receive") << QVector<int>{15, 999, 20, 255, 255}
        << QByteArray("2f7265636569766500000000" "2c69696969690000"
                      "0000000f" "000003e7" "00000014" "000000ff" "000000ff");
    // clang-format on
}

void TestOscMessage::encoding()
{
    QFETCH(QByteArray, name);
    QFETCH(QVector<int>, arguments);
    QFETCH(QByteArray, hex);

    const QByteArray datagram = OscMessage(name, arguments).toDatagram();
    QCOMPARE(datagram.toHex(), hex);

    // An independent decoder reads the same name and integers back.
    int result = 0;
    // liblo takes a pointer to data that is not const, hence the cast. It returns null when it
    // cannot decode the bytes.
    lo_message decoded = lo_message_deserialise(const_cast<char *>(datagram.data()), size_t(datagram.size()), &result);
    QVERIFY(decoded);
    // The name is read from the datagram itself, as the decoded message holds only types and
    // arguments.
    QCOMPARE(QByteArray(lo_get_path(const_cast<char *>(datagram.data()), datagram.size())), name);
    QCOMPARE(lo_message_get_argc(decoded), arguments.size());
    // liblo gives the types without their leading comma.
    QCOMPARE(QByteArray(lo_message_get_types(decoded)), QByteArray(arguments.size(), 'i'));
    // The array belongs to the decoded message and is valid only until that is freed.
    lo_arg **argv = lo_message_get_argv(decoded);
    for (int i = 0; i < arguments.size(); ++i) {
        // liblo's argument union is 8-byte aligned in type only; the data is 4-byte aligned.
        int32_t value = 0;
        std::memcpy(&value, argv[i], sizeof value);
        QCOMPARE(value, arguments.at(i));
    }
    lo_message_free(decoded);
}

QTEST_APPLESS_MAIN(TestOscMessage)
#include "tst_oscmessage.moc"
