/*
 * The address picker dialog built around TJEXAddressController: a group tree, a list page with
 * filter and grid, and an editor page bound to the controller's qryAddress. The widgets are built
 * on first show. Each showing refills the combos, loads the user's sort and filter field and
 * selects "Alle Gruppen", which runs the query. Typing in the filter starts a 100-ms timer that
 * drives Tick, while Enter or "Filtern" queries at once. The dialog is also the controller's
 * IJEXAddressInput: number edits keep refused text, and inputError names such a field before each
 * save. F12 takes the row over; done refuses OK for a delivery lock and cancels unsaved edits when
 * the dialog closes any other way.
 */
#include "workspace/address/TfrmAddress.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXDBEditButton.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXStyle.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXFieldBinder.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditBinding.h"
#include "platform/JexFunctions.h"
#include "signin/TJEXClients.h"
#include "ui/TJEXGridHelper.h"
#include "ui/TJEXUiContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmAddress* frmAddress = nullptr;

namespace {
const char* const kPlacementGroup = "SOFTWARE/Orbeka/Forms/TEMPALOENArticleForm";

// Typed letters become capitals before they reach the field.
QLineEdit* upperCase(QLineEdit* edit)
{
    // setText emits no textEdited, so the signal is emitted again with the capitals for every
    // receiver, including those that saw the lower-case text first. The repeated call finds no
    // lower case and stops.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (text != text.toUpper()) {
            // setText moves the cursor to the end, so the typing position is saved and restored.
            const int cursor = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(cursor);
            emit edit->textEdited(edit->text());
        }
    });
    return edit;
}

TGUXToolbutton* toolButton(const QString& caption, const QString& note, QWidget* parent)
{
    auto* b = new TGUXToolbutton(caption, parent);
    b->setToolTip(note);
    return b;
}
}  // namespace

