/*
 * Builds the general settings dialog from two tab pages and moves values between its controls and
 * the client manager's global settings. showEvent loads the stored values into the controls each
 * time the dialog opens; done copies the controls back into the values in use whichever way the
 * dialog closes, and btnSaveClick checks the estimated-time list, copies, then saves. Numbers that
 * a spin box or combo box may alter when shown are remembered next to their stored value, so an
 * untouched control saves the stored value back. The time list takes only digit keys and can be
 * sorted numerically.
 */
#include "workspace/settings/TfrmSettings.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXComboBox.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "workspace/settings/TJEXSettingsParts.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/todos/core/TTodoEditorController.h"

#include <QCheckBox>
#include <QCollator>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

// Starts null; nothing in this file sets it.
TfrmSettings* frmSettings = nullptr;

// Shown when GlobalSettings().save() reports a failure.
const char* const TfrmSettings::SaveFailedText = "Die Einstellungen konnten nicht gespeichert werden.";

namespace {


// Check boxes as in the other settings dialog.
constexpr auto checkBox = &TJEXSettingsParts::CheckBox;

// The group's QVBoxLayout is what checkBox and titleLine append to, so they need a group made here
// or another parent that already has a layout.
TGUXGroupBox* group(const QString& caption, QWidget* parent)
{
    auto* box = new TGUXGroupBox(caption, parent);
    // Tight rows: the first page holds four groups in the dialog's fixed height.
    auto* rows = new QVBoxLayout(box);
    rows->setSpacing(2);
    return box;
}

// A bold copy of the label's own font; the label is appended to parent's layout, so parent needs
// one.
QLabel* titleLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    parent->layout()->addWidget(label);
    return label;
}

}  // namespace

// m_dialog is held by reference and reports every error of this form; it must outlive the form.
TfrmSettings::TfrmSettings(TGUXDialog& dialog, QWidget* owner) : QDialog(owner), m_dialog(dialog)
{
    setObjectName(QStringLiteral("frmSettings"));
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Einstellungen"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlHeader = TJEXSettingsParts::Header(QStringLiteral("allgemeine Einstellungen"), this);
    layout->addWidget(pnlHeader);

    pcSettings = new TGUXPageControl(this);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    pcSettings->setTabPosition(QTabWidget::West);
    // The pages are added empty and filled afterwards: the tab control shows its
    // first page at once, and a filled page would be laid out then for nothing
    // (the dialog lays it out again when it is first shown).
    tsSettings1 = new QWidget;
    tsSettings2 = new QWidget;
    pcSettings->addTab(tsSettings1, QStringLiteral("Einstellung -1-"));
    pcSettings->addTab(tsSettings2, QStringLiteral("Einstellung -2-"));
    BuildPage1();
    BuildPage2();
    layout->addWidget(pcSettings, 1);

    pnlBottom = TJEXSettingsParts::SaveBar(this, btnSave);
    layout->addWidget(pnlBottom);

    // These connects need BuildPage1 and BuildPage2 to have run: btnSort, cbSubjectText1,
    // cbSubjectText and memTodoTime are made there.
    connect(btnSave, &QAbstractButton::clicked, this, &TfrmSettings::btnSaveClick);
    connect(btnSort, &QAbstractButton::clicked, this, &TfrmSettings::btnSortClick);
    connect(cbSubjectText1, &QAbstractButton::clicked, this, &TfrmSettings::cbSubjectText1Click);
    connect(cbSubjectText, &QAbstractButton::clicked, this, &TfrmSettings::cbSubjectTextClick);
    // Routes memTodoTime's key presses through eventFilter, which can drop them.
    memTodoTime->installEventFilter(this);
}

// The size needs the whole layout worked out: done when the dialog is first
// shown, not at start-up when the form is made.
void TfrmSettings::setVisible(bool visible)
{
    // FSizeFixed makes this run on the first show only; later shows keep that size.
    if (visible && !FSizeFixed) {
        FSizeFixed = true;
        TJEXSettingsParts::FixDesignedSize(this, QSize(880, 438));
    }
    QDialog::setVisible(visible);
}

