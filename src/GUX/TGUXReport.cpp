#include "GUX/TGUXReport.h"

#include <QDebug>

namespace {
TGUXReport::Receiver installedReceiver;
}

void TGUXReport::install(const Receiver& receiver)
{
    installedReceiver = receiver;
}

void TGUXReport::Error(const QString& text)
{
    if (installedReceiver.error)
        installedReceiver.error(text);
    else
        qWarning().noquote() << text;
}

bool TGUXReport::Confirm(const QString& question)
{
    return installedReceiver.confirm && installedReceiver.confirm(question);
}
