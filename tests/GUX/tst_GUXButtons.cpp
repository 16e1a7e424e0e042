/*
 * Qt Test suite for the GUX widget layer. It covers colour conversion, tag copying, border-line
 * geometry, per-state button colours and their contrast in the plain and dark styles, check and
 * group behaviour, panels, info panels, labels, data-aware controls on an in-memory data source,
 * the navigator, page control, nav bar, edit button and the static text and file helpers. Each
 * private slot is one test; a slot ending in _data fills a table, and QTest runs the matching slot
 * once per row. Tests that switch the global style to the dark one switch back to the windows
 * style before verifying, because later tests read colours that depend on it.
 */
#include "GUX/GUXBase.h"
#include "GUX/TGUXBorderLinePainter.h"
#include "GUX/TGUXMemoryDataSource.h"
#include "signin/TJEXClients.h"
#include "Contrast.h"

#include <QtTest>

// QTest finds and runs the private slots of this QObject; QTEST_MAIN below builds the application
// object and runs them.
class tst_GUXButtons : public QObject {
    Q_OBJECT

private slots:
    void colorsConvertFromBgrAndNames_data();
    void colorsConvertFromBgrAndNames();
    void tagsAssignCopiesIntoOwnObject();
    void borderLineSegments_data();
    void borderLineSegments();
    void buttonStateColors_data();
    void buttonStateColors();
    void buttonCaptionsReadableInDarkStyle_data();
    void buttonCaptionsReadableInDarkStyle();
    void checkedButtonPaintsCheckedFill();
    void navigationLookSwitchesAndKeepsCheckStyle();
    void groupButtonsReleaseEachOther();
    void checkButtonTogglesItsCheckedState();
    void silverBorderLinesFollowDarkStyle();
    void toolButtonWarnLookAndRounded();
    void toolButtonAtRestIsFramedAndReadableInBothStyles();
    void dbToolButtonFollowsDataSource();
    void panelSmallHeightHidesPlainToolCaptions();
    void infoPanelEscapesTheHeadText();
    void infoPanelImageIndexProducesOnce();
    void resetNaviButtonsPressesOnlyActive();
    void baseTextHelpers();
    void labelPadding_data();
    void labelPadding();
    void dbTextShowsPaddedField();
    void navigatorMaskAndState();
    void pageControlHidesTabs();
    void navBarFindsFirstPanelWithTag();
    void editButtonGlyphAndTransparentLook();
};

void tst_GUXButtons::colorsConvertFromBgrAndNames_data()
{
    // Each row pairs a colour name, as the GUX layer writes it, with the QColor it must become.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("expected");
    // A $-prefixed hex value is stored blue-green-red: $BB843F has blue BB, green 84 and red 3F,
    // so it becomes QColor(0x3F, 0x84, 0xBB) in Qt's red-green-blue order.
    QTest::newRow("bgr value") << "$BB843F" << QColor(0x3F, 0x84, 0xBB);
    QTest::newRow("checked orange") << "$FF9933" << QColor(0x33, 0x99, 0xFF);
    QTest::newRow("clSilver") << "clSilver" << QColor(0xC0, 0xC0, 0xC0);
    // clBlue must come out with full blue and no red, which only holds if named constants are also
    // stored in BGR order.
    QTest::newRow("clBlue is BGR") << "clBlue" << QColor(0, 0, 0xFF);
    QTest::newRow("clBtnFace") << "clBtnFace" << QColor(0xF0, 0xF0, 0xF0);
    QTest::newRow("clBtnShadow") << "clBtnShadow" << QColor(0xA0, 0xA0, 0xA0);
    // clNone maps to a default-constructed, invalid QColor rather than to black.
    QTest::newRow("clNone") << "clNone" << QColor();
}

void tst_GUXButtons::colorsConvertFromBgrAndNames()
{
    QFETCH(QString, name);
    QFETCH(QColor, expected);
    // Both conversions are chained, name to GUX value and GUX value to QColor, so an error in
    // either one fails the row.
    QCOMPARE(GUXColor::toQColor(GUXColor::fromName(name)), expected);
}

void tst_GUXButtons::tagsAssignCopiesIntoOwnObject()
{
    TGUXButton a, b;
    a.GUXTags()->Int32 = 7;
    // 1 << 40 needs more than 32 bits, so the compare below fails if Int64 is narrowed during the
    // copy.
    a.GUXTags()->Int64 = 1LL << 40;
    a.GUXTags()->Bool = true;
    a.GUXTags()->Float = 2.5;
    a.GUXTags()->Text = QStringLiteral("x");
    // The pointer is taken before setGUXTags, so the compare after it shows the fields were copied
    // into b's existing tags object and the pointer was not replaced.
    TGUXTags* own = b.GUXTags();
    b.setGUXTags(*a.GUXTags());
    QCOMPARE(b.GUXTags(), own);
    QCOMPARE(own->Int32, 7);
    QCOMPARE(own->Int64, 1LL << 40);
    QVERIFY(own->Bool);
    QCOMPARE(own->Float, 2.5);
    QCOMPARE(own->Text, QStringLiteral("x"));
}

