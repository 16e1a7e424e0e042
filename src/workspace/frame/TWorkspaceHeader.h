#pragma once

#include "workspace/TWorkspacePage.h"

#include <QFrame>

class QLabel;
class TGUXButton;
struct TJEXProjectRowState;

// The main window's header: the program's name, the current project's
// status, the list filter and the navigation buttons "Projekt", "Übersicht"
// and "Kalender", which ask for their page.
class TWorkspaceHeader : public QFrame {
    Q_OBJECT

public:
    explicit TWorkspaceHeader(QWidget* parent);

    // The status label and the project button follow the current row.
    void showRow(const TJEXProjectRowState& row, bool projectReachable);
    void setFilterLabel(const QString& label);
    void clearLabels();
    void setCalendarShown(bool shown);
    // The page's button is shown pressed.
    void markPage(TWorkspacePage page);

signals:
    void pageRequested(TWorkspacePage page);

private:
    TGUXButton* navigationButton(const QString& caption, const char* name, TWorkspacePage page);
    TGUXButton* button(TWorkspacePage page) const;

    QLabel* m_status = nullptr;
    QLabel* m_filter = nullptr;
    TGUXButton* m_project = nullptr;
    TGUXButton* m_list = nullptr;
    TGUXButton* m_calendar = nullptr;
};
