#pragma once

#include "workspace/TWorkspacePage.h"

#include <QStringList>
#include <QWidget>

class TJEXGridHelper;
struct TJEXUserValues;

// What every page of the main window is to the page manager: it is asked
// before it is left (and may refuse) and told after it is shown, loads and stores its layout
// values, and sets up its grids. Pages ask for another page through
// pageRequested; they never switch pages themselves.
class TWorkspacePageWidget : public QWidget {
    Q_OBJECT

public:
    TWorkspacePageWidget(TWorkspacePage page, QWidget* parent = nullptr);

    TWorkspacePage page() const { return m_page; }

    // Before it is shown: what must be there to be laid out with it.
    virtual void aboutToShow() {}
    // The page is left for `next` (or shown anew): edits waiting on it are
    // saved, or asked about. False keeps the page: a save it refused keeps
    // the edit, with the focus in the field the message named.
    virtual bool leaving(TWorkspacePage next)
    {
        Q_UNUSED(next);
        return true;
    }
    // The page is the shown one now.
    virtual void activated() {}
    // A user signed in (at start or by the client/user switch).
    virtual void signedIn() {}

    virtual void loadLayout(const TJEXUserValues& values) { Q_UNUSED(values); }
    virtual void storeLayout(TJEXUserValues& values) const { Q_UNUSED(values); }
    // The stored layouts its grids read (fetched with one statement before initGrids).
    virtual QStringList layoutKeys() const { return {}; }
    virtual void initGrids(TJEXGridHelper& helper, bool connected)
    {
        Q_UNUSED(helper);
        Q_UNUSED(connected);
    }

signals:
    void pageRequested(TWorkspacePage page);

private:
    TWorkspacePage m_page;
};
