#pragma once

// The current row of the project list as the window's buttons see it.
struct TJEXProjectRowState {
    bool hasRows = false;
    int projectId = 0;
    int status = 0;
    bool deleted = false;
    int documentId = -1;   // VORGANG_ID
    int addressId = -1;    // ADDR_ID
    bool newRecord = false;  // a new project is being entered
    bool hasTimes = false;   // the time list shows rows (known to whoever holds that list)
};

// The signed-in user's rights on the projects module.
struct TJEXProjectRights {
    bool canEdit = false;
    bool canInsert = false;
    bool canDelete = false;
    bool canPrint = false;
};

// The first reason that keeps billing ("Abrechnen") from the current row.
enum class TJEXFinishRefusal {
    None,        // billing may run
    NoProject,   // no row chosen
    Deleted,
    NotToBill,   // another status than "to bill"
    NoDocument,  // no ERP document assigned
    NoRight,     // no right to edit projects
    NoTimes,     // the time list shows no stamps
};

// What the window enables and shows for the current project row.
struct TJEXProjectEnables {
    bool finish = false;             // btnFinish
    TJEXFinishRefusal finishRefusal = TJEXFinishRefusal::NoProject;  // why "Abrechnen" is greyed
    bool printList = false;          // list and archive print buttons
    bool printProject = false;       // btnPrintProject2
    bool deleteProject = false;      // btnDelete
    bool deleteArchive = false;      // btnDeleteArchivProject
    bool info = false;               // btnInfo, btnArchivInfo
    bool restore = false;            // restore item of the grid menu
    bool statusArchive = false;      // cbStatusArchiv
    bool status = false;             // cbStatus
    bool removeAddress = false;
    bool detailTools = false;        // time and task tool panels
    bool setEditControls = false;    // false while a new project is being entered: controls stay
    bool editControls = false;       // the project edit controls (when setEditControls)
    bool documentFields = false;     // document and customer field
    bool documentPanels = false;     // document tool panel and both document panels visible
    bool projectDetails = false;     // btnProjectDetails: the list has rows
    int detailsTag = 0;              // 1: the project opens on the archive page
};

// The window's rules for moving to a project row: one pure function of the
// row and the rights, so every place that re-evaluates the row agrees.
// Status boxes need the edit right: a status change saves the project.
TJEXProjectEnables ProjectRowEnables(const TJEXProjectRowState& row, const TJEXProjectRights& rights);

// Interrupted, to be billed, closed or deleted: the project opens on the archive page, read-only.
bool ProjectInArchive(int status, bool deleted);

// How the list marks a row: deleted, or closed among rows of other statuses
// (under the filter of closed projects alone none stands out), else plain.
enum class TJEXProjectRowMark { Plain, Deleted, Closed };
TJEXProjectRowMark ProjectRowMark(bool deleted, int status, int filter);
