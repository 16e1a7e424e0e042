#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TGUXButton;
class TGUXDialog;
class TGUXComboBox;
class TGUXGroupBox;
class TGUXInfoPanel;
class TGUXPageControl;
class TGUXPanel;
class TGUXToolbutton;
class TJEXClients;

// The settings every user of the client shares, stored in the ERP's REGISTRY
// under "ZEITEN_STEMPEL". The form lives for the whole run. When it closes,
// what it shows goes into the typed global settings, so values edited in the
// dialog act at once even when not saved; other forms read those, never this
// form.
class TfrmSettings : public QDialog {
    Q_OBJECT

public:
    // dialog: the program's dialog service (of its UI context).
    explicit TfrmSettings(TGUXDialog& dialog, QWidget* owner = nullptr);

    void setClients(TJEXClients* clients) { FClients = clients; }

    // Loads every setting into its control (missing rows give the defaults).
    // Shows the stored values, read anew unless readStored is false (the
    // caller has just read them).
    void LoadSettings(bool readStored = true);


    static const QStringList& DefaultTodoTimes();
    static bool IsIntegerText(const QString& text, int& value);
    // Order of two lines of the time list: numbers (an empty line as 0) by
    // value before other texts, which compare locale-aware. A total order,
    // so sorting a pasted list can never misbehave.
    static int CompareTimeLines(const QStringList& list, int a, int b);
    static void SortTimeLines(QStringList& lines);
    // Told when a setting could not be written; the dialog then stays open.
    static const char* const SaveFailedText;

    // ---- Controls ----------------------------------------------------------------
    TGUXInfoPanel* pnlHeader = nullptr;
    TGUXPageControl* pcSettings = nullptr;
    QWidget* tsSettings1 = nullptr;
    QWidget* tsSettings2 = nullptr;
    QLineEdit* edDescriptionArticle = nullptr;
    QLineEdit* edDefaultInvoiceArtikel = nullptr;
    QCheckBox* cbSubjectText1 = nullptr;
    QCheckBox* cbSubjectText = nullptr;
    QCheckBox* cbDueDateAsBegin = nullptr;
    QCheckBox* cbDeleteProject = nullptr;
    QCheckBox* cbDeleteToDo = nullptr;
    QCheckBox* cbDeleteTime = nullptr;
    QCheckBox* cbSetDueTodo = nullptr;
    QSpinBox* edTodoDue = nullptr;
    QCheckBox* cbDueNoCheck = nullptr;
    QCheckBox* cbDueNoEdit = nullptr;
    QCheckBox* cbDueNoDeferred = nullptr;
    QCheckBox* cbDueNoReply = nullptr;
    QCheckBox* cbDueNoReject = nullptr;
    QCheckBox* cbProjectNoInterrupt = nullptr;
    TGUXComboBox* cbSetDateTime = nullptr;
    TGUXComboBox* cbSetProjectName = nullptr;
    QPlainTextEdit* memTodoTime = nullptr;
    TGUXButton* btnSort = nullptr;
    QCheckBox* cbZusatzinfo = nullptr;
    TGUXPanel* pnlBottom = nullptr;
    TGUXToolbutton* btnSave = nullptr;

    void btnSaveClick();
    void btnSortClick();

    void setVisible(bool visible) override;

    // Shown where a key was dropped from the time list.
    static const char* const TimeListKeyHint;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    TGUXDialog& m_dialog;
    bool FSizeFixed = false;
    void BuildPage1();
    void BuildPage2();
    void cbSubjectText1Click();
    void cbSubjectTextClick();
    bool memTodoTimeKeyPress(QEvent* event) const;
    void SetTimeListText(const QString& stored);
    QString TimeListText() const;
    void TakeControlValues();
    void RememberNumber(const char* name, int stored, int shown);
    int NumberToSave(const char* name, int shown) const;

    TJEXClients* FClients = nullptr;
    // Number settings as read and as their control shows them: a stored value
    // the control cannot show (out of its range) stays as stored unless the
    // user changes the control.
    struct LoadedNumber {
        int stored = 0;
        int shown = 0;
    };
    QHash<QByteArray, LoadedNumber> FLoadedNumbers;
};

// The instance created at start-up; the main window and other forms read it.
extern TfrmSettings* frmSettings;
