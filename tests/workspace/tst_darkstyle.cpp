/*
 * Checks that the dark style, loaded from the style folder and activated in initTestCase, keeps
 * the program readable. Colour pairs from grids, the grid helper, the status bar and the alert and
 * dimmed text colours are measured with contrastRatio against fixed minimums. Other tests render
 * real widgets with grab() and count bright or contrasting pixels: an idle scroll bar, a focused
 * frame, a check box tick and a status picture. Every test relies on the dark style staying active
 * for the whole run.
 */
#include "Contrast.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXStyle.h"
#include "ui/TJEXGridHelper.h"
#include "platform/TJEXRichEdit.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/TJEXVisualStyle.h"
#include "GUX/TGUXImageList.h"
#include "ui/TGUXDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyleOption>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>

// The dark style switched on as the program does it (palette and style
// file): what it shows must stay readable, and disabled fields must look so.
class TstDarkStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textReadableOnItsGround_data();
    void textReadableOnItsGround();
    void disabledFieldsLookDisabled_data();
    void disabledFieldsLookDisabled();
    void idleScrollBarsStayDark();
    void focusedFieldShowsItInItsFrame();
    void checkedBoxShowsItsTick();
    void closedProjectPictureShowsOnDarkRows();
    void descriptionKeepsItsColoursReadable();
};

void TstDarkStyle::initTestCase()
{
    TJEXVisualStyle style;
    // Loading must succeed before activation, or every later measurement would use the default
    // look.
    QVERIFY(style.Load(QStringLiteral(TEMPALO_STYLE_FOLDER)));
    style.ActivateDark();
    QCOMPARE(TGUXStyle::activeStyleName(), QString::fromLatin1(TGUXStyle::darkStyleName));
}

void TstDarkStyle::textReadableOnItsGround_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<double>("minimum");
    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::Text);
    TDBJEXGrid grid;
    // The grid helper needs a dialog service for its messages; it is built here only to ask for
    // band colours.
    TGUXDialog messages;
    TJEXGridHelper gridService(messages);
    QTest::newRow("grid, first band") << text << grid.PrimaryBandColor() << 7.0;
    QTest::newRow("grid, second band") << text << grid.SecondaryBandColor() << 7.0;
    QTest::newRow("grid, active row") << palette.color(QPalette::HighlightedText) << grid.ActiveRowColor() << 4.5;
    // The main window's grids are made before sign-in switches the user's style on.
    TGUXStyle::setActiveStyleName(QString::fromLatin1(TGUXStyle::windowsStyleName));
    // Built while the Windows style is active, then the dark style is set back. The rows below
    // check that such a grid still yields readable colours once the dark style is active again.
    TDBJEXGrid madeBefore;
    TGUXStyle::setActiveStyleName(QString::fromLatin1(TGUXStyle::darkStyleName));
    QTest::newRow("grid made before, first band") << text << madeBefore.PrimaryBandColor() << 7.0;
    QTest::newRow("grid made before, active row")
        << palette.color(QPalette::HighlightedText) << madeBefore.ActiveRowColor() << 4.5;
    QTest::newRow("grid service, first band") << text << gridService.BandColor(true) << 7.0;
    QTest::newRow("grid service, second band") << text << gridService.BandColor(false) << 7.0;
    // Deleted and dimmed rows are measured on the second band, against the 4.5 and 3.0 minimums.
    QTest::newRow("deleted row") << TGUXStyle::alertTextColor() << gridService.BandColor(false) << 4.5;
    // Dimmed, yet readable: below the normal text, above the disabled floor.
    QTest::newRow("dimmed row") << TGUXStyle::dimmedTextColor() << gridService.BandColor(false) << 3.0;
    QStatusBar bar;
    // Polishing applies the style to the bar, so its Window colour is the one actually shown.
    bar.ensurePolished();
    QTest::newRow("link in the status bar") << palette.color(QPalette::Link) << bar.palette().color(QPalette::Window)
                                            << 4.5;
    QTest::newRow("running stamp in the status bar")
        << TGUXStyle::alertTextColor() << bar.palette().color(QPalette::Window) << 4.5;
}

void TstDarkStyle::textReadableOnItsGround()
{
    QFETCH(QColor, text);
    QFETCH(QColor, ground);
    QFETCH(double, minimum);
    const double ratio = contrastRatio(text, ground);
    // The failure message names both colours and the measured ratio.
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), ground.name()).arg(ratio)));
}

void TstDarkStyle::disabledFieldsLookDisabled_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("line edit") << QStringLiteral("QLineEdit");
    QTest::newRow("spin box") << QStringLiteral("QSpinBox");
}

