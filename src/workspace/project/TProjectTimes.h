#pragma once

#include "workspace/project/core/IJEXProjectTimes.h"

class TTimeList;

// The project rules' questions answered by the window's time list.
class TProjectTimes : public IJEXProjectTimes {
public:
    explicit TProjectTimes(TTimeList& times) : m_times(times) {}

    int runningProjectId() const override;
    bool hasBilledTimes() override;
    bool checkOpenTimes() override;

private:
    TTimeList& m_times;
};