TfrmAddress::TfrmAddress(TDM1& dm, TJEXUiContext& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_ui(ui), m_controller(dm, ui.Dialog(), this)
{
    setObjectName(QStringLiteral("frmAddress"));
    TGUXScreenFit::fitWhenShown(*this);
    setMinimumSize(780, 575);
    resize(980, 640);
    setWindowTitle(QStringLiteral("Adresse auswählen"));

    // 100 ms matches one tick of the controller's countdown. The timer stops itself once no search
    // is pending, for example after Tick has run the query.
    SearchTimer.setInterval(100);
    connect(&SearchTimer, &QTimer::timeout, this, [this] {
        m_ui.RunReported([this] { m_controller.Tick(); });
        if (!m_controller.SearchPending())
            SearchTimer.stop();
    });
    // Any change between browsing, editing and inserting enables or disables "Speichern" and
    // "Abbrechen".
    connect(&m_controller.qryAddress, &TJEXDataSet::stateChanged, this, [this] { updateEditButtons(); });
    // The geometry is restored in the constructor, so the first showing already uses it.
    loadPlacement();
}

// The controls are made when the picker is first shown: it is created at
// start-up, long before anybody picks an address.
void TfrmAddress::BuildForm()
{
    // Later calls return at once. setVisible, INIT and NewAddressClick all call this.
    if (pnlHeader)
        return;
    pnlHeader = new TGUXInfoPanel(this);
    pnlHeader->setHeadline(QStringLiteral("Adresse auswählen/ändern"));
    // The header image is set only when the image module and its 48-pixel collection exist.
    if (dmImages && dmImages->imgCollect48) {
        pnlHeader->setHeaderImageCollection(dmImages->imgCollect48);
        pnlHeader->setHeaderImageIndex(TdmImages::AddressImage);
    }

    tvGroups = new QTreeWidget(this);
    tvGroups->setHeaderHidden(true);
    tvGroups->setMinimumWidth(180);
    // This also fires while the tree is cleared and refilled; fillGroupTree suppresses that with
    // m_fillingTree.
    connect(tvGroups, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { groupChanged(item); });

    pager = new TGUXPageControl(this);
    pList = buildListPage();
    pGeneral = buildEditorPage();
    pager->addTab(pList, QStringLiteral("Liste"));
    pager->addTab(pGeneral, QStringLiteral("Allgemein"));

    auto* split = new QSplitter(this);
    split->addWidget(tvGroups);
    split->addWidget(pager);
    split->setStretchFactor(1, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(pnlHeader);
    root->addWidget(buildToolBar());
    root->addWidget(split, 1);
    // Calls made before btnSave existed returned early, so the state is set here.
    updateEditButtons();

    // The form sees every key first.
    installEventFilter(this);
    // The filter goes on the dialog and on every child that exists now, so F12, Esc and Ctrl+N
    // work from any field of the form.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    TGUXLabelBuddies::attach(this);  // fields are read out by their captions
}

void TfrmAddress::setVisible(bool visible)
{
    // The controls are built before Qt shows the dialog, so showEvent can use them.
    if (visible)
        BuildForm();
    QDialog::setVisible(visible);
}

TfrmAddress::~TfrmAddress()
{
    savePlacement();
    // The user's sort and filter field, while the connection is still there.
    try {
        // The user values are saved only with a live connection and a signed-in user. A database
        // error is swallowed here.
        if (m_dm.Clients->IsConnected() && !m_dm.Clients->Settings.ActiveUser.isEmpty())
            m_controller.SaveUserValues();
    } catch (const EDatabaseError&) {
        // Nothing to tell at shutdown; the values stay as stored before.
    }
}

QWidget* TfrmAddress::buildToolBar()
{
    auto* bar = new TGUXPanel(this);
    btnTakeOver = toolButton(QStringLiteral("Übernehmen"), QStringLiteral("(F12)"), bar);
    btnCancelEdit = toolButton(QStringLiteral("Abbrechen"), QStringLiteral("(STRG+ESC)"), bar);
    btnClose = toolButton(QStringLiteral("Schliessen"), QStringLiteral("(ESC)"), bar);
    btnNew = toolButton(QStringLiteral("Neu erstellen"), QStringLiteral("(STRG+N)"), bar);
    btnSave = toolButton(QStringLiteral("Speichern"), QStringLiteral("(STRG+S)"), bar);
    for (QWidget* b : {static_cast<QWidget*>(btnTakeOver), static_cast<QWidget*>(btnCancelEdit),
                       static_cast<QWidget*>(btnClose), static_cast<QWidget*>(btnNew), static_cast<QWidget*>(btnSave)})
        bar->addControl(b);
    connect(btnTakeOver, &QAbstractButton::clicked, this, &TfrmAddress::TakeOverClick);
    // "Schliessen" goes through reject and therefore through done, with its cancel of unsaved
    // edits.
    connect(btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(btnNew, &QAbstractButton::clicked, this, &TfrmAddress::NewAddressClick);
    // A cancel also makes afterCancel set read-only again from the edit right.
    connect(btnCancelEdit, &QAbstractButton::clicked, this, [this] { m_controller.qryAddress.cancel(); });
    connect(btnSave, &QAbstractButton::clicked, this,
            [this] { m_ui.RunReported([this] { m_controller.qryAddress.post(); }); });
    return bar;
}

QWidget* TfrmAddress::buildListPage()
{
    auto* page = new QWidget(this);
    auto* filterBar = new QHBoxLayout;
    cboFilterField = new QComboBox(page);
    for (const auto& f : TJEXAddressController::FilterFields())
        cboFilterField->addItem(f.caption);
    edFilter = new QLineEdit(page);
    edFilter->setPlaceholderText(QStringLiteral("suche"));
    btnFilter = new TGUXToolbutton(QStringLiteral("Filtern"), page);
    filterBar->addWidget(new QLabel(QStringLiteral("Filterfeld"), page));
    filterBar->addWidget(cboFilterField);
    filterBar->addWidget(new QLabel(QStringLiteral("Filter"), page));
    filterBar->addWidget(edFilter, 1);
    filterBar->addWidget(btnFilter);

    connect(cboFilterField, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_controller.SetFilterField(index); });
    // Every change reaches the controller, but only a non-empty text starts the countdown and so
    // the timer.
    connect(edFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_controller.FilterTextChanged(text);
        if (m_controller.SearchPending())
            SearchTimer.start();
    });
    // Stops any countdown and queries at once with the current text.
    auto runNow = [this] {
        SearchTimer.stop();
        m_controller.SetFilterText(edFilter->text());
        m_ui.RunReported([this] { m_controller.UpdateQuery(); });
    };
    connect(edFilter, &QLineEdit::returnPressed, this, runNow);
    connect(btnFilter, &QAbstractButton::clicked, this, runNow);

    grdAddress = new TDBJEXGrid(page);
    grdAddress->setObjectName(QStringLiteral("grdAddress"));
    // The key under which the grid helper keeps this grid's layout.
    grdAddress->setRegistryKey(QStringLiteral("ZEITEN_PROJEKT_ADRESSE"));
    grdAddress->AddColumn(QStringLiteral("KUN_LIEFSPERRE"), QStringLiteral("LS"), 30);
    grdAddress->AddColumn(QStringLiteral("KUNDENGRUPPE"), QStringLiteral("KG"), 40);
    grdAddress->AddColumn(QStringLiteral("KUNNUM1"), QStringLiteral("Kundennummer"), 100);
    grdAddress->AddColumn(QStringLiteral("KUN_NAME"), QStringLiteral("Kundenname"), 240);
    grdAddress->AddColumn(QStringLiteral("STRASSE"), QStringLiteral("Strasse"), 160);
    grdAddress->AddColumn(QStringLiteral("KUN_ADRESSE"), QStringLiteral("Ort"), 160);
    grdAddress->AddColumn(QStringLiteral("KUN_KRDLIMIT"), QStringLiteral("Kreditlimit"), 80);
    grdAddress->AddColumn(QStringLiteral("DIVERSES"), QStringLiteral("Diverses"), 120);
    grdAddress->setDataSet(&m_controller.qryAddress);
    grdAddress->setJEXMinRowHeight(25);
    // Rows whose KUN_LIEFSPERRE is "Y" are drawn in the alert text colour; row 0 is left as it is.
    grdAddress->OnGetCellColor = [this](int row, int, TDBJEXGrid::CellLook& look) {
        if (row >= 1 && grdAddress->GetValue(QStringLiteral("KUN_LIEFSPERRE"), row, "") == QLatin1String("Y"))
            look.text = TGUXStyle::alertTextColor();
    };
    // A double-click opens the editor page on the current row.
    grdAddress->OnDblClickCell = [this](int, int) { pager->setCurrentWidget(pGeneral); };
    grdAddress->OnCanSort = [this](int column) {
        // The column's field goes through SortBy, so CALC_NAME sorts by NAME1. The indicator then
        // follows the direction the controller chose.
        const QString field = grdAddress->Column(column).FieldName;
        m_ui.RunReported([&] { m_controller.SortBy(field); });
        grdAddress->horizontalHeader()->setSortIndicatorShown(true);
        grdAddress->horizontalHeader()->setSortIndicator(
            column, m_controller.SortDirection() == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    };

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(filterBar);
    layout->addWidget(grdAddress, 1);
    return page;
}

QLineEdit* TfrmAddress::boundEdit(const QString& field, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("ed") + field);
    // A maxLength of 0 or less keeps the QLineEdit default.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    m_binder->bind(edit, field);
    return edit;
}

namespace {
// A dynamic property used as a flag on each number edit.
const char* const RefusedInput = "refusedInput";  // the edit holds a text that is no number in range
}  // namespace

// A number field keeps what the user typed: a text that is no number in range
// never reaches the row as 0; the save names the field instead.
QLineEdit* TfrmAddress::numberEdit(const QString& field, const QString& caption, double maximum)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("ed") + field);
    // A refused text stays while the row is being edited, whatever else the
    // user types; a cancelled edit or another row shows the stored value.
    m_binder->bind(
        edit, field,
        [this, edit](const QVariant& v) {
            // While the row is being edited, reloads from the row do not overwrite a refused text.
            // Otherwise the flag is cleared and the stored value is shown.
            if (edit->property(RefusedInput).toBool() && m_controller.qryAddress.isEditing())
                return;
            edit->setProperty(RefusedInput, false);
            edit->setText(v.toString());
        },
        [this, edit, field, maximum]() -> QVariant {
            double value = 0;
            // A valid number goes into the row. Otherwise the row's current value is returned, so
            // the commit leaves the row unchanged while the edit keeps its text.
            if (TJEXAddressController::ParseNumber(edit->text(), 0, maximum, &value))
                return value;
            return m_controller.qryAddress.value(field);  // the row keeps its value; the edit keeps the text
        });
    connect(edit, &QLineEdit::textEdited, this, [this, edit, maximum] {
        double value = 0;
        // The flag is updated before the commit, so a reload during the commit already sees it.
        edit->setProperty(RefusedInput, !TJEXAddressController::ParseNumber(edit->text(), 0, maximum, &value));
        m_binder->commit(edit);
    });
    // Recorded for inputError, which reports the caption and range.
    m_numberFields.append({edit, caption, maximum});
    return edit;
}

