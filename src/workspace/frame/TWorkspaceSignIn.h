#pragma once

class QWidget;
class TDM1;
class TJEXUiContext;

// The main window's sign-in: silently with the remembered values when there
// are some, else (or when that fails) through the sign-in form. A user
// without the right to the projects module is told so; a database flagged
// as deprecated, a cancelled form or that missing right end the program.
class TWorkspaceSignIn {
public:
    TWorkspaceSignIn(TDM1& dm, TJEXUiContext& ui) : m_dm(dm), m_ui(ui) {}

    // True when the user is signed in; false when the program is to end.
    bool run(QWidget* window);

    static const char* const NoRightText;

private:
    enum class Silent { SignedIn, Failed, EndProgram };
    Silent signInSilently();
    bool hasModuleRight();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
};
