/*
 * A string stack over a QStringList of 16 empty slots that doubles when full; FSP counts used
 * slots and is the index of the next free one.
 */
#include "crypto/TaaStringStack.h"

TaaStringStack::TaaStringStack()
{
    for (int i = 0; i < 16; ++i)
        FStack << QString();
}

void TaaStringStack::Push(const QString& item)
{
    // Full at 16 slots, the list grows to 32.
    if (FSP >= FStack.size()) {
        const qsizetype grow = FStack.size();
        for (qsizetype i = 0; i < grow; ++i)
            FStack << QString();
    }
    FStack[FSP] = item;
    ++FSP;
}

QString TaaStringStack::Pop()
{
    if (FSP == 0)
        return {};
    --FSP;
    const QString item = FStack.at(FSP);
    FStack[FSP].clear();
    return item;
}