void TfrmSettings::BuildPage1()
{
    tsSettings1->setObjectName(QStringLiteral("tsSettings1"));
    auto* grid = new QGridLayout(tsSettings1);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);

    // A grid of two columns: takeover and deletion on the left, tasks and billing on the right.
    TGUXGroupBox* takeOver = group(QStringLiteral("Übernahmeeinstellungen"), tsSettings1);
    titleLine(QStringLiteral(" Aufgabe aus Vorgang übernehmen "), takeOver);
    auto* articles = new QFormLayout;
    edDescriptionArticle = new QLineEdit(takeOver);
    edDescriptionArticle->setObjectName(QStringLiteral("edDescriptionArticle"));
    edDefaultInvoiceArtikel = new QLineEdit(takeOver);
    edDefaultInvoiceArtikel->setObjectName(QStringLiteral("edDefaultInvoiceArtikel"));
    articles->addRow(QStringLiteral("Artikelnummer für Übergabe \r\nProjektbeschreibung aus Vorgang"),
                     edDescriptionArticle);
    articles->addRow(QStringLiteral("Standard-Artikelnummer für\r\nZeitenabrechnung"), edDefaultInvoiceArtikel);
    static_cast<QVBoxLayout*>(takeOver->layout())->addLayout(articles);
    // These two boxes act as opposite choices: the click handlers and LoadSettings keep exactly
    // one of them checked.
    cbSubjectText1 = checkBox(QStringLiteral("Betreff aus Artikelposition"), "cbSubjectText1", takeOver);
    cbSubjectText = checkBox(QStringLiteral("Betreff aus Kurztext des Artikels"), "cbSubjectText", takeOver);
    cbDueDateAsBegin = checkBox(QStringLiteral("Termin aus Vorgang als geplanter Beginn des Projekts"),
                                "cbDueDateAsBegin", takeOver);
    grid->addWidget(takeOver, 0, 0);

    TGUXGroupBox* deletion = group(QStringLiteral("Löschen"), tsSettings1);
    cbDeleteProject = checkBox(QStringLiteral("Projekt:  Löschmarkierung setzen, nicht direkt löschen"),
                               "cbDeleteProject", deletion);
    cbDeleteToDo = checkBox(QStringLiteral("Aufgabe:  Löschmarkierung setzen, nicht direkt löschen"), "cbDeleteToDo",
                            deletion);
    cbDeleteTime = checkBox(QStringLiteral("Zeit:  Löschmarkierung setzen, nicht direkt löschen"), "cbDeleteTime",
                            deletion);
    grid->addWidget(deletion, 1, 0);

    TGUXGroupBox* todos = group(QStringLiteral("Aufgaben"), tsSettings1);
    titleLine(QStringLiteral(" Fälligkeiten anzeigen "), todos);
    auto* due = new QHBoxLayout;
    cbSetDueTodo = new QCheckBox(todos);
    cbSetDueTodo->setObjectName(QStringLiteral("cbSetDueTodo"));
    edTodoDue = new QSpinBox(todos);
    edTodoDue->setObjectName(QStringLiteral("edTodoDue"));
    // The spin box clamps to 0 through 9999; a stored value outside that range is shown clamped,
    // which RememberNumber in LoadSettings allows for.
    edTodoDue->setRange(0, 9999);
    due->addWidget(cbSetDueTodo);
    due->addWidget(new QLabel(QStringLiteral("Aufgabenfälligkeit Heute plus Tage:"), todos));
    due->addWidget(edTodoDue);
    due->addStretch(1);
    static_cast<QVBoxLayout*>(todos->layout())->addLayout(due);
    cbDueNoCheck = checkBox(QStringLiteral("Aufgabenstatus in Prüfung ausschließen"), "cbDueNoCheck", todos);
    cbDueNoEdit = checkBox(QStringLiteral("Aufgabenstatus in Bearbeitung ausschließen"), "cbDueNoEdit", todos);
    cbDueNoDeferred = checkBox(QStringLiteral("Aufgabenstatus Zurückgestellt ausschließen"), "cbDueNoDeferred", todos);
    cbDueNoReply = checkBox(QStringLiteral("Aufgabenstatus Warte auf Rückantwort ausschließen"), "cbDueNoReply", todos);
    cbDueNoReject = checkBox(QStringLiteral("Aufgabenstatus Zurückgewiesen ausschließen"), "cbDueNoReject", todos);
    cbProjectNoInterrupt =
        checkBox(QStringLiteral("Projekstatus Unterbrochen ausschließen"), "cbProjectNoInterrupt", todos);
    grid->addWidget(todos, 0, 1);

    TGUXGroupBox* billing = group(QStringLiteral("Abrechnen"), tsSettings1);
    billing->layout()->addWidget(
        new QLabel(QStringLiteral("Datum und/oder Zeit beim Abrechnen in die Artikelpositionen übernehmen"), billing));
    cbSetDateTime = new TGUXComboBox(billing);
    cbSetDateTime->setObjectName(QStringLiteral("cbSetDateTime"));
    // The item index is the stored mode: LoadSettings sets setDateTimeMode as the index and
    // TakeControlValues reads the index back, so the item order must not change.
    cbSetDateTime->addItems({QStringLiteral("Keine Übernahme"), QStringLiteral("Enddatum"),
                             QStringLiteral("Enddatum u. Zeit"), QStringLiteral("Anfangs- u. Enddatum"),
                             QStringLiteral("Anfangs-, Enddat. u. Zeit")});
    billing->layout()->addWidget(cbSetDateTime);
    billing->layout()->addWidget(
        new QLabel(QStringLiteral("Projektname beim Abrechnen in die Artikelpositionen übernehmen"), billing));
    cbSetProjectName = new TGUXComboBox(billing);
    cbSetProjectName->setObjectName(QStringLiteral("cbSetProjectName"));
    // The same index-as-mode rule as cbSetDateTime, here for setProjectNameMode.
    cbSetProjectName->addItems({QStringLiteral("Keine Übernahme"), QStringLiteral("in Zeiten"),
                                QStringLiteral("in Aufgaben"), QStringLiteral("in Zeiten und Aufgaben")});
    billing->layout()->addWidget(cbSetProjectName);
    grid->addWidget(billing, 1, 1);
}

