#pragma once

#include <QString>
#include <QtGlobal>

// Free values a form can attach to any control of the library. Controls own
// their tag object; setting tags copies the values into it.
class TGUXTags {
public:
    void Assign(const TGUXTags& source);

    qint32 Int32 = 0;
    qint64 Int64 = 0;
    bool Bool = false;
    double Float = 0.0;
    QString Text;
};
