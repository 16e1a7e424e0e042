/*
 * Exercises TGUXGroupBox folding, painting and child anchoring, the keyboard, focus and calendar
 * rules of the date-time pickers, and the value list of TGUXComboBox. The picker tests bind a
 * TGUXDBDateTimePicker to a one-record TGUXMemoryDataSource with the field FAELLIG and read the
 * result back from that source, so they check what reaches the data, not only what is shown. The
 * group box tests call grab() to force a first paint, because a fold stored before that paint only
 * takes effect when the box is painted. initTestCase fixes the time zone so date steps across the
 * summer-time switch behave alike on every machine.
 */
#include "GUX/GUXBase.h"
#include "GUX/TGUXMemoryDataSource.h"
#include "GUX/TGUXResources.h"
#include "platform/TJEXClock.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPainter>

#include <QSignalSpy>
#include <QtTest>

// Group box folding and the date picker's keyboard rules.
class tst_GUXGroupBoxAndPickers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void foldTwiceKeepsHeight();
    void storedFoldAppliesAtFirstPaint();
    void withoutExpandButtonStaysExpanded();
    void storedFoldWithoutButtonStaysOpen();
    void expandButtonHover();
    void pressInsideReleaseOutsideToggles();
    void onePixelGradientBand();
    void anchorsStretchTaggedChildren();
    void pickerKeys_data();
    void pickerKeys();
    void tabLeavesThePickerAtOnce_data();
    void tabLeavesThePickerAtOnce();
    void calendarOpenAndCloseKeepsEmpty();
    void calendarOpenedByClickHasThePickerSettings();
    void calendarOfEmptyPickerOpensAtToday();
    void comboItemValues();
};

