#include "workspace/frame/TfrmProject.h"

#include "print/IJEXPrintDialog.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXBase.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/EDatabaseError.h"
#include "platform/Paths.h"
#include "platform/ProgramSettings.h"
#include "workspace/TJEXWindowPlacement.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXRichEdit.h"
#include "platform/JexFunctions.h"
#include "signin/TJEXClients.h"
#include "signin/forms/TfrmLogin.h"
#include "ui/TGUXDialog.h"
#include "workspace/TJEXAppIcons.h"
#include "workspace/TJEXCalendarController.h"
#include "workspace/TTodoListController.h"
#include "workspace/TJEXPaneSplitter.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/TJEXVisualStyle.h"
#include "workspace/TfrmAbout.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TfrmSettings.h"
#include "workspace/TfrmUserSettings.h"
#include "workspace/TJEXProjectRecord.h"
#include "workspace/calendar/TCalendarPage.h"
#include "workspace/TJEXListParts.h"
#include "workspace/project/TProjectListPage.h"
#include "workspace/times/TTimeList.h"
#include "workspace/times/TTimePane.h"
#include "workspace/todos/TTodoList.h"
#include "workspace/todos/TTodoPane.h"
#include "workspace/times/TRunningStampIndicator.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

TfrmProject* frmProject = nullptr;

const char* const TfrmProject::NoRightText = "Sie haben keine Berechtigung die Tempalo zu nutzen!";
const char* const TfrmProject::DeleteLocksText =
    "Es werden allle Nutzersperren gelöscht!\r\nStellen Sie sicher, dass kein anderer Benutzer mit dem Programm "
    "arbeitet. Ansonsten kann es zu Fehler im Programm kommen!";
const char* const TfrmProject::PositionKey = "SOFTWARE/Orbeka/Forms/TimeProjectForm";

namespace {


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
    new QVBoxLayout(box);
    return box;
}

QAction* checkableState(const QString& caption, const char* name, QObject* parent)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    return action;
}

}  // namespace

