#pragma once

#include "signin/JexGlobals.h"

#include <QString>

// State of the signed-in user and the ERP settings read after connecting.
struct TJEXSettings {
    QString DBVersion;          // schema version as stored (decimal point as the locale writes it)
    QString ActiveUser;         // login name; part of every per-user registry key
    QString ActiveUserName;     // display name
    int ActiveUserId = 0;       // staff id MA_ID
    int ActiveUserGroupId = 0;  // user group, -1 none
    double UserMaxDiscount = 0;
    bool TouchScreen = false;
    QString RegUser;            // remembered sign-in
    QString RegPassword;
    QString RegClient;
    QString RegStaffCard;
    QString StandortName;
    int StandortID = 0;
    bool LoginFromCard = false;
    QString CardGUID;
    bool RegAutoLogin = false;
    QString AnchorCurrency;     // ERP lead currency
    int GrossRounding = 0;      // ERP gross rounding value
    TVATTable VatTable{};       // VAT rates by tax code 0..3
    int DefaultTaxCode = 0;
    QString Guid;
    QString MainDirectory;      // program folder with trailing separator
    QString TempDirectory;
    QString PublicDirectory;    // common documents + "Orbeka"
    int ProxyPort = 0;          // proxy settings from the client list section UPDATE
    QString ProxyIp;
    QString ProxyUser;
    QString ProxyPass;
    QString Theme;              // visual style name
};
