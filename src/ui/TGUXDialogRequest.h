#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Kind of a message: chooses icon and heading of the shown dialog.
enum class TGUXErrorType { etEmpty, etInfo, etWarning, etFatal, etSuccess, etQuestion };

// Button set of the shown dialog.
enum class TGUXDialogTyp { dtOKCancel, dtYesNo, dtOkAsk, dtYesNoAsk, dtNone, dtCustom, dtYesNoCancel };

// Icon of the shown dialog.
enum class TGUXDialogIcon { None, Information, Warning, Error, Question };

// Button ids handed back by the dialog service (those of a Windows task dialog).
namespace TGUXButtonId {
constexpr int None = 0;
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Retry = 4;
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int Close = 8;
constexpr int FirstCustom = 100;  // custom buttons: 100, 101, ... in caption order
constexpr int FirstRadio = 200;   // radio buttons: 200, 201, ... in the order added
constexpr int NotShown = -1;      // Show while the show switch is off
}  // namespace TGUXButtonId

// Common buttons a dialog can request (a set, combined with |).
enum TGUXCommonButton : unsigned {
    cbNone = 0,
    cbOK = 0x01,
    cbYes = 0x02,
    cbNo = 0x04,
    cbCancel = 0x08,
    cbRetry = 0x10,
    cbClose = 0x20,
};
using TGUXCommonButtons = unsigned;

// Everything one shown dialog displays. A presenter draws it and answers
// with the pressed button; the scripted presenter records it.
struct TGUXDialogRequest {
    QString title;
    TGUXDialogIcon icon = TGUXDialogIcon::None;
    QString heading;  // instruction text
    QString content;
    QString expandControlText;
    QString collapseControlText;
    QString expandedText;
    TGUXCommonButtons commonButtons = cbNone;
    int defaultButton = TGUXButtonId::None;
    int defaultRadioButton = TGUXButtonId::FirstRadio;  // preselected radio button (falls back to the first)
    QString verificationText;  // non-empty: the check box is offered (unchecked)
    QStringList customButtons;
    QStringList radioButtons;  // defaultRadioButton, else the first one, is preselected
    // Called for a clicked link instead of opening it; empty: allowed links
    // (http, https, mailto) are opened.
    std::function<void(const QString& link)> onHyperlinkClick;

    // The buttons really shown, in display order: custom buttons first, then the
    // common ones; with neither, the single OK button a task dialog falls back to.
    QList<int> buttonIds() const;
    // Caption of a button id ("OK", "Ja", a custom caption, ...); empty when unknown.
    QString buttonCaption(int id) const;
    // The button that Enter presses: the default when shown, else the first one.
    int effectiveDefaultButton() const;
    // The radio button preselected when the dialog opens (200 + index), or 0 without radio buttons.
    int effectiveDefaultRadioButton() const;
    // The id of a shown button with this caption (custom or common), or 0.
    int buttonIdByCaption(const QString& caption) const;
    bool hasVerification() const { return !verificationText.isEmpty(); }
};

// What the user did in one shown dialog.
struct TGUXDialogAnswer {
    int buttonId = TGUXButtonId::OK;
    bool verificationChecked = false;
    int radioButtonId = TGUXButtonId::FirstRadio;  // 200 + index of the chosen radio button
};
