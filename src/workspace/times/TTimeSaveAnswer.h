#pragma once

#include "workspace/times/core/TTimeEditorController.h"

class TGUXDialog;

// Runs a save of the stamp editor with the user: asks each question the save
// puts and tells what kept it from saving.
class TTimeSaveAnswer {
public:
    static TTimeEditorController::TSaveResult save(TTimeEditorController& editor, TGUXDialog& dialog);

private:
    static bool ask(TGUXDialog& dialog, TTimeSaveQuestion question);
    static void tell(TGUXDialog& dialog, const TTimeEditorController& editor, TTimeEditorController::TSaveResult result);
};
