#pragma once

// What happens to the tasks and time stamps of an ERP document that is removed
// from a project.
enum class TUpdateType {
    utMove = 0,    // the stamps become project stamps, the tasks are deleted
    utDelete = 1,  // stamps and tasks are deleted
    utErase = 2    // tasks and stamps stay, detached from the document
};
