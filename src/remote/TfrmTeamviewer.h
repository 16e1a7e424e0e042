#pragma once

#include "remote/TJEXTeamviewerController.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>

class QTableWidget;
class TDM1;
class TJEXUiContext;
class TGUXButton;
class TGUXCustomDateTimePicker;
class TGUXInfoPanel;
class TGUXToolbutton;

// "Teamviewer Verbindungen": lists the user's remote-support connections of a
// date range and hands the chosen one back. Created once at start-up, shown
// modally; after result 1 the main window reads TVID, TimeFrom, TimeTo and
// Comment. The rows stay until the next "Auslesen". The logic lives in
// TJEXTeamviewerController.
class TfrmTeamviewer : public QDialog {
    Q_OBJECT
public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultClose = 8;

    TfrmTeamviewer(TDM1& dm, TJEXUiContext& ui, QWidget* owner = nullptr);
    ~TfrmTeamviewer() override;

    QString TVID() const { return FTVID; }
    void SetTVID(const QString& value) { FTVID = value; }
    QDateTime TimeFrom() const { return FTimeFrom; }
    void SetTimeFrom(const QDateTime& value) { FTimeFrom = value; }
    QDateTime TimeTo() const { return FTimeTo; }
    void SetTimeTo(const QDateTime& value) { FTimeTo = value; }
    QString Comment() const { return FComment; }
    void SetComment(const QString& value) { FComment = value; }

    // Whether the user already has a stamp of this connection (the main window
    // answers from the stamps); such rows are shown as taken and not handed back.
    std::function<bool(const QString& tvid, const QDateTime& start)> IsTaken;
    static const char* const TakenText;
    static const char* const TakenHint;
    // Asked before a session still running is handed back with the end now.
    static const char* const RunningQuestion;
    bool RowTaken(int row) const;

    // Grid set-up and the current week; runs whenever the form becomes active.
    void FormActivate();
    void ClearSessionGrid();
    void btnReadTVClick();
    void btnApplyClick();

    TGUXInfoPanel* pnlHeader = nullptr;
    TGUXCustomDateTimePicker* dtFrom = nullptr;
    TGUXCustomDateTimePicker* dtTo = nullptr;
    TGUXButton* btnReadTV = nullptr;
    QTableWidget* grdTeamviewer = nullptr;
    TGUXToolbutton* btnApply = nullptr;
    TGUXToolbutton* btnClose = nullptr;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;  // Esc: close without handing back

private:
    void BuildForm();
    QWidget* buildSettings();
    QWidget* buildSessions();
    QWidget* buildBottomBar();
    void appendRow(const TTeamviewerConnection& connection);
    void updateApply();
    void showMessage(const QString& text);

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    QString FTVID;
    QDateTime FTimeFrom;
    QDateTime FTimeTo;
    QString FComment;
};

// The run's connection list; null before start-up created it.
extern TfrmTeamviewer* frmTeamviewer;