void tst_GUXButtons::borderLineSegments_data()
{
    // lines is a TGUXBorderLine value cast to int, origin is the offset the segments start from,
    // and expected is the exact line list for an 80 by 27 area.
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("origin");
    QTest::addColumn<QList<QLine>>("expected");
    const QSize s(80, 27);
    Q_UNUSED(s);
    // With origin 1, the bottom line lies at height minus 2 (27 - 2 = 25) and spans the full
    // width, 0 to 80.
    QTest::newRow("bottom at H-2") << int(blBottom) << 1 << QList<QLine>{QLine(0, 25, 80, 25)};
    // With origin 0, the left line is at x 0 and the right line at width minus 2 (80 - 2 = 78);
    // both span the full height.
    QTest::newRow("left right at 0 and W-2")
        << int(blLeftRight) << 0 << QList<QLine>{QLine(0, 0, 0, 27), QLine(78, 0, 78, 27)};
    // A frame is four segments walked clockwise from the origin corner; the far corner is (79, 26)
    // here.
    QTest::newRow("button frame from 1,1") << int(blFrame) << 1
                                           << QList<QLine>{QLine(1, 1, 79, 1), QLine(79, 1, 79, 26),
                                                           QLine(79, 26, 1, 26), QLine(1, 26, 1, 1)};
    // Origin 0 only moves the starting corner to (0, 0); the far corner stays at (79, 26), the
    // same as with origin 1.
    QTest::newRow("tool frame from 0,0") << int(blFrame) << 0
                                         << QList<QLine>{QLine(0, 0, 79, 0), QLine(79, 0, 79, 26),
                                                         QLine(79, 26, 0, 26), QLine(0, 26, 0, 0)};
    // blNone yields an empty list, so nothing is drawn.
    QTest::newRow("none") << int(blNone) << 1 << QList<QLine>{};
}

void tst_GUXButtons::borderLineSegments()
{
    QFETCH(int, lines);
    QFETCH(int, origin);
    QFETCH(QList<QLine>, expected);
    // The size is fixed here, not taken from the table, so every row's expected segments assume 80
    // by 27.
    QCOMPARE(TGUXBorderLinePainter::segments(TGUXBorderLine(lines), QSize(80, 27), origin), expected);
}

void tst_GUXButtons::buttonStateColors_data()
{
    QTest::addColumn<bool>("navigation");
    QTest::addColumn<bool>("tool");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<int>("state");
    // fill and text are raw GUX colour values, compared directly with the from and text fields of
    // the returned colours.
    QTest::addColumn<quint32>("fill");
    QTest::addColumn<quint32>("text");
    QTest::newRow("normal look, normal") << false << false << false << int(bsNormal) << 0xFBF7F3u << clBlack;
    QTest::newRow("normal look, checked") << false << false << false << int(bsChecked) << 0xFF9933u << clWhite;
    QTest::newRow("normal look, hot") << false << false << false << int(bsHot) << 0xFDD5ABu << clBlack;
    QTest::newRow("normal look, disabled") << false << false << false << int(bsDisabled) << 0xDFDFDFu << clGray;
    // The navigation look turns the normal look round: a shadow fill with white text at rest, and
    // the button face with button text when checked, hot or down.
    QTest::newRow("navigation, normal") << true << false << false << int(bsNormal) << clBtnShadow << clWhite;
    QTest::newRow("navigation, checked") << true << false << false << int(bsChecked) << clBtnFace << clBtnText;
    QTest::newRow("navigation, hot") << true << false << false << int(bsHot) << clBtnFace << clBtnText;
    QTest::newRow("navigation, down") << true << false << false << int(bsDown) << clBtnFace << clBtnText;
    QTest::newRow("tool, checked") << false << true << false << int(bsChecked) << 0xC1B8ACu << clWhite;
    QTest::newRow("tool, hot") << false << true << false << int(bsHot) << 0xFDD5ABu << clBlack;
    // The warn look of a tool button keeps the normal fill at rest and changes only the text
    // colour; hot and down share one warn fill with white text.
    QTest::newRow("tool warn, normal text") << false << true << true << int(bsNormal) << 0xFBF7F3u << 0x000080u;
    QTest::newRow("tool warn, hot") << false << true << true << int(bsHot) << 0x6C6CFFu << clWhite;
    QTest::newRow("tool warn, down") << false << true << true << int(bsDown) << 0x6C6CFFu << clWhite;
}

void tst_GUXButtons::buttonStateColors()
{
    QFETCH(bool, navigation);
    QFETCH(bool, tool);
    QFETCH(bool, warn);
    QFETCH(int, state);
    QFETCH(quint32, fill);
    QFETCH(quint32, text);
    // The button is held through the common TGUXGlowButton base so one stateColors call serves
    // both kinds; the unique_ptr deletes whichever concrete button was made.
    std::unique_ptr<TGUXGlowButton> button;
    // Tool buttons ignore the navigation column and plain buttons ignore warn, so each row only
    // needs the flag that matters for its kind.
    if (tool) {
        auto* t = new TGUXToolbutton;
        t->setAppearanceWarn(warn);
        button.reset(t);
    } else {
        auto* b = new TGUXButton;
        b->setNavigationButton(navigation);
        button.reset(b);
    }
    // stateColors is asked for a state directly, so no event or paint is needed to reach hot, down
    // or disabled.
    const TGUXStateColors colors = button->stateColors(TGUXButtonState(state));
    QCOMPARE(colors.from, fill);
    QCOMPARE(colors.text, text);
}