QString TfrmAddress::inputError() const
{
    double value = 0;
    // The first invalid field wins. For example, "abc" in Kreditlimit gives a message naming
    // Kreditlimit and "abc", with the maximum in German format with two decimals. Empty text is
    // valid and counts as 0.
    for (const NumberField& f : m_numberFields)
        if (f.edit && !TJEXAddressController::ParseNumber(f.edit->text(), 0, f.maximum, &value))
            return QStringLiteral("Im Feld \u201E%1\u201C ist \u201E%2\u201C keine gültige Zahl (0 bis %3).")
                .arg(f.caption, f.edit->text(), QLocale(QLocale::German, QLocale::Germany).toString(f.maximum, 'f', 2));
    return {};
}

QWidget* TfrmAddress::buildEditorPage()
{
    // The binder has to exist before boundEdit, numberEdit and bindLists bind anything to it.
    m_binder = new TJEXFieldBinder(&m_controller.qryAddress, this);
    m_binder->onError = [this](const EDatabaseError& e) { m_ui.ShowDatabaseError(e); };
    auto* page = new QWidget(this);

    auto* address = new QGroupBox(QStringLiteral("Anschrift"), page);
    auto* a = new QFormLayout(address);
    a->addRow(QStringLiteral("Kundennr."), boundEdit(QStringLiteral("KUNNUM1"), 20));
    // The search term and the country code are turned into capitals as they are typed.
    a->addRow(QStringLiteral("Suchbegriff"), upperCase(boundEdit(QStringLiteral("MATCHCODE"), 255)));
    cboSalutation = new QComboBox(page);
    cboSalutation->setEditable(true);
    a->addRow(QStringLiteral("Anrede"), cboSalutation);
    a->addRow(QStringLiteral("Name 1"), boundEdit(QStringLiteral("NAME1"), 80));
    a->addRow(QStringLiteral("Name 2"), boundEdit(QStringLiteral("NAME2"), 80));
    a->addRow(QStringLiteral("Name 3"), boundEdit(QStringLiteral("NAME3"), 80));
    a->addRow(QStringLiteral("Straße"), boundEdit(QStringLiteral("STRASSE"), 100));
    edCountry = upperCase(boundEdit(QStringLiteral("LAND"), 2));
    edCountry->setMaximumWidth(40);
    edPostcode = new TGUXDBEditButton(page);
    edPostcode->setMaxLength(10);
    edPostcode->setButtonHint(QStringLiteral("Postleitzahlenverzeichis aufrufen"));
    m_binder->bind(edPostcode, QStringLiteral("PLZ"));
    edTown = new TGUXDBEditButton(page);
    edTown->setMaxLength(111);
    edTown->setButtonHint(QStringLiteral("Ortsverzeichnis aufrufen"));
    m_binder->bind(edTown, QStringLiteral("ORT"));
    auto* place = new QHBoxLayout;
    place->addWidget(edCountry);
    place->addWidget(edPostcode);
    place->addWidget(edTown, 1);
    a->addRow(QStringLiteral("Land/Plz/Ort"), place);

    auto* contact = new QGroupBox(QStringLiteral("Kommunikation"), page);
    auto* c = new QFormLayout(contact);
    c->addRow(QStringLiteral("Telefon"), boundEdit(QStringLiteral("TELE1"), 100));
    c->addRow(QStringLiteral("Telefon 2"), boundEdit(QStringLiteral("TELE2"), 100));
    c->addRow(QStringLiteral("Telefax"), boundEdit(QStringLiteral("FAX"), 100));
    c->addRow(QStringLiteral("Mobilfunk"), boundEdit(QStringLiteral("FUNK"), 100));
    c->addRow(QStringLiteral("eMail"), boundEdit(QStringLiteral("EMAIL"), 100));
    c->addRow(QStringLiteral("Internet"), boundEdit(QStringLiteral("INTERNET"), 100));
    c->addRow(QStringLiteral("Diverses"), boundEdit(QStringLiteral("DIVERSES"), 100));
    cbDeliveryLock = new QCheckBox(QStringLiteral("Liefersperre"), page);
    // Checked writes "Y" and unchecked writes "N".
    m_binder->bind(cbDeliveryLock, QStringLiteral("KUN_LIEFSPERRE"), QStringLiteral("Y"), QStringLiteral("N"));
    c->addRow(QString(), cbDeliveryLock);

    auto* assign = new QGroupBox(QStringLiteral("Zuweisungen"), page);
    auto* z = new QFormLayout(assign);
    cboGroup = new QComboBox(page);
    z->addRow(QStringLiteral("Gruppe"), cboGroup);
    cboPriceList = new QComboBox(page);
    z->addRow(QStringLiteral("Preisliste"), cboPriceList);
    z->addRow(QStringLiteral("Kreditlimit"), numberEdit(QStringLiteral("KUN_KRDLIMIT"), QStringLiteral("Kreditlimit"),
                                                         MaxCreditLimit));
    z->addRow(QStringLiteral("USt.-ID"), boundEdit(QStringLiteral("UST_NUM"), 25));
    z->addRow(QStringLiteral("Rabatt"), boundEdit(QStringLiteral("GRABATT")));
    cbTaxFree = new QCheckBox(QStringLiteral("MwSt-Frei"), page);
    m_binder->bind(cbTaxFree, QStringLiteral("MWST_FREI_FLAG"), QStringLiteral("Y"), QStringLiteral("N"));
    z->addRow(QString(), cbTaxFree);

    auto* info = new QGroupBox(QStringLiteral("Info"), page);
    edInfo = new TJEXRichEdit(info);
    // Binds the INFO rich text through the same binder. It is owned by this dialog.
    new TJEXRichEditBinding(&m_controller.qryAddress, m_binder, edInfo, QStringLiteral("INFO"), QString(), this);
    auto* i = new QVBoxLayout(info);
    i->addWidget(edInfo);

    bindLists();

    auto* grid = new QGridLayout(page);
    grid->addWidget(address, 0, 0);
    grid->addWidget(contact, 0, 1);
    grid->addWidget(assign, 1, 0);
    grid->addWidget(info, 1, 1);
    grid->setRowStretch(1, 1);
    return page;
}

