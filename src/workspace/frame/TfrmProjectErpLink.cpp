// The main window's ties to the ERP: the document edit with its tool and info
// panels, the customer edit and the customer data group, billing entry and the
// print entries. The logic lives in TJEXProjectErpLink; these handlers connect
// the controls and report database errors.
#include "workspace/frame/TfrmProject.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "billing/TfrmFinish.h"
#include "billing/TfrmSelectProcess.h"
#include "data/TDM1.h"
#include "platform/TJEXDataSet.h"
#include "print/IJEXPrintDialog.h"
#include "signin/TJEXClients.h"
#include "workspace/TJEXCustomerInfo.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/TJEXProjectErpLink.h"
#include "workspace/TJEXProjectRecord.h"
#include "workspace/TfrmAddress.h"
#include "workspace/times/TTimeList.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Makes a tool button with its caption and object name; the caller places it in a panel or layout.
TGUXToolbutton* linkButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new TGUXToolbutton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Makes a value label whose text can be selected with the mouse. The caller fills it from the
// current row.
QLabel* infoLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The customer copy shown in the customer data group: caption and column.
const std::pair<const char*, const char*> CustomerFields[] = {
    {"Anrede", "KUN_ANREDE"},   {"Name 1", "KUN_NAME1"}, {"Name 2", "KUN_NAME2"}, {"Name 3", "KUN_NAME3"},
    {"Abteilung", "KUN_ABTEILUNG"}, {"Straße", "KUN_STRASSE"},
    {"Ort", "KUN_ORT"},  // country, postcode and town on one line
};

}  // namespace

// ---- Building -----------------------------------------------------------------------------------

void TfrmProject::BuildErpLinkControls()
{
    // The document edit's and the customer edit's buttons (one icon: the style makes it anew per call).
    const QIcon pickIcon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    // The same icon object goes to both trailing actions. The document edit's action opens the
    // process choice; the customer edit's action opens the address choice.
    ReceiptButton = Receipt->addAction(pickIcon, QLineEdit::TrailingPosition);
    ReceiptButton->setObjectName(QStringLiteral("ReceiptButton"));
    ReceiptButton->setToolTip(QStringLiteral("Vorgang zuweisen"));
    CustomerButton = CustomerEdit->addAction(pickIcon, QLineEdit::TrailingPosition);
    CustomerButton->setObjectName(QStringLiteral("CustomerButton"));
    // The customer edit takes typing so a customer number can be entered by hand. The document
    // edit next to it stays read-only.
    CustomerEdit->setReadOnly(false);
    CustomerEdit->setToolTip(QStringLiteral("mit F3 gelangen Sie in die Adressauswahl"));
    // A widget shortcut only fires while the customer edit has focus. The enabled check keeps F3
    // from opening the address choice while the row forbids document fields.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), CustomerEdit);
    f3->setContext(Qt::WidgetShortcut);
    connect(f3, &QShortcut::activated, this, [this] {
        if (CustomerEdit->isEnabled())
            CustomerEditClick();
    });

    // Under the document edit: its tool panel and its kind and last change.
    auto* fields = static_cast<QGridLayout*>(grpProject->layout());
    ReceiptToolPanel = new TGUXPanel(grpProject);
    ReceiptToolPanel->setObjectName(QStringLiteral("ReceiptToolPanel"));
    btnRefreshReceipt = linkButton(QStringLiteral("Aktualisieren"), "btnRefreshReceipt", ReceiptToolPanel);
    btnRemoveReceipt = linkButton(QStringLiteral("Entfernen"), "btnRemoveReceipt", ReceiptToolPanel);
    ReceiptToolPanel->addControl(btnRefreshReceipt);
    ReceiptToolPanel->addControl(btnRemoveReceipt);
    ReceiptPanel = new QWidget(grpProject);
    ReceiptPanel->setObjectName(QStringLiteral("ReceiptPanel"));
    auto* info = new QHBoxLayout(ReceiptPanel);
    info->setContentsMargins(0, 0, 0, 0);
    lblReceiptKind = infoLabel("lblReceiptKind", ReceiptPanel);
    lblReceiptChanged = infoLabel("lblReceiptChanged", ReceiptPanel);
    info->addWidget(lblReceiptKind);
    info->addStretch(1);
    info->addWidget(lblReceiptChanged);
    // New rows go below the existing ones. BuildProjectFields fills rows 0 to 3, so rowCount() is
    // 4: the tool panel lands in row 4 and the info line in row 5. Both span columns 1 to 3, like
    // the customer and document edits above them.
    const int row = fields->rowCount();
    fields->addWidget(ReceiptToolPanel, row, 1, 1, 3);
    fields->addWidget(ReceiptPanel, row + 1, 1, 1, 3);

    // The customer data group: the copied address, read-only, and its remove button,
    // two caption/value pairs per line so the lists above keep their rows at 1280x800.
    auto* form = new QGridLayout;
    // Only the value columns 1 and 3 stretch, so the captions in columns 0 and 2 keep their
    // natural width.
    form->setVerticalSpacing(0);
    form->setContentsMargins(0, 0, 0, 0);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    int cell = 0;
    // Fields are placed two per line at row cell/2, with the caption in column (cell%2)*2 and the
    // value beside it. With the seven fields, "Ort" is cell 6: row 3, columns 0 and 1. The labels
    // are appended in the same order as CustomerFields, which ShowErpLinkState relies on.
    for (const auto& [caption, column] : CustomerFields) {
        QLabel* value = infoLabel(column, KundatGB);
        CustomerLabels.append(value);
        form->addWidget(new QLabel(QString::fromUtf8(caption), KundatGB), cell / 2, (cell % 2) * 2);
        form->addWidget(value, cell / 2, (cell % 2) * 2 + 1);
        ++cell;
    }
    // After the loop cell is 7, so the button goes to row 3, column 2, spanning two columns beside
    // "Ort". With an even field count it would start a line of its own in column 0.
    btnDeleteAddress = linkButton(QStringLiteral("Adresse entfernen"), "btnDeleteAddress", KundatGB);
    btnDeleteAddress->setToolTip(QStringLiteral("Adresse aus dem Projekt löschen"));
    // Beside the last line when it has room there, else on a line of its own.
    form->addWidget(btnDeleteAddress, cell / 2, cell % 2 ? 2 : 0, 1, 2, Qt::AlignLeft);
    // Added as a child layout, so its caption labels become children of the group.
    static_cast<QBoxLayout*>(KundatGB->layout())->addLayout(form);
}

