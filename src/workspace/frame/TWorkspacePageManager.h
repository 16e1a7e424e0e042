#pragma once

#include "workspace/TWorkspacePage.h"

#include <QList>
#include <QObject>
#include <QStringList>

class TJEXUiContext;
class TGUXPageControl;
class TJEXGridHelper;
class TProjectPages;
class TWorkspacePageWidget;
struct TJEXUserValues;

// The main window's page stack and the one path of every page switch: the
// page left saves what waits on it (a refused save keeps it shown), the page
// asked for is shown, and the page shown is told and reported (pageShown).
// Where the project pages are concerned, they say which page shows the
// project and do what opening it takes (TProjectPages::pageToShow, opening,
// shown). Pages ask for pages through pageRequested; the project pages name
// the page their answer to a changed project needs (pageAnswered).
class TWorkspacePageManager : public QObject {
    Q_OBJECT

public:
    TWorkspacePageManager(TJEXUiContext& ui, QObject* parent);

    // The stack with the pages in the window's order (list, project, calendar, archive); once.
    TGUXPageControl* build(TProjectPages& projectPages, TWorkspacePageWidget& calendar);
    bool built() const { return m_stack != nullptr; }
    TWorkspacePage current() const;

    // Shows the page: Project opens the current project on the project page
    // or, by its status, the archive page; without one the shown page stays.
    void show(TWorkspacePage page);

    // What every page has, for all of them.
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

    TJEXUiContext& m_ui;
    TProjectPages* m_projectPages = nullptr;
    TGUXPageControl* m_stack = nullptr;
    QList<TWorkspacePageWidget*> m_pages;
    int m_switches = 0;  // switches begun; a later one ends an earlier one
};
