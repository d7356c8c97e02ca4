#include "app/layout/main_window_layout.h"

#include <QTest>

using namespace Scrivolt;

namespace {
const char *describe(const Twips::Rect &r)
{
    // Static so that the returned pointer outlives the call. The next call overwrites the text, so
    // a caller must copy it before describing another rectangle.
    static QByteArray text;
    text = QByteArray::number(r.left) + ',' + QByteArray::number(r.top) + ' ' +
           QByteArray::number(r.width) + 'x' + QByteArray::number(r.height);
    return text.constData();
}
} // namespace

namespace QTest {
template<> char *toString(const Twips::Rect &rect)
{
    // QCOMPARE releases this string with delete[], so it has to be a fresh heap copy and not the
    // shared buffer.
    return qstrdup(describe(rect));
}
} // namespace QTest

class TestMainWindowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startingClientArea();
    void listFittedToRows();
    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once per row.
    void smallClientAreaMovesNothing_data();
    void smallClientAreaMovesNothing();
    void widerWindowOnlyShiftsRight();
};

void TestMainWindowLayout::startingClientArea()
{
    MainWindowControls controls = MainWindowStartGeometry;
    QVERIFY(layoutMainWindow(MainWindowClientWidth, MainWindowClientHeight, controls));

    QCOMPARE(controls.browser, (Twips::Rect{10, 10, 8615, 8030}));
    QCOMPARE(controls.siteList, (Twips::Rect{8665, 10, 3315, 7330}));
    QCOMPARE(controls.progressBar, (Twips::Rect{8665, 7430, 3315, 255}));
    QCOMPARE(controls.nextButton, (Twips::Rect{8815, 7780, 1335, 375}));
    QCOMPARE(controls.addLinksButton, (Twips::Rect{10350, 7780, 1275, 375}));
}

void TestMainWindowLayout::listFittedToRows()
{
    // The bar and the buttons hang from the height the list reports, not
    // from the height it was asked for.
    MainWindowControls controls = MainWindowStartGeometry;
    QVERIFY(layoutMainWindow(MainWindowClientWidth, MainWindowClientHeight, controls,
                             [](int requested) { return requested - requested % 195; }));

    QCOMPARE(controls.siteList.height, 7215);
    QCOMPARE(controls.progressBar.top, 7315);
    QCOMPARE(controls.nextButton.top, 7665);
    QCOMPARE(controls.addLinksButton.top, 7665);
}

void TestMainWindowLayout::smallClientAreaMovesNothing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("laidOut");

    QTest::newRow("5000 x 5000") << 5000 << 5000 << true;
    // Low enough for a short screen at a large scale.
    QTest::newRow("5000 x 2000") << 5000 << 2000 << true;
    QTest::newRow("4999 wide") << 4999 << 8130 << false;
    QTest::newRow("1999 high") << 12030 << 1999 << false;
    QTest::newRow("minimised") << 0 << 0 << false;
}

void TestMainWindowLayout::smallClientAreaMovesNothing()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, laidOut);

    MainWindowControls before = MainWindowStartGeometry;
    QVERIFY(layoutMainWindow(MainWindowClientWidth, MainWindowClientHeight, before));

    MainWindowControls controls = before;
    QCOMPARE(layoutMainWindow(width, height, controls), laidOut);
    if (!laidOut) {
        QCOMPARE(controls, before);
        // Restoring the size restores the layout exactly.
        QVERIFY(layoutMainWindow(MainWindowClientWidth, MainWindowClientHeight, controls));
        QCOMPARE(controls, before);
        return;
    }
    QCOMPARE(controls.browser, (Twips::Rect{10, 10, 1585, height - 100}));
    QCOMPARE(controls.siteList, (Twips::Rect{1635, 10, 3315, height - 800}));
    QCOMPARE(controls.progressBar, (Twips::Rect{1635, height - 700, 3315, 255}));
    QCOMPARE(controls.nextButton, (Twips::Rect{1785, height - 350, 1335, 375}));
    QCOMPARE(controls.addLinksButton, (Twips::Rect{3320, height - 350, 1275, 375}));
}

void TestMainWindowLayout::widerWindowOnlyShiftsRight()
{
    MainWindowControls narrow = MainWindowStartGeometry;
    QVERIFY(layoutMainWindow(MainWindowClientWidth, MainWindowClientHeight, narrow));
    MainWindowControls wide = narrow;
    QVERIFY(layoutMainWindow(MainWindowClientWidth + 3000, MainWindowClientHeight, wide));

    QCOMPARE(wide.browser.width, narrow.browser.width + 3000);
    QCOMPARE(wide.browser.height, narrow.browser.height);
    const Twips::Rect MainWindowControls::*moved[] = {
        &MainWindowControls::siteList, &MainWindowControls::progressBar,
        &MainWindowControls::nextButton, &MainWindowControls::addLinksButton};
    for (const auto member : moved) {
        const Twips::Rect &before = narrow.*member;
        const Twips::Rect &after = wide.*member;
        QCOMPARE(after, (Twips::Rect{before.left + 3000, before.top, before.width, before.height}));
    }
}

QTEST_GUILESS_MAIN(TestMainWindowLayout)
#include "test_main_window_layout.moc"
