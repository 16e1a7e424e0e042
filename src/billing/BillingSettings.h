#pragma once

#include <QString>

class TJEXClients;

// The global settings ("ZEITEN_STEMPEL") a billing run needs: the billing
// article and the two text transfer settings. Read at the start of each run.
struct BillingSettings {
    QString defaultArticleNumber;  // DEFAULT_ARTNUM; empty: free-text positions
    int dateTimeMode = 0;          // SET_DATETIME 0..4
    int projectNameMode = 0;       // SET_PROJECTNAME 0..3

    static BillingSettings read(TJEXClients& clients);
};
