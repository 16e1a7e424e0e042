#pragma once

// A start writes the project's actual start into its row: the project row
// being edited or entered is saved first, with the checks of the window's
// save. Implemented by the page that edits the project.
class IJEXPendingProjectSave {
public:
    virtual ~IJEXPendingProjectSave() = default;

    // False when the save was refused (the stamp does not start then).
    virtual bool savePendingProject() = 0;
};
