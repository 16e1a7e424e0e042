/*
 * Checks that the column chooser's header caption fits the dialog, once in the default look and
 * once after loading and switching on the dark visual style. Each data row builds the dialog and
 * waits until it is on screen. It then finds the caption label inside the info panel by its text
 * and compares the label's real width and right end with its size hint. The dark row puts the
 * global style sheet and style name back, so later rows start from the default look.
 */
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXStyle.h"
#include "ui/TfrmDbGridLayoutDialog.h"
#include "workspace/TJEXVisualStyle.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

// Dialog headers show their whole caption in both styles: a narrow dialog
// (the column chooser) grows rather than cut "Sichtbare Spalten".
class TstDialogHeaders : public QObject {
    Q_OBJECT

private slots:
    void columnChooserShowsWholeCaption_data();
    void columnChooserShowsWholeCaption();
};

void TstDialogHeaders::columnChooserShowsWholeCaption_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("Windows") << false;
    QTest::newRow("JEX Dark") << true;
}

void TstDialogHeaders::columnChooserShowsWholeCaption()
{
    QFETCH(bool, dark);
    TJEXVisualStyle style;
    if (dark) {
        // Loading must succeed before ActivateDark; otherwise the dark row would measure the
        // default look under the wrong name.
        QVERIFY(style.Load(QStringLiteral(TEMPALO_STYLE_FOLDER)));
        style.ActivateDark();
    }
    TfrmDbGridLayoutDialog chooser;
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // The first info panel found is searched; the chooser must contain one, or the dereference
    // fails.
    const auto labels = chooser.findChild<TGUXInfoPanel*>()->findChildren<QLabel*>();
    QLabel* caption = nullptr;
    for (QLabel* label : labels)
        if (label->text().contains(QStringLiteral("Sichtbare Spalten")))
            caption = label;
    QVERIFY(caption);
    QVERIFY(caption->text().contains(QStringLiteral("Spalten anzeigen oder verbergen")));
    // The whole caption lies inside the label and the label inside the dialog.
    QVERIFY2(caption->width() >= caption->sizeHint().width(),
             qPrintable(QStringLiteral("%1 < %2").arg(caption->width()).arg(caption->sizeHint().width())));
    // The size hint's width, mapped into dialog coordinates, is where the caption text ends; that
    // point must not lie past the dialog's right edge.
    QVERIFY(caption->mapTo(&chooser, QPoint(caption->sizeHint().width(), 0)).x() <= chooser.width());
    chooser.hide();
    if (dark) {
        // The style sheet and style name are application-wide, so without this the next test would
        // still run dark.
        qApp->setStyleSheet(QString());
        TGUXStyle::setActiveStyleName(QString::fromLatin1(TGUXStyle::windowsStyleName));
    }
}

QTEST_MAIN(TstDialogHeaders)
#include "tst_dialogheaders.moc"