void tst_GUXGroupBoxAndPickers::initTestCase()
{
    // Setting TZ and calling tzset makes this process use Berlin's rules for local time, so the
    // plus row in pickerKeys crosses the switch to summer time on 31 March 2024.
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void tst_GUXGroupBoxAndPickers::foldTwiceKeepsHeight()
{
    TGUXGroupBox box(QStringLiteral("Zeiten"));
    box.setExpandedBox(true);
    box.resize(300, 180);
    // grab paints the box once; a fold requested before the first paint is only stored, as
    // storedFoldAppliesAtFirstPaint shows.
    box.grab();
    QSignalSpy spy(&box, &TGUXGroupBox::OnExpand);
    // After that paint, folding shrinks the box to its header and unfolding restores the height it
    // had before. Repeated calls with the same state change nothing and emit no OnExpand, so the
    // two real changes give a count of 2.
    box.setExpanded(false);
    QCOMPARE(box.height(), box.headerHeight());
    box.setExpanded(false); // twice in a row, as a client change does
    box.setExpanded(true);
    QCOMPARE(box.height(), 180);
    box.setExpanded(true);
    QCOMPARE(box.height(), 180);
    QCOMPARE(spy.count(), 2);
    // setExpandedHeight replaces the remembered height, so the next unfold gives 250, not 180.
    box.setExpandedHeight(250);
    box.setExpanded(false);
    box.setExpanded(true);
    QCOMPARE(box.height(), 250);
}

void tst_GUXGroupBoxAndPickers::storedFoldAppliesAtFirstPaint()
{
    TGUXGroupBox box(QStringLiteral("Zeiten"));
    box.setExpandedBox(true);
    box.resize(300, 180);
    // Before any paint the fold is only stored and the height stays 180.
    box.setExpanded(false);
    QCOMPARE(box.height(), 180);
    QSignalSpy spy(&box, &TGUXGroupBox::OnExpand);
    // The first paint applies the stored fold and emits OnExpand exactly once.
    box.grab();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(box.height(), box.headerHeight());
    // A folded box shows the down image; both named images must exist in the resources.
    QCOMPARE(box.expandBitmapName(), QStringLiteral("GUX_BUTTON_DOWN"));
    QVERIFY(!TGUXResources::bitmap(QStringLiteral("GUX_BUTTON_DOWN")).isNull());
    QVERIFY(!TGUXResources::bitmap(QStringLiteral("GUX_BUTTON_UP_HOVER")).isNull());
}

void tst_GUXGroupBoxAndPickers::withoutExpandButtonStaysExpanded()
{
    // Without setExpandedBox the box has no expand button and refuses to fold, emitting nothing.
    TGUXGroupBox box;
    box.resize(200, 100);
    box.grab();
    QSignalSpy spy(&box, &TGUXGroupBox::OnExpand);
    box.setExpanded(false);
    QVERIFY(box.Expanded());
    QCOMPARE(box.height(), 100);
    QCOMPARE(spy.count(), 0);
}

void tst_GUXGroupBoxAndPickers::storedFoldWithoutButtonStaysOpen()
{
    TGUXGroupBox box(QStringLiteral("Kunde"));
    box.resize(200, 100);
    // A fold stored before the first paint on a box without a button is dropped by that paint.
    box.setExpanded(false);
    QSignalSpy spy(&box, &TGUXGroupBox::OnExpand);
    box.grab();
    QVERIFY(box.Expanded());
    QCOMPARE(box.height(), 100);
    QCOMPARE(spy.count(), 0);
}

namespace {
void moveMouse(QWidget& widget, QPoint pos)
{
    // Sends a bare move with no button held, as hovering does; pos is in widget coordinates and is
    // also mapped to global ones for the event.
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}
} // namespace

void tst_GUXGroupBoxAndPickers::expandButtonHover()
{
    TGUXGroupBox box(QStringLiteral("Zeiten"));
    box.setExpandedBox(true);
    box.setExpandOnHeaderClick(true);
    box.resize(300, 180);
    box.grab();
    const QRect small = box.buttonRect(false);
    // The button spans x 278 to 299 and y 1 to 18, that is 22 by 18 pixels at the right edge of
    // the 300-wide box.
    QCOMPARE(small, QRect(QPoint(278, 1), QPoint(299, 18)));
    moveMouse(box, QPoint(20, 10)); // in the header, off the button: no light
    QVERIFY(!box.isHovered());
    QCOMPARE(box.expandBitmapName(), QStringLiteral("GUX_BUTTON_UP"));
    // The hover light turns on only when the pointer is on the button itself.
    moveMouse(box, small.center());
    QVERIFY(box.isHovered());
    QCOMPARE(box.expandBitmapName(), QStringLiteral("GUX_BUTTON_UP_HOVER"));
    // The hover image is what gets painted at (client right - 22, border + 1).
    const QImage shot = box.grab().toImage();
    const QImage hover = TGUXResources::bitmap(QStringLiteral("GUX_BUTTON_UP_HOVER")).toImage();
    // Compares the middle pixel of the hover image with the same pixel of the painted box, so a
    // wrong image or a wrong place fails here.
    const QPoint probe(hover.width() / 2, hover.height() / 2);
    QCOMPARE(shot.pixelColor(278 + probe.x(), 3 + probe.y()), hover.pixelColor(probe));
    // Folding while hovered switches to the down image and keeps the hover state.
    box.setExpanded(false);
    QCOMPARE(box.expandBitmapName(), QStringLiteral("GUX_BUTTON_DOWN_HOVER"));
    // Leave clears the hover, as moving off the widget would.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&box, &leave);
    QVERIFY(!box.isHovered());
    QCOMPARE(box.expandBitmapName(), QStringLiteral("GUX_BUTTON_DOWN"));
}

void tst_GUXGroupBoxAndPickers::pressInsideReleaseOutsideToggles()
{
    TGUXGroupBox box(QStringLiteral("x"));
    box.setExpandedBox(true);
    box.resize(300, 180);
    box.grab();
    // A press on the button followed by a release elsewhere still folds the box.
    const QPoint inside = box.buttonRect().center();
    QTest::mousePress(&box, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!box.Expanded());
    box.setExpanded(true);
    box.setExpandOnHeaderClick(true);
    // With expandOnHeaderClick a click anywhere in the header, here at (20, 10), folds the box
    // too.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(!box.Expanded());
}

void tst_GUXGroupBoxAndPickers::onePixelGradientBand()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // A band one pixel high is filled with the first colour.
    TGUXGroupBox::DrawGradient(painter, {Qt::white, Qt::gray}, QRect(0, 0, 10, 1), false);
    painter.end();
    QCOMPARE(image.pixelColor(5, 0), QColor(Qt::white));
    QPainter p2(&image);
    // The gradient needs at least two colours and throws std::domain_error when given one.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, TGUXGroupBox::DrawGradient(p2, {Qt::white}, QRect(0, 0, 5, 5), true));
}