// The combo boxes whose items come from settings and the customer groups.
void TfrmAddress::bindLists()
{
    m_binder->bind(
        cboSalutation, QStringLiteral("ANREDE"), [this](const QVariant& v) { cboSalutation->setCurrentText(v.toString()); },
        [this] { return QVariant(cboSalutation->currentText()); });
    // A salutation is free text, committed on every change of the text.
    connect(cboSalutation, &QComboBox::currentTextChanged, this, [this] { m_binder->commit(cboSalutation); });
    // Item i stands for price level i + 1.
    m_binder->bind(
        cboPriceList, QStringLiteral("PR_EBENE"), [this](const QVariant& v) { cboPriceList->setCurrentIndex(v.toInt() - 1); },
        [this] { return QVariant(cboPriceList->currentIndex() + 1); });
    // activated fires only on a user's choice, not on setCurrentIndex from loading a row, so
    // showing a row does not write it back.
    connect(cboPriceList, &QComboBox::activated, this, [this] { m_binder->commit(cboPriceList); });
    m_binder->bind(cboGroup, QStringLiteral("KUNDENGRUPPE"), true);
}

// ---- showing -----------------------------------------------------------------------

void TfrmAddress::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_initDone is reset in hideEvent. Nothing is loaded while the data module is closing.
    if (m_initDone || m_dm.InClose)
        return;
    m_initDone = true;  // once per showing: the dialog's own messages don't start it again
    m_ui.RunReported([this] {
        cboSalutation->clear();
        cboSalutation->addItems(m_controller.Salutations());
        cboPriceList->clear();
        cboPriceList->addItems(m_controller.PriceLevels());
        // PrepareShow opens qryCustomerGroups, so cboGroup can only be filled after this.
        m_controller.PrepareShow();
        cboGroup->clear();
        TJEXDataSet& groups = *m_dm.qryCustomerGroups;
        for (groups.first(); !groups.eof(); groups.next())
            cboGroup->addItem(groups.field(QStringLiteral("LANGBEZ")).asString(),
                              groups.field(QStringLiteral("GR")).asInteger());
        btnNew->setEnabled(m_controller.CanCreate());
        pager->setCurrentWidget(pList);
        // Signals are blocked so that clearing the filter does not start a countdown.
        edFilter->blockSignals(true);
        edFilter->clear();
        edFilter->blockSignals(false);
        m_controller.SetFilterText(QString());
        // Opens the list without a group first. INIT then loads the user values and queries again
        // through the group tree.
        m_controller.UpdateQuery();
        INIT();
    });
    // The binder reloads after the list is open, so the editor shows its current row.
    m_binder->reload();
    edFilter->setFocus();
}

