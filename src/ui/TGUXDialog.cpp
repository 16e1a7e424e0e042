/*
 * Keeps one message dialog request that callers fill through setters and then hand to a presenter
 * in Show. The setters write into m_shown, the TGUXDialogRequest the presenter receives; the
 * shortcut methods (Question, Error, WarningAsk and the rest) only pick an error type and a dialog
 * type before calling Show. Show stores the content and calls showPrepared, which presents only
 * while the show switch is on, copies the check box and radio answers out, then clears the request
 * through resetOnClose and resetAfterShow. Kind and button set therefore have to be chosen again
 * before each Show.
 */
#include "ui/TGUXDialog.h"

#include "platform/BuildInfo.h"
#include "ui/TGUXQtPresenter.h"

const QString TGUXDialog::DontAskText = QStringLiteral("Nicht erneut nachfragen");

namespace {
// Set by setDefaultPresenter; null means the Qt presenter below is used.
TGUXDialogPresenter* installedDefaultPresenter = nullptr;

TGUXQtPresenter& qtPresenter()
{
    // Created on first use and only reached while no default presenter is installed.
    static TGUXQtPresenter presenter;
    return presenter;
}

}  // namespace

TGUXDialog::TGUXDialog()
{
    // The title is fixed here from the running program's version; neither reset touches it.
    m_shown.title = DialogTitle(ProgramVersionInfo());
    setErrorType(TGUXErrorType::etEmpty);
}

TGUXDialog::~TGUXDialog() = default;

void TGUXDialog::setDefaultPresenter(TGUXDialogPresenter* presenter)
{
    installedDefaultPresenter = presenter;
}

TGUXDialogPresenter* TGUXDialog::defaultPresenter()
{
    return installedDefaultPresenter ? installedDefaultPresenter : &qtPresenter();
}

TGUXDialogPresenter* TGUXDialog::presenter() const
{
    // Lookup order: this instance's own presenter, then the installed default, then the Qt
    // presenter.
    return m_presenter ? m_presenter : defaultPresenter();
}

QString TGUXDialog::DialogVersionText(const TJEXVersionInfo& info, bool Short, bool WithBuild)
{
    if (!info.valid)
        return QStringLiteral("??");
    // The dialog's flag words differ from GetVersionText's: pre-release reads BETA here.
    QString text = VersionNumberText(info, Short, WithBuild);
    // Flag words append in this fixed order, e.g. debug plus pre-release gives the number followed
    // by " DEBUG BETA".
    if (info.fileFlags & BuildInfo::flagDebug)
        text += QStringLiteral(" DEBUG");
    if (info.fileFlags & BuildInfo::flagPreRelease)
        text += QStringLiteral(" BETA");
    if (info.fileFlags & BuildInfo::flagPrivateBuild)
        text += QStringLiteral(" PRIVATE");
    return text;
}

QString TGUXDialog::DialogTitle(const TJEXVersionInfo& info)
{
    // Short and WithBuild are both false, so the title carries the long version number without the
    // build.
    return QString::fromUtf8(ApplicationTitle).toUpper() + QLatin1Char(' ') + DialogVersionText(info, false, false);
}

void TGUXDialog::setErrorType(TGUXErrorType value)
{
    switch (value) {
    case TGUXErrorType::etEmpty:
        m_shown.icon = TGUXDialogIcon::None;  // the heading stays as it was
        return;
    case TGUXErrorType::etInfo:
        m_shown.icon = TGUXDialogIcon::Information;
        m_shown.heading = QStringLiteral("Information");
        return;
    case TGUXErrorType::etWarning:
        m_shown.icon = TGUXDialogIcon::Warning;
        m_shown.heading = QStringLiteral("Warnung");
        return;
    case TGUXErrorType::etFatal:
        m_shown.icon = TGUXDialogIcon::Error;
        m_shown.heading = QStringLiteral("Fehler");
        return;
    case TGUXErrorType::etSuccess:
        m_shown.icon = TGUXDialogIcon::Information;
        m_shown.heading = QStringLiteral("Erfolgreich");
        return;
    case TGUXErrorType::etQuestion:
        m_shown.icon = TGUXDialogIcon::Question;
        m_shown.heading = QStringLiteral("Vorgang fortsetzen?");
        return;
    }
}

void TGUXDialog::setDialogType(TGUXDialogTyp value)
{
    m_dialogType = value;
    // Every case except dtCustom also drops the request's custom buttons after the switch, so
    // setCustomButton has to come after setDialogType; m_customButtons itself is kept, so a later
    // setCustomButton brings the earlier captions back.
    switch (value) {
    case TGUXDialogTyp::dtOKCancel:
        m_shown.commonButtons = cbOK | cbCancel;
        m_shown.defaultButton = TGUXButtonId::Cancel;
        break;
    case TGUXDialogTyp::dtYesNo:
        m_shown.commonButtons = cbYes | cbNo;
        m_shown.defaultButton = TGUXButtonId::No;
        break;
    case TGUXDialogTyp::dtOkAsk:
        m_shown.commonButtons = cbOK;
        m_shown.defaultButton = TGUXButtonId::None;
        // The Ask types offer the check box; its state is copied into AskResult after the dialog
        // closes.
        setDontAsk(true);
        break;
    case TGUXDialogTyp::dtYesNoAsk:
        m_shown.commonButtons = cbYes | cbNo;
        m_shown.defaultButton = TGUXButtonId::No;
        setDontAsk(true);
        break;
    case TGUXDialogTyp::dtCustom:
        m_shown.commonButtons = cbNone;  // the default button stays; custom buttons are kept
        // setDontAsk(false) also turns the show switch back on, so a setAskResult(false) made
        // before this call is undone.
        setDontAsk(false);
        return;
    case TGUXDialogTyp::dtYesNoCancel:
        m_shown.commonButtons = cbYes | cbNo | cbCancel;
        m_shown.defaultButton = TGUXButtonId::No;
        break;
    case TGUXDialogTyp::dtNone:
    default:  // values outside the enumeration behave like dtNone
        m_shown.commonButtons = cbNone;
        m_shown.defaultButton = TGUXButtonId::None;
        setDontAsk(false);
        break;
    }
    m_shown.customButtons.clear();
}