void tst_GUXGroupBoxAndPickers::anchorsStretchTaggedChildren()
{
    TGUXGroupBox box;
    auto* edit = new QWidget(&box);
    edit->setProperty("Tag", 2);
    edit->setGeometry(117, 30, 50, 20);
    auto* fixed = new QWidget(&box);
    fixed->setGeometry(10, 30, 50, 20);
    // The box is shown before the resize, and only the child with the Tag property 2 widens with
    // it, while the untagged child keeps its width of 50.
    box.show();
    box.resize(400, 120);
    QCOMPARE(edit->width(), 275);
    QCOMPARE(fixed->width(), 50);
}

struct KeyStep {
    int key;
    Qt::KeyboardModifiers mods;
};

void tst_GUXGroupBoxAndPickers::pickerKeys_data()
{
    // Each row gives the stored value, the keys typed one by one with a list of modifier flags of
    // the same length, the expected date, and whether the time of day 10:30 must survive.
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("modifiers");
    QTest::addColumn<QVariant>("expected"); // QDate, or an invalid QVariant for an empty field
    QTest::addColumn<bool>("keepsTime");
    // 30 March 2024 at 10:30 local time; one day later is 31 March, the day Berlin switches to
    // summer time.
    const QDateTime d(QDate(2024, 3, 30), QTime(10, 30));
    const QDate today = QDate::currentDate();
    // A digit fills in today and is the first digit of the day.
    QTest::newRow("empty, digit starts the day") << QVariant() << QList<int>{Qt::Key_1, Qt::Key_Period}
                                                 << QList<int>{0, 0}
                                                 << QVariant(QDate(today.year(), today.month(), 1)) << false;
    // Types 20.12.2026; rows with a full typed date use fixed years, so they do not depend on
    // today.
    const QList<int> typedDate{Qt::Key_2, Qt::Key_0, Qt::Key_Period, Qt::Key_1, Qt::Key_2, Qt::Key_Period,
                               Qt::Key_2, Qt::Key_0, Qt::Key_2, Qt::Key_6};
    QTest::newRow("empty, date typed with dots") << QVariant() << typedDate << QList<int>(typedDate.size(), 0)
                                                 << QVariant(QDate(2026, 12, 20)) << false;
    // Types 5.3.2027: a one-digit day and month are taken once the dot follows them.
    const QList<int> shortDay{Qt::Key_5, Qt::Key_Period, Qt::Key_3, Qt::Key_Period, Qt::Key_2, Qt::Key_0,
                              Qt::Key_2, Qt::Key_7};
    QTest::newRow("empty, one-digit day and month") << QVariant() << shortDay << QList<int>(shortDay.size(), 0)
                                                    << QVariant(QDate(2027, 3, 5)) << false;
    // Modifier keys alone, copy, a backward focus move and Escape write nothing into an empty
    // field.
    QTest::newRow("empty, Shift alone stays empty") << QVariant() << QList<int>{Qt::Key_Shift}
                                                    << QList<int>{int(Qt::ShiftModifier)} << QVariant() << false;
    QTest::newRow("empty, Ctrl+C stays empty") << QVariant() << QList<int>{Qt::Key_C}
                                               << QList<int>{int(Qt::ControlModifier)} << QVariant() << false;
    QTest::newRow("empty, Shift+Tab stays empty") << QVariant() << QList<int>{Qt::Key_Backtab}
                                                  << QList<int>{int(Qt::ShiftModifier)} << QVariant() << false;
    QTest::newRow("empty, Esc stays empty") << QVariant() << QList<int>{Qt::Key_Escape} << QList<int>{0}
                                            << QVariant() << false;
    // T on an empty field and F5 on a dated one both give today.
    QTest::newRow("empty, T is now") << QVariant() << QList<int>{Qt::Key_T} << QList<int>{0} << QVariant(today)
                                     << false;
    QTest::newRow("date, F5 is now") << QVariant(d) << QList<int>{Qt::Key_F5} << QList<int>{0} << QVariant(today)
                                     << false;
    QTest::newRow("date, Delete empties") << QVariant(d) << QList<int>{Qt::Key_Delete} << QList<int>{0}
                                          << QVariant() << false;
    QTest::newRow("date, Backspace empties") << QVariant(d) << QList<int>{Qt::Key_Backspace} << QList<int>{0}
                                             << QVariant() << false;
    // Plus adds one day and minus takes one away, keeping 10:30. The plus row crosses the
    // summer-time switch, and two minus presses go from 30 to 28 March.
    QTest::newRow("plus over DST keeps time") << QVariant(d) << QList<int>{Qt::Key_Plus} << QList<int>{0}
                                              << QVariant(QDate(2024, 3, 31)) << true;
    QTest::newRow("two minus") << QVariant(d) << QList<int>{Qt::Key_Minus, Qt::Key_Minus} << QList<int>{0, 0}
                               << QVariant(QDate(2024, 3, 28)) << true;
    // With Ctrl held, plus is not the day step, so the stored date stays.
    QTest::newRow("Ctrl+plus does nothing") << QVariant(d) << QList<int>{Qt::Key_Plus}
                                            << QList<int>{int(Qt::ControlModifier)} << QVariant(d.date()) << true;
    // After Delete empties the field, a digit acts as it does on an empty field: 2 and a dot give
    // day 2 of the current month.
    QTest::newRow("Delete then digit starts the day") << QVariant(d)
                                                      << QList<int>{Qt::Key_Delete, Qt::Key_2, Qt::Key_Period}
                                                      << QList<int>{0, 0, 0}
                                                      << QVariant(QDate(today.year(), today.month(), 2)) << false;
}