void TfrmAddress::hideEvent(QHideEvent* event)
{
    SearchTimer.stop();
    // This lets the next showing run the whole set-up again.
    m_initDone = false;
    QDialog::hideEvent(event);
}

void TfrmAddress::INIT()
{
    BuildForm();
    SetFormCaption(this, QStringLiteral("Adresse auswählen"));
    // Puts m_searchString into the filter without starting a countdown.
    edFilter->blockSignals(true);
    edFilter->setText(m_searchString);
    edFilter->setCursorPosition(int(m_searchString.size()));
    edFilter->blockSignals(false);
    m_controller.SetFilterText(m_searchString);
    // The stored sort and filter field apply to the list the group selection opens.
    m_controller.LoadUserValues();
    // The combo's index change calls SetFilterField again with the same value.
    cboFilterField->setCurrentIndex(m_controller.FilterFieldIndex());
    // Ends with SelectGroup(-1), which opens the list with the stored sort and filter field
    // already applied.
    fillGroupTree();
    m_ui.GridHelper().Init(grdAddress);
    m_ui.GridHelper().GridLoadLayout(grdAddress);
    grdAddress->setActiveRowColor(grdAddress->palette().color(QPalette::Highlight));
}

void TfrmAddress::fillGroupTree()
{
    // clear() and adding items would fire currentItemChanged, and with it a query for each change.
    m_fillingTree = true;
    tvGroups->clear();
    const QList<TJEXAddressController::Group> groups = m_controller.LoadGroups();
    auto* all = new QTreeWidgetItem(tvGroups, {QStringLiteral("Alle Gruppen")});
    QFont bold = all->font(0);
    bold.setBold(true);
    all->setFont(0, bold);
    // -1 stands for all groups. For -1, BeforePost refuses a new row that has no group of its own.
    all->setData(0, Qt::UserRole, -1);
    for (const auto& g : groups) {
        auto* item = new QTreeWidgetItem(all, {g.name});
        item->setData(0, Qt::UserRole, g.id);
    }
    all->setExpanded(true);
    m_fillingTree = false;
    tvGroups->setCurrentItem(all);
    // Runs the query for "Alle Gruppen" once the guard is off.
    groupChanged(all);
}