void TfrmSettings::BuildPage2()
{
    tsSettings2->setObjectName(QStringLiteral("tsSettings2"));
    auto* row = new QHBoxLayout(tsSettings2);

    TGUXGroupBox* times = group(QStringLiteral("Zeit geschätzt (Angabe in Minuten,  pro Zeile ein Eintrag)"), tsSettings2);
    memTodoTime = new QPlainTextEdit(times);
    memTodoTime->setObjectName(QStringLiteral("memTodoTime"));
    // Tab leaves the memo instead of inserting a tab character; memTodoTimeKeyPress lets Tab
    // through for that.
    memTodoTime->setTabChangesFocus(true);
    times->layout()->addWidget(memTodoTime);
    btnSort = new TGUXButton(QStringLiteral("S&ortieren"), times);
    btnSort->setObjectName(QStringLiteral("btnSort"));
    times->layout()->addWidget(btnSort);
    row->addWidget(times);

    TGUXGroupBox* view = group(QStringLiteral("Ansicht"), tsSettings2);
    cbZusatzinfo = checkBox(QStringLiteral("Zusatzinfo anzeigen"), "cbZusatzinfo", view);
    static_cast<QVBoxLayout*>(view->layout())->addStretch(1);
    row->addWidget(view);
    TGUXLabelBuddies::attach(this);  // fields are read out by their captions
}