void tst_GUXGroupBoxAndPickers::pickerKeys()
{
    // Shows the picker in a window with focus, types the keys, then reads the value from the data
    // source rather than the picker. An invalid expected value means the field must be null and
    // the picker blank. Otherwise the date must match and, where keepsTime is set, the time must
    // still be 10:30.
    QFETCH(QVariant, start);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, modifiers);
    QFETCH(QVariant, expected);
    QFETCH(bool, keepsTime);
    const QString field = QStringLiteral("FAELLIG");
    TGUXMemoryDataSource data({field});
    data.setRecords({{{field, start}}});
    QWidget window;
    TGUXDBDateTimePicker picker(&window);
    picker.setDataSource(&data);
    picker.setDataField(field);
    window.show();
    picker.setFocus();
    // Accepts focus without window activation for platforms that do not activate the window; the
    // next line still requires focus.
    QVERIFY(QTest::qWaitForWindowActive(&window) || picker.hasFocus());
    QVERIFY(picker.hasFocus());
    // A null start value must show as blank before any key is typed.
    QCOMPARE(picker.isBlank(), !start.isValid());
    for (qsizetype i = 0; i < keys.size(); ++i)
        QTest::keyClick(&picker, Qt::Key(keys.at(i)), Qt::KeyboardModifiers(modifiers.at(i)));
    const QVariant value = data.fieldValue(field);
    if (!expected.isValid()) {
        QVERIFY2(value.isNull(), qPrintable(value.toString()));
        QVERIFY(picker.isBlank());
        return;
    }
    QCOMPARE(value.toDateTime().date(), expected.toDate());
    QVERIFY(!picker.isBlank());
    if (keepsTime)
        QCOMPARE(value.toDateTime().time(), QTime(10, 30));
}

