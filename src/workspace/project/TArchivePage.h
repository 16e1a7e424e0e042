#pragma once

#include "workspace/TWorkspacePageWidget.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QTextEdit;
class TDM1;
class TJEXUiContext;
class TGUXPanel;
class TGUXToolbutton;
class TJEXGridHelper;
class TJEXPaneSplitter;
class TJEXProjectController;
class TJEXOpenProject;
class TJEXProjectErpLink;
class TJEXProjectRecord;
class TProjectErpDialogs;
class TProjectPaneLayout;
class TTimeList;
class TTimePane;
class TTodoList;
class TTodoPane;
struct TJEXProjectEnables;
struct TJEXUserValues;

// The archive page: a project past "aktiv" (or deleted), shown read-only
// with its time list and its task pane; its own commands are the archive
// status (which may reopen the project), billing ("Abrechnen"), deletion,
// printing and the customer information. It works on the open project the
// window hands in (record rules, ERP link); the link's dialogs open over this
// page when it asks.
class TArchivePage : public TWorkspacePageWidget {
    Q_OBJECT

public:
    TArchivePage(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXOpenProject& openProject,
                 TProjectErpDialogs& erpDialogs, TTimeList& times, TTodoList& todos, QWidget* parent = nullptr);

    // Enables and values of the current row.
    void showRow(const TJEXProjectEnables& e);

    // A status change waiting in editing (its save refused) is saved when the
    // page is left. Its fields cannot be corrected here: the page never stays.
    bool leaving(TWorkspacePage next) override;
    void loadLayout(const TJEXUserValues& values) override;
    void storeLayout(TJEXUserValues& values) const override;
    QStringList layoutKeys() const override;
    // The task pane and the time group, arranged as on the project page.
    TProjectPaneLayout& paneLayout() const { return *m_layout; }
    void initGrids(TJEXGridHelper& helper, bool connected) override;

private:
    QWidget* buildTools();
    QWidget* buildFields();
    void connectTools();
    void connectPanes();
    void showRowValues();
    void fitDescriptionHeight();
    // "Abrechnen" by the row and the time list's rows, with the reason when greyed.
    void showFinish();
    void finish();
    void changeStatus(int index);
    void deleteProject();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    TJEXProjectRecord& m_record;
    TJEXProjectErpLink& m_erpLink;
    TProjectErpDialogs& m_erpDialogs;
    TTimeList& m_times;
    TGUXToolbutton* m_todoSwitch = nullptr;
    TGUXToolbutton* m_print = nullptr;
    TGUXToolbutton* m_delete = nullptr;
    TGUXToolbutton* m_info = nullptr;
    TGUXToolbutton* m_finish = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_priority = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_receipt = nullptr;
    QTextEdit* m_description = nullptr;
    TTimePane* m_timePane = nullptr;
    TTodoPane* m_todoPane = nullptr;
    TJEXPaneSplitter* m_timeSplitter = nullptr;
    TJEXPaneSplitter* m_todoSplitter = nullptr;
    TProjectPaneLayout* m_layout = nullptr;
};
