/*
 * Checks that the image module builds its two image lists with distinct, visibly drawn pictures of
 * the right size. It also checks that the settings, user-settings and about forms pull their
 * header and line images from the module that the global dmImages points to while they are built.
 * Last, it checks that the rich-text actions still carry icons when no icon theme can be found.
 * Each test makes its own TdmImages; the forms test points dmImages at it only around the
 * constructors.
 */
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXInfoPanel.h"
#include "data/TdmImages.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditActions.h"
#include "workspace/frame/TfrmAbout.h"
#include "workspace/settings/TfrmSettings.h"
#include "workspace/settings/TfrmUserSettings.h"
#include "ui/TGUXDialog.h"

#include <QAction>
#include <QIcon>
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
    void richTextToolsHaveShippedIconsWithoutATheme();
};

void TstImages::collectionsHoldDrawnImagesOfTheirSize()
{
    TdmImages images;
    // The list counts must match the Count constants exactly, so the index checks below cover a
    // list of known length.
    QCOMPARE(images.imgCollect48->count(), int(TdmImages::Count48));
    QCOMPARE(images.imgCollect16->count(), int(TdmImages::Count16));
    // Each listed index must give an image of exactly the given size with at least one pixel that
    // is not fully transparent, and its raw bytes must differ from every image checked before it
    // in the same list; the pixel scan stops at the first drawn pixel.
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
            // The whole pixel buffer is taken as one byte string, so two indexes holding the same
            // picture meet in the set and fail the check.
            const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
            QVERIFY2(!seen.contains(bits), "two images look alike");
            seen.insert(bits);
        }
    };
    // The plain indexes 0 and 1 are checked beside the named ones, and each must differ from all
    // the others in the large list.
    check(images.imgCollect48, QSize(48, 48),
          {TdmImages::SignInImage, TdmImages::SettingsImage, TdmImages::AddressImage, TdmImages::TodoImage,
           TdmImages::TimeImage, TdmImages::CustomerInfoImage, TdmImages::AssignImage, 0, 1});
    check(images.imgCollect16, QSize(16, 16),
          {TdmImages::StartImage, TdmImages::StopImage, TdmImages::VersionImage, TdmImages::DeveloperImage,
           TdmImages::SaveImage, TdmImages::CloseImage, TdmImages::TickNoneImage, TdmImages::TickAllImage,
           TdmImages::ApplyImage, TdmImages::ReadImage, TdmImages::RemoteSupportImage, TdmImages::DueImage,
           TdmImages::DueWeekImage, TdmImages::DueNextSevenImage, TdmImages::DueMonthImage, 2});
    // One past the last index gives a null pixmap, so the small list holds nothing beyond Count16.
    QVERIFY(images.imgCollect16->pixmap(TdmImages::Count16).isNull());
}

void TstImages::formsTakeTheirImagesFromTheModule()
{
    TdmImages images;
    // The forms read dmImages while they are constructed, so it is set just before them and
    // cleared right after; the checks below show the images stay with the forms afterwards.
    dmImages = &images;
    TGUXDialog messages;
    TfrmSettings settings(messages);
    TfrmUserSettings userSettings(messages);
    TfrmAbout about;
    dmImages = nullptr;
    // Both settings forms must show the large settings picture in their header panel.
    for (TGUXInfoPanel* header : {settings.pnlHeader, userSettings.pnlHeader}) {
        QCOMPARE(header->HeaderImageCollection(), images.imgCollect48);
        QCOMPARE(header->HeaderImageIndex(), int(TdmImages::SettingsImage));
    }
    // The pixmaps are turned into QImage so the pixel content is compared, not the pixmap objects.
    QCOMPARE(about.imgVersion->pixmap().toImage(),
             images.imgCollect16->pixmap(TdmImages::VersionImage).toImage());
    QCOMPARE(about.imgDeveloper->pixmap().toImage(),
             images.imgCollect16->pixmap(TdmImages::DeveloperImage).toImage());
}

// Without any icon theme installed every rich-text tool still shows a picture
// of its own (the tool bar then shows pictures, not cut captions).
void TstImages::richTextToolsHaveShippedIconsWithoutATheme()
{
    // With no search paths and a theme name that cannot be found, no theme lookup can succeed, so
    // each action's icon must come with the action itself.
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    TJEXRichEditActions actions;
    QSet<QByteArray> seen;
    for (QAction* action : actions.actions()) {
        // A null image means the icon gives no pixmap at 16x16; the scan and the byte comparison
        // then work as in the collection check and name the failing action.
        const QImage image = action->icon().pixmap(QSize(16, 16)).toImage();
        QVERIFY2(!image.isNull(), qPrintable(action->objectName()));
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        QVERIFY2(drawn, qPrintable(action->objectName()));
        const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        QVERIFY2(!seen.contains(bits), qPrintable(action->objectName() + QStringLiteral(" looks like another tool")));
        seen.insert(bits);
    }
}

QTEST_MAIN(TstImages)
#include "tst_images.moc"
