#pragma once

#include <QIcon>

// The two frames of the application icon: "ICON1" is the resting icon,
// "ICON2" the second frame of the blink while a time stamp runs.
class TJEXAppIcons {
public:
    static QIcon Icon1();
    static QIcon Icon2();
    // 1 or 2; any other number gives the resting icon.
    static QIcon Frame(int frame) { return frame == 2 ? Icon2() : Icon1(); }
};
