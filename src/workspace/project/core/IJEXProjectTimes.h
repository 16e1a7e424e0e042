#pragma once

// What the rules of the current project ask of the window's time recording.
class IJEXProjectTimes {
public:
    virtual ~IJEXProjectTimes() = default;

    // The project of this window's running stamp; -1 when none runs.
    virtual int runningProjectId() const = 0;
    // The current project has billed stamps.
    virtual bool hasBilledTimes() = 0;
    // The current project has stamps to bill; shows its own message when it has none.
    virtual bool checkOpenTimes() = 0;
};