void tst_GUXGroupBoxAndPickers::tabLeavesThePickerAtOnce_data()
{
    // Covers both directions, with an empty and with a dated field.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("forward");
    const QDateTime d(QDate(2024, 3, 30), QTime(10, 30));
    QTest::newRow("empty, Tab") << QVariant() << true;
    QTest::newRow("empty, Shift+Tab") << QVariant() << false;
    QTest::newRow("date, Tab") << QVariant(d) << true;
    QTest::newRow("date, Shift+Tab") << QVariant(d) << false;
}

// One press leaves the picker for the field after (before) it, whichever part
// of the date is selected and whether it shows a date or none; the field keeps its value.
void tst_GUXGroupBoxAndPickers::tabLeavesThePickerAtOnce()
{
    QFETCH(QVariant, value);
    QFETCH(bool, forward);
    const QString field = QStringLiteral("FAELLIG");
    TGUXMemoryDataSource data({field});
    data.setRecords({{{field, value}}});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* picker = new TGUXDBDateTimePicker(&window);
    auto* after = new QLineEdit(&window);
    // The widgets are created as before, picker, after, which is also their tab order, and the
    // layout stacks them in that order.
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(picker), static_cast<QWidget*>(after)})
        column->addWidget(w);
    picker->setDataSource(&data);
    picker->setDataField(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Entering with the matching focus reason makes the picker start as if it were reached by that
    // key, so a single press has to leave it.
    picker->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    QVERIFY(picker->hasFocus());
    if (forward)
        QTest::keyClick(picker, Qt::Key_Tab);
    else
        QTest::keyClick(picker, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY((forward ? after : before)->hasFocus());
    // Leaving must not write anything, so the data source still holds the start value, null
    // included.
    QCOMPARE(data.fieldValue(field), value);
}

void tst_GUXGroupBoxAndPickers::calendarOpenAndCloseKeepsEmpty()
{
    const QString field = QStringLiteral("FAELLIG");
    TGUXMemoryDataSource data({field});
    data.setRecords({{{field, QVariant()}}});
    TGUXDBDateTimePicker picker;
    picker.setDataSource(&data);
    picker.setDataField(field);
    // Showing and hiding the calendar popup of an empty picker must leave the field null.
    picker.calendarWidget()->window()->show();
    picker.calendarWidget()->window()->hide();
    QVERIFY(data.fieldValue(field).isNull());
    // Emits clicked as a day click would; only this writes a date.
    emit picker.calendarWidget()->clicked(QDate(2024, 5, 2));
    QCOMPARE(data.fieldValue(field).toDateTime().date(), QDate(2024, 5, 2));
    // The today control is found by its object name, and setShowToday(false) hides it on the
    // calendar that already exists.
    auto* today = picker.calendarWidget()->findChild<QWidget*>(QStringLiteral("gux_calendar_today"));
    QVERIFY(today);
    picker.setShowToday(false);
    QVERIFY(today->isHidden());
}

// The calendar is made only when the drop-down opens: settings made before still apply.
void tst_GUXGroupBoxAndPickers::calendarOpenedByClickHasThePickerSettings()
{
    TGUXCustomDateTimePicker picker;
    picker.setShowWeekNumber(true);
    picker.setShowToday(false);
    picker.setDateTime(QDateTime(QDate(2024, 5, 8), QTime(10, 30), Qt::UTC));
    picker.resize(160, 24);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // A click 6 pixels from the right edge, at half the height, opens the drop-down.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(picker.width() - 6, picker.height() / 2));
    QCalendarWidget* calendar = picker.findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    // The calendar starts weeks on Monday and shows ISO week numbers, as setShowWeekNumber asked
    // before the calendar existed.
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    QCOMPARE(calendar->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    auto* today = calendar->findChild<QWidget*>(QStringLiteral("gux_calendar_today"));
    QVERIFY(today && today->isHidden());
    emit calendar->clicked(QDate(2024, 5, 2));
    // Picking a day replaces only the date; 10:30 UTC stays.
    QCOMPARE(picker.dateTime(), QDateTime(QDate(2024, 5, 2), QTime(10, 30), Qt::UTC));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(picker.calendarWidget(), calendar);  // one calendar for the picker's life
}

// An empty picker's calendar shows the month of the program clock, not the lowest date.
void tst_GUXGroupBoxAndPickers::calendarOfEmptyPickerOpensAtToday()
{
    // Fixes the program clock at 13 December 2026 so today's month is known; TJEXClock::reset
    // restores the clock at the end.
    TJEXClock::setNow(QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC));
    const QString field = QStringLiteral("FAELLIG");
    TGUXMemoryDataSource data({field});
    data.setRecords({{{field, QVariant()}}});
    TGUXDBDateTimePicker picker;
    picker.setDataSource(&data);
    picker.setDataField(field);
    picker.resize(160, 24);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(picker.isBlank());
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(picker.width() - 6, picker.height() / 2));
    QCalendarWidget* calendar = picker.findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    // The empty picker's calendar opens at the month of the fixed clock.
    QCOMPARE(calendar->yearShown(), 2026);
    QCOMPARE(calendar->monthShown(), 12);
    QVERIFY(data.fieldValue(field).isNull());  // opening the calendar writes nothing
    calendar->window()->hide();
    TJEXClock::reset();
}

