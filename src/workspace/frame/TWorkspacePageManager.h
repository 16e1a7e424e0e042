#pragma once

#include "workspace/TWorkspacePage.h"

#include <QList>
#include <QObject>
#include <QStringList>

class TDM1;
class TJEXUiContext;
class TGUXPageControl;
class TJEXGridHelper;
class TJEXOpenProject;
class TJEXProjectController;
class TProjectPages;
class TWorkspacePageWidget;
struct TJEXUserValues;

// The main window's page stack and the one path of every page switch: the
// page left saves what waits on it (a refused save keeps it shown), the page
// asked for is shown, a project opened is checked for changes by others (and
// answered: message, reload, page), the open project is told which project
// is shown (its count follows), and the page shown is told and reported
// (pageShown). Pages ask for pages through pageRequested; the project pages
// name the page their answer to a changed project needs (pageAnswered).
class TWorkspacePageManager : public QObject {
    Q_OBJECT

public:
    TWorkspacePageManager(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, QObject* parent);

    // The stack with the pages in the window's order (list, project, calendar, archive); once.
    TGUXPageControl* build(TProjectPages& projectPages, TWorkspacePageWidget& calendar, TJEXOpenProject& openProject);
    bool built() const { return m_stack != nullptr; }
    TWorkspacePage current() const;

    // Shows the page: Project opens the current project on the project page
    // or, by its status, the archive page; without one the shown page stays.
    void show(TWorkspacePage page);

    // What every page has, for all of them. A sign-in first takes back the
    // counts this program left raised as this user on this database.
    void signedIn();
    QStringList layoutKeys() const;
    void initGrids(TJEXGridHelper& helper, bool connected);
    void loadLayout(const TJEXUserValues& values);
    void storeLayout(TJEXUserValues& values) const;

signals:
    // A switch ended on this page, or was refused by it (the header, the view and filter menu follow).
    void pageShown(TWorkspacePage page);

private:
    TWorkspacePageWidget* currentPage() const;
    TWorkspacePageWidget* pageOf(TWorkspacePage page) const;
    void switchTo(TWorkspacePage target, bool openProject);
    void checkOpenedProject();
    void countOpenProject();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    TProjectPages* m_projectPages = nullptr;
    TJEXOpenProject* m_openProject = nullptr;
    TGUXPageControl* m_stack = nullptr;
    QList<TWorkspacePageWidget*> m_pages;
    int m_switches = 0;       // switches begun; a later one ends an earlier one
    bool m_rowMoved = false;  // the current row moved to another project since the last switch
};
