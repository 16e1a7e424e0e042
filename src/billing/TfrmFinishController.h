#pragma once

#include "billing/BillingEngine.h"

#include <QString>
#include <functional>
#include <memory>

class TDM1;
class TJEXUiContext;
class TJEXDataSet;

// The project fields the billing dialog shows in its header.
struct FinishProjectHeader {
    QString customerNumber;  // KUN_NUM
    QString customerName;    // KUN_NAME1 to KUN_NAME3
    QString projectNumber;   // PROJEKTNUMMER
    QString address;         // KUN_STRASSE, KUN_LAND, KUN_PLZ, KUN_ORT
    QString documentNumber;  // the document's VRENUM
};

// The logic of the billing dialog without widgets: the list of the project's
// unbilled stamps, the ticks, "Alle markieren", and the billing run through
// BillingEngine with its messages. Database errors are reported here through
// the data module; nothing escapes to the event loop.
class TfrmFinishController {
public:
    // Shown for a stamp without end in place of its billing type.
    static const char* const RunningText;
    // "Abrechnen" with no stamp ticked.
    static const char* const NothingTickedText;
    TfrmFinishController(TDM1& dm, TJEXUiContext& ui);
    ~TfrmFinishController();

    int ProjectId() const { return m_projectId; }
    void SetProjectId(int id) { m_projectId = id; }
    bool AllesBerechnet() const { return m_allesBerechnet; }
    void SetAllesBerechnet(bool on) { m_allesBerechnet = on; }

    TJEXDataSet& qryTime() { return *m_qryTime; }

    // Showing: toggle state back to "tick all"; activation: list opened, AllesBerechnet false.
    void FormShow();
    bool FormActivate();
    void FormClose();

    FinishProjectHeader ReadProjectHeader();
    // The user may bill and tick (right to edit projects).
    bool CanBill() const;
    // Only the tick of a finished, unbilled, listed stamp is editable.
    bool grdTimeCanEditCell(int row, const QString& fieldName) const;
    // Ticks or unticks one listed stamp; a stale tick is reported and the list refreshed.
    bool ToggleTick(int row);
    // "Alle markieren" / "Keine markieren": returns the tick state now set.
    bool btnSelectClick();
    int SelectTag() const { return m_selectTag; }
    QString SelectCaption() const;
    // "Abrechnen": one billing run. True when the run got past the refusals.
    bool btnSaveClick();
    // "alles Abrechnen": ticks every finished stamp and bills; true when the dialog closes.
    bool btnAllesBerechnenClick();

    // Tests: interfere with the run (see BillingEngine::checkpointHook).
    std::function<void(BillingEngine::Checkpoint)> checkpointHook;

private:
    void refreshList();
    bool HasTickedStamps();
    // An unusable billing article is only taken as free text when the user agrees.
    bool ConfirmBillingArticle();
    bool setTicks(bool ticked);

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    std::unique_ptr<TJEXDataSet> m_qryTime;
    int m_projectId = -1;
    bool m_allesBerechnet = false;
    int m_selectTag = 0;
};