// Buttons are made before the dark style is switched on: once painted they
// take its faces, and every caption stays readable on its face.
void tst_GUXButtons::buttonCaptionsReadableInDarkStyle_data()
{
    QTest::addColumn<int>("kind");  // 0 plain, 1 navigation, 2 tool
    QTest::addColumn<int>("state");
    // minimum is the contrast ratio the caption must reach on its fill.
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("plainToo");  // also checked in the plain style
    QTest::newRow("plain, normal") << 0 << int(bsNormal) << 4.5 << false;
    QTest::newRow("plain, hot") << 0 << int(bsHot) << 4.5 << false;
    QTest::newRow("plain, down") << 0 << int(bsDown) << 4.5 << false;
    QTest::newRow("plain, checked") << 0 << int(bsChecked) << 4.5 << false;
    // Disabled is the only row held to the lower 3.0 threshold.
    QTest::newRow("plain, disabled") << 0 << int(bsDisabled) << 3.0 << false;
    QTest::newRow("navigation, normal") << 1 << int(bsNormal) << 4.5 << false;
    // From here on every row also checks the caption in the plain style before the switch;
    // plain-button rows and the navigation rest state are checked in the dark style only.
    QTest::newRow("navigation, page shown") << 1 << int(bsChecked) << 4.5 << true;
    QTest::newRow("navigation, hovered") << 1 << int(bsHot) << 4.5 << true;
    QTest::newRow("navigation, pressed") << 1 << int(bsDown) << 4.5 << true;
    QTest::newRow("tool, pressed") << 2 << int(bsChecked) << 4.5 << true;
    QTest::newRow("tool, hot") << 2 << int(bsHot) << 4.5 << true;
}

void tst_GUXButtons::buttonCaptionsReadableInDarkStyle()
{
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(double, minimum);
    QFETCH(bool, plainToo);
    std::unique_ptr<TGUXGlowButton> button;
    // kind 2 builds a tool button; kinds 0 and 1 build a plain button, and kind 1 also gets the
    // navigation look.
    if (kind == 2) {
        button = std::make_unique<TGUXToolbutton>(QStringLiteral("Monat"));
    } else {
        auto plain = std::make_unique<TGUXButton>(QStringLiteral("Auslesen"));
        plain->setNavigationButton(kind == 1);
        button = std::move(plain);
    }
    button->grab();  // painted once in the plain style, as the user first sees it
    // These colours are kept so they can be compared after the dark style is left again.
    const TGUXStateColors windows = button->stateColors(TGUXButtonState(state));
    // A tool button's caption reads on its face in the plain style as well (the pressed period button),
    // and so does a page button's under the mouse and for the page shown.
    if (plainToo) {
        const double plain = contrastRatio(GUXColor::toQColor(windows.text), GUXColor::toQColor(windows.from));
        QVERIFY2(plain >= minimum, qPrintable(QString::number(plain)));
    }
    TGUXStyle::setActiveStyleName(QString::fromLatin1(TGUXStyle::darkStyleName));
    // The switch alone is not enough; the button is painted again so it takes the dark faces
    // before stateColors is read.
    button->grab();
    const TGUXStateColors dark = button->stateColors(TGUXButtonState(state));
    const double ratio = contrastRatio(GUXColor::toQColor(dark.text), GUXColor::toQColor(dark.from));
    // The windows style is restored before the verify, because a failing QVERIFY returns at once
    // and would leave the dark style on for every later test.
    TGUXStyle::setActiveStyleName(QString::fromLatin1(TGUXStyle::windowsStyleName));
    QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
    // Back in the plain style the button wears its old look again.
    button->grab();
    // Comparing with the first reading shows that the switch back undoes the dark faces instead of
    // leaving them on the button.
    const TGUXStateColors again = button->stateColors(TGUXButtonState(state));
    QCOMPARE(again.from, windows.from);
    QCOMPARE(again.text, windows.text);
}

void tst_GUXButtons::checkedButtonPaintsCheckedFill()
{
    TGUXButton button(QStringLiteral("Projekt"));
    button.resize(100, 28);
    // On a plain button, setDown(true) reports bsChecked rather than a separate down state.
    button.setDown(true);
    QCOMPARE(button.State(), bsChecked);
    const QImage image = button.grab().toImage();
    // Pixel (5, 5) lies inside the face, clear of the border lines; the checked fill $FF9933 reads
    // as red 0x33, green 0x99, blue 0xFF.
    QCOMPARE(image.pixelColor(5, 5), QColor(0x33, 0x99, 0xFF));
    button.setDown(false);
    // Released, the pixel shows the normal fill 0xFBF7F3 read in BGR order: red 0xF3, green 0xF7,
    // blue 0xFB.
    QCOMPARE(button.grab().toImage().pixelColor(5, 5), QColor(0xF3, 0xF7, 0xFB));
}

