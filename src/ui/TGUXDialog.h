#pragma once

#include "GUX/TGUXTagged.h"
#include "platform/JexFunctions.h"
#include "ui/TGUXDialogPresenter.h"
#include "ui/TGUXDialogRequest.h"

#include <QString>
#include <QStringList>
#include <functional>

// The one message dialog service of the program. Every form tells the user
// something or asks a question through it:
//
//     TGUXDialog& dlg = ui.Dialog();                // the one of the program's UI context
//     dlg.Error("Speichern nicht möglich");         // icon + heading "Fehler", single OK
//     if (dlg.Question("Projekt löschen?") == TGUXButtonId::Yes) ...
//
//     dlg.setErrorType(TGUXErrorType::etQuestion);  // the long form
//     dlg.setDialogType(TGUXDialogTyp::dtCustom);
//     dlg.setCustomButton("Verschieben");           // id 100
//     dlg.setCustomButton("Löschen");               // id 101
//     int id = dlg.Show("Was soll mit den Aufgaben geschehen?");
//
// Button ids: 1 OK, 2 Cancel, 6 Yes, 7 No, custom 100+, radio 200+ (RadioResult
// gives 1 for the first radio button). Heading/icon, the stored dialog type,
// the default button, AskResult and RadioResult persist from one Show to the
// next; common, custom and radio buttons and the check box do not.
//
// Texts are shown as plain text; only <a href="..."> links with http, https
// or mailto targets become clickable (see TGUXDialogText).
//
// Drawing is done by a TGUXDialogPresenter: the Qt task dialog by default,
// a TGUXScriptedPresenter in tests (see TGUXPresenterGuard).
class TGUXDialog : public TGUXTagged {
public:
    TGUXDialog();
    ~TGUXDialog();
    TGUXDialog(const TGUXDialog&) = delete;
    TGUXDialog& operator=(const TGUXDialog&) = delete;

    // Presenter used by every instance that has none of its own; nullptr
    // restores the Qt presenter.
    static void setDefaultPresenter(TGUXDialogPresenter* presenter);
    static TGUXDialogPresenter* defaultPresenter();
    void setPresenter(TGUXDialogPresenter* presenter) { m_presenter = presenter; }

    // Title text: application title in capitals, a blank and the version text.
    static QString DialogTitle(const TJEXVersionInfo& info);
    // Version text with the dialog's flag words (" DEBUG", " BETA", " PRIVATE").
    static QString DialogVersionText(const TJEXVersionInfo& info, bool Short, bool WithBuild);

    int Show(const QString& sContent);
    int Show(const QString& sContent, const QString& sExpandControlText);
    int Show(const QString& sContent, const QString& sExpandControlText, const QString& sExpandedText);
    void AddRadioButton(const QString& Value);

    int Question(const QString& Content);        // 6 yes, 7 no
    int QuestionCancel(const QString& Content);  // 6, 7 or 2
    void Info(const QString& Content);
    void Error(const QString& Content);
    int ErrorQuestion(const QString& Content);
    void Warning(const QString& Content);
    int WarningAsk(const QString& Content);  // 1 or 2

    void setErrorType(TGUXErrorType value);
    TGUXDialogTyp DialogType() const { return m_dialogType; }
    void setDialogType(TGUXDialogTyp value);
    void setButtons(TGUXCommonButtons buttons) { m_shown.commonButtons = buttons; }
    // Button that Enter presses (0: the first shown); the dialog types set it too.
    int DefaultButton() const { return m_shown.defaultButton; }
    void setDefaultButton(int id) { m_shown.defaultButton = id; }
    // Radio button preselected when radio buttons are shown (200: the first).
    int DefaultRadioButton() const { return m_shown.defaultRadioButton; }
    void setDefaultRadioButton(int id) { m_shown.defaultRadioButton = id; }
    void setInstructionText(const QString& value);
    bool DontAsk() const { return m_dontAsk; }
    void setDontAsk(bool value);
    bool AskResult() const { return m_askResult; }
    // Switches the next Show on (true) or off (false: it returns -1 without
    // showing; the switch is on again afterwards).
    void setAskResult(bool show) { m_isShow = show; }
    int RadioResult() const { return m_radioResult; }
    QString CustomButton() const { return m_customButton; }
    void setCustomButton(const QString& caption);
    QString VerificationText() const { return m_verificationText; }
    void setVerificationText(const QString& value) { m_shown.verificationText = value; }
    QString FooterText() const { return m_footerText; }
    void setFooterText(const QString& value) { m_footerText = value; }

    // A clicked link in a dialog text goes here instead of being opened.
    using HyperlinkHandler = std::function<void(const QString& link)>;
    void setOnDialogHyperlinkClick(HyperlinkHandler handler) { m_shown.onHyperlinkClick = std::move(handler); }

    // The dialog as it would be shown now (read access for callers and tests).
    const TGUXDialogRequest& Dialog() const { return m_shown; }

    static const QString DontAskText;  // "Nicht erneut nachfragen"

private:
    TGUXDialogPresenter* presenter() const;
    int showPrepared();
    void resetOnClose();
    void resetAfterShow();

    TGUXDialogRequest m_shown;  // state of the dialog that is really shown
    TGUXDialogPresenter* m_presenter = nullptr;
    QString m_verificationText;
    TGUXDialogTyp m_dialogType = TGUXDialogTyp::dtOKCancel;
    bool m_dontAsk = false;
    bool m_isShow = true;
    bool m_askResult = false;
    bool m_isRadioButton = false;
    int m_radioResult = 0;
    QString m_instructionText;
    QStringList m_customButtons;
    QString m_customButton;
    QString m_footerText;
};
