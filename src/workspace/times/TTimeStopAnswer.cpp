/*
 * Checks the result of a stop. An ended stamp with a positive id passes. Otherwise the
 * already-ended text is shown as fatal and false is returned.
 */
#include "workspace/times/TTimeStopAnswer.h"

#include "ui/TGUXDialog.h"
#include "workspace/times/core/TJEXLastTime.h"
#include "workspace/times/core/TTimeRecordingController.h"

bool TTimeStopAnswer::answer(TGUXDialog& dialog, const TJEXLastTime& ended)
{
    if (ended.id > 0)
        return true;
    dialog.setErrorType(TGUXErrorType::etFatal);
    dialog.Show(QString::fromUtf8(TTimeRecordingController::AlreadyEndedText));
    return false;
}