void TfrmSettings::showEvent(QShowEvent* event)
{
    // Each show starts on the first page, wherever the dialog was last closed.
    pcSettings->setCurrentWidget(tsSettings1);
    // An event handler: a failed read is reported here, the controls keep
    // the values of this run.
    try {
        LoadSettings();
    } catch (const EDatabaseError& error) {
        m_dialog.Error(error.userText());
    }
    QDialog::showEvent(event);
}

void TfrmSettings::LoadSettings(bool readStored)
{
    // With readStored false the values already held are shown without a reload.
    if (FClients && readStored)
        FClients->GlobalSettings().reload();  // the stored values, one statement
    // Without a client every setting shows its default.
    const TJEXGlobalValues v = FClients ? FClients->GlobalSettings().values() : TJEXGlobalValues{};
    edDescriptionArticle->setText(v.descriptionArticle);
    edTodoDue->setValue(v.todoDueDays);
    // The stored value and the value the spin box shows after clamping are kept together: a stored
    // 12000 shows as 9999 and both are remembered.
    RememberNumber("TODO_DUEDAYS", v.todoDueDays, edTodoDue->value());
    cbDeleteProject->setChecked(v.deleteProject);
    cbDeleteToDo->setChecked(v.deleteTodo);
    cbDeleteTime->setChecked(v.deleteTime);
    edDefaultInvoiceArtikel->setText(v.defaultInvoiceArticle);
    cbSubjectText->setChecked(v.subjectFromShortText);
    // cbSubjectText1 is always the opposite of cbSubjectText; only the latter is stored.
    cbSubjectText1->setChecked(!cbSubjectText->isChecked());
    cbSetDueTodo->setChecked(v.setDueTodo);
    cbDueDateAsBegin->setChecked(v.dueDateAsBegin);
    cbSetDateTime->setCurrentIndex(v.setDateTimeMode);
    // If the stored mode has no item, the index the box ends up with differs from the stored
    // number and is remembered next to it.
    RememberNumber("SET_DATETIME", v.setDateTimeMode, cbSetDateTime->currentIndex());
    cbSetProjectName->setCurrentIndex(v.setProjectNameMode);
    RememberNumber("SET_PROJECTNAME", v.setProjectNameMode, cbSetProjectName->currentIndex());
    cbDueNoCheck->setChecked(v.dueNoCheck);
    cbDueNoEdit->setChecked(v.dueNoEdit);
    cbDueNoDeferred->setChecked(v.dueNoDeferred);
    cbDueNoReply->setChecked(v.dueNoReply);
    cbDueNoReject->setChecked(v.dueNoReject);
    cbProjectNoInterrupt->setChecked(v.projectNoInterrupt);
    cbZusatzinfo->setChecked(v.showInfoPanel);

    // Cleared first, so an empty stored list leaves the memo empty and the default times below
    // fill it.
    memTodoTime->clear();
    SetTimeListText(v.todoTime);
    if (memTodoTime->toPlainText().isEmpty())
        memTodoTime->setPlainText(DefaultTodoTimes().join(QLatin1Char('\n')));
}

void TfrmSettings::RememberNumber(const char* name, int stored, int shown)
{
    // insert replaces the entry of an earlier load under the same name.
    FLoadedNumbers.insert(QByteArray(name), LoadedNumber{stored, shown});
}

int TfrmSettings::NumberToSave(const char* name, int shown) const
{
    const auto it = FLoadedNumbers.constFind(QByteArray(name));
    // The stored number comes back only while the control still shows what LoadSettings put there:
    // stored 12000, shown 9999 and still 9999 at save gives 12000; changed to 30 gives 30. A name
    // never remembered gives the shown value.
    return it != FLoadedNumbers.constEnd() && it->shown == shown ? it->stored : shown;
}

