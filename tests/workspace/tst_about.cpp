#include "GUX/TGUXButton.h"
#include "workspace/frame/TJEXAboutInfo.h"
#include "workspace/frame/TfrmAbout.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

class TstAbout : public QObject {
    Q_OBJECT

private slots:
    void showsVersionOnceAndCopyrightYear();
    void missingVersionShowsQuestionMarks();
    void contactLinksInOrder();
    void escapeAndCloseButtonClose_data();
    void escapeAndCloseButtonClose();
};

void TstAbout::showsVersionOnceAndCopyrightYear()
{
    TfrmAbout about;
    TJEXVersionInfo info;
    info.major = 1;
    info.minor = 5;
    info.release = 2;
    info.build = 77;
    info.valid = true;
    about.setVersionInfo(info);
    about.setToday(QDate(2031, 6, 1));
    about.pAbout->setCurrentWidget(about.pContact);
    about.show();
    about.hide();
    about.show();
    QCOMPARE(about.pAbout->currentWidget(), about.pInfo);
    QCOMPARE(about.windowTitle(), QStringLiteral("Info"));
    QVERIFY(about.lblVersion->text().contains(QStringLiteral("Programmversion")));
    QCOMPARE(about.lblVersion->text().count(QStringLiteral("1.5.2 Build 77")), 1);
    QCOMPARE(about.lblDeveloper->text().count(QString::fromUtf8(TJEXAboutInfo::Developers)), 1);
    QVERIFY(about.lblCopyright->text().contains(QStringLiteral("2018-2031")));
    QCOMPARE(about.size(), QSize(521, 404));
}

void TstAbout::missingVersionShowsQuestionMarks()
{
    TfrmAbout about;
    about.setVersionInfo(TJEXVersionInfo{});
    about.show();
    QVERIFY(about.lblVersion->text().endsWith(QStringLiteral("<font style=\"font-size:10pt\"> ?\?</font>")));
}

// Each of the five labels must start with its HTML-escaped caption, then a line break, then a
// link. The email entry links with mailto, and the website entry shows the address as its link
// text.
void TstAbout::contactLinksInOrder()
{
    TfrmAbout about;
    QCOMPARE(about.ContactLinks.size(), 5);
    const QStringList starts{"Besuchen Sie uns im Internet", "Fragen, Anregungen, Kontakt, per Email unter",
                             "Anwenderforum, für und von Anwendern", "Fehlermeldungen oder Wünsche unter",
                             "ORBEKA auf Facebook"};
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY2(about.ContactLinks.at(i)->text().startsWith(starts.at(i).toHtmlEscaped() + "<br><a href="),
                 qPrintable(about.ContactLinks.at(i)->text()));
    QVERIFY(about.ContactLinks.at(1)->text().contains(
        QStringLiteral("href=\"mailto:%1\"").arg(QString::fromUtf8(TJEXAboutInfo::ContactMail))));
    QVERIFY(about.ContactLinks.at(0)->text().contains(QString::fromUtf8(TJEXAboutInfo::Website) + "</a>"));
}

void TstAbout::escapeAndCloseButtonClose_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc on a control") << true;
    QTest::newRow("Schließen") << false;
}

// Both data rows must hide the form. Window exposure is awaited first so that the Escape key (sent
// to the tab bar, a control inside the form) or the click on btnCancel reaches a shown window.
void TstAbout::escapeAndCloseButtonClose()
{
    QFETCH(bool, escape);
    TfrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    if (escape)
        QTest::keyClick(about.pAbout->tabBar(), Qt::Key_Escape);
    else
        QTest::mouseClick(about.btnCancel, Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

QTEST_MAIN(TstAbout)
#include "tst_about.moc"
