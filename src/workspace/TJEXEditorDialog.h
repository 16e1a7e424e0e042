#pragma once

#include <QDialog>

class QByteArray;
class QProgressBar;
class QSpinBox;
class QVBoxLayout;
class TDM1;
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

    TGUXInfoPanel* pnlMain = nullptr;
    QWidget* tlb1 = nullptr;
    TGUXToolbutton* btnTextModul = nullptr;
    TJEXRichEdit* rvText = nullptr;
    TGUXToolbutton* btnSave = nullptr;
    TGUXToolbutton* btnClose = nullptr;

protected:
    TJEXEditorDialog(TDM1& dm, const QString& objectName, const QString& title, QWidget* parent);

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

    void markOpen() { m_open = true; }
    // Ctrl+S: saves when the editor offers saving.
    virtual void saveByKey() = 0;
    // Lets go of the record when the open dialog closes.
    virtual void closeRecord() = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDM1& DM;
    TJEXFieldBinder* m_binder = nullptr;
    int m_loading = 0;  // > 0 while the form shows values, so change handlers keep still

private:
    // Esc and Ctrl+S; false for any other key.
    bool formKeyDown(QKeyEvent* event);

    bool m_open = false;
};
