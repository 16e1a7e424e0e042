#pragma once

#include <QObject>

class QAction;
class QMenuBar;
class QWidget;
class TDM1;
class TJEXUiContext;

// The main window's menus besides the view menu: "Datei" (client/user
// switch, the two settings forms, quit), the hidden "Bearbeiten", "Extras"
// (deleting every user lock) and "Hilfe" (the about box). What concerns the
// window it reports through signals.
class TWorkspaceMenus : public QObject {
    Q_OBJECT

public:
    TWorkspaceMenus(TDM1& dm, TJEXUiContext& ui, QMenuBar& bar, QWidget& window);

    // The view menu goes before this one.
    QAction* extrasMenu() const { return m_extras; }

    static const char* const DeleteLocksText;

signals:
    void changeClientRequested();
    void closeRequested();
    // The global settings form was closed (the info panel follows its setting).
    void globalSettingsClosed();
    // The user accepted a new default font of rich texts.
    void richTextDefaultsChanged();

private:
    void openUserSettings();
    void deleteUserLocks();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    QWidget& m_window;
    QAction* m_extras = nullptr;
};
