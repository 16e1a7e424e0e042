#pragma once

// Shows a project in the main window for a list outside it (the due tasks).
class IJEXProjectJump {
public:
    virtual ~IJEXProjectJump() = default;

    // False when the window's list does not hold the project (its filter or search hides it).
    virtual bool showProject(int projectId) = 0;
};
