/*
 * Builds the signed-in user's settings dialog and moves values between its controls and
 * FClients->UserSettings(). Each show reloads the stored values into the controls and remembers
 * whether the dark style was active then. Each close writes the controls into the in-memory user
 * values, so they act for the run whether saved or not. "Speichern" stores two groups of values,
 * sets the theme name, asks for a restart when the dark choice changed, reloads and emits
 * richTextDefaultsSaved; a failed store keeps the dialog open. Without clients the load shows
 * defaults and nothing is written.
 */
#include "workspace/settings/TfrmUserSettings.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "remote/ETeamviewerError.h"
#include "remote/TJEXTeamviewer.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "workspace/settings/TJEXFontDialog.h"
#include "workspace/settings/TJEXSettingsParts.h"
#include "workspace/settings/TfrmSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmUserSettings* frmUserSettings = nullptr;

// These names are compared with and written into the clients' Settings.Theme.
const char* const TfrmUserSettings::DarkStyleName = "JEX Dark";
const char* const TfrmUserSettings::DefaultStyleName = "Windows";
const char* const TfrmUserSettings::RestartText = "Nach einem Themewechsel müssen Sie die Anwendung neu starten!";

namespace {

// A default-constructed value set: it gives the starting font and the point size used when a
// stored size is not positive.
const TJEXUserValues DefaultValues;

// Check boxes as in the other settings dialog.
constexpr auto checkBox = &TJEXSettingsParts::CheckBox;

}  // namespace

TfrmUserSettings::TfrmUserSettings(TGUXDialog& dialog, QWidget* owner) : QDialog(owner), m_dialog(dialog)
{
    setObjectName(QStringLiteral("frmUserSettings"));
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Benutzereinstellung"));
    BuildLayout();
    FontDialog = new TJEXFontDialog(this);
    FontDialog->setObjectName(QStringLiteral("FontDialog"));
    // Needs FontDialog, made just above, and btnRichtext from BuildLayout; until a load the form
    // shows the default font.
    SetRichTextFont(DefaultValues.richTextFont, DefaultValues.richTextSize, TColor(DefaultValues.richTextColor));

    connect(btnSave, &QAbstractButton::clicked, this, &TfrmUserSettings::btnSaveClick);
    connect(btnTestTV, &QAbstractButton::clicked, this, &TfrmUserSettings::btnTestTVClick);
    connect(btnRichtext, &QAbstractButton::clicked, this, &TfrmUserSettings::btnRichtextClick);
}

// The size needs the whole layout worked out: done when the dialog is first
// shown, not at start-up when the form is made.
void TfrmUserSettings::setVisible(bool visible)
{
    if (visible && !FSizeFixed) {
        FSizeFixed = true;
        // Done once for the form's lifetime, so later shows keep the size the user may have
        // changed.
        TJEXSettingsParts::FixDesignedSize(this, QSize(556, 361));
    }
    QDialog::setVisible(visible);
}

