/*
 * Checks TGUXScreenFit::fitted and fits against a 1024 by 768 screen and a frame of 4 pixels on
 * the sides and bottom and 30 on top. The client area can thus be at most 1016 by 734, and its
 * top-left corner can come no nearer the screen's corner than (4, 30). fits is true exactly when
 * the least size stays within that.
 */
#include "GUX/TGUXScreenFit.h"

#include <QtTest>

// Where a window goes on a screen's available area, frame included: moved onto
// it and made smaller where needed, never below its least size.
class TstGUXScreenFit : public QObject {
    Q_OBJECT

private slots:
    void fitted_data();
    void fitted();
};

namespace {

const QRect Screen(0, 0, 1024, 768);
const QMargins Frame(4, 30, 4, 4);  // a title bar and a border

}  // namespace

void TstGUXScreenFit::fitted_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("result");
    QTest::newRow("fits as it is") << QRect(100, 100, 800, 600) << QSize(400, 300) << QRect(100, 100, 800, 600);
    // A top of 0 would hide the 30-pixel title bar, so the window moves down to y 30.
    QTest::newRow("title bar above the screen") << QRect(100, 0, 800, 600) << QSize(400, 300)
                                                << QRect(100, 30, 800, 600);
    // 1280 by 800 is cut to 1016 by 734 and placed at (4, 30), so the frame touches every edge.
    QTest::newRow("designed larger than the screen")
        << QRect(0, 0, 1280, 800) << QSize(400, 300) << QRect(4, 30, 1016, 734);
    // The window is pulled back onto the screen: 1024 - 4 - 800 gives x 220, and the size is kept.
    QTest::newRow("on a monitor right of it") << QRect(2000, 100, 800, 600) << QSize(400, 300)
                                              << QRect(220, 100, 800, 600);
    QTest::newRow("above left of it") << QRect(-900, -700, 800, 600) << QSize(400, 300) << QRect(4, 30, 800, 600);
    // The least size wins over the screen: 1100 by 800 is kept, and only the corner is placed at
    // (4, 30).
    QTest::newRow("least larger than the screen: its corner stays on it")
        << QRect(300, 300, 800, 600) << QSize(1100, 800) << QRect(4, 30, 1100, 800);
}

void TstGUXScreenFit::fitted()
{
    QFETCH(QRect, wanted);
    QFETCH(QSize, least);
    QFETCH(QRect, result);
    QCOMPARE(TGUXScreenFit::fitted(wanted, least, Frame, Screen), result);
    QCOMPARE(TGUXScreenFit::fits(least, Frame, Screen), least.width() <= 1016 && least.height() <= 734);
}

QTEST_MAIN(TstGUXScreenFit)
#include "tst_GUXScreenFit.moc"