// What the controls hold now acts for this run, saved or not.
void TfrmSettings::TakeControlValues()
{
    // Without a client there is nothing to write to.
    if (!FClients)
        return;
    // edit() gives the values in use by reference, so these assignments take effect at once,
    // before any save.
    TJEXGlobalValues& v = FClients->GlobalSettings().edit();
    v.descriptionArticle = edDescriptionArticle->text();
    v.todoDueDays = NumberToSave("TODO_DUEDAYS", edTodoDue->value());
    v.deleteProject = cbDeleteProject->isChecked();
    v.deleteTodo = cbDeleteToDo->isChecked();
    v.deleteTime = cbDeleteTime->isChecked();
    v.defaultInvoiceArticle = edDefaultInvoiceArtikel->text();
    // Only cbSubjectText is stored; its partner is derived from it on load.
    v.subjectFromShortText = cbSubjectText->isChecked();
    v.setDueTodo = cbSetDueTodo->isChecked();
    v.dueDateAsBegin = cbDueDateAsBegin->isChecked();
    v.setDateTimeMode = NumberToSave("SET_DATETIME", cbSetDateTime->currentIndex());
    v.dueNoCheck = cbDueNoCheck->isChecked();
    v.dueNoEdit = cbDueNoEdit->isChecked();
    v.dueNoDeferred = cbDueNoDeferred->isChecked();
    v.dueNoReply = cbDueNoReply->isChecked();
    v.dueNoReject = cbDueNoReject->isChecked();
    v.projectNoInterrupt = cbProjectNoInterrupt->isChecked();
    v.setProjectNameMode = NumberToSave("SET_PROJECTNAME", cbSetProjectName->currentIndex());
    // A time list with a line that is no number of minutes is not taken: the
    // user hears why at saving, and the list in use stays as it was.
    if (TTodoEditorController::EstimatedTimesError(TimeListText()).isEmpty())
        v.todoTime = TimeListText();
    v.showInfoPanel = cbZusatzinfo->isChecked();
}

void TfrmSettings::done(int result)
{
    // The values edited here stay in effect for the run, also when not saved.
    try {
        // done runs for accept, reject and closing alike, so Cancel also keeps the edits for this
        // run; after Save it copies the same values a second time.
        TakeControlValues();
    } catch (const EDatabaseError& error) {
        m_dialog.Error(error.userText());
    }
    QDialog::done(result);
}

void TfrmSettings::btnSaveClick()
{
    // The list is checked before anything is taken or saved; a bad line keeps the dialog open on
    // the second page with the focus in the memo.
    const QString timeListError = TTodoEditorController::EstimatedTimesError(TimeListText());
    if (!timeListError.isEmpty()) {
        m_dialog.Error(timeListError);
        pcSettings->setCurrentWidget(tsSettings2);
        memTodoTime->setFocus();
        return;
    }
    // Without a client the dialog closes with nothing saved.
    if (FClients) {
        TakeControlValues();
        // Every value is written, also after a failed one; the client manager logs each failure.
        if (!FClients->GlobalSettings().save()) {
            // The user must not take unsaved settings for saved ones.
            m_dialog.Error(QString::fromUtf8(SaveFailedText));
            return;
        }
    }
    // accept leads into done, which takes the control values once more.
    accept();
}

// The stored text carries Windows line breaks like every other client of
// the table; the memo works with plain line feeds.
void TfrmSettings::SetTimeListText(const QString& stored)
{
    // A stored "5\r\n10" shows as "5\n10"; TimeListText turns it back.
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memTodoTime->setPlainText(text);
}

