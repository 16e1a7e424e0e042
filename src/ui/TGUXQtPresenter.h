#pragma once

#include "ui/TGUXDialogPresenter.h"

class QWidget;

// Shows the dialog service's dialogs as a modal TGUXTaskDialog, parented to
// and centred on the window that is active at the moment of the call.
class TGUXQtPresenter : public TGUXDialogPresenter {
public:
    TGUXDialogAnswer present(const TGUXDialogRequest& request) override;
    static QWidget* activeParent();
};