void TfrmAddress::groupChanged(QTreeWidgetItem* item)
{
    if (m_fillingTree || !item)
        return;
    const int id = item->data(0, Qt::UserRole).toInt();
    m_ui.RunReported([&] { m_controller.SelectGroup(id); });
}

void TfrmAddress::updateEditButtons()
{
    // The dataset's stateChanged is connected in the constructor, before the buttons exist.
    if (!btnSave)
        return;  // not built yet: set when it is
    const bool editing = m_controller.qryAddress.isEditing();
    btnCancelEdit->setEnabled(editing);
    btnSave->setEnabled(editing);
}

// ---- actions -------------------------------------------------------------------------

void TfrmAddress::TakeOverClick()
{
    bool taken = false;
    m_ui.RunReported([&] { taken = m_controller.TakeOver(); });
    // The dialog is accepted only when TakeOver returned true; a refused post keeps it open.
    if (taken)
        done(QDialog::Accepted);
}

void TfrmAddress::NewAddressClick()
{
    bool created = false;
    m_ui.RunReported([&] { created = m_controller.NewAddress(); });
    if (created) {
        // Builds the form for a new row that was created before the dialog was first shown.
        BuildForm();
        pager->setCurrentWidget(pGeneral);
    }
}

void TfrmAddress::CloseWindow()
{
    done(QDialog::Rejected);
}

