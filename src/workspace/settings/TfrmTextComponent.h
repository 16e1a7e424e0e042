#pragma once

#include <QByteArray>
#include <QDialog>

class QStackedWidget;
class TDBJEXGrid;
class TGUXDBNavigator;
class TGUXToolbutton;
class TJEXFieldBinder;
class TJEXRichEdit;
class TJEXRichEditActions;
class TJEXTextBlocks;
class QLineEdit;
class QSqlDatabase;
class TJEXUiContext;

// "Textblöcke": the user picks, creates, edits or deletes a text block and
// takes one with "Übernehmen"; the caller inserts RichStream() at its caret.
// Created per use with the calling form as owner, shown modally, freed after.
// ui: the program's UI context (its shared rich-text actions, as the stamp and
// task editors link them, and its dialog).
class TfrmTextComponent : public QDialog {
    Q_OBJECT
public:
    TfrmTextComponent(const QSqlDatabase& db, const QString& userName, TJEXUiContext& ui, QWidget* owner = nullptr);
    ~TfrmTextComponent() override;

    // The chosen block as RTF with its placeholders filled; empty when none was taken.
    QByteArray RichStream() const;

    void FormActivate();
    void btnOkClick();
    void SelectPage(int tag);  // 1 list, 2 details
    void gridComponentDblClickCell();

    QStackedWidget* pPage = nullptr;
    QWidget* pList = nullptr;
    QWidget* pEdit = nullptr;
    TDBJEXGrid* gridComponent = nullptr;
    QLineEdit* edText = nullptr;
    TJEXRichEdit* rvText = nullptr;
    QWidget* tlbText = nullptr;  // the formatting tool bar over the block's text
    TGUXDBNavigator* Navigator = nullptr;
    TGUXToolbutton* btnOk = nullptr;
    TGUXToolbutton* btnClose = nullptr;
    TGUXToolbutton* btnList = nullptr;
    TGUXToolbutton* btnDetails = nullptr;
    TJEXTextBlocks* Blocks = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Build();
    void FormClose();
    void UpdateOk();

    QString FUserName;
    TJEXFieldBinder* FBinder = nullptr;
    TJEXUiContext& m_ui;
};
