#pragma once

#include "workspace/TWorkspacePage.h"
#include "workspace/project/core/TJEXProjectChange.h"

#include <QObject>

#include <optional>

class QColor;
class QMenu;
class TDM1;
class TJEXUiContext;
class TArchivePage;
class TJEXOpenProject;
class TJEXProjectController;
class TProjectErpDialogs;
class TProjectListPage;
class TProjectPage;
class TProjectQuestions;
class TTimeList;
class TTimeTodoLink;
class TTodoList;
struct TJEXProjectRowState;
enum class TJEXWindowLeave;

// The three pages on the project list's current row: the list page, the
// project page and the archive page, over the shared lists the window hands
// in. It evaluates the current row once for all of them, keeps the task pane
// and the time group of project and archive page in step, knows on which of
// the two the current project opens, and offers the window what it needs of
// them in its own terms (the pages' contract goes through the page manager).
// A committed write of the current project shows its row again on all three.
// It answers for the open project's rules and the lists below the pages when
// they need the user (TProjectQuestions).
class TProjectPages : public QObject {
    Q_OBJECT

public:
    // openProject: what project and archive page work on; erpDialogs: the ERP link's dialogs in the window.
    TProjectPages(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXOpenProject& openProject,
                  TProjectErpDialogs& erpDialogs, TTimeList& times, TTodoList& todos, QObject* parent);
    ~TProjectPages() override;

    TProjectListPage* list() const { return m_list; }
    TProjectPage* project() const { return m_project; }
    TArchivePage* archive() const { return m_archive; }
    // The current row opens on the archive page (status past "aktiv" or
    // deleted): asked of the row itself at each opening, never of one shown before.
    bool opensOnArchive() const;

    // ---- opening the current project (asked by the page switch) ----
    // The page that shows the project asked for: the archive page by its
    // status; nothing (the shown page stays) without a project. Other pages as asked.
    std::optional<TWorkspacePage> pageToShow(TWorkspacePage requested) const;
    static bool showsTheProject(TWorkspacePage page);
    // The project is being opened: a project others changed is answered (a
    // page it names comes through pageAnswered), an unchanged one reads its
    // tasks anew unless moving to its row just did.
    void opening();
    // The page is shown: the open project learns which project is shown
    // (the list shows none; the calendar leaves it as it is).
    void shown(TWorkspacePage page);
    // The switch is over: a row move from now on is news for the next opening.
    void switchEnded() { m_rowMoved = false; }

    void showCurrentRow();
    // "Neues Projekt": true when the new row waits for its name on the project page.
    bool addProject();
    // The caret in the new project's name.
    void focusNewProject();
    // The grid menus of the time, task and project list.
    void setGridMenus(QMenu* times, QMenu* todos, QMenu* projects);
    // The filter the list's rows are coloured for (the filter menu's code).
    void setFilter(int filterCode);
    // The project page's additional information (the global setting).
    void setInfoShown(bool shown);
    // The default font of a description; true while the description holds no text.
    void setDescriptionFont(const QString& font, int size, const QColor& color);
    bool descriptionEmpty() const;
    // Closing or a client/user switch: changes of the project not saved yet are
    // saved, dropped or keep the window, as the user answers (without the
    // connection: left behind or kept); true: it may go on.
    bool confirmWindowClose(TJEXWindowLeave leave);
    // A project others changed meanwhile, answered as the lists below the
    // pages get it (message, reload, pageAnswered): true when out of date.
    bool answerChange(TJEXProjectChange found);

signals:
    // "Neues Projekt" on the list page.
    void addProjectRequested();
    // The current row was shown: the header follows it.
    void rowShown(const TJEXProjectRowState& row, bool projectReachable);
    // The answer to a changed project names this page: to be shown without another check.
    void pageAnswered(TWorkspacePage page);

private:
    void connectPages();
    void connectTwins();

    TJEXProjectController& m_projects;
    TJEXOpenProject& m_openProject;
    TProjectQuestions* m_questions = nullptr;
    TTimeTodoLink* m_link = nullptr;
    TProjectListPage* m_list = nullptr;
    TProjectPage* m_project = nullptr;
    TArchivePage* m_archive = nullptr;
    bool m_rowMoved = false;  // the current row moved to another project since the last page shown
};
