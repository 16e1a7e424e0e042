#pragma once

struct TJEXProcessChoice;
struct TJEXProcessRequest;

// The dialogs the ERP link needs the user for; the window's pages show them,
// a test answers them itself.
class IJEXErpDialogs {
public:
    virtual ~IJEXErpDialogs() = default;

    // The document selection; a choice that is not ok when the user cancelled.
    virtual TJEXProcessChoice chooseDocument(const TJEXProcessRequest& request) = 0;
    // The address picker: the chosen address id; 0 or less when cancelled.
    virtual int pickAddress() = 0;
    // The billing dialog on the project; true when everything was billed ("alles Abrechnen").
    virtual bool runBilling(int projectId) = 0;
};
