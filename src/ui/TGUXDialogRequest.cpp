/*
 * Derives what a presenter needs from a dialog request: the shown button ids in display order,
 * their captions, and the default button and radio button after fallbacks. Every lookup goes
 * through buttonIds and the table below.
 */
#include "ui/TGUXDialogRequest.h"

namespace {
struct CommonButtonInfo {
    TGUXCommonButton flag;
    int id;
    const char* caption;
};

// Display order of a task dialog's common buttons.
constexpr CommonButtonInfo commonButtonTable[] = {
    {cbOK, TGUXButtonId::OK, "OK"},
    {cbYes, TGUXButtonId::Yes, "Ja"},
    {cbNo, TGUXButtonId::No, "Nein"},
    {cbRetry, TGUXButtonId::Retry, "Wiederholen"},
    {cbCancel, TGUXButtonId::Cancel, "Abbrechen"},
    {cbClose, TGUXButtonId::Close, "Schließen"},
};
}  // namespace

QList<int> TGUXDialogRequest::buttonIds() const
{
    QList<int> ids;
    // E.g. one custom button with Yes|No|Cancel gives 100, 6, 7, 2.
    for (int i = 0; i < customButtons.size(); ++i)
        ids << TGUXButtonId::FirstCustom + i;
    for (const auto& button : commonButtonTable) {
        if (commonButtons & button.flag)
            ids << button.id;
    }
    // Keeps the list non-empty, which ids.first() below relies on.
    if (ids.isEmpty())
        ids << TGUXButtonId::OK;
    return ids;
}

QString TGUXDialogRequest::buttonCaption(int id) const
{
    const int customIndex = id - TGUXButtonId::FirstCustom;
    if (customIndex >= 0 && customIndex < customButtons.size())
        return customButtons.at(customIndex);
    for (const auto& button : commonButtonTable) {
        if (button.id == id)
            return QString::fromUtf8(button.caption);
    }
    return {};
}

int TGUXDialogRequest::effectiveDefaultButton() const
{
    const QList<int> ids = buttonIds();
    // E.g. dtOkAsk leaves the default at 0, not in [1], so Enter presses OK.
    return ids.contains(defaultButton) ? defaultButton : ids.first();
}

int TGUXDialogRequest::effectiveDefaultRadioButton() const
{
    if (radioButtons.isEmpty())
        return TGUXButtonId::None;
    const int index = defaultRadioButton - TGUXButtonId::FirstRadio;
    // E.g. default 205 with three radio buttons is out of range, so 200 is preselected.
    return index >= 0 && index < radioButtons.size() ? defaultRadioButton : int(TGUXButtonId::FirstRadio);
}

int TGUXDialogRequest::buttonIdByCaption(const QString& caption) const
{
    // Only shown buttons match; with duplicate captions the first in display order wins.
    for (int id : buttonIds()) {
        if (buttonCaption(id) == caption)
            return id;
    }
    return TGUXButtonId::None;
}
