#pragma once

#include "GUX/GUXColor.h"

#include <QDialog>
#include <QFont>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class TGUXButton;
class TGUXDialog;
class TGUXInfoPanel;
class TGUXPanel;
class TGUXToolbutton;
class TJEXClients;
class TJEXFontDialog;

// The signed-in user's own settings (per-user values under "ZEITEN_STEMPEL"):
// behaviour switches, the remote-support access, the default font of new
// rich texts and the dark style. Lives for the whole run. What it shows goes
// into the typed user settings when it closes, saved or not; other forms read
// those, never this form.
class TfrmUserSettings : public QDialog {
    Q_OBJECT

public:
    // dialog: the program's dialog service (of its UI context).
    explicit TfrmUserSettings(TGUXDialog& dialog, QWidget* owner = nullptr);

    void setClients(TJEXClients* clients) { FClients = clients; }

    // Shows the stored values, read anew unless readStored is false (the
    // caller has just read them).
    void LoadSettings(bool readStored = true);

    // The rich-text default the form shows (btnRichtext and the font dialog).
    QString RichTextFontName() const;
    int RichTextFontSize() const;
    TColor RichTextColor() const;
    // Puts a font into the font dialog and onto btnRichtext.
    void SetRichTextFont(const QString& name, int size, TColor color);

    static const char* const DarkStyleName;     // "JEX Dark"
    static const char* const DefaultStyleName;  // "Windows"
    static const char* const RestartText;

    TGUXInfoPanel* pnlHeader = nullptr;
    QGroupBox* grpUserSettings = nullptr;
    QCheckBox* cbShowTimeOnTodoClick = nullptr;
    QCheckBox* cbMinimizeOnTimestart = nullptr;
    QCheckBox* cbTodoTo100Percent = nullptr;
    QCheckBox* cbSetSubjectToBody = nullptr;
    QCheckBox* chkDarkTheme = nullptr;
    QGroupBox* gbTV = nullptr;  // checkable: its check box is "Teamviewer Integration"
    QLineEdit* tvAccessToken = nullptr;
    QLineEdit* tvUsername = nullptr;
    TGUXButton* btnTestTV = nullptr;
    QGroupBox* grpRichText = nullptr;
    TGUXButton* btnRichtext = nullptr;
    TJEXFontDialog* FontDialog = nullptr;
    TGUXPanel* pnlBottom = nullptr;
    TGUXToolbutton* btnSave = nullptr;

    void btnSaveClick();
    void btnTestTVClick();
    void btnRichtextClick();

    void setVisible(bool visible) override;

signals:
    // "Speichern": the rich-text default the form shows (name, size, colour as stored).
    void richTextDefaultsSaved(const QString& font, int size, TColor color);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TGUXDialog& m_dialog;
    bool FSizeFixed = false;
    void BuildLayout();
    bool IsDarkStyleActive() const;
    void TakeControlValues();

    TJEXClients* FClients = nullptr;
    bool FDarkTheme = false;
};

// The instance created at start-up; the main window and other forms read it.
extern TfrmUserSettings* frmUserSettings;
