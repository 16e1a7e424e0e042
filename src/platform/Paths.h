#pragma once

#include <QString>

// The folders the program works with. Windows' "local application data" maps
// to the generic data location; "common documents" has no Linux twin and is a
// program setting (Paths/CommonDocuments). Results carry no trailing slash.
class Paths {
public:
    static QString programFolder();
    static QString programFolderName();  // last component of programFolder()
    static QString localAppData();
    static QString commonDocuments();
};
