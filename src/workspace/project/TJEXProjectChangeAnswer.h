#pragma once

#include "workspace/TWorkspacePage.h"
#include "workspace/project/core/TJEXProjectChange.h"

#include <optional>

class TDM1;
class TJEXUiContext;
class TJEXProjectController;
class TJEXProjectRecord;

// The answer to what the change check found, as the user gets it: the
// message (none for our own delete), the lists read again, and the page the
// window is to show then. TProjectQuestions asks for that page.
class TJEXProjectChangeAnswer {
public:
    struct Answer {
        bool outOfDate = false;              // what the caller holds of the project is out of date
        std::optional<TWorkspacePage> page;  // List, or Archive for a deleted project still listed
    };

    TJEXProjectChangeAnswer(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXProjectRecord& record);

    Answer answer(TJEXProjectChange found);

    static const char* const VanishedText;
    static const char* const ClosedMeanwhileText;
    static const char* const StatusChangedText;
    static const char* const ChangedText;

private:
    Answer vanished();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    TJEXProjectRecord& m_record;
};