TfrmProject::TfrmProject(TDM1& dm, QWidget* parent) : QMainWindow(parent), DM(dm), FStyle(new TJEXVisualStyle)
{
    Projects = new TJEXProjectController(dm, this);
    qryProjects = &Projects->qryProjects;
    setObjectName(QStringLiteral("frmProject"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    BuildHeader(central);
    Record = new TJEXProjectRecord(dm, *Projects, this);
    BuildUserStates();
    Times = new TTimeList(dm, *Projects, *miNoInvoiceTime, *miShowDeleteProjects, *this);
    Recording = &Times->recording();
    Todos = new TTodoList(dm, *Projects, *miNoFinishTodo, *miShowDeleteProjects, *this);
    // The pages come after the sign-in (EnsurePages): nobody sees them before.
    layout->addWidget(pnlHeader);
    BuildMenus();
    BuildStatusBar();
    resize(1280, 800);
    FormCreate();
}

void TfrmProject::EnsurePages()
{
    if (pProjectList)
        return;
    // Made apart and shown as a whole, as if they had been there from the start.
    ProjectPager = new TGUXPageControl;
    ProjectPager->setObjectName(QStringLiteral("ProjectPager"));
    ProjectPager->setHideAllTabs(true);
    BuildPages();
    ConnectProjectList();
    ConnectProjectRecord();
    connect(pCalendar, &TCalendarPage::projectSaved, this, [this] { ProjectSaved(); });
    connect(pCalendar, &TCalendarPage::pageRequested, this, &TfrmProject::ShowPage);
    ConnectInfoButtons();
    BuildTimeGroups();
    BuildTodoGroups();
    ConnectErpLink();
    ConnectLayoutSplitters();
    static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(ProjectPager, 1);
    ProjectPager->show();
    emit pagesBuilt();
}

TfrmProject::~TfrmProject()
{
    disconnect(m_focusWatch);
    // Closing while the children go takes the focus out of the customer edit:
    // its exit handler must not run on the half-destroyed window.
    if (CustomerEdit)
        disconnect(CustomerEdit, nullptr, this, nullptr);
    delete FStyle;
    if (frmProject == this)
        frmProject = nullptr;
}

// ---- Layout ------------------------------------------------------------------------

void TfrmProject::BuildHeader(QWidget* parent)
{
    pnlHeader = new QFrame(parent);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setAutoFillBackground(true);
    QPalette palette = pnlHeader->palette();
    palette.setColor(QPalette::Window, QColor(0x3C, 0x3C, 0x3C));
    palette.setColor(QPalette::WindowText, Qt::white);
    pnlHeader->setPalette(palette);
    pnlHeader->setFixedHeight(48);
    auto* row = new QHBoxLayout(pnlHeader);
    row->setContentsMargins(4, 4, 8, 4);

    lbHeader = new QLabel(QStringLiteral("  JEX-Tempalo"), pnlHeader);
    lbHeader->setObjectName(QStringLiteral("lbHeader"));
    QFont bold = lbHeader->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    lbHeader->setFont(bold);
    lblHeaderExtended = new QLabel(pnlHeader);
    lblHeaderExtended->setObjectName(QStringLiteral("lblHeaderExtended"));
    lblStatus = new QLabel(pnlHeader);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblFilter = new QLabel(pnlHeader);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    row->addWidget(lbHeader);
    row->addWidget(lblHeaderExtended);
    row->addWidget(lblStatus);
    row->addStretch(1);
    row->addWidget(lblFilter);

    const auto navigation = [this](const QString& caption, const char* name) {
        auto* button = new TGUXButton(caption, pnlHeader);
        button->setObjectName(QString::fromLatin1(name));
        button->setNavigationButton(true);
        connect(button, &QAbstractButton::clicked, this, [this, button] { ChangePage(button); });
        return button;
    };
    btnProjectDetails = navigation(QStringLiteral("Projekt"), "btnProjectDetails");
    btnProjectList = navigation(QStringLiteral("Übersicht"), "btnProjectList");
    btnCalendar = navigation(QStringLiteral("Kalender"), "btnCalendar");
    row->addWidget(btnProjectDetails);
    row->addWidget(btnProjectList);
    row->addWidget(btnCalendar);
}

void TfrmProject::BuildPages()
{
    pProjectList = new TProjectListPage(DM, *Projects, *Todos);
    ProjectPager->addTab(pProjectList, QStringLiteral("Auswahl"));
    ProjectPager->addTab(BuildProjectPage(), QStringLiteral("Projekt"));
    pCalendar = new TCalendarPage(DM, *Projects, *Record);
    ProjectPager->addTab(pCalendar, QStringLiteral("Kalender"));
    ProjectPager->addTab(BuildArchivePage(), QStringLiteral("Archiv"));
    connect(ProjectPager, &QTabWidget::currentChanged, this, [this] { ProjectPagerChange(); });
}

QWidget* TfrmProject::BuildProjectPage()
{
    pProjectDetails = new QWidget;
    pProjectDetails->setObjectName(QStringLiteral("pProjectDetails"));
    auto* column = new QVBoxLayout(pProjectDetails);
    pnlProjectTools = new TGUXPanel(pProjectDetails);
    pnlProjectTools->setObjectName(QStringLiteral("pnlProjectTools"));
    btnProjectTodoOnOff = toolButton(QStringLiteral("Aufgaben an/aus"), "btnProjectTodoOnOff", pnlProjectTools);
    btnProjectTodoOnOff->setStyle(tasCheck);  // a switch: stays pressed while the pane is shown
    btnPrintProject2 = toolButton(QStringLiteral("Projekt drucken"), "btnPrintProject2", pnlProjectTools);
    connect(btnPrintProject2, &TGUXToolbutton::clicked, this, [this] {
        if (auto* print = IJEXPrintDialog::instance()) print->printProject(CurrentProjectId());
    });
    btnDelete = toolButton(QStringLiteral("Projekt löschen"), "btnDelete", pnlProjectTools);
    btnToList = toolButton(QStringLiteral("zur Liste"), "btnToList", pnlProjectTools);
    btnInfo = toolButton(QStringLiteral("Kunden/Beleg Info"), "btnInfo", pnlProjectTools);
    btnSave = toolButton(QStringLiteral("Speichern"), "btnSave", pnlProjectTools);
    // Printing and the customer information are connected by their own parts.
    for (TGUXToolbutton* later : {btnPrintProject2, btnDelete, btnInfo})
        later->setEnabled(false);
    for (TGUXToolbutton* button : {btnSave, btnProjectTodoOnOff, btnPrintProject2, btnDelete, btnToList, btnInfo})
        pnlProjectTools->addControl(button);
    column->addWidget(pnlProjectTools);

    auto* row = new QHBoxLayout;
    pnlProjectLeft = new QWidget(pProjectDetails);
    pnlProjectLeft->setObjectName(QStringLiteral("pnlProjectLeft"));
    auto* left = new QVBoxLayout(pnlProjectLeft);
    left->setContentsMargins(0, 0, 0, 0);
    grpDetails = new TTimePane(*Times, TTimePane::Use::Project, pnlProjectLeft);
    grpDescription = groupBox(QStringLiteral("Beschreibung"), "grpDescription", pnlProjectLeft);
    btnTextModul = toolButton(QStringLiteral("Textblock einfügen"), "btnTextModul", grpDescription);
    grpDescription->layout()->addWidget(btnTextModul);
    rvText = new TJEXRichEdit(grpDescription);
    rvText->setObjectName(QStringLiteral("rvText"));
    grpDescription->layout()->addWidget(rvText);
    grpInfo = groupBox(QStringLiteral("Zusatzinfo"), "grpInfo", pnlProjectLeft);
    for (QLineEdit** edit : {&edInfo1, &edInfo2}) {
        *edit = new QLineEdit(grpInfo);
        (*edit)->setObjectName(edit == &edInfo1 ? QStringLiteral("edInfo1") : QStringLiteral("edInfo2"));
        (*edit)->setMaxLength(250);
        grpInfo->layout()->addWidget(*edit);
    }
    grpInfo->setVisible(false);
    KundatGB = groupBox(QStringLiteral("Kundendaten"), "KundatGB", pnlProjectLeft);
    left->addWidget(BuildProjectFields(pnlProjectLeft));
    splTime = new TJEXPaneSplitter(Qt::Vertical, grpDescription, grpDetails, TJEXPaneSplitter::PanePlace::First,
                                   pnlProjectLeft);
    left->addWidget(splTime, 1);
    left->addWidget(grpInfo);
    left->addWidget(KundatGB);
    pnlProjectLeft->installEventFilter(this);
    // The task button of the time recording leads the task tools.
    btnStartTodoTime = TJEXListParts::toolButton(QStringLiteral("Aufgabe"), "btnStartTodoTime",
                                                 QStringLiteral("Aufgabe Zeiterfassung starten"), nullptr);
    grpTodo = new TTodoPane(*Todos, TTodoPane::Use::Project, pProjectDetails, btnStartTodoTime);
    splTodoDescription = grpTodo->descriptionSplitter();
    splTodo = new TJEXPaneSplitter(Qt::Horizontal, pnlProjectLeft, grpTodo, TJEXPaneSplitter::PanePlace::Second,
                                   pProjectDetails);
    row->addWidget(splTodo, 1);
    column->addLayout(row, 1);

    connect(btnProjectTodoOnOff, &QAbstractButton::toggled, this, [this] { btnProjectTodoOnOffClick(); });
    connect(btnToList, &QAbstractButton::clicked, this, [this] { ChangePage(btnProjectList); });
    connect(grpDetails, &TGUXGroupBox::OnExpand, this, [this] { grpDetailsExpand(); });
    return pProjectDetails;
}

QWidget* TfrmProject::BuildArchivePage()
{
    pArchive = new QWidget;
    pArchive->setObjectName(QStringLiteral("pArchive"));
    auto* column = new QVBoxLayout(pArchive);
    auto* tools = new TGUXPanel(pArchive);
    btnProjectArchivTodoOnOff = toolButton(QStringLiteral("Aufgaben an/aus"), "btnProjectArchivTodoOnOff", tools);
    btnProjectArchivTodoOnOff->setStyle(tasCheck);  // a switch: stays pressed while the pane is shown
    tools->addControl(btnProjectArchivTodoOnOff);
    cbStatusArchiv = new QComboBox(tools);
    cbStatusArchiv->setObjectName(QStringLiteral("cbStatusArchiv"));
    cbStatusArchiv->addItems(TJEXTimeCodes::ProjectStatusItems());
    cbStatusArchiv->setEnabled(false);
    tools->addControlRight(cbStatusArchiv);
    column->addWidget(tools);

    auto* row = new QHBoxLayout;
    grpDetailsArchiv = new TTimePane(*Times, TTimePane::Use::Archive, pArchive);
    auto* archiveFields = new QWidget(pArchive);
    auto* left = new QVBoxLayout(archiveFields);
    left->setContentsMargins(0, 0, 0, 0);
    BuildArchiveFields(tools, left);
    splTimeArchiv = new TJEXPaneSplitter(Qt::Vertical, archiveFields, grpDetailsArchiv,
                                         TJEXPaneSplitter::PanePlace::First, pArchive);
    grpArchivTodo = new TTodoPane(*Todos, TTodoPane::Use::Archive, pArchive);
    splTodoArchivDescription = grpArchivTodo->descriptionSplitter();
    splTodoArchiv = new TJEXPaneSplitter(Qt::Horizontal, splTimeArchiv, grpArchivTodo,
                                         TJEXPaneSplitter::PanePlace::Second, pArchive);
    row->addWidget(splTodoArchiv, 1);
    column->addLayout(row, 1);

    connect(btnProjectArchivTodoOnOff, &QAbstractButton::toggled, this, [this] { btnProjectArchivTodoOnOffClick(); });
    connect(grpDetailsArchiv, &TGUXGroupBox::OnExpand, this, [this] { grpDetailsArchivExpand(); });
    return pArchive;
}

void TfrmProject::BuildMenus()
{
    miFile = menuBar()->addMenu(QStringLiteral("&Datei"));
    miChangeClient = miFile->addAction(QStringLiteral("Mandant- / Benutzerwechsel"), this, [this] { miChangeClientClick(); });
    miSettings = miFile->addAction(QStringLiteral("allgemeine Einstellungen"), this, [this] { miSettingsClick(); });
    miUserSettings =
        miFile->addAction(QStringLiteral("benutzerdefinierte Einstellungen"), this, [this] { miUserSettingsClick(); });
    miFile->addSeparator();
    miClose = miFile->addAction(QStringLiteral("B&eenden"), this, [this] { close(); });

    miEdit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    miEdit->menuAction()->setVisible(false);

    miView = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    auto* pages = new QActionGroup(this);
    miProjectList = miView->addAction(QStringLiteral("Übersicht"));
    miProjectList->setObjectName(QStringLiteral("miProjectList"));
    miProjectList->setShortcut(Qt::Key_F6);
    miProjectDetails = miView->addAction(QStringLiteral("Projekt"));
    miProjectDetails->setObjectName(QStringLiteral("miProjectDetails"));
    miProjectDetails->setShortcut(Qt::Key_F7);
    for (QAction* page : {miProjectList, miProjectDetails}) {
        page->setCheckable(true);
        pages->addAction(page);
        connect(page, &QAction::triggered, this, [this, page] { ChangePage(page); });
    }
    miFilter = miView->addMenu(QStringLiteral("Filter"));
    miFilter->setObjectName(QStringLiteral("miFilter"));
    miRefresh = miView->addAction(QStringLiteral("Aktualisieren"), this, [this] { Aktualisieren1Click(); });
    miRefresh->setObjectName(QStringLiteral("miRefresh"));
    miRefresh->setShortcut(Qt::Key_F5);

    miExtras = menuBar()->addMenu(QStringLiteral("&Extras"));
    miDeleteUserLocks =
        miExtras->addAction(QStringLiteral("Nutzersperre löschen"), this, [this] { miDeleteUserLocksClick(); });
    miHelp = menuBar()->addMenu(QStringLiteral("Hilfe"));
    miInfo = miHelp->addAction(QStringLiteral("Info"), this, [this] { miInfoClick(); });

    BuildFilterMenu();
}

// The user's states of the views; the filter, time and task menus show them.
void TfrmProject::BuildUserStates()
{
    miHideClosedProjects = checkableState(QStringLiteral("Abgeschlossene Projekte ausblenden"), "miHideClosedProjects", this);
    miShowDeleteProjects = checkableState(QStringLiteral("Gelöschte Projekte anzeigen"), "miShowDeleteProjects", this);
    miNoInvoiceTime = checkableState(QStringLiteral("Abgerechnete Zeiten ausblenden"), "miNoInvoiceTime", this);
    miNoFinishTodo = checkableState(QStringLiteral("Erledigte Aufgaben ausblenden"), "miNoFinishTodo", this);
}

void TfrmProject::BuildStatusBar()
{
    const int widths[4] = {286, 244, 326, 122};
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new QLabel(statusBar());
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[i]->setFixedWidth(widths[i]);
        StatusPanel[i]->setTextFormat(Qt::RichText);
        statusBar()->addWidget(StatusPanel[i]);
    }
}

// ---- Creation, first show, sign-in --------------------------------------------------

void TfrmProject::FormCreate()
{
    LoadWindowPosition();
    FLogout = false;
    TJEXClients& clients = *DM.Clients;
    clients.SetLocalRegistry(true);
    clients.ReadUserConfigRegistry();
    clients.SetCheckDBVersion(true);
    // The SQL monitor records statements (never bound values); only on request.
    DM.SetSQLMonitorActive(ProgramSettings::value(QStringLiteral("Diagnostics/SqlMonitor"), false).toBool());
    ApplyStyle();
}

void TfrmProject::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    // The stored position once more, now that the window system placed the window.
    LoadWindowPosition();
    // Signed in from the running event loop, so ending the program can quit it.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TfrmProject::FormShow()
{
    if (FreeStartBox) {
        FreeStartBox();
        FreeStartBox = nullptr;
    }
    DM.ScaleFontFaktor = TGUXBase::GetScaledFactor(this);
    if (!DM.InClose)
        Login();
    if (FLogout) {
        close();
        return;
    }
    EnsurePages();
    // After a client or user switch the grids are set up for the user signed
    // in last, so no one keeps columns the previous user was allowed to see.
    if (FSignInSwitched && DM.GridHelper)
        DM.GridHelper->SignInChanged();
    FSignInSwitched = false;
    pCalendar->signInChanged();
    RunningStamp->setTrayTexts();
    DM.SetSQLMonitorActive(ProgramSettings::value(QStringLiteral("Diagnostics/SqlMonitor"), false).toBool());
    // Runs from the event loop: a failed read is reported here, the values
    // not read keep their defaults.
    try {
        InitGrids();
        LoadSettings();
        if (!FLogout) {
            UpdateProjectQuery();
            Times->ShowStartedTime();
        }
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
    FIsProjectOpen = false;
}

void TfrmProject::Login()
{
    FLogout = false;
    TJEXClients& clients = *DM.Clients;
    TfrmLogin form(clients, this, DM.Dialog.get());
    form.SetInCloseSink([this](bool value) { DM.SetInClose(value); });
    if (dmImages)
        form.pnlMain->setHeaderImageCollection(dmImages->imgCollect48);
    form.edUserName->setText(clients.Settings.RegUser);
    form.edPassWord->setText(clients.Settings.RegPassword);
    form.cbSave->setChecked(!clients.Settings.RegPassword.isEmpty());
    const int remembered = form.cboClient->findText(clients.Settings.RegClient);
    if (remembered >= 0)
        form.cboClient->setCurrentIndex(remembered);

    bool signedIn = false;
    if (!form.edPassWord->text().isEmpty()) {
        // Silent sign-in with the remembered values. A database flagged as
        // deprecated ends the program as the sign-in form does: it runs
        // without ERP settings and VAT rates.
        try {
            signedIn = clients.SetConnect(clients.Settings.RegClient) && clients.Connect() && !clients.DBDeprecated()
                && clients.Login(clients.Settings.RegUser, clients.Settings.RegPassword, true);
        } catch (const EDatabaseError&) {
            // Any failure of the silent path leads to the sign-in form, which
            // reports what goes wrong when the user signs in there.
            signedIn = false;
        }
        if (clients.DBDeprecated()) {
            EndProgram();
            return;
        }
    }
    if (signedIn) {
        if (!clients.CanOpenModul(TJEXTimeCodes::ModuleProjects)) {
            ShowNoRight();
            EndProgram();
        }
        return;
    }
    const int result = form.exec();
    // Whatever the form's result: without the right to the projects module
    // (also when nobody signed in) the user is told and the program ends.
    if (!clients.CanOpenModul(TJEXTimeCodes::ModuleProjects)) {
        ShowNoRight();
        EndProgram();
        return;
    }
    if (result != TfrmLogin::mrOk || form.TerminateRequested()) {
        EndProgram();
        return;
    }
    clients.Settings.RegUser = clients.Settings.ActiveUser;
    clients.Settings.RegClient = clients.ActiveClient().sName;
    clients.Settings.RegPassword = form.cbSave->isChecked() ? form.edPassWord->text() : QString();
    clients.Settings.RegAutoLogin = !clients.Settings.RegPassword.isEmpty();
    clients.UpdateUserConfigRegistry();  // the sign-in stored these values already
}

void TfrmProject::ShowNoRight()
{
    TGUXDialog& dialog = *DM.Dialog;
    dialog.setErrorType(TGUXErrorType::etFatal);
    dialog.setDialogType(TGUXDialogTyp::dtCustom);
    dialog.setCustomButton(QStringLiteral("Schade"));
    dialog.Show(QString::fromUtf8(NoRightText));
}

void TfrmProject::EndProgram()
{
    FLogout = true;
    if (OnTerminate)
        OnTerminate();
    QCoreApplication::quit();
}

void TfrmProject::InitGrids()
{
    // One column chooser serves every grid of the run; the grid service keeps it.
    if (DM.GridHelper)
        DM.GridHelper->ColumnChooser(this);
    // The stored layouts of the window's grids come with one statement.
    if (DM.GridHelper && DM.Clients->IsConnected()) {
        try {
            DM.GridHelper->PrefetchLayouts({pProjectList->grid()->RegistryKey(), grpDetails->grid()->RegistryKey(),
                                            grpDetailsArchiv->grid()->RegistryKey(), grpTodo->grid()->RegistryKey(),
                                            grpArchivTodo->grid()->RegistryKey()});
        } catch (const EDatabaseError& error) {
            DM.ShowDatabaseError(error);
        }
    }
    // The grids of the task pages join here with their lists, under the
    // layout keys above.
    if (DM.GridHelper)
        pProjectList->initGrid(*DM.GridHelper);
    InitTimeGrids();
    InitTodoGrids();
    if (DM.GridHelper)
        DM.GridHelper->ForgetPrefetchedLayouts();
}

void TfrmProject::LoadSettings()
{
    lblStatus->clear();
    lblFilter->clear();
    if (FLogout)
        return;
    TJEXClients& clients = *DM.Clients;
    // The global and the user's values come with one statement; the settings
    // forms and the window take theirs from that reading.
    clients.ReloadSettings();
    if (frmSettings)
        frmSettings->LoadSettings(false);
    if (frmUserSettings)
        frmUserSettings->LoadSettings(false);
    const TJEXUserValues& user = clients.UserSettings().values();

    // The calendar stays reachable only where the program setting asks for it.
    btnCalendar->setVisible(ProgramSettings::showCalendar());
    ProjectPager->setCurrentWidget(pProjectList);
    miProjectList->setChecked(true);
    pProjectList->setTasksShown(false);
    {
        const QSignalBlocker project(btnProjectTodoOnOff);
        btnProjectTodoOnOff->setChecked(true);
    }
    btnProjectTodoOnOffClick();
    ProjectPagerChange();

    miHideClosedProjects->setChecked(user.showClosed);
    miShowDeleteProjects->setChecked(user.showDelete);
    miNoInvoiceTime->setChecked(user.noInvoiceTime);
    miNoFinishTodo->setChecked(user.noFinishTodo);
    Times->setView(user.showTimes);
    Todos->setView(user.showTodo);
    FProjectFilter = user.projectFilter;
    ShowProjectFilter();

    StatusPanel[0]->setText(clients.Settings.ActiveUserName.toHtmlEscaped());
    Recording->ForgetRunningTime();
    SetFormCaption(this, QStringLiteral("Mandant: ") + clients.ActiveClient().sName);

    pProjectList->setTasksShown(user.listTodo);
    {
        const QSignalBlocker project(btnProjectTodoOnOff);
        const QSignalBlocker archive(btnProjectArchivTodoOnOff);
        btnProjectTodoOnOff->setChecked(user.projectTodo);
        btnProjectArchivTodoOnOff->setChecked(btnProjectTodoOnOff->isChecked());
    }
    grpDetails->setExpanded(user.timeExpanded);
    FTimeHeight = user.timeHeight;
    FTimeArchivHeight = user.timeArchivHeight;
    FTodoWidth = user.todoWidth;
    FTodoArchivWidth = user.todoArchivWidth;
    FTodoDescriptionHeight = user.todoDescriptionHeight;
    FTodoArchivDescriptionHeight = user.todoArchivDescriptionHeight;
    splTodo->setPaneSize(FTodoWidth);
    splTodoArchiv->setPaneSize(FTodoArchivWidth);
    splTodoDescription->setPaneSize(FTodoDescriptionHeight);
    splTodoArchivDescription->setPaneSize(FTodoArchivDescriptionHeight);
    btnProjectTodoOnOffClick();
    btnProjectArchivTodoOnOffClick();
    grpDetailsExpand();

    grpInfo->setVisible(clients.GlobalSettings().values().showInfoPanel);

    DM.RichTextFont = user.richTextFont;
    DM.RichTextSize = user.richTextSize;
    DM.RichTextColor = TJEXRichEditStyle::colorFromStored(quint32(user.richTextColor));
}

void TfrmProject::ApplyStyle()
{
    TJEXClients& clients = *DM.Clients;
    if (!FStyle->Load(Paths::programFolder())) {
        clients.Settings.Theme = QString::fromLatin1(TJEXVisualStyle::DefaultName);
        return;
    }
    if (clients.Settings.Theme == QLatin1String(TJEXVisualStyle::DarkName))
        FStyle->ActivateDark();
}

void TfrmProject::ApplyRichTextFont()
{
    if (!HasPages())
        return;
    // A new default font is no change by the user: the project row stays as it is.
    const QSignalBlocker quiet(rvText);
    rvText->setDefaultRichText(TJEXRichEditStyle::fromUserValues(DM.RichTextFont, DM.RichTextSize, DM.RichTextColor));
}

void TfrmProject::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ApplyRichTextFont();
    QMainWindow::changeEvent(event);
}

// ---- Pages and panels ----------------------------------------------------------------

void TfrmProject::ChangePage(QObject* sender)
{
    if (!HasPages())
        return;
    const QString name = sender ? sender->objectName() : QString();
    if (name == QLatin1String("btnProjectList") || name == QLatin1String("miProjectList")) {
        ProjectPager->setCurrentWidget(pProjectList);
        miProjectList->setChecked(true);
    } else if (name == QLatin1String("btnProjectDetails") || name == QLatin1String("miProjectDetails")) {
        // Without a project (an empty list) the list stays.
        if (CurrentProjectId() <= 0 && !qryProjects->isEditing()) {
            miProjectList->setChecked(true);
            ProjectPagerChange();
            return;
        }
        ProjectPager->setCurrentWidget(btnProjectDetails->property("Tag").toInt() != 0 ? pArchive : pProjectDetails);
        miProjectDetails->setChecked(true);
        CheckOpenedProject();
    } else if (name == QLatin1String("btnCalendar")) {
        pCalendar->ensureBuilt();
        ProjectPager->setCurrentWidget(pCalendar);
    }
    ProjectPagerChange();
}

void TfrmProject::ShowPage(TWorkspacePage page)
{
    switch (page) {
    case TWorkspacePage::List: ChangePage(btnProjectList); break;
    case TWorkspacePage::Project: ChangePage(btnProjectDetails); break;
    case TWorkspacePage::Calendar: ChangePage(btnCalendar); break;
    }
}

void TfrmProject::ProjectPagerChange()
{
    QWidget* page = ProjectPager->currentWidget();
    SavePendingProject(page);
    try {
        if (page == pProjectList) {
            FMenuButton = btnProjectList;
            if (FIsProjectOpen) {
                FIsProjectOpen = false;
                DM.UpdateProjectCount(FOpenProjectId, -1);
            }
        } else if (page == pProjectDetails || page == pArchive) {
            FMenuButton = btnProjectDetails;
            const int projectId = CurrentProjectId();
            if (qryProjects->isOpen() && projectId > 0 && !FIsProjectOpen) {
                DM.UpdateProjectCount(projectId, 1);
                FIsProjectOpen = true;
                FOpenProjectId = projectId;
            }
        } else if (page == pCalendar) {
            FMenuButton = btnCalendar;
            pCalendar->UpdateCalendar();
        }
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
    miFilter->menuAction()->setVisible(page == pProjectList);
    if (FMenuButton)
        TGUXBase::ResetNaviButtons(pnlHeader, FMenuButton);
}

void TfrmProject::btnProjectTodoOnOffClick()
{
    grpTodo->setVisible(btnProjectTodoOnOff->isChecked());
    if (btnProjectArchivTodoOnOff->isChecked() != btnProjectTodoOnOff->isChecked())
        btnProjectArchivTodoOnOff->setChecked(btnProjectTodoOnOff->isChecked());
}

void TfrmProject::btnProjectArchivTodoOnOffClick()
{
    grpArchivTodo->setVisible(btnProjectArchivTodoOnOff->isChecked());
    if (btnProjectTodoOnOff->isChecked() != btnProjectArchivTodoOnOff->isChecked())
        btnProjectTodoOnOff->setChecked(btnProjectArchivTodoOnOff->isChecked());
}

void TfrmProject::ApplyTimeGroupHeight(TGUXGroupBox* group, int height)
{
    // A collapsed group is only its header; an open one is sized by its splitter.
    if (!group->Expanded()) {
        group->setFixedHeight(group->headerHeight());
        return;
    }
    group->setMinimumHeight(group->headerHeight());
    group->setMaximumHeight(QWIDGETSIZE_MAX);
    (group == grpDetails ? splTime : splTimeArchiv)->setPaneSize(height);
}

void TfrmProject::ConnectLayoutSplitters()
{
    splTodo->setObjectName(QStringLiteral("splTodo"));
    splTodoArchiv->setObjectName(QStringLiteral("splTodoArchiv"));
    splTime->setObjectName(QStringLiteral("splTime"));
    splTimeArchiv->setObjectName(QStringLiteral("splTimeArchiv"));
    // The user's drags become the sizes stored at close.
    connect(splTodo, &TJEXPaneSplitter::paneResized, this, [this](int size) { FTodoWidth = size; });
    connect(splTodoArchiv, &TJEXPaneSplitter::paneResized, this, [this](int size) { FTodoArchivWidth = size; });
    connect(splTodoDescription, &TJEXPaneSplitter::paneResized, this,
            [this](int size) { FTodoDescriptionHeight = size; });
    connect(splTodoArchivDescription, &TJEXPaneSplitter::paneResized, this,
            [this](int size) { FTodoArchivDescriptionHeight = size; });
    connect(splTime, &TJEXPaneSplitter::paneResized, this, [this](int size) {
        if (grpDetails->Expanded())
            FTimeHeight = size;
    });
    connect(splTimeArchiv, &TJEXPaneSplitter::paneResized, this, [this](int size) {
        if (grpDetailsArchiv->Expanded())
            FTimeArchivHeight = size;
    });
}

void TfrmProject::grpDetailsExpand()
{
    if (grpDetailsArchiv->Expanded() != grpDetails->Expanded())
        grpDetailsArchiv->setExpanded(grpDetails->Expanded());
    ApplyTimeGroupHeight(grpDetails, FTimeHeight);
    ApplyTimeGroupHeight(grpDetailsArchiv, FTimeArchivHeight);
}

void TfrmProject::grpDetailsArchivExpand()
{
    if (grpDetails->Expanded() != grpDetailsArchiv->Expanded())
        grpDetails->setExpanded(grpDetailsArchiv->Expanded());
    ApplyTimeGroupHeight(grpDetails, FTimeHeight);
    ApplyTimeGroupHeight(grpDetailsArchiv, FTimeArchivHeight);
}

void TfrmProject::pnlProjectLeftResize()
{
    if (pnlProjectLeft->height() < grpDetails->height() + grpDescription->height() && grpDetails->Expanded()) {
        FTimeHeight = 200;
        ApplyTimeGroupHeight(grpDetails, FTimeHeight);
    }
}

bool TfrmProject::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlProjectLeft && event->type() == QEvent::Resize)
        pnlProjectLeftResize();
    return QMainWindow::eventFilter(watched, event);
}