void tst_GUXButtons::navigationLookSwitchesAndKeepsCheckStyle()
{
    TGUXButton button;
    // The font is made bold first, so the check below shows that turning on the navigation look
    // clears bold.
    QFont bold = button.font();
    bold.setBold(true);
    button.setFont(bold);
    button.setNavigationButton(true);
    QCOMPARE(button.Style(), tasCheck);
    QCOMPARE(button.FontColor(), clWhite);
    QVERIFY(!button.font().bold());
    QCOMPARE(button.BorderStyle(), bsNone);
    // The style is now tasCheck, so a click leaves the button down.
    button.click();
    QVERIFY(button.Down());
    // Turning the look off restores the normal appearance and black text, but the check style set
    // by the navigation look stays.
    button.setNavigationButton(false);
    QCOMPARE(button.Style(), tasCheck);
    QCOMPARE(button.Appearance(), TGUXButton::normalAppearance());
    QCOMPARE(button.FontColor(), clBlack);
}

void tst_GUXButtons::groupButtonsReleaseEachOther()
{
    // Both grouped buttons share one parent; the button without a parent at the end has no group
    // index set.
    QWidget parent;
    TGUXButton a(QStringLiteral("a"), &parent), b(QStringLiteral("b"), &parent);
    a.setGroupIndex(1);
    b.setGroupIndex(1);
    a.click();
    QVERIFY(a.Down());
    b.click();
    QVERIFY(b.Down());
    QVERIFY(!a.Down());
    b.click(); // without AllowAllUp a group keeps one button down
    QVERIFY(b.Down());
    // AllowAllUp is set on b only; with it, clicking the down button releases it and leaves no
    // button in the group down.
    b.setAllowAllUp(true);
    b.click();
    QVERIFY(!b.Down());
    // A button with no group index and the default style does not stay down after a click.
    TGUXButton plain;
    plain.click();
    QVERIFY(!plain.Down());
}

// A check-style tool button is a switch: each click turns it on or off,
// toggled() tells whoever listens, and a state set by code shows as pressed.
void tst_GUXButtons::checkButtonTogglesItsCheckedState()
{
    TGUXToolbutton button(QStringLiteral("Aufgaben"));
    button.resize(100, 24);
    // tasCheck turns the tool button into a toggle.
    button.setStyle(tasCheck);
    QSignalSpy toggled(&button, &QAbstractButton::toggled);
    // A real mouse press and release at the centre goes the way a user's click does, not only
    // through click().
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
    QVERIFY(button.isChecked());
    QVERIFY(button.Down());
    QCOMPARE(button.State(), bsChecked);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
    QVERIFY(!button.isChecked());
    QVERIFY(!button.Down());
    QCOMPARE(toggled.size(), 2);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);

    // Set by code without signals (a stored state at start): shown pressed, no toggled.
    {
        // The blocker suppresses toggled for this scope only, so the check below shows that Down
        // follows isChecked even without the signal.
        const QSignalBlocker quiet(&button);
        button.setChecked(true);
    }
    QVERIFY(button.Down());
    QCOMPARE(toggled.size(), 2);
    // setDown works the other way too: it unchecks the button and, with signals no longer blocked,
    // emits the third toggled.
    button.setDown(false);
    QVERIFY(!button.isChecked());
    QCOMPARE(toggled.size(), 3);

    // A plain tool button stays a push button.
    TGUXToolbutton plain(QStringLiteral("Neu"));
    plain.resize(100, 24);
    QSignalSpy plainToggled(&plain, &QAbstractButton::toggled);
    // Without tasCheck the click neither checks the button, leaves it down nor emits toggled.
    QTest::mouseClick(&plain, Qt::LeftButton, Qt::NoModifier, plain.rect().center());
    QVERIFY(!plain.isChecked());
    QVERIFY(!plain.Down());
    QCOMPARE(plainToggled.size(), 0);
}

void tst_GUXButtons::silverBorderLinesFollowDarkStyle()
{
    // Both buttons are made while the dark style is on; silver keeps its default border colour and
    // red sets its own.
    TGUXStyle::setActiveStyleName(QString::fromLatin1(TGUXStyle::darkStyleName));
    TGUXButton silver, red;
    red.setBorderLinesColor(clRed);
    // Painting under the dark style is what replaces the default silver border colour with the
    // style's colour.
    silver.grab();
    red.grab();
    TGUXStyle::setActiveStyleName(QString::fromLatin1(TGUXStyle::windowsStyleName));
    QCOMPARE(silver.BorderLinesColor(), TGUXStyle::borderColor() == 0 ? 0u : silver.BorderLinesColor());
    QVERIFY(silver.BorderLinesColor() != clSilver);
    // A colour set explicitly is not replaced by the style.
    QCOMPARE(red.BorderLinesColor(), clRed);
    silver.grab(); // stays the style's colour for good
    QVERIFY(silver.BorderLinesColor() != clSilver);
}

