#include "workspace/frame/TfrmProject.h"

#include "GUX/TGUXBase.h"
#include "GUX/TGUXElidedText.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXStatusPanel.h"
#include "GUX/TGUXTabOrder.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/JexFunctions.h"
#include "platform/Paths.h"
#include "platform/ProgramSettings.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXListParts.h"
#include "workspace/project/core/TJEXOpenProject.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/TJEXVisualStyle.h"
#include "workspace/TJEXWindowPlacement.h"
#include "workspace/address/TfrmAddress.h"
#include "workspace/settings/TfrmSettings.h"
#include "workspace/settings/TfrmUserSettings.h"
#include "workspace/calendar/TCalendarPage.h"
#include "workspace/frame/TWorkspaceHeader.h"
#include "workspace/frame/TWorkspaceMenus.h"
#include "workspace/frame/TWorkspacePageManager.h"
#include "workspace/frame/TWorkspaceSignIn.h"
#include "workspace/frame/TdmMenu.h"
#include "workspace/project/TProjectErpDialogs.h"
#include "workspace/project/TProjectFilterMenu.h"
#include "workspace/project/TProjectPages.h"
#include "workspace/project/TProjectTimes.h"
#include "workspace/times/TRunningStampIndicator.h"
#include "workspace/times/TTimeList.h"
#include "workspace/todos/TTodoList.h"
#include "ui/TJEXUiContext.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

TfrmProject* frmProject = nullptr;

namespace {

const char* const PositionKey = "SOFTWARE/Orbeka/Forms/TimeProjectForm";

}  // namespace

