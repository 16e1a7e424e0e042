/*
 * A dialog that lists remote-support connections of a date range and hands one chosen session to
 * its caller. Its controls are built lazily by BuildForm, which every entry point calls first.
 * Reading clears the grid, runs ReadConnections with a wait dialog attached, fills the rows and
 * reports any problem. Applying checks the current row against the sessions already taken over and
 * against a still-running end. It then fills FTVID, FTimeFrom, FTimeTo and FComment for the caller
 * and closes with ResultOk; Close, Esc and the window's close box give ResultClose.
 */
#include "remote/TfrmTeamviewer.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXCustomDateTimePicker.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXWallClock.h"
#include "remote/TJEXTeamviewer.h"
#include "remote/TTeamviewerWaitDialog.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXGridHelper.h"
#include "ui/TJEXUiContext.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

// Cleared by the destructor only when it still points at the form being destroyed.
TfrmTeamviewer* frmTeamviewer = nullptr;

const char* const TfrmTeamviewer::TakenText =
    "Diese Sitzung wurde bereits als Zeitstempel übernommen und kann nicht ein zweites Mal übernommen werden.";
const char* const TfrmTeamviewer::TakenHint = "Bereits als Zeitstempel übernommen";
const char* const TfrmTeamviewer::RunningQuestion =
    "Diese Sitzung läuft noch (\"Sitzung Aktiv\"). Soll sie trotzdem übernommen werden, mit dem Ende jetzt (%1)?";

namespace {

using C = TJEXTeamviewerController;

// Marks the rows of sessions the user has already taken over.
constexpr int TakenRole = Qt::UserRole + 1;

// Server texts are shown as they are: a "<" can never start markup.
QString plainText(QString text)
{
    // A zero-width space after each "<" keeps the text looking the same while "<b>" can no longer
    // be taken as a tag.
    return text.replace(QLatin1Char('<'), QStringLiteral("<\u200B"));
}

QIcon image16(int index)
{
    // Without the image module or its collection the buttons just get no icon.
    return dmImages && dmImages->imgCollect16 ? dmImages->imgCollect16->icon(index) : QIcon();
}

TGUXCustomDateTimePicker* datePicker(const char* name, QWidget* parent)
{
    auto* picker = new TGUXCustomDateTimePicker(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setKind(dtkDate);
    picker->setCalendarPopup(true);
    return picker;
}

}  // namespace

// The data module and UI context are kept by reference and must outlive the form.
TfrmTeamviewer::TfrmTeamviewer(TDM1& dm, TJEXUiContext& ui, QWidget* owner) : QDialog(owner), m_dm(dm), m_ui(ui)
{
    setObjectName(QStringLiteral("frmTeamviewer"));
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Teamviewer Verbindungen"));
    resize(1184, 513);
    // The controls are made when first needed: the list is created at start-up,
    // long before anybody reads connections.
}

void TfrmTeamviewer::BuildForm()
{
    // pnlHeader is assigned before anything else is built, so the BuildForm call inside
    // ClearSessionGrid further down returns at once.
    if (pnlHeader)
        return;
    pnlHeader = new TGUXInfoPanel(this);
    pnlHeader->setHeadline(QStringLiteral("Teamviewer Verbindungen"));
    pnlHeader->setHeadtext(QStringLiteral("Verbindungen zu Serviceanfragen"));
    if (dmImages) {
        pnlHeader->setHeaderImageCollection(dmImages->imgCollect16);
        pnlHeader->setHeaderImageIndex(TdmImages::RemoteSupportImage);
    }

    auto* root = new QVBoxLayout(this);
    root->addWidget(pnlHeader);
    root->addWidget(buildSettings());
    root->addWidget(buildSessions(), 1);
    root->addWidget(buildBottomBar());

    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // F12 applies only while there are rows, the same condition that enables the button.
    connect(f12, &QShortcut::activated, this, [this] {
        if (btnApply->isEnabled())
            btnApplyClick();
    });
    ClearSessionGrid();
    TGUXLabelBuddies::attach(this);  // fields are read out by their captions
}

void TfrmTeamviewer::setVisible(bool visible)
{
    // Built before the base class shows the window, so the layout exists for the first show.
    if (visible)
        BuildForm();
    QDialog::setVisible(visible);
}

TfrmTeamviewer::~TfrmTeamviewer()
{
    if (frmTeamviewer == this)
        frmTeamviewer = nullptr;
}

QWidget* TfrmTeamviewer::buildSettings()
{
    auto* box = new TGUXGroupBox(QStringLiteral("Einstellungen"), this);
    dtFrom = datePicker("dtFrom", box);
    dtTo = datePicker("dtTo", box);
    btnReadTV = new TGUXButton(QStringLiteral("Auslesen"), box);
    btnReadTV->setObjectName(QStringLiteral("btnReadTV"));
    btnReadTV->setIcon(image16(TdmImages::ReadImage));
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel(QStringLiteral("Verbindungen vom:"), box));
    row->addWidget(dtFrom);
    row->addWidget(new QLabel(QStringLiteral("bis"), box));
    row->addWidget(dtTo);
    row->addWidget(btnReadTV);
    row->addStretch(1);
    connect(btnReadTV, &QAbstractButton::clicked, this, &TfrmTeamviewer::btnReadTVClick);
    return box;
}