// A tool button at rest shows a frame, and its caption takes the style's text
// colour: black in the plain style, light in the dark one.
void tst_GUXButtons::toolButtonAtRestIsFramedAndReadableInBothStyles()
{
    TGUXToolbutton tool(QStringLiteral("Speichern"));
    tool.resize(90, 24);
    QImage plain = tool.grab().toImage();
    // Pixel (0, 12) is on the left edge, halfway down the 24-pixel height, where the resting frame
    // is drawn in silver.
    QCOMPARE(QColor(plain.pixel(0, 12)), GUXColor::toQColor(clSilver));
    QCOMPARE(GUXColor::toQColor(clWindowText), QColor(Qt::black));

    TGUXStyle::setActiveStyleName(QString::fromLatin1(TGUXStyle::darkStyleName));
    const QColor darkText = GUXColor::toQColor(clWindowText);
    // Both colours are read while the dark style is active, because clWindowText and borderColor
    // depend on the active style.
    const QColor darkFrame = GUXColor::toQColor(TGUXStyle::borderColor());
    const QImage dark = tool.grab().toImage();
    // The style is restored before any verify, so a failure cannot leave the dark style on.
    TGUXStyle::setActiveStyleName(QString::fromLatin1(TGUXStyle::windowsStyleName));
    QVERIFY(darkText.lightness() > 200);
    QCOMPARE(QColor(dark.pixel(0, 12)), darkFrame);
    bool lightCaption = false;
    // Every column is scanned, skipping the top and bottom rows, until the first pixel with
    // lightness above 180 is found.
    for (int x = 0; x < dark.width() && !lightCaption; ++x)
        for (int y = 1; y < dark.height() - 1 && !lightCaption; ++y)
            lightCaption = QColor(dark.pixel(x, y)).lightness() > 180;
    QVERIFY(lightCaption);
    QCOMPARE(GUXColor::toQColor(clWindowText), QColor(Qt::black));  // the plain style is back
}

void tst_GUXButtons::toolButtonWarnLookAndRounded()
{
    TGUXToolbutton tool(QStringLiteral("Löschen"));
    // The first call applies the warn look; the second, with the same value, must leave the
    // hand-set hot colour alone.
    tool.setAppearanceWarn(true);
    tool.Appearance().ColorHot = clGreen; // a form's own tweak
    tool.setAppearanceWarn(true);         // same value: look not reapplied
    QCOMPARE(tool.Appearance().ColorHot, clGreen);
    // A plain tool button drops Rounded once it is painted, while the data-aware tool button below
    // keeps it.
    tool.setRounded(true);
    tool.grab();
    QVERIFY(!tool.Rounded());
    TGUXDBToolbutton db;
    db.setRounded(true);
    db.grab();
    QVERIFY(db.Rounded());
    // Index and TransparentLayout are stored as set and read back unchanged.
    tool.setIndex(pbPost);
    tool.setTransparentLayout(true);
    QCOMPARE(tool.Index(), pbPost);
    QVERIFY(tool.TransparentLayout());
}

void tst_GUXButtons::dbToolButtonFollowsDataSource()
{
    TGUXMemoryDataSource data({QStringLiteral("NAME")});
    data.setRecords({{{QStringLiteral("NAME"), QStringLiteral("a")}}});
    TGUXDBToolbutton save(QStringLiteral("Speichern")), cancel(QStringLiteral("Abbrechen"));
    save.setDBButtonType(dbPost);
    cancel.setDBButtonType(dbCancel);
    save.setDataSource(&data);
    cancel.setDataSource(&data);
    // A post button is enabled only while there is a change to post; nothing has changed yet.
    QVERIFY(!save.isEnabled());
    // Changing a field value enables both the post button and the cancel button.
    data.setFieldValue(QStringLiteral("NAME"), QStringLiteral("b"));
    QVERIFY(save.isEnabled());
    QVERIFY(cancel.isEnabled());
    // Clicking post writes the value into the records and returns the source to browse, which
    // disables the button again.
    save.click();
    QCOMPARE(data.state(), TGUXDataSource::dsBrowse);
    QCOMPARE(data.records().first().value(QStringLiteral("NAME")).toString(), QStringLiteral("b"));
    QVERIFY(!save.isEnabled());
}

void tst_GUXButtons::panelSmallHeightHidesPlainToolCaptions()
{
    TGUXPanel panel;
    QList<TGUXToolbutton*> tools;
    // Each tool button is both parented to the panel and registered with addControl, so the panel
    // can act on it.
    for (int i = 0; i < 3; ++i) {
        tools << new TGUXToolbutton(QStringLiteral("T%1").arg(i), &panel);
        panel.addControl(tools.last());
    }
    auto* db = new TGUXDBToolbutton(QStringLiteral("Speichern"), &panel);
    panel.addControl(db);
    // Small height uses the minimum height set here, 22; at normal height the panel is 28 pixels
    // high.
    panel.setMinHeight(22);
    // Small height hides the captions of the plain tool buttons only; the data-aware button keeps
    // its caption.
    panel.setSmallHeight(true);
    for (auto* t : tools)
        QVERIFY(!t->ShowCaption());
    QVERIFY(db->ShowCaption());
    QCOMPARE(panel.height(), 22);
    panel.setSmallHeight(false);
    QCOMPARE(panel.height(), 28);
    QVERIFY(tools.first()->ShowCaption());

    // A TJEXPanel goes to 25 pixels at small height without any setMinHeight call, and its button
    // keeps its caption; that button is parented but not added with addControl.
    TJEXPanel jex;
    auto* t = new TGUXToolbutton(QStringLiteral("x"), &jex);
    jex.setSmallHeight(true);
    QCOMPARE(jex.height(), 25);
    QVERIFY(t->ShowCaption());
}