void tst_GUXGroupBoxAndPickers::comboItemValues()
{
    TGUXComboBox combo;
    // Each item keeps a value. GetItemValue finds it by text or by index, SetIndex with a number
    // selects the item carrying that value, SetIndex with text selects the item of that text, and
    // an unknown value clears the selection to -1. Selections made in code leave Modified false;
    // only activated, the user's pick, sets it.
    combo.AddItemValue(QStringLiteral("A4"), 9);
    combo.AddItemValue(QStringLiteral("Brief"), 15);
    QCOMPARE(combo.GetItemValue(QStringLiteral("Brief")), 15);
    QCOMPARE(combo.GetItemValue(0), 9);
    combo.SetIndex(15);
    QCOMPARE(combo.currentIndex(), 1);
    QVERIFY(!combo.Modified()); // code, not the user
    combo.SetIndex(99);
    QCOMPARE(combo.currentIndex(), -1);
    combo.SetIndex(QStringLiteral("A4"));
    QCOMPARE(combo.currentIndex(), 0);
    // An index past the last item gives an empty string.
    QCOMPARE(combo.GetItem(combo.count()), QString());
    QCOMPARE(combo.GetItemByValue(15), QStringLiteral("Brief"));
    emit combo.activated(1);
    QVERIFY(combo.Modified());
    // An item without a value counts as 0.
    combo.addItem(QStringLiteral("Ohne"));
    QCOMPARE(combo.GetItemByValue(0), QStringLiteral("Ohne"));
    // The new item is the only one with value 0, so SetIndex(0) selects it at index 2, not the
    // item at index 0.
    combo.SetIndex(0);
    QCOMPARE(combo.currentIndex(), 2);
}

QTEST_MAIN(tst_GUXGroupBoxAndPickers)
#include "tst_GUXGroupBoxAndPickers.moc"
