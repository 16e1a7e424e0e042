#pragma once

#include "workspace/project/core/IJEXErpDialogs.h"

#include <QPointer>

class QWidget;
class TDM1;
class TJEXUiContext;
class TfrmAddress;

// The ERP link's dialogs in the window: the document selection and the
// billing dialog are made per use over the page whose action asks for them
// (the archive page's "Abrechnen" bills over the archive page); the address
// picker is the program's one, handed in by whoever builds the page set.
class TProjectErpDialogs : public IJEXErpDialogs {
public:
    // addressPicker: none leaves every pick cancelled.
    TProjectErpDialogs(TDM1& dm, TJEXUiContext& ui, TfrmAddress* addressPicker);

    // While it lives, the dialogs open over the page: a page runs its ERP action within one.
    class Asking {
    public:
        Asking(TProjectErpDialogs& dialogs, QWidget& page);
        ~Asking();
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;

    private:
        TProjectErpDialogs& m_dialogs;
        QPointer<QWidget> m_before;
    };

    TJEXProcessChoice chooseDocument(const TJEXProcessRequest& request) override;
    int pickAddress() override;
    bool runBilling(int projectId) override;

private:
    TDM1& m_dm;
    TJEXUiContext& m_ui;
    QPointer<TfrmAddress> m_addressPicker;
    QPointer<QWidget> m_page;  // the page that asks; none: the dialogs stand alone
};