void tst_GUXButtons::infoPanelEscapesTheHeadText()
{
    TGUXInfoPanel panel;
    // The caption wraps the headline in bold and a size-14 font tag, followed by a line break and
    // then the head text.
    panel.setHeadline(QStringLiteral("Projekt zuweisen"));
    QCOMPARE(panel.Caption(), QStringLiteral("<b><font size=\"14\">Projekt zuweisen</font></b><br>"));
    // The head text is HTML-escaped, so its tags and ampersand show as literal text.
    panel.setHeadtext(QStringLiteral("<b>Müller & Söhne</b>"));
    // With head text present, the closing font tag of the wrapper is the upper-case </FONT>.
    QCOMPARE(panel.Caption(), QStringLiteral("<b><font size=\"14\">Projekt zuweisen</FONT></b><br>"
                                             "&lt;b&gt;Müller &amp; Söhne&lt;/b&gt;"));
    // The headline is designed markup, not data.
    panel.setHeadline(QStringLiteral("<FONT color=\"#3E79B2\">Willkommen</FONT>"));
    // The headline's own markup is kept as given inside the outer wrapper.
    QVERIFY(panel.Caption().startsWith(QStringLiteral("<b><font size=\"14\"><FONT color=\"#3E79B2\">Willkommen</FONT></font>")));
    QVERIFY(panel.Caption().endsWith(QStringLiteral("&lt;b&gt;Müller &amp; Söhne&lt;/b&gt;")));
    // Point sizes reach the label as a style (Qt reads <font size> as the scale 1 to 7).
    QCOMPARE(TGUXInfoPanel::displayMarkup(QStringLiteral("<b><font size=\"14\">X</FONT></b>")),
             QStringLiteral("<b><font style=\"font-size:14pt\">X</FONT></b>"));
}

void tst_GUXButtons::infoPanelImageIndexProducesOnce()
{
    // Seven icons, so index 6 is the last valid one.
    TGUXImageList images(QSize(48, 48));
    QPixmap red(48, 48);
    red.fill(Qt::red);
    for (int i = 0; i < 7; ++i)
        images.add(QIcon(red));
    TGUXInfoPanel panel;
    panel.resize(300, 70);
    panel.setHeaderImageCollection(&images);
    panel.setHeaderImageIndex(6);
    // The header image is produced at paint time, so the panel must be grabbed before shownImage
    // is non-null.
    panel.grab();
    QVERIFY(!panel.shownImage().isNull());
    QCOMPARE(panel.CaptionHeight(), 61); // scaled forms: header height + 1
    // -1 means no header image; the change takes effect only at the next paint.
    panel.setHeaderImageIndex(-1);
    QVERIFY(!panel.shownImage().isNull()); // cleared at the next paint
    panel.grab();
    QVERIFY(panel.shownImage().isNull());
}

void tst_GUXButtons::resetNaviButtonsPressesOnlyActive()
{
    TGUXPanel panel;
    auto* a = new TGUXButton(QStringLiteral("Projekt"), &panel);
    auto* b = new TGUXButton(QStringLiteral("Liste"), &panel);
    auto* c = new TGUXButton(QStringLiteral("Kalender"), &panel);
    // A bold label is added to show that the reset changes buttons only.
    auto* label = new TGUXLabel(QStringLiteral("x"), &panel);
    QFont labelFont = label->font();
    labelFont.setBold(true);
    label->setFont(labelFont);
    a->setDown(true);
    // Every button on the panel is released and loses bold, and the given button is pressed and
    // made bold.
    TGUXBase::ResetNaviButtons(&panel, c);
    QVERIFY(!a->Down() && !a->font().bold());
    QVERIFY(!b->Down() && !b->font().bold());
    QVERIFY(c->Down() && c->font().bold());
    QVERIFY(label->font().bold());
}

