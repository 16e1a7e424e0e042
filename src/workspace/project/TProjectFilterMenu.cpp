/*
 * Fills the project list's filter menu with exclusive checkable items, one for "all" and one per
 * status code, plus two user-state toggles. A status choice stores its code for the user, checks
 * its item, announces it through filterShown and reads the list again; each toggle stores its
 * state and reads the list again. load sets the items from stored values without storing anything
 * or reading the list. updateQuery is the step that copies the filter and states into the
 * controller's options and runs the query.
 */
#include "workspace/project/TProjectFilterMenu.h"

#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXUserSettings.h"
#include "workspace/TJEXListParts.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/TJEXTimeCodes.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

TProjectFilterMenu::TProjectFilterMenu(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, QMenu& menu)
    : QObject(&menu), m_dm(dm), m_ui(ui), m_projects(projects), m_items(new QActionGroup(this))
{
    // Exclusive: checking one status item unchecks the others.
    m_items->setExclusive(true);
    addFilterItem(menu, QString::fromUtf8(TJEXTimeCodes::AllProjectsMenuItem), "miAllProjects",
                  TJEXTimeCodes::ProjectFilterAll);
    addFilterItem(menu, TJEXTimeCodes::ProjectFilterMenuItem(0), "miActiveProjects", 0);
    addFilterItem(menu, TJEXTimeCodes::ProjectFilterMenuItem(1), "miPausProjects", 1);
    addFilterItem(menu, TJEXTimeCodes::ProjectFilterMenuItem(2), "miInvoiceProjects", 2);
    addFilterItem(menu, TJEXTimeCodes::ProjectFilterMenuItem(3), "miClosedProjects", 3);
    menu.addSeparator();
    m_hideClosed = TJEXListParts::userStateAction(QStringLiteral("Abgeschlossene Projekte ausblenden"), "miHideClosedProjects", &menu);
    m_showDeleted = TJEXListParts::userStateAction(QStringLiteral("Gelöschte Projekte anzeigen"), "miShowDeleteProjects", &menu);
    menu.addAction(m_hideClosed);
    menu.addAction(m_showDeleted);
    connect(m_hideClosed, &QAction::triggered, this, [this] { hideClosedToggled(); });
    connect(m_showDeleted, &QAction::triggered, this, [this] { showDeletedToggled(); });
}

void TProjectFilterMenu::addFilterItem(QMenu& menu, const QString& caption, const char* name, int code)
{
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    // The code kept in the item's data lets showFilter find the item for a stored filter.
    action->setData(code);
    m_items->addAction(action);
    connect(action, &QAction::triggered, this, [this, code] { setFilter(code); });
}

void TProjectFilterMenu::load(const TJEXUserValues& values)
{
    // setChecked does not emit triggered, so loading neither stores the states nor reads the list.
    m_hideClosed->setChecked(values.showClosed);
    m_showDeleted->setChecked(values.showDelete);
    m_filter = values.projectFilter;
    showFilter();
}

void TProjectFilterMenu::updateQuery()
{
    TJEXProjectListOptions& options = m_projects.Options();
    options.filter = m_filter;
    options.hideClosed = m_hideClosed->isChecked();
    options.showDeleted = m_showDeleted->isChecked();
    // All three options are set before the query, so it runs with them together.
    m_projects.UpdateProjectQuery();
}

void TProjectFilterMenu::setFilter(int filterCode)
{
    // m_filter changes before storing. If storing throws, showFilter and the query are skipped and
    // the database error is shown.
    m_filter = filterCode;
    try {
        m_dm.Clients->UserSettings().set(&TJEXUserValues::projectFilter, m_filter);
        showFilter();
        updateQuery();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}

void TProjectFilterMenu::showFilter()
{
    for (QAction* action : m_items->actions()) {
        // If no item carries the code, nothing is checked and no signal is sent.
        if (action->data().toInt() == m_filter) {
            action->setChecked(true);
            emit filterShown(m_filter, TJEXTimeCodes::ProjectFilterLabel(m_filter));
            return;
        }
    }
}

void TProjectFilterMenu::hideClosedToggled()
{
    try {
        // The hide-closed item's state is stored under showClosed, the field that load reads it
        // back from.
        m_dm.Clients->UserSettings().set(&TJEXUserValues::showClosed, m_hideClosed->isChecked());
        updateQuery();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}

void TProjectFilterMenu::showDeletedToggled()
{
    try {
        // Here the lists are read before the state is stored, so a failed read leaves the stored
        // state unchanged.
        updateQuery();
        // Deleted stamps and tasks are shown together with deleted projects.
        m_projects.reloadFollowingLists();
        m_dm.Clients->UserSettings().set(&TJEXUserValues::showDelete, m_showDeleted->isChecked());
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}
