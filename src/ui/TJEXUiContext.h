#pragma once

#include "platform/TJEXRichEditStyle.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

class EDatabaseError;
class TGUXDialog;
class TJEXClients;
class TJEXGridHelper;
class TJEXRichEditActions;

// The services of the program's windows, made once at start-up and handed by
// reference to the forms and widgets that need them: the one message dialog
// (which the controls below reach through TGUXReport while the context lives),
// the grid set-up service, the rich-text editing actions and style, the
// user's default for new rich texts and the font scale of the main window's
// screen. Nothing here reads or writes the database on its own.
//
//     TfrmAddress(TDM1& dm, TJEXUiContext& ui, QWidget* parent);
//     ui.GridHelper().Init(grdAddress);
//     if (ui.Dialog().Question("Projekt löschen?") == TGUXButtonId::Yes) ...
//     ui.RunReported([&] { controller.save(); });   // a database error is shown
class TJEXUiContext {
public:
    // clients: the client manager whose user the grid layouts belong to.
    explicit TJEXUiContext(TJEXClients* clients = nullptr);
    ~TJEXUiContext();
    TJEXUiContext(const TJEXUiContext&) = delete;
    TJEXUiContext& operator=(const TJEXUiContext&) = delete;

    TGUXDialog& Dialog() { return *m_dialog; }
    TJEXGridHelper& GridHelper() { return *m_gridHelper; }
    TJEXRichEditActions& ActionList() { return *m_actionList; }
    const TJEXRichEditStyle& RVStyle() const { return m_rvStyle; }

    // Tells the user about a failed database operation; a lost connection is
    // named as such (nothing reconnects).
    void ShowDatabaseError(const EDatabaseError& error);
    // Runs a step the user started; a database error in it is shown as above.
    // False when the step failed.
    bool RunReported(const std::function<void()>& step);
    // The server notices of the client manager (a server whose support has
    // ended) reach the user as this context's messages.
    void ShowServerNotices(TJEXClients& clients);

    // The font scale of the main window's screen (grid row heights).
    double ScaleFontFaktor() const { return m_scaleFontFaktor; }
    void SetScaleFontFaktor(double factor) { m_scaleFontFaktor = factor; }
    bool IsDoubleBuffered() const { return m_isDoubleBuffered; }
    void SetIsDoubleBuffered(bool value) { m_isDoubleBuffered = value; }

    // The user's default for new rich texts (font, size, colour): read with
    // the user's settings at sign-in, set anew when the user saves them.
    QColor RichTextColor() const { return m_richTextColor; }
    QString RichTextFont() const { return m_richTextFont; }
    int RichTextSize() const { return m_richTextSize; }
    // The one writer of the three; the colour as stored ($BBGGRR or a system colour).
    void SetRichTextDefaults(const QString& font, int size, quint32 storedColor);

private:
    std::unique_ptr<TGUXDialog> m_dialog;
    std::unique_ptr<TJEXGridHelper> m_gridHelper;
    std::unique_ptr<TJEXRichEditActions> m_actionList;
    TJEXRichEditStyle m_rvStyle;
    double m_scaleFontFaktor = 1.0;
    bool m_isDoubleBuffered = false;
    QColor m_richTextColor;
    QString m_richTextFont;
    int m_richTextSize = 0;
};