void TfrmUserSettings::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlHeader = TJEXSettingsParts::Header(QStringLiteral("benutzerdefinierte Einstellungen"), this);
    layout->addWidget(pnlHeader);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(body, 1);

    grpUserSettings = new QGroupBox(this);
    grpUserSettings->setObjectName(QStringLiteral("grpUserSettings"));
    new QVBoxLayout(grpUserSettings);
    cbShowTimeOnTodoClick = checkBox(QStringLiteral("Bei Klick auf Aufgabe Zeiten der Aufgabe anzeigen"),
                                     "cbShowTimeOnTodoClick", grpUserSettings);
    cbMinimizeOnTimestart = checkBox(QStringLiteral("Anwendung minimieren, wenn Zeitstempel gestartet wird"),
                                     "cbMinimizeOnTimestart", grpUserSettings);
    cbTodoTo100Percent = checkBox(QStringLiteral("Fortschritt der Aufgabe auf 100%, wenn Aufgabe erledigt"),
                                  "cbTodoTo100Percent", grpUserSettings);
    cbSetSubjectToBody =
        checkBox(QStringLiteral("Beim Erstellen der Aufgabe den Betreff in die Beschreibung übernehmen"),
                 "cbSetSubjectToBody", grpUserSettings);
    chkDarkTheme = checkBox(QStringLiteral("JEX Dark Theme nutzen"), "chkDarkTheme", grpUserSettings);
    // The layout was set by constructing it with grpUserSettings as parent; the stretch keeps the
    // check boxes at the top.
    static_cast<QVBoxLayout*>(grpUserSettings->layout())->addStretch(1);
    body->addWidget(grpUserSettings, 1);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    gbTV = new QGroupBox(QStringLiteral("Teamviewer Integration"), this);
    gbTV->setObjectName(QStringLiteral("gbTV"));
    // A checkable group box disables its child widgets while unchecked; its check state is
    // useTeamviewer.
    gbTV->setCheckable(true);
    auto* tv = new QVBoxLayout(gbTV);
    tv->addWidget(new QLabel(QStringLiteral("Access-Token"), gbTV));
    tvAccessToken = new QLineEdit(gbTV);
    tvAccessToken->setObjectName(QStringLiteral("tvAccessToken"));
    // The token grants access to the company's remote-support account.
    tvAccessToken->setEchoMode(QLineEdit::Password);
    tv->addWidget(tvAccessToken);
    tv->addWidget(new QLabel(QStringLiteral("TV Benutzername"), gbTV));
    tvUsername = new QLineEdit(gbTV);
    tvUsername->setObjectName(QStringLiteral("tvUsername"));
    tv->addWidget(tvUsername);
    btnTestTV = new TGUXButton(QStringLiteral("&Testen"), gbTV);
    btnTestTV->setObjectName(QStringLiteral("btnTestTV"));
    tv->addWidget(btnTestTV, 0, Qt::AlignRight);
    right->addWidget(gbTV);

    grpRichText = new QGroupBox(QStringLiteral("RichText Standardschriftart"), this);
    grpRichText->setObjectName(QStringLiteral("grpRichText"));
    auto* rich = new QVBoxLayout(grpRichText);
    btnRichtext = new TGUXButton(QStringLiteral("&RichText Schriftart"), grpRichText);
    btnRichtext->setObjectName(QStringLiteral("btnRichtext"));
    rich->addWidget(btnRichtext);
    right->addWidget(grpRichText);
    right->addStretch(1);

    pnlBottom = TJEXSettingsParts::SaveBar(this, btnSave);
    layout->addWidget(pnlBottom);
    TGUXLabelBuddies::attach(this);  // fields are read out by their captions
}

bool TfrmUserSettings::IsDarkStyleActive() const
{
    // False without clients or when the theme is anything but exactly "JEX Dark".
    return FClients && FClients->Settings.Theme == QLatin1String(DarkStyleName);
}

void TfrmUserSettings::showEvent(QShowEvent* event)
{
    // An event handler: a failed read is reported here, the controls keep
    // the values of this run.
    try {
        LoadSettings();
    } catch (const EDatabaseError& error) {
        m_dialog.Error(error.userText());
    }
    // Read after loading; btnSaveClick compares the check box with this to decide whether a
    // restart is needed.
    FDarkTheme = IsDarkStyleActive();
    QDialog::showEvent(event);
}

void TfrmUserSettings::LoadSettings(bool readStored)
{
    if (FClients && readStored)
        FClients->UserSettings().reload();  // the stored values, one statement
    // Without clients a default-constructed value set is shown.
    const TJEXUserValues v = FClients ? FClients->UserSettings().values() : TJEXUserValues{};
    cbMinimizeOnTimestart->setChecked(v.minimizeOnTimeStart);
    cbShowTimeOnTodoClick->setChecked(v.showTimeOnTodoClick);
    cbTodoTo100Percent->setChecked(v.todoTo100Percent);
    cbSetSubjectToBody->setChecked(v.subjectToBody);
    tvUsername->setText(v.teamviewerUser);
    tvAccessToken->setText(v.teamviewerToken);
    gbTV->setChecked(v.useTeamviewer);
    SetRichTextFont(v.richTextFont, v.richTextSize, TColor(v.richTextColor));
    // The dark check box follows the clients' theme name, not a per-user value.
    chkDarkTheme->setChecked(IsDarkStyleActive());
}

// What the controls hold now acts for this run, saved or not.
void TfrmUserSettings::TakeControlValues()
{
    if (!FClients)
        return;
    // The values change in memory only; btnSaveClick stores them.
    TJEXUserValues& v = FClients->UserSettings().edit();
    v.minimizeOnTimeStart = cbMinimizeOnTimestart->isChecked();
    v.showTimeOnTodoClick = cbShowTimeOnTodoClick->isChecked();
    v.todoTo100Percent = cbTodoTo100Percent->isChecked();
    v.subjectToBody = cbSetSubjectToBody->isChecked();
    v.teamviewerUser = tvUsername->text();
    v.teamviewerToken = tvAccessToken->text();
    v.useTeamviewer = gbTV->isChecked();
    v.richTextFont = RichTextFontName();
    v.richTextSize = RichTextFontSize();
    v.richTextColor = int(RichTextColor());
}

