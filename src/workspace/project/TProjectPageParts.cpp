/*
 * Builds the widgets the project and the archive page share (tool buttons, group boxes, progress
 * bars, date pickers, status and priority boxes), each given the object name passed in. It also
 * reads fields of the project list's current row, falling back to empty values when there is no
 * row. Record changes run wrapped so that a database error is shown and counts as a refusal, and
 * it opens the customer information and the print dialog. The functions keep no state and need no
 * order of calls.
 */
#include "workspace/project/TProjectPageParts.h"

#include "GUX/TGUXBlankDateEdit.h"
#include "GUX/TGUXDateTimeEdit.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "print/IJEXPrintDialog.h"
#include "workspace/project/TfrmCustomerInfo.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace TProjectPageParts {

TGUXToolbutton* toolButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new TGUXToolbutton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

TGUXGroupBox* groupBox(const QString& caption, const char* name, QWidget* parent)
{
    auto* box = new TGUXGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    // Constructing the layout with the box as parent installs it as the box's layout, so callers
    // add children through box->layout().
    new QVBoxLayout(box);
    return box;
}

QProgressBar* progressBar(const char* name, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    // With range 0 to 100 and the format "%v %", a value of 42 shows as "42 %".
    bar->setRange(0, 100);
    bar->setFormat(QStringLiteral("%v %"));
    return bar;
}

QDateTimeEdit* datePicker(const char* name, QWidget* parent)
{
    auto* picker = new TGUXDateTimeEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Qt shows the special value text when the value equals the minimum, so a single space makes
    // the minimum date look blank.
    picker->setSpecialValueText(QStringLiteral(" "));
    TGUXBlankDateEdit::install(picker);  // a date can be typed into the empty field
    return picker;
}

QComboBox* codeBox(const char* name, const QStringList& captions, TGUXImageList* images, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Entry i takes image i, so the captions must follow the order of the image list.
    for (int i = 0; i < captions.size(); ++i)
        box->addItem(images->icon(i), captions.at(i));
    box->setIconSize(QSize(16, 16));
    // Wide enough for the longest caption in either style (the dark one has wider frames).
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

void showIndex(QComboBox* box, int index)
{
    // The blocker suppresses currentIndexChanged until the end of the function, so handlers
    // connected to the box do not take this selection as the user's.
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

QString rowText(const TJEXDataSet& projects, const char* field)
{
    // A closed or empty data set gives an empty string instead of reading a field with no row
    // behind it.
    if (!projects.isOpen() || projects.isEmpty())
        return QString();
    return projects.value(QString::fromLatin1(field)).toString();
}

int rowInt(const TJEXDataSet& projects, const char* field)
{
    // Gives 0 without a row; QVariant::toInt also gives 0 for a null or non-numeric value.
    if (!projects.isOpen() || projects.isEmpty())
        return 0;
    return projects.value(QString::fromLatin1(field)).toInt();
}

TJEXProjectRecord::Outcome reportedOutcome(TJEXUiContext& ui, const std::function<TJEXProjectRecord::Outcome()>& change)
{
    // Only EDatabaseError is caught; any other exception passes to the caller.
    try {
        return change();
    } catch (const EDatabaseError& error) {
        ui.ShowDatabaseError(error);
        // After the error is shown, the caller handles it like any other refusal.
        return TJEXProjectRecord::Outcome::Refused;
    }
}

void showCustomerInfo(TDM1& dm, TJEXUiContext& ui, const TJEXDataSet& projects, QWidget* parent)
{
    // Without a current row no dialog opens.
    if (!projects.isOpen() || projects.isEmpty())
        return;
    TfrmCustomerInfo info(dm, ui, parent);
    info.SetCustomerId(projects.value(QStringLiteral("ADDR_ID")).toInt());
    info.SetProjectId(projects.value(QStringLiteral("ZP_ID")).toInt());
    // The dialog lives on the stack, and exec blocks until the user closes it.
    info.exec();
}

void printProject(int projectId)
{
    // Without an installed print dialog the call does nothing.
    if (auto* print = IJEXPrintDialog::instance())
        print->printProject(projectId);
}

}  // namespace TProjectPageParts