// ---- Menu commands -------------------------------------------------------------------

void TfrmProject::miSettingsClick()
{
    if (!frmSettings)
        return;
    frmSettings->exec();
    if (HasPages())
        grpInfo->setVisible(DM.Clients->GlobalSettings().values().showInfoPanel);
}

void TfrmProject::miUserSettingsClick()
{
    if (!frmUserSettings)
        return;
    const QString font = DM.RichTextFont;
    const int size = DM.RichTextSize;
    const QColor color = DM.RichTextColor;
    const int result = frmUserSettings->exec();
    if (result == QDialog::Accepted && (font != DM.RichTextFont || size != DM.RichTextSize || color != DM.RichTextColor)
        && HasPages() && rvText->isEmptyText())
        ApplyRichTextFont();
}

void TfrmProject::miInfoClick()
{
    TfrmAbout about(this);
    about.exec();
}

void TfrmProject::ReleaseShownProject()
{
    const int projectId = CurrentProjectId();
    try {
        if (projectId > 0 && DM.Connection().isOpen())
            DM.ReleaseLock(TJEXTimeCodes::ModuleProjects, projectId);
    } catch (const EDatabaseError&) {
        // A lost connection took the lock with it.
    }
    if (FIsProjectOpen) {
        try {
            DM.UpdateProjectCount(FOpenProjectId, -1);
        } catch (const EDatabaseError&) {
        }
        FIsProjectOpen = false;
    }
}