TfrmProject::TfrmProject(TDM1& dm, TJEXUiContext& ui, QWidget* parent)
    : QMainWindow(parent),
      m_dm(dm),
      m_ui(ui),
      m_projects(new TJEXProjectController(dm, this)),
      m_style(new TJEXVisualStyle)
{
    m_manager = new TWorkspacePageManager(ui, this);
    connect(m_manager, &TWorkspacePageManager::pageShown, this, &TfrmProject::ProjectPagerChange);
    connect(m_projects, &TJEXProjectController::readRefused, this,
            [this](const EDatabaseError& error) { m_ui.ShowDatabaseError(error); });
    setObjectName(QStringLiteral("frmProject"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    m_header = new TWorkspaceHeader(central);
    layout->addWidget(m_header);
    connect(m_header, &TWorkspaceHeader::pageRequested, this, &TfrmProject::showPage);
    buildMenus();
    m_noInvoiceTime = TJEXListParts::userStateAction(QStringLiteral("Abgerechnete Zeiten ausblenden"), "miNoInvoiceTime", this);
    m_noFinishTodo = TJEXListParts::userStateAction(QStringLiteral("Erledigte Aufgaben ausblenden"), "miNoFinishTodo", this);
    m_times = new TTimeList(dm, ui, *m_projects, *m_noInvoiceTime, m_filter->showDeleted(), *this);
    m_todos = new TTodoList(dm, ui, *m_projects, *m_noFinishTodo, m_filter->showDeleted(), *this);
    // The pages come after the sign-in (ensurePages): nobody sees them before.
    buildStatusBar();
    // The size it is designed at: a smaller screen makes it smaller (the placement in FormCreate).
    resize(1280, 800);
    FormCreate();
}

TfrmProject::~TfrmProject()
{
    delete m_style;
    if (frmProject == this)
        frmProject = nullptr;
}

void TfrmProject::ensurePages()
{
    if (hasPages())
        return;
    // Made apart and shown as a whole, as if they had been there from the start.
    TGUXPageControl* stack = buildPages();
    buildRunningStamp();
    static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(stack, 1);
    TGUXTabOrder::followLayout(centralWidget());  // the header, then the pages as they are seen
    stack->show();
    // The pages' least size may be more than a small screen holds beside the window's size.
    TGUXScreenFit::fitToScreen(*this);
}

// ---- Building -----------------------------------------------------------------------------------

void TfrmProject::buildMenus()
{
    auto* menus = new TWorkspaceMenus(m_dm, m_ui, *menuBar(), *this);
    connect(menus, &TWorkspaceMenus::changeClientRequested, this, &TfrmProject::changeClient);
    connect(menus, &TWorkspaceMenus::closeRequested, this, &QWidget::close);
    connect(menus, &TWorkspaceMenus::globalSettingsClosed, this, [this] {
        if (hasPages())
            m_pages->setInfoShown(m_dm.Clients->GlobalSettings().values().showInfoPanel);
    });
    connect(menus, &TWorkspaceMenus::richTextDefaultsChanged, this, [this] {
        if (hasPages() && m_pages->descriptionEmpty())
            applyRichTextFont();
    });
    menuBar()->insertMenu(menus->extrasMenu(), buildViewMenu());
}

QMenu* TfrmProject::buildViewMenu()
{
    auto* view = new QMenu(QStringLiteral("&Ansicht"), this);
    auto* pages = new QActionGroup(this);
    m_listItem = view->addAction(QStringLiteral("Übersicht"), this, [this] { showPage(TWorkspacePage::List); });
    m_listItem->setObjectName(QStringLiteral("miProjectList"));
    m_listItem->setShortcut(Qt::Key_F6);
    m_projectItem = view->addAction(QStringLiteral("Projekt"), this, [this] { showPage(TWorkspacePage::Project); });
    m_projectItem->setObjectName(QStringLiteral("miProjectDetails"));
    m_projectItem->setShortcut(Qt::Key_F7);
    for (QAction* page : {m_listItem, m_projectItem}) {
        page->setCheckable(true);
        pages->addAction(page);
    }
    m_filterMenu = view->addMenu(QStringLiteral("Filter"));
    m_filterMenu->setObjectName(QStringLiteral("miFilter"));
    m_filter = new TProjectFilterMenu(m_dm, m_ui, *m_projects, *m_filterMenu);
    connect(m_filter, &TProjectFilterMenu::filterShown, m_header,
            [this](int, const QString& label) { m_header->setFilterLabel(label); });
    QAction* refresh = view->addAction(QStringLiteral("Aktualisieren"), this, [this] { Aktualisieren1Click(); });
    refresh->setObjectName(QStringLiteral("miRefresh"));
    refresh->setShortcut(Qt::Key_F5);
    return view;
}

// The running stamp's text is wider than the other fields: the last one takes the rest of the bar.
// In a window narrower than the widths the fields give up room down to their texts; the user's name
// (without bound) is shortened.
void TfrmProject::buildStatusBar()
{
    const int widths[4] = {286, 244, 326, 122};
    for (int i = 0; i < 4; ++i) {
        m_statusPanels[i] = new TGUXStatusPanel(widths[i], statusBar());
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_statusPanels[i]->setTextFormat(i == 0 ? Qt::PlainText : Qt::RichText);
        statusBar()->addWidget(m_statusPanels[i], i < 3 ? 0 : 1);
    }
    connect(m_times, &TTimeList::sumChanged, m_statusPanels[1], &QLabel::setText);
}

// The open project, then the page set and the calendar that work on it go
// onto the page manager's stack. The ERP link's dialogs use the program's
// address picker.
TGUXPageControl* TfrmProject::buildPages()
{
    auto erpDialogs = std::make_unique<TProjectErpDialogs>(m_dm, m_ui, frmAddress);
    TProjectErpDialogs& dialogs = *erpDialogs;
    m_openProject = new TJEXOpenProject(m_dm, *m_projects, std::move(erpDialogs),
                                        std::make_unique<TProjectTimes>(*m_times), this);
    m_pages = new TProjectPages(m_dm, m_ui, *m_projects, *m_openProject, dialogs, *m_times, *m_todos, this);
    m_calendarPage = new TCalendarPage(m_dm, m_ui, *m_projects, *m_openProject);
    TGUXPageControl* stack = m_manager->build(*m_pages, *m_calendarPage);
    connectPages();
    return stack;
}

// The header follows the row; the grid menus get the lists and go to the page set's grids.
void TfrmProject::connectPages()
{
    connect(m_pages, &TProjectPages::rowShown, m_header, &TWorkspaceHeader::showRow);
    connect(m_pages, &TProjectPages::addProjectRequested, this, &TfrmProject::btnAddProjectClick);
    connect(m_filter, &TProjectFilterMenu::filterShown, m_pages, &TProjectPages::setFilter);
    connect(m_todos, &TTodoList::jumpRequested, this, &TfrmProject::Jumpto);
    if (auto* menus = findChild<TdmMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        menus->Attach({m_projects, m_times, m_todos});
        m_pages->setGridMenus(menus->pmTimeGrid, menus->pmTodoGrid, menus->pmProjectGrid);
    }
}

void TfrmProject::buildRunningStamp()
{
    m_runningStamp = new TRunningStampIndicator(*this, *m_statusPanels[3], m_times->recording());
    connect(m_runningStamp, &TRunningStampIndicator::stopRequested, this, [this] { showRunningProject(true); });
    connect(m_runningStamp, &TRunningStampIndicator::showRequested, this, [this] { showRunningProject(false); });
}

// ---- Creation, first show, sign-in --------------------------------------------------------------

void TfrmProject::FormCreate()
{
    TJEXWindowPlacement::RestoreWithState(*this, QString::fromLatin1(PositionKey));
    m_logout = false;
    TJEXClients& clients = *m_dm.Clients;
    clients.SetLocalRegistry(true);
    clients.ReadUserConfigRegistry();
    clients.SetCheckDBVersion(true);
    // The SQL monitor records statements (never bound values); only on request.
    m_dm.SetSQLMonitorActive(ProgramSettings::value(QStringLiteral("Diagnostics/SqlMonitor"), false).toBool());
    applyStyle();
}

void TfrmProject::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The stored position once more, now that the window system placed the window and tells its frame.
    TJEXWindowPlacement::RestoreWithState(*this, QString::fromLatin1(PositionKey));
    // Signed in from the running event loop, so ending the program can quit it.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TfrmProject::FormShow()
{
    emit firstShown();
    m_ui.SetScaleFontFaktor(TGUXBase::GetScaledFactor(this));
    if (!m_dm.InClose)
        Login();
    if (m_logout) {
        close();
        return;
    }
    afterSignIn();
}

// The first-show sequence from the pages on, for the user signed in last.
void TfrmProject::afterSignIn()
{
    ensurePages();
    // After a client or user switch the grids are set up for the user signed
    // in last, so no one keeps columns the previous user was allowed to see.
    if (m_signInSwitched)
        m_ui.GridHelper().SignInChanged();
    m_signInSwitched = false;
    // The counts this program left raised as this user on this database (a
    // lost connection, a crash) are taken back first.
    m_ui.RunReported([this] { m_openProject->takeBackLeftCounts(); });
    m_manager->signedIn();
    m_runningStamp->setTrayTexts();
    m_dm.SetSQLMonitorActive(ProgramSettings::value(QStringLiteral("Diagnostics/SqlMonitor"), false).toBool());
    // Runs from the event loop: a failed read is reported here, the values not read keep their defaults.
    try {
        InitGrids();
        LoadSettings();
        if (!m_logout) {
            m_filter->updateQuery();
            m_times->showStartedTime();
        }
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
    if (m_openProject)
        m_openProject->forgetCount();
}

void TfrmProject::Login()
{
    m_logout = false;
    if (TWorkspaceSignIn(m_dm, m_ui).run(this))
        return;
    m_logout = true;
    emit terminateRequested();
    QCoreApplication::quit();
}

void TfrmProject::InitGrids()
{
    TJEXGridHelper& helper = m_ui.GridHelper();
    const bool connected = m_dm.Clients->IsConnected();
    // One column chooser serves every grid of the run; the grid service keeps it.
    helper.ColumnChooser(this);
    // The stored layouts of the window's grids come with one statement.
    if (connected)
        m_ui.RunReported([this, &helper] { helper.PrefetchLayouts(m_manager->layoutKeys()); });
    m_manager->initGrids(helper, connected);
    helper.ForgetPrefetchedLayouts();
}

void TfrmProject::LoadSettings()
{
    m_header->clearLabels();
    if (m_logout)
        return;
    TJEXClients& clients = *m_dm.Clients;
    // The global and the user's values come with one statement; the settings
    // forms and the window take theirs from that reading.
    clients.ReloadSettings();
    if (frmSettings)
        frmSettings->LoadSettings(false);
    if (frmUserSettings)
        frmUserSettings->LoadSettings(false);
    const TJEXUserValues& user = clients.UserSettings().values();
    // The calendar stays reachable only where the program setting asks for it.
    m_header->setCalendarShown(ProgramSettings::showCalendar());
    m_manager->show(TWorkspacePage::List);
    m_filter->load(user);
    m_noInvoiceTime->setChecked(user.noInvoiceTime);
    m_noFinishTodo->setChecked(user.noFinishTodo);
    m_times->setView(user.showTimes);
    m_todos->setView(user.showTodo);
    TGUXElidedText::show(m_statusPanels[0], clients.Settings.ActiveUserName);
    m_times->recording().ForgetRunningTime();
    SetFormCaption(this, QStringLiteral("Mandant: ") + clients.ActiveClient().sName);
    m_manager->loadLayout(user);
    m_pages->setInfoShown(clients.GlobalSettings().values().showInfoPanel);
    m_ui.SetRichTextDefaults(user.richTextFont, user.richTextSize, quint32(user.richTextColor));
}

void TfrmProject::applyStyle()
{
    TJEXClients& clients = *m_dm.Clients;
    if (!m_style->Load(Paths::programFolder())) {
        clients.Settings.Theme = QString::fromLatin1(TJEXVisualStyle::DefaultName);
        return;
    }
    if (clients.Settings.Theme == QLatin1String(TJEXVisualStyle::DarkName))
        m_style->ActivateDark();
}

void TfrmProject::applyRichTextFont()
{
    if (hasPages())
        m_pages->setDescriptionFont(m_ui.RichTextFont(), m_ui.RichTextSize(), m_ui.RichTextColor());
}

void TfrmProject::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        applyRichTextFont();
    QMainWindow::changeEvent(event);
}

// ---- Pages --------------------------------------------------------------------------------------

void TfrmProject::showPage(TWorkspacePage page)
{
    m_manager->show(page);
}

void TfrmProject::ProjectPagerChange(TWorkspacePage page)
{
    if (page == TWorkspacePage::List)
        m_listItem->setChecked(true);
    else if (page != TWorkspacePage::Calendar)
        m_projectItem->setChecked(true);
    m_filterMenu->menuAction()->setVisible(page == TWorkspacePage::List);
    m_header->markPage(page);
}

void TfrmProject::btnAddProjectClick()
{
    if (!m_pages->addProject())
        return;
    m_manager->show(TWorkspacePage::Project);
    m_pages->focusNewProject();
}

void TfrmProject::Aktualisieren1Click()
{
    if (!m_projects->projects().isOpen())
        return;
    m_ui.RunReported([this] { m_projects->ReloadLists(); });
}

// ---- The current project ------------------------------------------------------------------------

int TfrmProject::CurrentProjectId() const
{
    return m_projects->CurrentProjectId();
}

void TfrmProject::Jumpto(int projectId)
{
    if (m_projects->Locate(projectId))
        showPage(TWorkspacePage::Project);
}

TJEXProjectChange TfrmProject::ProjectChanged(int projectId)
{
    return m_projects->ProjectChanged(projectId);
}

bool TfrmProject::HasRunningTime(int projectId)
{
    return m_projects->HasRunningTime(projectId);
}

void TfrmProject::setTimeEditor(TfrmTime* editor)
{
    m_times->setTimeEditor(editor);
}

void TfrmProject::setConnectionList(TfrmTeamviewer* connections)
{
    m_times->setConnectionList(connections);
}

// ---- Tray and status bar ------------------------------------------------------------------------

// From the tray or the status bar: the window comes to the front with the
// running stamp's project, opened as the list opens it, unless the open
// project says the one being edited must be saved first.
void TfrmProject::showRunningProject(bool stopIt)
{
    if (m_openProject && m_openProject->mustSaveBeforeShowingAnother()) {
        m_ui.Dialog().setErrorType(TGUXErrorType::etFatal);
        m_ui.Dialog().Show(QString::fromUtf8(TTimeRecordingController::SaveProjectFirstText));
        return;
    }
    showNormal();
    raise();
    activateWindow();
    if (!stopIt)
        m_times->showStopHint();
    if (const int projectId = m_times->recording().Started().pid; projectId > 0)
        m_projects->Locate(projectId);
    m_manager->show(TWorkspacePage::Project);
    m_ui.RunReported([this, stopIt] {
        if (stopIt) {
            m_times->stopStamp();
        } else {
            m_times->UpdateTimeQuery();
            m_times->UpdateTimeButtons();
        }
    });
}

// ---- Client/user switch ------------------------------------------------------------------------

void TfrmProject::releaseShownProject()
{
    if (m_openProject)
        m_openProject->release();
}

void TfrmProject::changeClient()
{
    // A change of the project not saved yet is saved or dropped under the user
    // who made it, as at closing, before anything is let go; "Abbrechen", or a
    // save that failed, keeps this user signed in (without the connection the
    // user chooses between signing in again without the change and staying).
    if (hasPages() && !m_pages->confirmWindowClose(TJEXWindowLeave::SignInAgain))
        return;
    // The shown project is let go first, as at closing; the previous user's
    // running stamp is no longer shown.
    releaseShownProject();
    m_times->recording().ForgetRunningTime();
    TJEXClients& clients = *m_dm.Clients;
    clients.Settings.RegPassword.clear();
    clients.Settings.RegAutoLogin = false;
    clients.SetLocalRegistry(true);
    clients.WriteUserConfigRegistry();
    Login();
    if (m_logout) {
        close();
        return;
    }
    // One sign-in: the rest of the first-show sequence follows it.
    m_signInSwitched = true;
    afterSignIn();
}

// ---- Closing ------------------------------------------------------------------------------------

void TfrmProject::closeEvent(QCloseEvent* event)
{
    if (!m_logout && hasPages() && !m_pages->confirmWindowClose(TJEXWindowLeave::Close)) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfrmProject::FormClose()
{
    if (!m_logout) {
        TJEXWindowPlacement::SaveWithState(*this, QString::fromLatin1(PositionKey));
        if (hasPages())
            saveLayoutValues();
    }
    releaseShownProject();
    m_times->closeQueries();
}

void TfrmProject::saveLayoutValues()
{
    TJEXUserSettings& settings = m_dm.Clients->UserSettings();
    m_manager->storeLayout(settings.edit());
    settings.store(TJEXUserSettings::WindowLayout);
}
