#pragma once

#include <QDialog>

class QByteArray;
class QProgressBar;
class QSpinBox;
class QVBoxLayout;
class TDM1;
class TJEXUiContext;
class TGUXGroupBox;
class TGUXInfoPanel;
class TGUXToolbutton;
class TJEXDataSet;
class TJEXFieldBinder;
class TJEXRichEdit;

// The frame the stamp and task editors share: a modal dialog over one record
// with the info header, the description with its text-block button, the
// save/close bar, Esc and Ctrl+S, and the record released when it closes.
// The editor builds its own fields between the header and the description.
class TJEXEditorDialog : public QDialog {
    Q_OBJECT

public:
    // Shows the dialog modally: FormShow, then the user's input.
    int ShowModal();
    // Opens the record (lock, values, edit state) before the dialog shows.
    virtual void FormShow() = 0;
    void SetDefaultRichText();

    void done(int result) override;
    // Esc, the close box and "Schliessen": with unsaved changes of the user the
    // editor asks first (Ja saves through the normal save, Abbrechen stays).
    void reject() override;

    static const char* const SaveChangesQuestion;

    TGUXInfoPanel* pnlMain = nullptr;
    QWidget* tlb1 = nullptr;
    TGUXToolbutton* btnTextModul = nullptr;
    TJEXRichEdit* rvText = nullptr;
    TGUXToolbutton* btnSave = nullptr;
    TGUXToolbutton* btnClose = nullptr;

protected:
    TJEXEditorDialog(TDM1& dm, TJEXUiContext& ui, const QString& objectName, const QString& title, QWidget* parent);

    // The dialog's column with the header "Projekt" under the headline.
    QVBoxLayout* addHeader(const QString& headline, int imageIndex = -1);
    // The description group and the save/close bar below the editor's fields;
    // returns the group.
    TGUXGroupBox* addDescriptionAndButtons(QVBoxLayout* column);
    // Binds the description to the record's rich-text field and its plain-text twin.
    void bindRecord(TJEXDataSet* record, const QString& textField, const QString& plainTextField);

    void insertTextBlock(const QByteArray& rtf);
    // Shows a progress value without the editor's change handler storing it again.
    void showProgress(QSpinBox* editor, QProgressBar* bar, int value);

    void markOpen()
    {
        m_open = true;
        m_changed = false;
    }
    // Changes of the data set's values while the dialog is open and not
    // loading are the user's (typing, picking, the text-block button).
    void watchChanges(TJEXDataSet* dataSet);
    // The values shown now are the starting point (end of FormShow).
    void forgetChanges() { m_changed = false; }
    bool hasUnsavedChanges() const { return m_changed; }
    // Whether Ctrl+S would save now.
    virtual bool saveOffered() const = 0;
    // Ctrl+S: saves when the editor offers saving.
    virtual void saveByKey() = 0;
    // Lets go of the record when the open dialog closes.
    virtual void closeRecord() = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDM1& DM;
    TJEXUiContext& m_ui;
    TJEXFieldBinder* m_binder = nullptr;
    int m_loading = 0;  // > 0 while the form shows values, so change handlers keep still

private:
    // Esc and Ctrl+S; false for any other key.
    bool formKeyDown(QKeyEvent* event);

    bool m_open = false;
    bool m_changed = false;
};