QWidget* TfrmTeamviewer::buildSessions()
{
    auto* box = new TGUXGroupBox(QStringLiteral("Sitzungen"), this);
    grdTeamviewer = new QTableWidget(0, C::ColumnCount, box);
    grdTeamviewer->setObjectName(QStringLiteral("grdTeamviewer"));
    grdTeamviewer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTeamviewer->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTeamviewer->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTeamviewer->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(grdTeamviewer);
    connect(grdTeamviewer, &QTableWidget::cellDoubleClicked, this, [this] { btnApplyClick(); });
    return box;
}

QWidget* TfrmTeamviewer::buildBottomBar()
{
    auto* bar = new TGUXPanel(this);
    btnClose = new TGUXToolbutton(QStringLiteral("Schließen"), bar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setIcon(image16(TdmImages::CloseImage));
    btnApply = new TGUXToolbutton(QStringLiteral("Übernehmen"), bar);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setIcon(image16(TdmImages::ApplyImage));
    bar->addControlRight(btnClose);  // "Schließen" left of "Übernehmen"
    bar->addControlRight(btnApply);
    connect(btnClose, &QAbstractButton::clicked, this, [this] { done(ResultClose); });
    connect(btnApply, &QAbstractButton::clicked, this, &TfrmTeamviewer::btnApplyClick);
    return bar;
}

void TfrmTeamviewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // In the middle of its owner's screen, frame included.
    TGUXScreenFit::placeCentered(*this);
    // Each show and each later activation sets the column widths again and puts the date range
    // back to the current week.
    FormActivate();
}

void TfrmTeamviewer::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Also when the form is active again after a message window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmTeamviewer::FormActivate()
{
    BuildForm();
    m_ui.GridHelper().Init(grdTeamviewer, true);
    const QList<int> widths = C::ColumnWidths();
    for (int column = 0; column < widths.size(); ++column)
        grdTeamviewer->setColumnWidth(column, widths.at(column));
    const QDate today = TJEXClock::today();
    // Monday 00:00 to Sunday 23:59:59 of the current week.
    dtFrom->setDateTime(TJEXWallClock::fromFields(C::WeekStart(today), QTime(0, 0)));
    dtTo->setDateTime(TJEXWallClock::fromFields(C::WeekEnd(today), QTime(23, 59, 59)));
}

void TfrmTeamviewer::ClearSessionGrid()
{
    BuildForm();
    grdTeamviewer->clearContents();
    grdTeamviewer->setRowCount(0);
    grdTeamviewer->setHorizontalHeaderLabels(C::Headers());
    updateApply();
}

