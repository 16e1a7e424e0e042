#include "GalleryWindow.h"

#include <QtTest>

// Painting every control offscreen must not crash and must produce a picture.
class tst_GUXGallery : public QObject {
    Q_OBJECT

private slots:
    void screenshot()
    {
        GalleryWindow window;
        window.show();
        const QImage shot = window.grab().toImage();
        QVERIFY(!shot.isNull());
        QCOMPARE(shot.size(), window.size() * shot.devicePixelRatio());
    }
};

QTEST_MAIN(tst_GUXGallery)
#include "tst_GUXGallery.moc"
