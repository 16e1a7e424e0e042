#include "GUX/TGUXImageList.h"
#include "GUX/TGUXInfoPanel.h"
#include "data/TdmImages.h"
#include "workspace/TfrmAbout.h"
#include "workspace/TfrmSettings.h"
#include "workspace/TfrmUserSettings.h"

#include <QImage>
#include <QLabel>
#include <QSet>
#include <QtTest>

// The image module's two collections and the forms that pick their header
// and line images from it by number.
class TstImages : public QObject {
    Q_OBJECT

private slots:
    void collectionsHoldDrawnImagesOfTheirSize();
    void formsTakeTheirImagesFromTheModule();
};

void TstImages::collectionsHoldDrawnImagesOfTheirSize()
{
    TdmImages images;
    QCOMPARE(images.imgCollect48->count(), int(TdmImages::Count48));
    QCOMPARE(images.imgCollect16->count(), int(TdmImages::Count16));
    const auto check = [](TGUXImageList* list, QSize size, const QList<int>& indexes) {
        QSet<QByteArray> seen;
        for (int index : indexes) {
            const QImage image = list->pixmap(index).toImage();
            QCOMPARE(image.size(), size);
            // Something is drawn: not every pixel is transparent.
            bool drawn = false;
            for (int y = 0; y < image.height() && !drawn; ++y)
                for (int x = 0; x < image.width() && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) != 0;
            QVERIFY2(drawn, qPrintable(QString::number(index)));
            const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
            QVERIFY2(!seen.contains(bits), "two images look alike");
            seen.insert(bits);
        }
    };
    check(images.imgCollect48, QSize(48, 48), {TdmImages::SignInImage, TdmImages::SettingsImage, 0, 1});
    check(images.imgCollect16, QSize(16, 16),
          {TdmImages::StartImage, TdmImages::StopImage, TdmImages::VersionImage, TdmImages::DeveloperImage, 0});
    QVERIFY(images.imgCollect16->pixmap(TdmImages::Count16).isNull());
}

void TstImages::formsTakeTheirImagesFromTheModule()
{
    TdmImages images;
    dmImages = &images;
    TfrmSettings settings;
    TfrmUserSettings userSettings;
    TfrmAbout about;
    dmImages = nullptr;
    for (TGUXInfoPanel* header : {settings.pnlHeader, userSettings.pnlHeader}) {
        QCOMPARE(header->HeaderImageCollection(), images.imgCollect48);
        QCOMPARE(header->HeaderImageIndex(), int(TdmImages::SettingsImage));
    }
    QCOMPARE(about.imgVersion->pixmap().toImage(),
             images.imgCollect16->pixmap(TdmImages::VersionImage).toImage());
    QCOMPARE(about.imgDeveloper->pixmap().toImage(),
             images.imgCollect16->pixmap(TdmImages::DeveloperImage).toImage());
}

QTEST_MAIN(TstImages)
#include "tst_images.moc"