void TGUXDialog::setInstructionText(const QString& value)
{
    m_instructionText = value;
    m_shown.heading = value;
}

void TGUXDialog::setDontAsk(bool value)
{
    m_dontAsk = value;
    if (value) {
        m_shown.verificationText = DontAskText;
    } else {
        m_shown.verificationText.clear();
        m_isShow = true;
    }
}

void TGUXDialog::setCustomButton(const QString& caption)
{
    m_customButton = caption;
    // Captions accumulate: the n-th call gets id 100 + n - 1, and the whole list is copied into
    // the request each time.
    m_customButtons << caption;
    m_shown.customButtons = m_customButtons;
}

void TGUXDialog::AddRadioButton(const QString& Value)
{
    // Ids follow the order added, 200 for the first.
    m_shown.radioButtons << Value;
    m_isRadioButton = true;
}

int TGUXDialog::Show(const QString& sContent)
{
    m_shown.content = sContent;
    return showPrepared();
}

int TGUXDialog::Show(const QString& sContent, const QString& sExpandControlText)
{
    m_shown.expandControlText = sExpandControlText;
    return Show(sContent);
}

int TGUXDialog::Show(const QString& sContent, const QString& sExpandControlText, const QString& sExpandedText)
{
    m_shown.expandControlText = sExpandControlText;
    // The collapse control gets the same text as the expand control.
    m_shown.collapseControlText = sExpandControlText;
    m_shown.expandedText = sExpandedText;
    return Show(sContent);
}

int TGUXDialog::showPrepared()
{
    int result = TGUXButtonId::NotShown;
    // Switched off by setAskResult(false): no presenter call, the result stays -1 and only the
    // reset below runs.
    if (m_isShow) {
        const TGUXDialogAnswer answer = presenter()->present(m_shown);
        result = answer.buttonId;
        resetOnClose();
        // m_dontAsk is still set here because resetOnClose leaves it; resetAfterShow clears it
        // right after.
        if (m_dontAsk)
            m_askResult = answer.verificationChecked;
        if (m_isRadioButton)
            m_radioResult = answer.radioButtonId - (TGUXButtonId::FirstRadio - 1);
    }
    // Its setDontAsk(false) turns the show switch on again, so a switched-off Show skips exactly
    // one call.
    resetAfterShow();
    return result;
}

// What the shown dialog clears when one of its buttons closes it.
void TGUXDialog::resetOnClose()
{
    m_shown.customButtons.clear();
    m_shown.radioButtons.clear();
    m_shown.expandControlText.clear();
    m_shown.expandedText.clear();
    m_shown.verificationText.clear();
    m_shown.commonButtons = cbOK;
    m_customButtons.clear();
}

// Runs after every Show, shown or not: the next call starts clean (no
// heading or kind, no buttons, no default button), whatever this one set.
void TGUXDialog::resetAfterShow()
{
    m_shown.commonButtons = cbNone;
    m_shown.icon = TGUXDialogIcon::None;
    m_shown.heading.clear();
    m_instructionText.clear();
    m_shown.defaultButton = TGUXButtonId::None;
    m_shown.customButtons.clear();
    m_customButtons.clear();
    m_dialogType = TGUXDialogTyp::dtNone;
    setDontAsk(false);
    if (m_isRadioButton) {
        m_isRadioButton = false;
        m_shown.radioButtons.clear();
    }
}

int TGUXDialog::Question(const QString& Content)
{
    setErrorType(TGUXErrorType::etQuestion);
    // Yes and No, with No as the default button.
    setDialogType(TGUXDialogTyp::dtYesNo);
    return Show(Content);
}

int TGUXDialog::QuestionCancel(const QString& Content)
{
    setErrorType(TGUXErrorType::etQuestion);
    setDialogType(TGUXDialogTyp::dtYesNoCancel);
    return Show(Content);
}

void TGUXDialog::Info(const QString& Content)
{
    setErrorType(TGUXErrorType::etInfo);
    // No dialog type is set, so without a button set (the state after every Show) the request
    // falls back to a single OK; the result is dropped.
    Show(Content);
}

void TGUXDialog::Error(const QString& Content)
{
    setErrorType(TGUXErrorType::etFatal);
    Show(Content);
}

int TGUXDialog::ErrorQuestion(const QString& Content)
{
    setErrorType(TGUXErrorType::etFatal);
    // Error icon and heading with Yes and No, No as default.
    setDialogType(TGUXDialogTyp::dtYesNo);
    return Show(Content);
}

void TGUXDialog::Warning(const QString& Content)
{
    setErrorType(TGUXErrorType::etWarning);
    Show(Content);
}

int TGUXDialog::WarningAsk(const QString& Content)
{
    setErrorType(TGUXErrorType::etWarning);
    // OK and Cancel, with Cancel as the default button.
    setDialogType(TGUXDialogTyp::dtOKCancel);
    return Show(Content);
}
