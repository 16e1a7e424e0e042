#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class TDM1;
class TJEXUiContext;
class TJEXProjectController;
struct TJEXUserValues;

// The filter menu of the project list: the status filter ("Alle Projekte",
// one status each) and the user's states "Abgeschlossene Projekte
// ausblenden" and "Gelöschte Projekte anzeigen" (the latter also shows the
// deleted stamps and tasks). Each choice is stored for the user and reads
// the list again.
class TProjectFilterMenu : public QObject {
    Q_OBJECT

public:
    TProjectFilterMenu(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, QMenu& menu);

    QAction& showDeleted() const { return *m_showDeleted; }
    int filter() const { return m_filter; }
    // The user's stored states (after every sign-in).
    void load(const TJEXUserValues& values);
    // Reads the list under the current filter and states.
    void updateQuery();

signals:
    // The filter shown: its code and the header's label.
    void filterShown(int filterCode, const QString& label);

private:
    void addFilterItem(QMenu& menu, const QString& caption, const char* name, int code);
    void setFilter(int filterCode);
    void showFilter();
    void hideClosedToggled();
    void showDeletedToggled();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    QActionGroup* m_items = nullptr;
    QAction* m_hideClosed = nullptr;
    QAction* m_showDeleted = nullptr;
    int m_filter = 99;
};
