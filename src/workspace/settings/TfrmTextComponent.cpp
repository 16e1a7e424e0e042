/*
 * Builds and runs the text-block picker: a stacked page holds a list grid and a detail editor,
 * both working on Blocks->QueryComponent, with a navigator and four tool buttons below. Each show
 * switches to the list, activates the blocks and decides whether "Übernehmen" is enabled; the data
 * set's hooks switch to the details on a new record and recompute that button after each post or
 * delete. Taking posts a pending edit first, then asks Blocks to take the current block with the
 * current time and user name. Every way out closes the blocks and ends the dialog with
 * Blocks->Result() as its result.
 */
#include "workspace/settings/TfrmTextComponent.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXDBNavigator.h"
#include "GUX/TGUXDataSetSource.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXFieldBinder.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditActions.h"
#include "platform/TJEXRichEditBinding.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXEditorParts.h"
#include "workspace/settings/TJEXTextBlocks.h"
#include "ui/TJEXUiContext.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

TfrmTextComponent::TfrmTextComponent(const QSqlDatabase& db, const QString& userName, TJEXUiContext& ui,
                                     QWidget* owner)
    : QDialog(owner), FUserName(userName), m_ui(ui)
{
    setObjectName(QStringLiteral("frmTextComponent"));
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Textblöcke"));
    // Blocks must exist before Build, which hands Blocks->QueryComponent to the grid, the
    // navigator, the field binder and the data set hooks.
    Blocks = new TJEXTextBlocks(db, this);
    Build();
    resize(640, 480);
}

TfrmTextComponent::~TfrmTextComponent() = default;

void TfrmTextComponent::Build()
{
    auto* column = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Textblöcke"), this);
    QFont bold = header->font();
    bold.setBold(true);
    // The heading is 1.3 times the default size, e.g. 9 pt becomes 11.7 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    header->setFont(bold);
    column->addWidget(header);

    pPage = new QStackedWidget(this);
    pPage->setObjectName(QStringLiteral("pPage"));
    pList = new QWidget(pPage);
    pList->setObjectName(QStringLiteral("pList"));
    auto* listColumn = new QVBoxLayout(pList);
    gridComponent = new TDBJEXGrid(pList);
    gridComponent->setObjectName(QStringLiteral("gridComponent"));
    gridComponent->AddColumn(QStringLiteral("ID"), QStringLiteral("lfd.Nr"), 60);
    gridComponent->AddColumn(QStringLiteral("BESCHREIBUNG"), QStringLiteral("Beschreibung"), 420);
    gridComponent->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid, the navigator and the field binders below all work on this one data set.
    gridComponent->setDataSet(&Blocks->QueryComponent);
    // Set up as every list: Tab goes on to the next control, Enter shows the row's details.
    m_ui.GridHelper().Init(gridComponent);
    listColumn->addWidget(gridComponent);
    pEdit = new QWidget(pPage);
    pEdit->setObjectName(QStringLiteral("pEdit"));
    auto* editColumn = new QVBoxLayout(pEdit);
    edText = new QLineEdit(pEdit);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setMaxLength(255);
    edText->setPlaceholderText(QStringLiteral("Beschreibung"));
    rvText = new TJEXRichEdit(pEdit);
    rvText->setObjectName(QStringLiteral("rvTextComponent"));
    tlbText = TJEXEditorParts::richTextToolbar(pEdit, m_ui.ActionList(), "tlbText");
    editColumn->addWidget(edText);
    editColumn->addWidget(tlbText);
    editColumn->addWidget(rvText, 1);
    pPage->addWidget(pList);
    pPage->addWidget(pEdit);
    column->addWidget(pPage, 1);

    auto* tools = new TGUXPanel(this);
    Navigator = new TGUXDBNavigator(tools);
    Navigator->setDataSource(new TGUXDataSetSource(&Blocks->QueryComponent, this));
    tools->addControl(Navigator);
    const auto button = [tools](const QString& caption, const char* name) {
        auto* b = new TGUXToolbutton(caption, tools);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnList = button(QStringLiteral("&Liste"), "btnList");
    btnDetails = button(QStringLiteral("&Details"), "btnDetails");
    btnOk = button(QStringLiteral("&Übernehmen"), "btnOk");
    btnClose = button(QStringLiteral("S&chliessen"), "btnClose");
    // Only the two page buttons are checkable; SelectPage keeps exactly one of them checked.
    for (TGUXToolbutton* page : {btnList, btnDetails}) {
        page->setCheckable(true);
        tools->addControl(page);
    }
    tools->addControlRight(btnClose);
    tools->addControlRight(btnOk);
    column->addWidget(tools);

    FBinder = new TJEXFieldBinder(&Blocks->QueryComponent, this);
    FBinder->bind(edText, QStringLiteral("BESCHREIBUNG"));
    // A failed field write is shown through the UI context instead of leaving the edit as an
    // exception.
    FBinder->onError = [this](const EDatabaseError& error) { m_ui.ShowDatabaseError(error); };
    // LANGTEXT goes into the rich edit through the same binder; the binding has the dialog as
    // parent, so Qt frees it with the dialog.
    new TJEXRichEditBinding(&Blocks->QueryComponent, FBinder, rvText, QStringLiteral("LANGTEXT"), QString(), this);

    connect(btnList, &QAbstractButton::clicked, this, [this] { SelectPage(1); });
    connect(btnDetails, &QAbstractButton::clicked, this, [this] { SelectPage(2); });
    connect(btnOk, &QAbstractButton::clicked, this, [this] { btnOkClick(); });
    connect(btnClose, &QAbstractButton::clicked, this, [this] { reject(); });
    gridComponent->OnDblClickCell = [this](int, int) { gridComponentDblClickCell(); };
    // A new record, e.g. inserted from the navigator, opens the details with the cursor in the
    // description.
    Blocks->QueryComponent.onNewRecord = [this](TJEXDataSet&) {
        SelectPage(2);
        edText->setFocus();
    };
    // Posting or deleting can change whether a block may be taken, so the button is worked out
    // again.
    Blocks->QueryComponent.afterPost = [this](TJEXDataSet&) { UpdateOk(); };
    Blocks->QueryComponent.afterDelete = [this](TJEXDataSet&) { UpdateOk(); };
}

QByteArray TfrmTextComponent::RichStream() const
{
    return Blocks->RichStream();
}

void TfrmTextComponent::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormActivate runs on every show, so the dialog always opens on the list.
    FormActivate();
}

