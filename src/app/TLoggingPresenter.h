#pragma once

#include "ui/TGUXDialogPresenter.h"

// The program's presenter: every message also goes to the log (stderr), and
// with the environment variable TEMPALO_AUTO_CONFIRM set it is only logged and
// answered with its default button, so scripted runs never wait for a click.
class TLoggingPresenter : public TGUXDialogPresenter {
public:
    explicit TLoggingPresenter(TGUXDialogPresenter* shown) : m_shown(shown) {}
    TGUXDialogAnswer present(const TGUXDialogRequest& request) override;

private:
    TGUXDialogPresenter* m_shown;
};
