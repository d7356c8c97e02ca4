/*
 * Pins the byte shift that hides catalogue lines, in both directions. Fixed rows give stored bytes
 * and a depth with the plain bytes and the depth expected afterwards, since decode() may rewrite
 * the depth it is handed. A round trip through encodeCatalogueLine() then covers codes 0 to 254 at
 * the smallest, the usual and the largest depth.
 */
#include "sites/catalogue/site_catalogue.h"
#include "sites/catalogue/catalogue_decoder.h"

#include <QTest>

using namespace Scrivolt;

class TestCatalogueDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void storedFormRoundTrip_data();
    void storedFormRoundTrip();
};

void TestCatalogueDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("depthAfter");

    QTest::newRow("empty line leaves depth 0 alone") << QByteArray() << 0 << QByteArray() << 0;
    QTest::newRow("empty line leaves depth 300 alone")
        << QByteArray() << 300 << QByteArray() << 300;
    QTest::newRow("address") << QByteArray("o{{wA66h") << 7 << QByteArray("http://a") << 7;
    // The length is given because the plain text holds a zero byte, at which a constructor given
    // the pointer alone would stop.
    QTest::newRow("code equal to depth gives a kept code 0")
        << QByteArray("h\x07i", 3) << 7 << QByteArray("a\0b", 3) << 7;
    // The wrap adds 255, not 256: 0 - 7 + 255 = 248, which is 0xf8. Stored 255 also gives 255 - 7
    // = 248, so two stored codes share one plain code.
    QTest::newRow("code 0 wraps to 255 - depth")
        << QByteArray(1, '\0') << 7 << QByteArray("\xf8") << 7;
    QTest::newRow("depth - 1 wraps to 254") << QByteArray("\x06") << 7 << QByteArray("\xfe") << 7;
    QTest::newRow("code 255") << QByteArray("\xff") << 7 << QByteArray("\xf8") << 7;
    QTest::newRow("spaces and punctuation shift too")
        << QByteArray("' 5") << 7 << QByteArray(" \x19.") << 7;
    QTest::newRow("depth 0 takes the default")
        << QByteArray("fg") << 0 << QByteArray("ab") << DefaultDecoderDepth;
    // With the depth held at 254, 255 - 254 = 1 and 1 - 254 + 255 = 2.
    QTest::newRow("depth 300 becomes 254")
        << QByteArray("\xff\x01") << 300 << QByteArray("\x01\x02") << 254;
    QTest::newRow("depth 254") << QByteArray("\xfe") << 254 << QByteArray(1, '\0') << 254;
}

void TestCatalogueDecoder::decode()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, depth);
    QFETCH(QByteArray, plain);
    QFETCH(int, depthAfter);

    const CatalogueLineDecoder decoder;
    QCOMPARE(decoder.decode(stored, depth), plain);
    QCOMPARE(depth, depthAfter);
}

void TestCatalogueDecoder::storedFormRoundTrip_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("1") << 1;
    QTest::newRow("catalogue depth") << CatalogueDepth;
    QTest::newRow("254") << 254;
}

void TestCatalogueDecoder::storedFormRoundTrip()
{
    QFETCH(int, depth);

    QByteArray plain;
    for (int code = 0; code <= 254; ++code)
        plain.append(char(code));
    const CatalogueLineDecoder decoder;
    // decode() takes its depth by reference, so it gets a copy and the encoder keeps the row's own
    // value.
    int used = depth;
    QCOMPARE(decoder.decode(encodeCatalogueLine(plain, depth), used), plain);

    // 255 has no stored form of its own: it is stored as the depth itself,
    // which comes back as code 0.
    QCOMPARE(decoder.decode(encodeCatalogueLine("\xff", depth), used), QByteArray(1, '\0'));
}

QTEST_GUILESS_MAIN(TestCatalogueDecoder)
#include "test_catalogue_decoder.moc"