QString TfrmSettings::TimeListText() const
{
    // Every line feed becomes CRLF, so the text that is checked and saved has the stored form.
    return memTodoTime->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TfrmSettings::cbSubjectText1Click()
{
    // clicked comes from the user, not from setChecked, so the two partner handlers do not call
    // each other back.
    cbSubjectText->setChecked(!cbSubjectText1->isChecked());
}

void TfrmSettings::cbSubjectTextClick()
{
    cbSubjectText1->setChecked(!cbSubjectText->isChecked());
}

bool TfrmSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses that memTodoTimeKeyPress rejects are handled here; all other events go on to
    // QDialog.
    if (watched == memTodoTime && event->type() == QEvent::KeyPress && memTodoTimeKeyPress(event)) {
        // A dropped key is not dropped silently: "-5" must not turn into "5" unnoticed.
        QToolTip::showText(memTodoTime->mapToGlobal(memTodoTime->cursorRect().bottomLeft()),
                           QString::fromUtf8(TimeListKeyHint), memTodoTime);
        // Returning true swallows the key, so it never reaches the memo.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// True when the key is dropped: only backspace, Enter and digits type into
// the time list; Esc and Tab keep their dialog meaning. Keys without text (cursor keys, Delete) and shortcuts such
// as paste pass unchanged.
bool TfrmSettings::memTodoTimeKeyPress(QEvent* event) const
{
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys without text and Ctrl combinations pass before the switch; pasted text is not filtered
    // here, which is why btnSaveClick checks the list again.
    if (key->text().isEmpty() || (key->modifiers() & Qt::ControlModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:  // closes the dialog
    case Qt::Key_Tab:     // moves the focus on
    case Qt::Key_Backtab: return false;
    default: break;
    }
    // Only the first character of the key's text is looked at: "-" or "a" is dropped, "7" passes.
    const QChar c = key->text().at(0);
    return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

const char* const TfrmSettings::TimeListKeyHint =
    "Zeit geschätzt: nur ganze Minuten (Ziffern 0 bis 9), eine Zahl pro Zeile.";

void TfrmSettings::btnSortClick()
{
    // Splits on plain line feeds, the memo's own form; a trailing line feed gives an empty last
    // line, which sorts first as 0.
    QStringList lines = memTodoTime->toPlainText().split(QLatin1Char('\n'));
    SortTimeLines(lines);
    memTodoTime->setPlainText(lines.join(QLatin1Char('\n')));
}

const QStringList& TfrmSettings::DefaultTodoTimes()
{
    // Built once on the first call; used when the stored list is empty.
    static const QStringList times{"5", "10", "15", "30", "45", "60", "120", "180", "240", "360", "480"};
    return times;
}

bool TfrmSettings::IsIntegerText(const QString& text, int& value)
{
    bool ok = false;
    // value becomes 0 when toInt fails, for example on "abc" or a number beyond the int range.
    value = text.toInt(&ok);
    return ok;
}

int TfrmSettings::CompareTimeLines(const QStringList& list, int a, int b)
{
    const QString& left = list.at(a);
    const QString& right = list.at(b);
    int leftValue = 0;
    int rightValue = 0;
    // An empty line counts as the number 0, because its value stays 0.
    const bool leftNumber = left.isEmpty() || IsIntegerText(left, leftValue);
    const bool rightNumber = right.isEmpty() || IsIntegerText(right, rightValue);
    if (leftNumber && rightNumber)
        return leftValue < rightValue ? -1 : (leftValue > rightValue ? 1 : 0);
    if (leftNumber != rightNumber)
        return leftNumber ? -1 : 1;
    // Two texts are ordered by the locale's collation, case-sensitive.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const int result = collator.compare(left, right);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

void TfrmSettings::SortTimeLines(QStringList& lines)
{
    // Indices are sorted rather than strings so CompareTimeLines can look each line up;
    // stable_sort keeps lines that compare equal, such as "" and "0", in their old order. Example:
    // "30", "", "abc", "5" becomes "", "5", "30", "abc".
    QList<int> order(lines.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&lines](int a, int b) { return CompareTimeLines(lines, a, b) < 0; });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (int i : std::as_const(order))
        sorted << lines.at(i);
    lines = sorted;
}

