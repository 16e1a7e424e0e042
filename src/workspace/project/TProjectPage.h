#pragma once

#include "workspace/TWorkspacePageWidget.h"
#include "workspace/times/IJEXPendingProjectSave.h"

#include <QMetaObject>
#include <QPointer>
#include <functional>

class QColor;
class QMenu;
class TDM1;
class TJEXUiContext;
class TGUXGroupBox;
class TGUXToolbutton;
class TJEXFieldBinder;
class TJEXGridHelper;
class TJEXPaneSplitter;
class TJEXOpenProject;
class TJEXProjectController;
class TJEXProjectErpLink;
class TJEXProjectRecord;
class TJEXRichEdit;
class TCustomerDataGroup;
class TProjectErpDialogs;
class TProjectFields;
class TProjectPaneLayout;
class TTimeList;
class TTimePane;
class TTodoList;
class TTodoPane;
struct TJEXProjectEnables;
struct TJEXUserValues;

// The project page: the current project's fields for editing, its time list,
// description, additional info and customer data, and its task pane. It
// works on the open project the window hands in (its record rules: lock,
// save, status, priority, delete; its ERP link: document, customer,
// billing); the link's dialogs open over the page that asks. Page changes it
// asks for through pageRequested.
class TProjectPage : public TWorkspacePageWidget, private IJEXPendingProjectSave {
    Q_OBJECT

public:
    TProjectPage(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXOpenProject& openProject,
                 TTimeList& times, TTodoList& todos, TProjectErpDialogs& erpDialogs, QWidget* parent = nullptr);
    ~TProjectPage() override;

    // The grid menus of its time and task list.
    void setGridMenus(QMenu* times, QMenu* todos);

    // Enables and values of the current row.
    void showRow(const TJEXProjectEnables& e);
    // The edits of the project (read-only without the right or the record lock).
    void setEditable(bool enabled);
    // Appends a new project; true when it waits for its name on this page.
    bool addProject();
    void focusName();
    // Saves the row being edited with its checks; false when refused. A new
    // project saved in an archive status goes to the archive page.
    bool save();
    // The page is left: an edit is saved; a new project going anywhere but the
    // calendar is kept only when the user says so. False when a refused save
    // or "Abbrechen" keeps the page.
    bool leaving(TWorkspacePage next) override;

    void loadLayout(const TJEXUserValues& values) override;
    void storeLayout(TJEXUserValues& values) const override;
    QStringList layoutKeys() const override;
    // The task pane and the time group, arranged as on the archive page.
    TProjectPaneLayout& paneLayout() const { return *m_layout; }
    void setInfoShown(bool shown);
    // The default font of the description; true while it holds no text.
    void setDescriptionFont(const QString& font, int size, const QColor& color);
    bool descriptionEmpty() const;
    void initGrids(TJEXGridHelper& helper, bool connected) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A stamp starts: the row being edited is saved first.
    bool savePendingProject() override { return save(); }
    QWidget* buildTools();
    QWidget* buildLeft();
    void buildDescription(QWidget* parent);
    void buildInfo(QWidget* parent);
    void connectTools();
    void connectFields();
    void connectRecord();
    void bindFields();
    void connectErpLink();
    void connectLists();
    void showRowValues();
    void changeStatus(int index);
    void changePriority(int index);
    void deleteProject();
    void insertTextBlock();
    void runErpAction(const std::function<void()>& action);
    void customerEntered();
    void saveOnGroupEnter(QWidget* old, QWidget* now);
    bool saveRow();
    bool settleNewProject();
    void newProjectDropped();
    void focusField(const QString& field);

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    TTimeList& m_times;
    TTodoList& m_todos;
    TProjectErpDialogs& m_erpDialogs;
    TJEXProjectRecord* m_record = nullptr;
    TJEXProjectErpLink* m_erpLink = nullptr;
    TJEXFieldBinder* m_binder = nullptr;
    QMetaObject::Connection m_focusWatch;  // the application's focus changes (saving on entering a group)
    QPointer<QWidget> m_focusBefore;        // where the focus was last in this window
    TGUXToolbutton* m_save = nullptr;
    TGUXToolbutton* m_todoSwitch = nullptr;
    TGUXToolbutton* m_print = nullptr;
    TGUXToolbutton* m_delete = nullptr;
    TGUXToolbutton* m_toList = nullptr;
    TGUXToolbutton* m_info = nullptr;
    TGUXToolbutton* m_textBlock = nullptr;
    QWidget* m_left = nullptr;
    TProjectFields* m_fields = nullptr;
    TTimePane* m_timePane = nullptr;
    TGUXGroupBox* m_description = nullptr;
    TJEXRichEdit* m_text = nullptr;
    TGUXGroupBox* m_infoGroup = nullptr;
    TCustomerDataGroup* m_customer = nullptr;
    TTodoPane* m_todoPane = nullptr;
    TJEXPaneSplitter* m_timeSplitter = nullptr;
    TJEXPaneSplitter* m_todoSplitter = nullptr;
    TProjectPaneLayout* m_layout = nullptr;
    bool m_leaving = false;  // the page itself settles a new project on its way out
};