void TfrmTeamviewer::btnReadTVClick()
{
    ClearSessionGrid();
    // Token and user filter come from the user's settings, not from the form.
    const TJEXUserValues& settings = m_dm.Clients->UserSettings().values();
    TTeamviewerReadResult result;
    {
        // The wait dialog lives only in this block, so it and its connections are gone before any
        // message window opens; the wait cursor covers only the reading.
        TTeamviewerWaitDialog wait(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = C::ReadConnections(settings.teamviewerToken, settings.teamviewerUser, dtFrom->date(), dtTo->date(),
                                    [&wait](TJEXTeamviewer& client) { wait.attach(client); });
        QApplication::restoreOverrideCursor();
    }
    for (const TTeamviewerConnection& connection : result.rows)
        appendRow(connection);
    updateApply();
    // An unreachable service takes precedence over a message; a cancelled reading shows nothing.
    if (result.unreachable) {
        m_ui.Dialog().setErrorType(TGUXErrorType::etFatal);
        m_ui.Dialog().Show(QStringLiteral("Teamviewer API nicht erreichbar."));
    } else if (!result.error.isEmpty()) {
        showMessage(result.error);
    }
}

void TfrmTeamviewer::appendRow(const TTeamviewerConnection& connection)
{
    const int row = grdTeamviewer->rowCount();
    grdTeamviewer->insertRow(row);
    // IsTaken is optional; without it no row is marked. It matches on the device ID text and the
    // start.
    const bool taken = IsTaken && IsTaken(connection.cells.value(C::ColId), connection.start);
    for (int column = 0; column < C::ColumnCount; ++column) {
        auto* item = new QTableWidgetItem(connection.cells.value(column));
        // The date-times sit behind the locale text so that applying reads exact values; an active
        // session stores an invalid end.
        if (column == C::ColStart)
            item->setData(Qt::UserRole, connection.start);
        else if (column == C::ColEnd)
            item->setData(Qt::UserRole, connection.end);
        else if (column == C::ColFee)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (taken) {
            // A session already recorded reads as done: greyed, ticked, with the reason as hint.
            item->setForeground(grdTeamviewer->palette().color(QPalette::Disabled, QPalette::Text));
            item->setToolTip(QString::fromUtf8(TakenHint));
            if (column == C::ColFixed)
                item->setText(QStringLiteral("\u2713"));
        }
        item->setData(TakenRole, taken);
        grdTeamviewer->setItem(row, column, item);
    }
    // The first row becomes current, so Apply and F12 work without a click.
    if (row == 0)
        grdTeamviewer->setCurrentCell(0, C::ColName);
}

void TfrmTeamviewer::updateApply()
{
    btnApply->setEnabled(grdTeamviewer->rowCount() > 0);
}

void TfrmTeamviewer::showMessage(const QString& text)
{
    // The plain message: no heading, no icon.
    m_ui.Dialog().setErrorType(TGUXErrorType::etEmpty);
    m_ui.Dialog().setInstructionText(QString());
    m_ui.Dialog().Show(plainText(text));
}

bool TfrmTeamviewer::RowTaken(int row) const
{
    // A missing grid or cell counts as not taken.
    const QTableWidgetItem* item = grdTeamviewer ? grdTeamviewer->item(row, C::ColFixed) : nullptr;
    return item && item->data(TakenRole).toBool();
}

void TfrmTeamviewer::btnApplyClick()
{
    BuildForm();
    const int row = grdTeamviewer->currentRow();
    // Nothing happens without a current row.
    if (row < 0 || row >= grdTeamviewer->rowCount())
        return;
    // Marked at reading, or taken over since (the rows stay until the next reading).
    const QDateTime start = grdTeamviewer->item(row, C::ColStart)->data(Qt::UserRole).toDateTime();
    // IsTaken is asked again because a row marked free at reading may have been taken over since.
    if (RowTaken(row) || (IsTaken && IsTaken(grdTeamviewer->item(row, C::ColId)->text(), start))) {
        // The same session twice would bill its time twice.
        m_ui.Dialog().Warning(QString::fromUtf8(TakenText));
        return;
    }
    auto text = [&](int column) { return grdTeamviewer->item(row, column)->text(); };
    QDateTime end = grdTeamviewer->item(row, C::ColEnd)->data(Qt::UserRole).toDateTime();
    if (!end.isValid()) {
        // A session still running has no end yet: only the user may end it now.
        end = TJEXClock::now();
        if (m_ui.Dialog().Question(QString::fromUtf8(RunningQuestion).arg(C::DateTimeText(end))) != TGUXButtonId::Yes)
            return;
    }
    // The caller reads these after the dialog returns ResultOk.
    FTVID = text(C::ColId);
    FTimeFrom = start;
    FTimeTo = end;
    FComment = text(C::ColNotes);
    done(ResultOk);
}

void TfrmTeamviewer::reject()
{
    // Esc and the close box end with ResultClose instead of QDialog's Rejected.
    done(ResultClose);
}
