/*
 * Maps a task-list change finding to a message: an error when the task vanished, a warning when
 * the list or row changed; true means the list is out of date.
 */
#include "workspace/todos/TTodoListChangeAnswer.h"

#include "ui/TGUXDialog.h"
#include "workspace/todos/core/TTodoListController.h"

bool TTodoListChangeAnswer::answer(TGUXDialog& dialog, TTodoListChange found)
{
    switch (found) {
    case TTodoListChange::Unchanged: return false;
    case TTodoListChange::Vanished: dialog.Error(QString::fromUtf8(TTodoListController::VanishedText)); return true;
    case TTodoListChange::ListChanged:
        dialog.Warning(QString::fromUtf8(TTodoListController::ListChangedText));
        return true;
    case TTodoListChange::RowChanged:
        dialog.Warning(QString::fromUtf8(TTodoListController::RowChangedText));
        return true;
    }
    // Reached only for a value outside the four cases.
    return false;
}