void TfrmUserSettings::done(int result)
{
    // The values edited here stay in effect for the run, also when not saved.
    try {
        // A failure is reported and the dialog still closes.
        TakeControlValues();
    } catch (const EDatabaseError& error) {
        m_dialog.Error(error.userText());
    }
    QDialog::done(result);
}

void TfrmUserSettings::SetRichTextFont(const QString& name, int size, TColor color)
{
    QFont font(name);
    // A size of 0 or less, e.g. from a missing row, becomes the default size.
    font.setPointSize(size > 0 ? size : DefaultValues.richTextSize);
    FontDialog->setFont(font);
    FontDialog->setColor(color);
    btnRichtext->setFont(font);
}

void TfrmUserSettings::btnRichtextClick()
{
    // The colour is kept because the font dialog can change it while open; on cancel it is put
    // back, and the button keeps its old font.
    const TColor before = FontDialog->Color();
    if (FontDialog->exec() == QDialog::Accepted)
        btnRichtext->setFont(FontDialog->Font());
    else
        FontDialog->setColor(before);
}

void TfrmUserSettings::btnSaveClick()
{
    bool saved = true;
    if (FClients) {
        TJEXClients& c = *FClients;
        TakeControlValues();
        // Every value is written, also after a failed one; the client manager logs each failure.
        saved = c.UserSettings().store(TJEXUserSettings::UserFormSwitches);

        // The theme name always changes in memory, but the user configuration is written and a
        // restart asked for only when the choice differs from that at show time.
        c.Settings.Theme = QString::fromLatin1(chkDarkTheme->isChecked() ? DarkStyleName : DefaultStyleName);
        if (chkDarkTheme->isChecked() != FDarkTheme) {
            c.WriteUserConfigRegistry();
            m_dialog.Info(QString::fromUtf8(RestartText));
        }

        // The store is called before the && so it runs even after the first group failed; e.g.
        // false from the first and true here still gives false.
        saved = c.UserSettings().store(TJEXUserSettings::RichTextDefaults) && saved;
        c.UserSettings().reload();  // what is stored now
    }
    // Emitted even when a store failed, with the values the form shows.
    emit richTextDefaultsSaved(RichTextFontName(), RichTextFontSize(), RichTextColor());
    // Without a signed-in user nothing is stored, and that is no failure.
    if (!saved && FClients && !FClients->GetUserKey(TJEXUserSettings::StampSection).isEmpty()) {
        // The user must not take unsaved settings for saved ones.
        m_dialog.Error(QString::fromUtf8(TfrmSettings::SaveFailedText));
        // The dialog stays open, so done() is not called.
        return;
    }
    // accept() leads to done(), which takes the control values once more before closing.
    accept();
}

void TfrmUserSettings::btnTestTVClick()
{
    TGUXDialog& dialog = m_dialog;
    try {
        // Tested as typed, before it is saved.
        TJEXTeamviewer client;
        client.SetaccessToken(tvAccessToken->text());
        // Three outcomes are told: API unreachable, token not valid, token valid; only
        // ETeamviewerError is caught here, other exceptions leave this handler.
        if (client.PingAPI()) {
            if (client.isValidToken()) {
                dialog.setErrorType(TGUXErrorType::etSuccess);
                dialog.Show(QStringLiteral("Access-Token ist Valide"));
            } else {
                dialog.setErrorType(TGUXErrorType::etFatal);
                dialog.Show(QStringLiteral("Access-Token ist nicht Valide"));
            }
        } else {
            dialog.setErrorType(TGUXErrorType::etFatal);
            dialog.Show(QStringLiteral("Teamviewer API nicht erreichbar."));
        }
    } catch (const ETeamviewerError& error) {
        // The plain message, without heading or icon.
        dialog.setErrorType(TGUXErrorType::etEmpty);
        dialog.setInstructionText(QString());
        dialog.Show(error.message());
    }
}

// Name and size come from the button's font, the colour from the font dialog, so a cancelled font
// dialog changes none of them.
QString TfrmUserSettings::RichTextFontName() const { return btnRichtext->font().family(); }
int TfrmUserSettings::RichTextFontSize() const { return btnRichtext->font().pointSize(); }
TColor TfrmUserSettings::RichTextColor() const { return FontDialog->Color(); }
