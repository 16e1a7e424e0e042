#pragma once

#include <QString>
#include <QStringList>

// A stack of strings; popping an empty stack gives an empty string.
class TaaStringStack {
public:
    TaaStringStack();
    void Push(const QString& item);
    QString Pop();
    int Count() const { return FSP; }
    bool IsEmpty() const { return FSP == 0; }

private:
    QStringList FStack;
    int FSP = 0;
};
