#pragma once

#include "ui/TGUXDialogRequest.h"

// Draws one dialog of the dialog service and waits for the user's answer.
// The program uses the Qt presenter; tests install a scripted one, so every
// message flow runs headless.
class TGUXDialogPresenter {
public:
    virtual ~TGUXDialogPresenter() = default;
    virtual TGUXDialogAnswer present(const TGUXDialogRequest& request) = 0;
};