// A disabled field's text is clearly dimmer than an enabled one's, and still readable.
void TstDarkStyle::disabledFieldsLookDisabled()
{
    QFETCH(QString, kind);
    std::unique_ptr<QWidget> field;
    if (kind == QLatin1String("QLineEdit"))
        field = std::make_unique<QLineEdit>(QStringLiteral("10001"));
    else
        field = std::make_unique<QSpinBox>();
    // Polish before reading so the palette holds what the style sets, and again after disabling
    // it.
    field->ensurePolished();
    const QPalette enabled = field->palette();
    field->setEnabled(false);
    field->ensurePolished();
    const QPalette disabled = field->palette();
    const double enabledRatio =
        contrastRatio(enabled.color(QPalette::Active, QPalette::Text), enabled.color(QPalette::Active, QPalette::Base));
    const double disabledRatio = contrastRatio(disabled.color(QPalette::Disabled, QPalette::Text),
                                               disabled.color(QPalette::Disabled, QPalette::Base));
    // A relative and an absolute bound. For example, an enabled ratio of 12 requires the disabled
    // ratio to be below 6 yet at least 3.
    QVERIFY2(disabledRatio < enabledRatio / 2, qPrintable(QString::number(disabledRatio)));
    QVERIFY2(disabledRatio >= 3.0, qPrintable(QString::number(disabledRatio)));
}

// A grid's scroll bar with nothing to scroll showed a black and white hatch.
void TstDarkStyle::idleScrollBarsStayDark()
{
    QTableWidget grid(2, 2);
    // Always on, with a 2x2 table in a 300 pixel tall view, gives a bar with nothing to scroll;
    // the next check confirms that with maximum 0.
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.resize(200, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QScrollBar* bar = grid.verticalScrollBar();
    QCOMPARE(bar->maximum(), 0);
    const QImage image = bar->grab().toImage();
    int bright = 0;
    // The groove between the arrow buttons.
    for (int y = bar->width() * 2; y < image.height() - bar->width() * 2; ++y)
        for (int x = 0; x < image.width(); ++x)
            bright += QColor(image.pixel(x, y)).lightness() > 150;
    QCOMPARE(bright, 0);
}

// The frame of the field being typed in differs clearly from the others.
void TstDarkStyle::focusedFieldShowsItInItsFrame()
{
    QWidget form;
    auto* focused = new QLineEdit(QStringLiteral("Betreff"), &form);
    auto* other = new QLineEdit(QStringLiteral("Kunde"), &form);
    focused->setGeometry(10, 10, 200, 24);
    other->setGeometry(10, 50, 200, 24);
    form.resize(220, 90);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    // Pixel (0, 12) is on the left edge, halfway down the 24 pixel tall field, where the frame is
    // drawn.
    const QColor focusedFrame = focused->grab().toImage().pixelColor(0, 12);
    const QColor otherFrame = other->grab().toImage().pixelColor(0, 12);
    QVERIFY2(contrastRatio(focusedFrame, otherFrame) >= 2.0,
             qPrintable(focusedFrame.name() + QStringLiteral(" / ") + otherFrame.name()));
}

namespace {
// Counts pixels with lightness above 200; QRect's bottom() and right() are inclusive, hence <=.
int brightPixels(const QImage& image, const QRect& area)
{
    int bright = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            bright += QColor(image.pixel(x, y)).lightness() > 200;
    return bright;
}
} // namespace

// A ticked box shows a light tick on its filled face; an empty box has none.
void TstDarkStyle::checkedBoxShowsItsTick()
{
    QCheckBox ticked;
    ticked.setChecked(true);
    QCheckBox empty;
    // Both boxes share the style and size hint, so the indicator rectangle taken from the ticked
    // box applies to the empty one too.
    for (QCheckBox* box : {&ticked, &empty}) {
        box->resize(box->sizeHint());
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
    }
    QStyleOptionButton option;
    option.initFrom(&ticked);
    const QRect indicator = ticked.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &ticked);
    QVERIFY(indicator.isValid());
    // Inset by 2 pixels so the indicator's border does not count as tick.
    const QRect inside = indicator.adjusted(2, 2, -2, -2);
    QVERIFY2(brightPixels(ticked.grab().toImage(), inside) >= 6, "no tick in the ticked box");
    QCOMPARE(brightPixels(empty.grab().toImage(), inside), 0);
}

// The picture of a closed project stands out from the grid's rows.
void TstDarkStyle::closedProjectPictureShowsOnDarkRows()
{
    // Index 3 of the status image list, treated here as the closed picture.
    constexpr int closed = 3;
    const QImage picture = TJEXProjectImages::StatusImages()->pixmap(closed).toImage();
    TDBJEXGrid grid;
    const QColor row = grid.PrimaryBandColor();
    int visible = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Only nearly opaque pixels count, and only when they reach a 3:1 contrast against the
            // first band; at least 40 are required.
            visible += pixel.alpha() > 200 && contrastRatio(pixel, row) >= 3.0;
        }
    QVERIFY2(visible >= 40, qPrintable(QString::number(visible)));
}

// A description keeps its authored colours (a dark blue heading) and stays readable.
void TstDarkStyle::descriptionKeepsItsColoursReadable()
{
    TJEXRichEdit description;
    description.ensurePolished();
    const QColor heading(0x1F, 0x4E, 0x79);
    const QColor ground = description.palette().color(QPalette::Base);
    QVERIFY2(contrastRatio(heading, ground) >= 4.5, qPrintable(ground.name()));
    // The same ground must suit both the authored heading (4.5) and the normal text (7.0).
    QVERIFY2(contrastRatio(description.palette().color(QPalette::Text), ground) >= 7.0, qPrintable(ground.name()));
}

QTEST_MAIN(TstDarkStyle)
#include "tst_darkstyle.moc"