void TfrmAddress::done(int result)
{
    // A refused OK keeps the dialog open after the "Liefersperre" message.
    if (!m_controller.MayClose(result == QDialog::Accepted))
        return;
    if (result != QDialog::Accepted && m_controller.qryAddress.isEditing())
        m_controller.qryAddress.cancel();  // closing without taking over drops what was not saved
    // PrepareShow opens the customer groups again on the next showing.
    m_dm.qryCustomerGroups->close();
    QDialog::done(result);
}

bool TfrmAddress::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are handled only while the dialog is visible.
    if (event->type() == QEvent::KeyPress && isVisible()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12) {
            TakeOverClick();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {  // with or without Ctrl
            reject();
            return true;
        }
        // Exactly Ctrl, so Ctrl+Shift+N is not taken.
        if (key->key() == Qt::Key_N && key->modifiers() == Qt::ControlModifier) {
            NewAddressClick();
            return true;
        }
    }
    // All other events pass on unchanged.
    return QDialog::eventFilter(watched, event);
}

// ---- window placement -------------------------------------------------------------------

void TfrmAddress::loadPlacement()
{
    QSettings store(QStringLiteral("Orbeka"), QStringLiteral("Tempalo"));
    store.beginGroup(QLatin1String(kPlacementGroup));
    const QByteArray geometry = store.value(QStringLiteral("Geometry")).toByteArray();
    // Without stored geometry, as on the first run, the size set in the constructor stays.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

void TfrmAddress::savePlacement()
{
    QSettings store(QStringLiteral("Orbeka"), QStringLiteral("Tempalo"));
    store.beginGroup(QLatin1String(kPlacementGroup));
    // Called from the destructor, so the last size and position are kept.
    store.setValue(QStringLiteral("Geometry"), saveGeometry());
}
