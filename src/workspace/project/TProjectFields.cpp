#include "workspace/project/TProjectFields.h"

#include "GUX/TGUXElidedText.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/TJEXDataSet.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/project/TProjectPageParts.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>

using namespace TProjectPageParts;

namespace {

QLabel* infoLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

TProjectFields::TProjectFields(QWidget* parent) : TGUXGroupBox(QStringLiteral("Projekt"), parent)
{
    setObjectName(QStringLiteral("grpProject"));
    new QGridLayout(this);
    buildFields();
    placeFields();
    buildEditButtons();
    buildDocumentPanels();
    TGUXLabelBuddies::attach(this);  // the fields are read out by their captions
}

void TProjectFields::buildFields()
{
    edDescription = new QLineEdit(this);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    // No widget limit: it would cut a longer pasted name silently (and count
    // an emoji twice); the save says how long a name may be.
    cbStatus = codeBox("cbStatus", TJEXTimeCodes::ProjectStatusItems(), TJEXProjectImages::StatusImages(), this);
    cbPriority = codeBox("cbPriority", TJEXTimeCodes::PriorityItems(), TJEXProjectImages::PriorityImages(), this);
    edProgress = new QSpinBox(this);
    edProgress->setObjectName(QStringLiteral("edProgress"));
    edProgress->setRange(0, 100);
    edProgress->setSuffix(QStringLiteral(" %"));
    Progress = progressBar("Progress", this);
    dtPlanStart = datePicker("dtPlanStart", this);
    dtPlanEnd = datePicker("dtPlanEnd", this);
    CustomerEdit = new QLineEdit(this);
    CustomerEdit->setObjectName(QStringLiteral("CustomerEdit"));
    CustomerEdit->setToolTip(QStringLiteral("mit F3 gelangen Sie in die Adressauswahl"));
    // What the tool tip says, seen without a mouse while the field is empty.
    CustomerEdit->setPlaceholderText(QStringLiteral("F3: Adressauswahl"));
    Receipt = new QLineEdit(this);
    Receipt->setObjectName(QStringLiteral("Receipt"));
    // The document is chosen through its own dialog; a customer also by typing its number.
    Receipt->setReadOnly(true);
    Receipt->setToolTip(QStringLiteral("mit F3 gelangen Sie in die Vorgangsauswahl"));
    Receipt->setPlaceholderText(QStringLiteral("F3: Vorgang zuweisen"));
}

void TProjectFields::placeFields()
{
    auto* grid = static_cast<QGridLayout*>(layout());
    const auto label = [this, grid](const QString& caption, int row, int column) {
        grid->addWidget(new QLabel(caption, this), row, column);
    };
    label(QStringLiteral("Projektname"), 0, 0);
    grid->addWidget(edDescription, 0, 1, 1, 3);
    label(QStringLiteral("Status"), 0, 4);
    grid->addWidget(cbStatus, 0, 5);
    label(QStringLiteral("Priorität"), 1, 4);
    grid->addWidget(cbPriority, 1, 5);
    label(QStringLiteral("Kunde"), 1, 0);
    grid->addWidget(CustomerEdit, 1, 1, 1, 3);
    label(QStringLiteral("Beleg"), 2, 0);
    grid->addWidget(Receipt, 2, 1, 1, 3);
    label(QStringLiteral("Fortschritt"), 2, 4);
    grid->addWidget(edProgress, 2, 5);
    label(QStringLiteral("Geplanter Start"), 3, 0);
    grid->addWidget(dtPlanStart, 3, 1);
    label(QStringLiteral("Geplantes Ende"), 3, 2);
    // The end date reaches under the status column's captions and the bar
    // stands under its fields: the row's captions and dates side by side
    // beside that column would make the group wider than a small window's room.
    grid->addWidget(dtPlanEnd, 3, 3, 1, 2);
    grid->addWidget(Progress, 3, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

// The document edit's and the customer edit's buttons (one icon: the style makes it anew per call).
void TProjectFields::buildEditButtons()
{
    const QIcon pickIcon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    QAction* receiptButton = Receipt->addAction(pickIcon, QLineEdit::TrailingPosition);
    receiptButton->setObjectName(QStringLiteral("ReceiptButton"));
    receiptButton->setText(QStringLiteral("Vorgang zuweisen"));  // what a screen reader says (the button shows its picture)
    receiptButton->setToolTip(QStringLiteral("Vorgang zuweisen (F3)"));
    // The field's button is no Tab stop: F3 in the field presses it.
    receiptButton->setShortcut(QKeySequence(Qt::Key_F3));
    receiptButton->setShortcutContext(Qt::WidgetShortcut);
    connect(receiptButton, &QAction::triggered, this, &TProjectFields::documentPickRequested);
    QAction* customerButton = CustomerEdit->addAction(pickIcon, QLineEdit::TrailingPosition);
    customerButton->setObjectName(QStringLiteral("CustomerButton"));
    customerButton->setText(QStringLiteral("Adressauswahl"));
    customerButton->setToolTip(QStringLiteral("Adressauswahl (F3)"));
    connect(customerButton, &QAction::triggered, this, &TProjectFields::customerPickRequested);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), CustomerEdit);
    f3->setContext(Qt::WidgetShortcut);
    connect(f3, &QShortcut::activated, this, [this] {
        if (CustomerEdit->isEnabled())
            emit customerPickRequested();
    });
}

// Under the fields, in one row across the group: the document's tool panel, its kind and its last change;
// the change line reaches to the group's right edge and gives way (its name shortened) only where that is
// too narrow.
void TProjectFields::buildDocumentPanels()
{
    m_receiptTools = new TGUXPanel(this);
    m_receiptTools->setObjectName(QStringLiteral("ReceiptToolPanel"));
    m_refreshReceipt = toolButton(QStringLiteral("Aktua&lisieren"), "btnRefreshReceipt", m_receiptTools);
    m_removeReceipt = toolButton(QStringLiteral("Ent&fernen"), "btnRemoveReceipt", m_receiptTools);
    m_receiptTools->addControl(m_refreshReceipt);
    m_receiptTools->addControl(m_removeReceipt);
    connect(m_refreshReceipt, &QAbstractButton::clicked, this, &TProjectFields::documentRefreshRequested);
    connect(m_removeReceipt, &QAbstractButton::clicked, this, &TProjectFields::documentRemoveRequested);
    m_receiptInfo = new QWidget(this);
    m_receiptInfo->setObjectName(QStringLiteral("ReceiptPanel"));
    auto* info = new QHBoxLayout(m_receiptInfo);
    info->setContentsMargins(0, 0, 0, 0);
    m_receiptKind = infoLabel("lblReceiptKind", m_receiptInfo);
    m_receiptChanged = infoLabel("lblReceiptChanged", m_receiptInfo);
    info->addWidget(m_receiptKind);
    // Its width comes from the row, not from the text: the changer's name gives way in a narrow group.
    m_receiptChanged->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_receiptChanged->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    info->addWidget(m_receiptChanged, 1);
    auto* document = new QHBoxLayout;
    document->addWidget(m_receiptTools);
    document->addWidget(m_receiptInfo, 1);
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addLayout(document, grid->rowCount(), 0, 1, 6);
}

void TProjectFields::showDocument(const TJEXDataSet& projects)
{
    const bool linked = rowInt(projects, "VORGANG_ID") > 0;
    m_receiptTools->setVisible(linked);
    m_receiptInfo->setVisible(linked);
    m_receiptKind->setText(rowText(projects, "BELEGART"));
    const QDateTime changed =
        projects.isOpen() && !projects.isEmpty() ? projects.value(QStringLiteral("GEAEND")).toDateTime() : QDateTime();
    const QString changedAt =
        changed.isValid() ? QStringLiteral("geändert %1 von ").arg(changed.toString(QStringLiteral("dd.MM.yyyy hh:mm")))
                          : QString();
    TGUXElidedText::show(m_receiptChanged, changed.isValid() ? changedAt + rowText(projects, "GEAEND_NAME") : QString(),
                         int(changedAt.size()));
    Receipt->setText((rowText(projects, "VRENUM") + QLatin1Char(' ') + rowText(projects, "BELEGART")).trimmed());
}

void TProjectFields::setEditable(bool enabled)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{CustomerEdit, cbPriority, edProgress, edDescription, Receipt, m_refreshReceipt,
                                         m_removeReceipt, dtPlanStart, dtPlanEnd, cbStatus})
        control->setEnabled(enabled);
}

void TProjectFields::markNameError(bool marked)
{
    edDescription->setStyleSheet(marked ? QStringLiteral("QLineEdit { border: 1px solid red; }") : QString());
    edDescription->setProperty("ErrorMark", marked);
    if (marked)
        edDescription->setFocus();
}
