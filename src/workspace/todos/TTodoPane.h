#pragma once

#include "GUX/TGUXGroupBox.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TWorkspacePage.h"

class QLabel;
class QTextEdit;
class TDBJEXGrid;
class TGUXPanel;
class TGUXToolbutton;
class TJEXGridHelper;
class TJEXPaneSplitter;
class TTodoList;

// One view of the task list: its group with tools, view label, grid and the
// current task's description. One class for the three places it is shown:
// the project page (all commands), the archive page (print, view, back to
// the list) and the list page (the grid and the description only).
class TTodoPane : public TGUXGroupBox {
    Q_OBJECT

public:
    enum class Use { Project, Archive, List };

    // startButton: the task's start button of the time recording, first of the
    // project pane's tools.
    TTodoPane(TTodoList& list, Use use, QWidget* parent, TGUXToolbutton* startButton = nullptr);

    Use use() const { return m_use; }
    TDBJEXGrid* grid() const { return m_grid; }
    // The splitter between grid and description (none on the list page).
    TJEXPaneSplitter* descriptionSplitter() const { return m_splitter; }
    // The grid's column layout, sort and menu of the grid service.
    void initGrid(TJEXGridHelper& helper, bool connected);
    // The time and task tool panels follow the project row (none while it is unsaved).
    void setToolsEnabled(bool enabled);

    static const char* const ProjectLayoutKey;  // "ZEITEN_AUFGABEN"
    static const char* const ArchiveLayoutKey;  // "ZEITEN_AUFGABEN_ARCHIV"

signals:
    // "zur Liste" of the archive pane asks for the list page.
    void pageRequested(TWorkspacePage page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildTools(TGUXToolbutton* startButton);
    void buildGrid();
    void placeDescription();
    void applyRules();

    TTodoList& m_list;
    Use m_use;
    TJEXListTools m_tools;
    TDBJEXGrid* m_grid = nullptr;
    QTextEdit* m_description = nullptr;
    TJEXPaneSplitter* m_splitter = nullptr;
    TGUXToolbutton* m_add = nullptr;
    TGUXToolbutton* m_edit = nullptr;
    TGUXToolbutton* m_remove = nullptr;
    bool m_toolsEnabled = true;
};