void TfrmProject::miChangeClientClick()
{
    // The shown project is let go first, as at closing; the previous user's
    // running stamp is no longer shown.
    ReleaseShownProject();
    Recording->ForgetRunningTime();
    TJEXClients& clients = *DM.Clients;
    clients.Settings.RegPassword.clear();
    clients.Settings.RegAutoLogin = false;
    clients.SetLocalRegistry(true);
    clients.WriteUserConfigRegistry();
    Login();
    if (FLogout) {
        close();
        return;
    }
    // The first-show sequence signs in once more and then sets the grids up.
    FSignInSwitched = true;
    FormShow();
}

void TfrmProject::miDeleteUserLocksClick()
{
    TGUXDialog& dialog = *DM.Dialog;
    dialog.setErrorType(TGUXErrorType::etWarning);
    dialog.setDialogType(TGUXDialogTyp::dtOKCancel);
    if (dialog.Show(QString::fromUtf8(DeleteLocksText)) != TGUXButtonId::OK)
        return;
    try {
        DM.DeleteUserLock();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

// ---- Closing ---------------------------------------------------------------------------

void TfrmProject::closeEvent(QCloseEvent* event)
{
    if (!FLogout && HasPages() && !Record->ConfirmWindowClose()) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfrmProject::FormClose()
{
    if (!FLogout) {
        SaveWindowPosition();
        if (HasPages())
            SaveLayoutValues();
    }
    ReleaseShownProject();
    Times->CloseQueries();
}

void TfrmProject::SaveLayoutValues()
{
    TJEXUserSettings& settings = DM.Clients->UserSettings();
    TJEXUserValues& v = settings.edit();
    v.projectTodo = btnProjectTodoOnOff->isChecked();
    v.listTodo = pProjectList->tasksShown();
    v.timeExpanded = grpDetails->Expanded();
    v.timeHeight = FTimeHeight;
    v.timeArchivHeight = FTimeArchivHeight;
    v.todoWidth = FTodoWidth;
    v.todoArchivWidth = FTodoArchivWidth;
    v.todoDescriptionHeight = FTodoDescriptionHeight;
    v.todoArchivDescriptionHeight = FTodoArchivDescriptionHeight;
    settings.store(TJEXUserSettings::WindowLayout);
}

// ---- Window position ----------------------------------------------------------------------

void TfrmProject::LoadWindowPosition()
{
    const QString key = QString::fromLatin1(PositionKey);
    TJEXWindowPlacement::Restore(*this, key);
    if (ProgramSettings::value(key + QStringLiteral("/Maximized"), false).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmProject::SaveWindowPosition()
{
    const QString key = QString::fromLatin1(PositionKey);
    TJEXWindowPlacement::Save(*this, key);
    ProgramSettings::setValue(key + QStringLiteral("/Maximized"), isMaximized());
}
