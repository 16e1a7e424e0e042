#pragma once

struct TJEXLastTime;
class TGUXDialog;

// Tells the user when a stop found no stamp to end.
class TTimeStopAnswer {
public:
    // True when the stop ended a stamp; otherwise says it was already ended.
    static bool answer(TGUXDialog& dialog, const TJEXLastTime& ended);
};
