#pragma once

#include "GUX/TGUXGroupBox.h"
#include "workspace/TJEXListParts.h"

class QLabel;
class TDBJEXGrid;
class TGUXPanel;
class TGUXToolbutton;
class TJEXGridHelper;
class TTimeList;

// One view of the time list: its group with tools, view label and grid. One
// class for the two places it is shown: the project page (start/stop, add,
// edit, delete, print, remote-support import, view) and the archive page
// (print and view).
class TTimePane : public TGUXGroupBox {
    Q_OBJECT

public:
    enum class Use { Project, Archive };

    TTimePane(TTimeList& list, Use use, QWidget* parent);

    TDBJEXGrid* grid() const { return m_grid; }
    // The project's start button (none on the archive page).
    TGUXToolbutton* startButton() const { return m_start; }
    // The grid's column layout and sort of the grid service.
    void initGrid(TJEXGridHelper& helper, bool connected);
    // The tools follow the project row (none while it is unsaved).
    void setToolsEnabled(bool enabled);

    static const char* const ProjectLayoutKey;  // "ZEITEN_STEMPEL"
    static const char* const ArchiveLayoutKey;  // "ZEITEN_STEMPEL_ARCHIV"

private slots:
    // The pane's tools: each asks the list for its command.
    void btnStartTimeClick();
    void btnAddTimeClick();
    void btnEditTimeClick();
    void btnDelTimeClick();
    void btnAddTeamviewerClick();

private:
    void buildTools();
    void buildGrid();
    void applyRules();

    TTimeList& m_list;
    Use m_use;
    TJEXListTools m_tools;
    TDBJEXGrid* m_grid = nullptr;
    TGUXToolbutton* m_start = nullptr;
    TGUXToolbutton* m_add = nullptr;
    TGUXToolbutton* m_edit = nullptr;
    TGUXToolbutton* m_remove = nullptr;
    TGUXToolbutton* m_teamviewer = nullptr;
};