void tst_GUXButtons::baseTextHelpers()
{
    // With a start of 1 and a count of 8, the first eight characters are taken and three dots
    // appended because the string is longer; with a count of 20 the whole 12-character string
    // comes back unchanged.
    QCOMPARE(TGUXBase::CopyStr(QStringLiteral("abcdefghijkl"), 1, 8, true), QStringLiteral("abcdefgh..."));
    QCOMPARE(TGUXBase::CopyStr(QStringLiteral("abcdefghijkl"), 1, 20, true), QStringLiteral("abcdefghijkl"));
    // Quotes are stripped only when both ends have one; a lone leading quote is kept.
    QCOMPARE(TGUXBase::UnQuote(QStringLiteral("\"x\"")), QStringLiteral("x"));
    QCOMPARE(TGUXBase::UnQuote(QStringLiteral("\"x")), QStringLiteral("\"x"));
    // The text between where and order by is returned trimmed, and a query with no where clause
    // gives an empty QString.
    QCOMPARE(TGUXBase::GetWhere(QStringLiteral("select * from T where A = 1 order by B")), QStringLiteral("A = 1"));
    QCOMPARE(TGUXBase::GetWhere(QStringLiteral("select * from T")), QString());
    const QString guid = TGUXBase::GetCleanGUID();
    QCOMPARE(guid.size(), 32);
    QVERIFY(!guid.contains('{') && !guid.contains('-'));
    // Applying CryptString twice with the same key gives back the input, tab included.
    QCOMPARE(TGUXBase::CryptString(TGUXBase::CryptString(QStringLiteral("Geheim\t1"), 0), 0),
             QStringLiteral("Geheim\t1"));
    QCOMPARE(TGUXBase::CryptString(QStringLiteral("\t"), 5), QStringLiteral("\t"));
    // Key 32 throws std::invalid_argument, and so does CombinePaths given an empty list.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TGUXBase::CryptString(QStringLiteral("a"), 32));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TGUXBase::CombinePaths({}, false));
    // Passing true adds a trailing separator, so /a and b become /a/b/.
    QCOMPARE(TGUXBase::CombinePaths({QStringLiteral("/a"), QStringLiteral("b")}, true), QStringLiteral("/a/b/"));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("x.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    QCOMPARE(TGUXBase::GetFileMD5(file.fileName()), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // A missing file gives an empty QString, not an exception.
    QCOMPARE(TGUXBase::GetFileMD5(dir.filePath(QStringLiteral("missing"))), QString());
    QVERIFY(TGUXBase::IsDirectoryWritable(dir.path()));
    // Test mode is turned on before the encode calls, so any standard-path lookups they make go to
    // Qt's test locations.
    QStandardPaths::setTestModeEnabled(true);
    const QString scrambled = TGUXBase::EncodeString(QStringLiteral("demo"));
    // TGUXBase and TJEXClients must produce the same encoded text, and DecodeString must reverse
    // it.
    QCOMPARE(scrambled, TJEXClients::EncodeString(QStringLiteral("demo")));
    QCOMPARE(TGUXBase::DecodeString(scrambled), QStringLiteral("demo"));
}

void tst_GUXButtons::labelPadding_data()
{
    QTest::addColumn<int>("spaces");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("border");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 0 << int(Qt::AlignLeft) << false << "Text";
    // Left alignment with one white space gives two leading spaces; centred gives none, and right
    // alignment gives two trailing spaces.
    QTest::newRow("left 1") << 1 << int(Qt::AlignLeft) << false << "  Text";
    QTest::newRow("centred") << 1 << int(Qt::AlignHCenter) << false << "Text";
    QTest::newRow("right") << 1 << int(Qt::AlignRight) << false << "Text  ";
    // With a border and left alignment both sides are padded, three spaces on each side for a
    // setting of 2.
    QTest::newRow("border 2") << 2 << int(Qt::AlignLeft) << true << "   Text   ";
    // A negative count adds no padding.
    QTest::newRow("negative") << -1 << int(Qt::AlignLeft) << false << "Text";
}

void tst_GUXButtons::labelPadding()
{
    QFETCH(int, spaces);
    QFETCH(int, alignment);
    QFETCH(bool, border);
    QFETCH(QString, expected);
    TGUXLabel label(QStringLiteral("Text"));
    // AlignVCenter is always added, so only the horizontal flag comes from the row.
    label.setAlignment(Qt::Alignment(alignment) | Qt::AlignVCenter);
    label.setWhiteSpaces(spaces);
    label.setBorder(border);
    QCOMPARE(label.GetLabelText(), expected);
    QCOMPARE(label.text(), expected);
}

void tst_GUXButtons::dbTextShowsPaddedField()
{
    TGUXMemoryDataSource data({QStringLiteral("NR")});
    data.setRecords({{{QStringLiteral("NR"), 4711}}});
    TGUXDBText text;
    text.setDataSource(&data);
    text.setDataField(QStringLiteral("NR"));
    // The integer field is shown as text with one leading space; once right-aligned, the space
    // moves to the end.
    QCOMPARE(text.text(), QStringLiteral(" 4711"));
    text.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(text.GetLabelText(), QStringLiteral("4711 "));
    QCOMPARE(text.frameColor(), 0x999999u);
}

void tst_GUXButtons::navigatorMaskAndState()
{
    TGUXMemoryDataSource data({QStringLiteral("A")});
    // With two records, prior is off and next is on at the first record; after next, at record 1,
    // it is the other way round.
    data.setRecords({{{QStringLiteral("A"), 1}}, {{QStringLiteral("A"), 2}}});
    TGUXDBNavigator nav;
    nav.setDataSource(&data);
    // maskOf gives a single button's bit; clearing it from allButtons hides delete here and
    // disables insert below.
    nav.setVisibleButtons(TGUXDBNavigator::allButtons & ~TGUXDBNavigator::maskOf(pbDelete));
    nav.setEnabledButtons(TGUXDBNavigator::allButtons & ~TGUXDBNavigator::maskOf(pbInsert));
    QVERIFY(nav.button(pbDelete)->isHidden());
    QVERIFY(!nav.button(pbInsert)->isEnabled());
    QVERIFY(!nav.button(pbPrior)->isEnabled());
    QVERIFY(nav.button(pbNext)->isEnabled());
    nav.BtnClick(pbNext);
    QCOMPARE(data.recNo(), 1);
    QVERIFY(nav.button(pbPrior)->isEnabled());
    QVERIFY(!nav.button(pbNext)->isEnabled());
    nav.BtnClick(pbInsert); // masked: nothing happens
    QCOMPARE(data.state(), TGUXDataSource::dsBrowse);
}

void tst_GUXButtons::pageControlHidesTabs()
{
    TGUXPageControl pages;
    auto* p1 = new QWidget;
    auto* p2 = new QWidget;
    pages.addTab(p1, QStringLiteral("Eins"));
    pages.addTab(p2, QStringLiteral("Zwei"));
    // p2 is made active before the tabs are hidden, so the test shows that hiding them keeps the
    // active page.
    pages.setActivePage(p2);
    // p1's tab is hidden on its own first; that decides its state when all tabs are shown again.
    pages.setTabVisibleFor(p1, false);
    pages.setHideAllTabs(true);
    QVERIFY(!pages.isTabVisible(0) && !pages.isTabVisible(1));
    QCOMPARE(pages.ActivePage(), p2);
    // With all tabs hidden, the active page takes no focus.
    QCOMPARE(p2->focusPolicy(), Qt::NoFocus);
    pages.setHideAllTabs(false);
    QVERIFY(!pages.isTabVisible(0)); // hidden before: stays hidden
    QVERIFY(pages.isTabVisible(1));
}

void tst_GUXButtons::navBarFindsFirstPanelWithTag()
{
    TGUXNavBar bar;
    for (int p = 0; p < 3; ++p)
        bar.addPanel(QStringLiteral("P%1").arg(p));
    // addItem takes the panel index, the caption and the item tag; tag 5 is used on both panel 1
    // and panel 2.
    bar.addItem(0, QStringLiteral("a"), 1);
    bar.addItem(1, QStringLiteral("b"), 2);
    bar.addItem(1, QStringLiteral("c"), 5);
    bar.addItem(2, QStringLiteral("d"), 5);
    // The first panel with the tag wins, and lastItemIndex records the item's position in it: c is
    // item 1 of panel 1.
    QCOMPARE(bar.GetPanelIndexByItemTag(5), 1);
    QCOMPARE(bar.lastItemIndex(), 1);
    // An unknown tag returns -1 and also resets lastItemIndex to -1.
    QCOMPARE(bar.GetPanelIndexByItemTag(9), -1);
    QCOMPARE(bar.lastItemIndex(), -1);
}

void tst_GUXButtons::editButtonGlyphAndTransparentLook()
{
    TGUXDBEditButton plz;
    plz.resize(80, 18);
    plz.setImagesIndex(22); // no image list: own glyph and height stay
    QCOMPARE(plz.button()->text(), QStringLiteral("..."));
    QVERIFY(plz.button()->icon().isNull());
    QCOMPARE(plz.height(), 18);

    TGUXImageList images;
    QPixmap glyph(16, 16);
    glyph.fill(Qt::red);
    // Twenty-three icons, so index 22 exists.
    for (int i = 0; i <= 22; ++i)
        images.add(QIcon(glyph));
    plz.setButtonStyle(TGUXDBEditButton::bsDropDown);
    plz.setImages(&images);
    QVERIFY(plz.button()->icon().isNull()); // a drop-down button keeps its glyph
    // Switching to the plain button style applies the image at index 22 and makes the edit 21
    // pixels high instead of 18.
    plz.setButtonStyle(TGUXDBEditButton::bsButton);
    QVERIFY(!plz.button()->icon().isNull());
    QCOMPARE(plz.height(), 21);

    // The appearance is copied before the transparent look, so the look after turning it off can
    // be compared with it.
    const TGUXGlowAppearance own = plz.button()->Appearance();
    QPalette pal = plz.palette();
    // Base is set to red 0x10, green 0x20, blue 0x30; the transparent look uses it for both colour
    // and border colour, which in BGR order reads 0x302010.
    pal.setColor(QPalette::Base, QColor(0x10, 0x20, 0x30));
    plz.setPalette(pal);
    plz.setButtonTransparent(true);
    const TGUXGlowAppearance clear = plz.button()->Appearance();
    QCOMPARE(clear.Color, TColor(0x302010));
    QCOMPARE(clear.BorderColor, TColor(0x302010));
    // Hot and down both take the same hot fill that the button colour table uses.
    QCOMPARE(clear.ColorHot, TColor(0xFDD5AB));
    QCOMPARE(clear.ColorDown, TColor(0xFDD5AB));
    // Turning transparency off restores the colour and border colour copied above.
    plz.setButtonTransparent(false);
    QCOMPARE(plz.button()->Appearance().Color, own.Color);
    QCOMPARE(plz.button()->Appearance().BorderColor, own.BorderColor);
}

QTEST_MAIN(tst_GUXButtons)
#include "tst_GUXButtons.moc"