void TfrmTextComponent::FormActivate()
{
    SelectPage(1);
    // A failed activation is reported but the dialog still shows; UpdateOk then enables the button
    // as CanTake() says.
    try {
        Blocks->Activate();
    } catch (const EDatabaseError& error) {
        m_ui.Dialog().Error(error.userText());
    }
    UpdateOk();
}

void TfrmTextComponent::UpdateOk()
{
    btnOk->setEnabled(Blocks->CanTake());
}

void TfrmTextComponent::SelectPage(int tag)
{
    // Any tag but 2 shows the list, so 0 or 3 behave like 1.
    pPage->setCurrentWidget(tag == 2 ? pEdit : pList);
    btnList->setChecked(tag != 2);
    btnDetails->setChecked(tag == 2);
}

void TfrmTextComponent::gridComponentDblClickCell()
{
    SelectPage(2);
}

void TfrmTextComponent::btnOkClick()
{
    try {
        // A block being edited is saved first, so what is taken is what is stored.
        if (Blocks->QueryComponent.isEditing() && !Blocks->QueryComponent.post())
            return;
        // When Take refuses, the dialog stays open on the current page and the user can choose
        // again.
        if (!Blocks->Take(TJEXClock::now(), FUserName))
            return;
    } catch (const EDatabaseError& error) {
        m_ui.Dialog().Error(error.userText());
        return;
    }
    // FormClose runs before done, so Result() is read after the blocks are closed.
    FormClose();
    done(Blocks->Result());
}

void TfrmTextComponent::reject()
{
    // Escape and "Schliessen" end here too; the result is Blocks->Result(), not QDialog::Rejected,
    // so callers test that value.
    FormClose();
    done(Blocks->Result());
}

void TfrmTextComponent::closeEvent(QCloseEvent* event)
{
    FormClose();
    // QDialog::closeEvent rejects a dialog that is still visible, which leads into reject() above,
    // so on this path the blocks are closed and the result set once more.
    setResult(Blocks->Result());
    QDialog::closeEvent(event);
}

void TfrmTextComponent::FormClose()
{
    Blocks->Close();
}
