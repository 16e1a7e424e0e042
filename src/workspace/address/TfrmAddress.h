#pragma once

#include "workspace/address/IJEXAddressInput.h"
#include "workspace/address/TJEXAddressController.h"

#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TDBJEXGrid;
class TDM1;
class TJEXUiContext;
class TGUXDBEditButton;
class TGUXInfoPanel;
class TGUXPageControl;
class TGUXToolbutton;
class TJEXFieldBinder;
class TJEXRichEdit;

// The address picker: find an ERP customer by group and search text, correct
// or create the address, take it over. Created once at start-up and shown
// modally; after OK CustomerId holds the chosen address. The logic lives in
// TJEXAddressController.
class TfrmAddress : public QDialog, private IJEXAddressInput {
    Q_OBJECT
public:
    TfrmAddress(TDM1& dm, TJEXUiContext& ui, QWidget* parent = nullptr);
    ~TfrmAddress() override;

    int CustomerId() const { return m_controller.CustomerId(); }
    QString SearchString() const { return m_searchString; }
    void SetSearchString(const QString& text) { m_searchString = text; }
    void INIT();
    void UpdateQuery() { m_controller.UpdateQuery(); }
    void CloseWindow();
    TJEXAddressController& Controller() { return m_controller; }

    // Actions of the tool bar and keys.
    void TakeOverClick();
    void NewAddressClick();

    TGUXInfoPanel* pnlHeader = nullptr;
    TGUXToolbutton* btnTakeOver = nullptr;
    TGUXToolbutton* btnCancelEdit = nullptr;
    TGUXToolbutton* btnClose = nullptr;
    TGUXToolbutton* btnNew = nullptr;
    TGUXToolbutton* btnSave = nullptr;
    QTreeWidget* tvGroups = nullptr;
    TGUXPageControl* pager = nullptr;
    QWidget* pList = nullptr;
    QWidget* pGeneral = nullptr;
    QComboBox* cboFilterField = nullptr;
    QLineEdit* edFilter = nullptr;
    TGUXToolbutton* btnFilter = nullptr;
    TDBJEXGrid* grdAddress = nullptr;
    QComboBox* cboSalutation = nullptr;
    QComboBox* cboPriceList = nullptr;
    QComboBox* cboGroup = nullptr;
    QLineEdit* edCountry = nullptr;
    TGUXDBEditButton* edPostcode = nullptr;
    TGUXDBEditButton* edTown = nullptr;
    QCheckBox* cbDeliveryLock = nullptr;
    QCheckBox* cbTaxFree = nullptr;
    TJEXRichEdit* edInfo = nullptr;
    QTimer SearchTimer;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void BuildForm();
    QWidget* buildToolBar();
    QWidget* buildListPage();
    QWidget* buildEditorPage();
    QLineEdit* boundEdit(const QString& field, int maxLength = 0);
    QLineEdit* numberEdit(const QString& field, const QString& caption, double maximum);
    // A number field holding no number, named for the controller's save.
    QString inputError() const override;
    void bindLists();
    void fillGroupTree();
    void groupChanged(QTreeWidgetItem* item);
    void updateEditButtons();
    void loadPlacement();
    void savePlacement();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXAddressController m_controller;
    TJEXFieldBinder* m_binder = nullptr;
    QString m_searchString;
    bool m_initDone = false;
    bool m_fillingTree = false;

    struct NumberField {
        QPointer<QLineEdit> edit;
        QString caption;
        double maximum = 0;
    };
    QList<NumberField> m_numberFields;
    static constexpr double MaxCreditLimit = 999999999.99;
};

// The address picker of the run (created at start-up).
extern TfrmAddress* frmAddress;
