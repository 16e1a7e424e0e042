#pragma once

#include <QString>

// The signed-in user's running time stamp as the main window knows it.
// id -1: none; id -2: the user has more than one open stamp.
struct TJEXLastTime {
    int id = -1;
    int pid = -1;
    QString pnr;
    QString typ;

    static constexpr int None = -1;
    static constexpr int Several = -2;

    bool isRunning() const { return id > 0; }
    friend bool operator==(const TJEXLastTime&, const TJEXLastTime&) = default;
};
