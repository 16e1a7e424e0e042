#pragma once

#include <QtGlobal>

// Blowfish's initial P-array and S-boxes.
struct BlowfishTables {
    static const quint32 initialP[18];
    static const quint32 initialS[4][256];
};
