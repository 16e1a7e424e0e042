/*
 * Checks what QAccessible reports for TGUXToolbutton in its plain, check-style, group and
 * drop-down forms, and how TGUXLabelBuddies ties captions to the fields beside them. Each test
 * builds its widgets, asks QAccessible for their interface and drives them only through that
 * interface's actions. It then compares roles, names, checkable and checked state, the offered
 * actions and the clicked signal.
 */
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXToolbutton.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// What assistive technology is told about the library's buttons, and the
// captions that name the fields beside them.
class tst_GUXAccessibility : public QObject {
    Q_OBJECT

private slots:
    void buttonKinds_data();
    void buttonKinds();
    void pressActionClicksOnce();
    void disabledButtonOffersNoPress();
    void groupButtonsReportWhichIsDown();
    void labelsNameTheFieldBeside_data();
    void labelsNameTheFieldBeside();
};

void tst_GUXAccessibility::buttonKinds_data()
{
    QTest::addColumn<int>("kind");  // 0 plain, 1 check style, 2 group, 3 drop-down
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("checkable");
    // Only the drop-down button reports ButtonMenu. The check-style and group buttons are
    // checkable push buttons, and none of them starts checked.
    QTest::newRow("plain") << 0 << int(QAccessible::PushButton) << false;
    QTest::newRow("check style") << 1 << int(QAccessible::PushButton) << true;
    QTest::newRow("group") << 2 << int(QAccessible::PushButton) << true;
    QTest::newRow("drop-down") << 3 << int(QAccessible::ButtonMenu) << false;
}

void tst_GUXAccessibility::buttonKinds()
{
    QFETCH(int, kind);
    QFETCH(int, role);
    QFETCH(bool, checkable);
    QWidget bar;
    // The button is owned by bar and deleted with it.
    auto* button = new TGUXToolbutton(QStringLiteral("&Speichern"), &bar);
    QMenu menu;
    if (kind == 1)
        button->setStyle(tasCheck);
    if (kind == 2)
        button->setGroupIndex(1);
    if (kind == 3)
        button->setDropDownMenu(&menu);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    QVERIFY(face);
    QCOMPARE(int(face->role()), role);
    // The name is the caption without the & that marks its shortcut.
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Speichern"));
    QCOMPARE(bool(face->state().checkable), checkable);
    QVERIFY(!face->state().checked);
    const QStringList actions = face->actionInterface()->actionNames();
    QVERIFY(actions.contains(QAccessibleActionInterface::pressAction()));
    // Even a checkable button offers press, never toggle.
    QVERIFY(!actions.contains(QAccessibleActionInterface::toggleAction()));
}

void tst_GUXAccessibility::pressActionClicksOnce()
{
    TGUXToolbutton button(QStringLiteral("Auslesen"));
    // The spy counts clicked, so a press through the interface must emit it exactly once.
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!button.Down());  // a push button is never left down
    QVERIFY(!face->state().checked);
}

void tst_GUXAccessibility::disabledButtonOffersNoPress()
{
    TGUXToolbutton button(QStringLiteral("Löschen"));
    button.setEnabled(false);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    // A disabled button offers no press, and asking for one anyway emits nothing.
    QVERIFY(!face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 0);
}

void tst_GUXAccessibility::groupButtonsReportWhichIsDown()
{
    QWidget bar;
    auto* week = new TGUXToolbutton(QStringLiteral("diese Woche"), &bar);
    auto* month = new TGUXToolbutton(QStringLiteral("diesen Monat"), &bar);
    // With the same group index, pressing one button puts it down and the other up, and checked
    // reports which is down.
    week->setGroupIndex(1);
    month->setGroupIndex(1);
    QAccessibleInterface* weekFace = QAccessible::queryAccessibleInterface(week);
    QAccessibleInterface* monthFace = QAccessible::queryAccessibleInterface(month);
    weekFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(weekFace->state().checked);
    QVERIFY(!monthFace->state().checked);
    monthFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!weekFace->state().checked);
    QVERIFY(monthFace->state().checked);
}

void tst_GUXAccessibility::labelsNameTheFieldBeside_data()
{
    QTest::addColumn<int>("layout");  // 0 grid, 1 box row
    QTest::newRow("grid") << 0;
    QTest::newRow("box row") << 1;
}

void tst_GUXAccessibility::labelsNameTheFieldBeside()
{
    QFETCH(int, layout);
    QWidget form;
    auto* caption = new QLabel(QStringLiteral("Betreff"), &form);
    auto* field = new QLineEdit(&form);
    auto* buttonCaption = new QLabel(QStringLiteral("Aktion"), &form);
    auto* button = new QPushButton(QStringLiteral("Los"), &form);
    // Layout 0 puts the captions in a grid, with the field spanning two cells; layout 1 puts
    // everything in one box row. attach must pair the caption with the field beside it in both.
    if (layout == 0) {
        auto* grid = new QGridLayout(&form);
        grid->addWidget(caption, 0, 0);
        grid->addWidget(field, 0, 1, 1, 2);
        grid->addWidget(buttonCaption, 1, 0);
        grid->addWidget(button, 1, 1);
    } else {
        auto* column = new QVBoxLayout(&form);
        auto* row = new QHBoxLayout;
        row->addWidget(caption);
        row->addWidget(field);
        row->addWidget(buttonCaption);
        row->addWidget(button);
        column->addLayout(row);
    }
    // After attach, the field's accessible name is its caption's text.
    TGUXLabelBuddies::attach(&form);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Betreff"));
    QVERIFY(!buttonCaption->buddy());  // a button is named by its own caption
}

QTEST_MAIN(tst_GUXAccessibility)
#include "tst_GUXAccessibility.moc"