void TfrmProject::ConnectErpLink()
{
    // The controls must exist before ErpLink and the connections below use them.
    BuildErpLinkControls();
    ErpLink = new TJEXProjectErpLink(DM, *Projects, *Record, this);
    // Each request opens a fresh modal process dialog with the project, address and journal of the
    // request. The source is only passed when it is positive.
    ErpLink->SelectProcess = [this](const TJEXProcessRequest& request) {
        TfrmSelectProcess form(DM, this);
        form.SetProjectId(request.projectId);
        form.SetAddrId(request.addrId);
        form.SetJournalId(request.journalId);
        if (request.source > 0)
            form.SetSource(request.source);
        // The choice is filled from the dialog even when it was cancelled; ok tells the caller
        // whether to use it.
        TJEXProcessChoice choice;
        choice.ok = form.exec() == QDialog::Accepted;
        choice.articleAdded = form.ArticleAdded();
        choice.projectOnly = form.ProjectOnly();
        choice.addrId = form.AddrId();
        choice.foreignKey = form.ForeignKey();
        choice.sourceId = form.SourceId();
        choice.project = form.Project();
        choice.dueDate = form.DueDate();
        return choice;
    };
    // Returns 0 when no address dialog exists or the user cancels; otherwise it returns the chosen
    // customer id.
    ErpLink->PickAddress = [] {
        if (!frmAddress || frmAddress->exec() != QDialog::Accepted)
            return 0;
        return frmAddress->CustomerId();
    };
    // The billing dialog, made per run; true when everything was billed.
    ErpLink->ShowFinish = [this](int projectId) {
        TfrmFinish dialog(DM, this);
        dialog.SetProjectId(projectId);
        dialog.ShowModal();
        return dialog.AllesBerechnet();
    };
    ErpLink->HasBilledTimes = [this] { return Times->HasBilledTimes(); };
    ErpLink->CheckOpenTimes = [this] { return Times->CheckOpenTimes(); };
    // These callbacks let ErpLink reach the time list, the page switch and the global settings
    // without knowing the window.
    ErpLink->ShowListPage = [this] { ChangePage(btnProjectList); };
    ErpLink->DueDateAsBegin = [this] { return DM.Clients->GlobalSettings().values().dueDateAsBegin; };
    ErpLink->DescriptionArticle = [this] { return DM.Clients->GlobalSettings().values().descriptionArticle; };
    ErpLink->ClearTypedNumber = [this] {
        CustomerEdit->clear();
        CustomerEdit->setFocus();
    };

    connect(ReceiptButton, &QAction::triggered, this, [this] { selectProcess(); });
    connect(btnRefreshReceipt, &QAbstractButton::clicked, this, [this] { btnRefreshReceiptClick(); });
    connect(btnRemoveReceipt, &QAbstractButton::clicked, this, [this] { btnRemoveReceiptClick(); });
    connect(CustomerButton, &QAction::triggered, this, [this] { CustomerEditClick(); });
    // Enter moves focus on like Tab. The number itself is taken in by the editingFinished handler
    // below.
    connect(CustomerEdit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(CustomerEdit, &QLineEdit::editingFinished, this, [this] { CustomerEditExit(); });
    // textEdited fires only for user typing, not for setText, so filling the edit from the row is
    // never taken as a typed customer.
    connect(CustomerEdit, &QLineEdit::textEdited, this, [this] { ErpLink->CustomerTyped(); });
    connect(btnDeleteAddress, &QAbstractButton::clicked, this, [this] { btnDeleteAddressClick(); });
    connect(btnFinish, &QAbstractButton::clicked, this, [this] { btnFinishClick(); });
    connect(btnPrintArchiv, &QAbstractButton::clicked, this, [this] { btnPrintProject2Click(); });
    // The print dialog is installed after the window is made: the handlers ask for it.
    for (TGUXToolbutton* connected : {btnPrintProject2, btnPrintArchiv, btnFinish})
        connected->setProperty("ActionConnected", true);
    // The panels are redrawn when another row becomes current and when the current row's values
    // change. Value changes on other rows are ignored.
    connect(Projects, &TJEXProjectController::currentRowEvaluated, this, [this] { ShowErpLinkState(); });
    connect(qryProjects, &TJEXDataSet::rowValuesChanged, this, [this](int row) {
        if (row == qryProjects->currentRow())
            ShowErpLinkState();
    });
    // First fill, for the row that is current when the controls are connected.
    ShowErpLinkState();
}

// The document panels and the customer data follow the current row.
void TfrmProject::ShowErpLinkState()
{
    // Without an open, non-empty query every text is empty and documentId is -1, which hides both
    // document panels.
    const bool hasRow = qryProjects->isOpen() && !qryProjects->isEmpty();
    const auto text = [this, hasRow](const char* field) {
        return hasRow ? qryProjects->value(QString::fromLatin1(field)).toString() : QString();
    };
    const int documentId = hasRow ? qryProjects->value(QStringLiteral("VORGANG_ID")).toInt() : -1;
    ReceiptToolPanel->setVisible(documentId > 0);
    ReceiptPanel->setVisible(documentId > 0);
    lblReceiptKind->setText(text("BELEGART"));
    const QDateTime changed = hasRow ? qryProjects->value(QStringLiteral("GEAEND")).toDateTime() : QDateTime();
    // The change line is only shown for a valid GEAEND: the date as day.month.year hours:minutes,
    // followed by GEAEND_NAME. Otherwise the label is cleared.
    lblReceiptChanged->setText(changed.isValid()
                                   ? QStringLiteral("geändert %1 von %2")
                                         .arg(changed.toString(QStringLiteral("dd.MM.yyyy hh:mm")), text("GEAEND_NAME"))
                                   : QString());
    // While the user's typed customer number is kept, the row's KUN_NUM does not overwrite it.
    if (!ErpLink->KeepsTypedCustomer())
        CustomerEdit->setText(text("KUN_NUM"));
    // Index i of CustomerLabels matches CustomerFields[i]. The KUN_ORT entry is built by
    // TJEXCustomerInfo::PlaceLine from KUN_LAND, KUN_PLZ and KUN_ORT; every other entry shows its
    // column as text.
    for (int i = 0; i < CustomerLabels.size(); ++i)
        CustomerLabels[i]->setText(QLatin1String(CustomerFields[i].second) == QLatin1String("KUN_ORT")
                                       ? TJEXCustomerInfo::PlaceLine(text("KUN_LAND"), text("KUN_PLZ"), text("KUN_ORT"))
                                       : text(CustomerFields[i].second));
    // Removing the address needs a row that is not flagged deleted, has a positive ADDR_ID and is
    // editable under the user's rights.
    const bool editable = hasRow && !qryProjects->value(QStringLiteral("DEL_FLAG")).toBool()
                          && qryProjects->value(QStringLiteral("ADDR_ID")).toInt() > 0;
    btnDeleteAddress->setEnabled(editable && Projects->Rights().canEdit);
}

// ---- Handlers -----------------------------------------------------------------------------------

void TfrmProject::RunErpAction(const std::function<void()>& action)
{
    // Every ERP command runs through DM.RunReported, then redraws the document panels and customer
    // data from the current row.
    DM.RunReported(action);
    ShowErpLinkState();
}

void TfrmProject::selectProcess()
{
    RunErpAction([this] { ErpLink->selectProcess(); });
}

void TfrmProject::btnRefreshReceiptClick()
{
    RunErpAction([this] { ErpLink->RefreshReceipt(); });
}

void TfrmProject::btnRemoveReceiptClick()
{
    RunErpAction([this] { ErpLink->RemoveReceipt(); });
}

void TfrmProject::btnFinishClick()
{
    RunErpAction([this] { ErpLink->Finish(); });
}

void TfrmProject::CustomerEditClick()
{
    RunErpAction([this] { ErpLink->AssignCustomer(-1); });
}

void TfrmProject::CustomerEditExit()
{
    // The number is trimmed and captured by value before the action runs; "  1234 " is passed on
    // as "1234".
    const QString number = CustomerEdit->text().trimmed();
    RunErpAction([this, number] { ErpLink->CustomerNumberEntered(number); });
}

void TfrmProject::btnDeleteAddressClick()
{
    RunErpAction([this] { ErpLink->RemoveCustomer(); });
}

void TfrmProject::btnPrintProject2Click()
{
    // Without an installed print dialog the click does nothing.
    if (auto* print = IJEXPrintDialog::instance())
        print->printProject(CurrentProjectId());
}
