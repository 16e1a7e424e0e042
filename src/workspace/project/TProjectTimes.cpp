/*
 * Answers the project rules from the window's time list: the running stamp's project id, or -1,
 * plus two checks passed straight through.
 */
#include "workspace/project/TProjectTimes.h"

#include "workspace/times/TTimeList.h"

int TProjectTimes::runningProjectId() const
{
    const TTimeRecordingController& recording = m_times.recording();
    // The id comes from the started stamp only while it runs; a stopped stamp counts as none.
    return recording.Started().isRunning() ? recording.Started().pid : -1;
}

bool TProjectTimes::hasBilledTimes()
{
    return m_times.HasBilledTimes();
}

bool TProjectTimes::checkOpenTimes()
{
    return m_times.CheckOpenTimes();
}
