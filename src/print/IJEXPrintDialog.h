#pragma once

// The print dialog as the main window sees it: one entry operation per report
// kind, each returning when the dialog is closed. The program installs it at
// start-up and lists call it through IJEXPrintDialog::instance() (nullptr
// until installed, e.g. in list tests).
class IJEXPrintDialog {
public:
    virtual ~IJEXPrintDialog() = default;

    virtual void PrintTodoList(int ZP_ID) = 0;
    // The projects of this user and all public ones.
    virtual void printProjectList(int userId) = 0;
    // Filter: 1 all stamps, 2 the project's own, 3 those of task ZA_ID.
    virtual void PrintTimeList(int ZP_ID, int Filter, int ZA_ID, bool HideBilled) = 0;
    virtual void PrintTime(int ZS_ID) = 0;
    virtual void PrintTodo(int ZA_ID) = 0;
    virtual void printProject(int ZP_ID) = 0;

    static IJEXPrintDialog* instance();
    static void setInstance(IJEXPrintDialog* dialog);
};
