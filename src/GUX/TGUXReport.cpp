/*
 * Keeps one process-wide receiver and the owner that installed it, for Error and Confirm to call.
 */
#include "GUX/TGUXReport.h"

#include <QDebug>

namespace {
TGUXReport::Receiver installedReceiver;
const void* installedOwner = nullptr;
}

void TGUXReport::install(const void* owner, const Receiver& receiver)
{
    installedOwner = owner;
    installedReceiver = receiver;
}

void TGUXReport::uninstall(const void* owner)
{
    // A later install by another owner replaced this one, so that receiver is left in place.
    if (installedOwner != owner)
        return;
    installedOwner = nullptr;
    installedReceiver = {};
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
