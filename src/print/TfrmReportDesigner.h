#pragma once

#include "print/TfrmReportDesignerController.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TfrmPrintController;

// The minimal layout designer ("Formular bearbeiten"): sections on the left
// (a tick shows or hides one), the chosen section's columns in the middle,
// the page and the first page's preview on the right. All changes go to
// TfrmReportDesignerController.
class TfrmReportDesigner : public QDialog {
    Q_OBJECT

public:
    TfrmReportDesigner(TfrmPrintController& print, QWidget* parent = nullptr);

    TfrmReportDesignerController& controller() { return m_controller; }
    // Asks for a layout name (an input box unless a test sets another way).
    void setNameAsker(std::function<QString()> ask) { m_askName = std::move(ask); }

    QListWidget* lbSections = nullptr;
    QTableWidget* grdColumns = nullptr;
    QComboBox* cbNewField = nullptr;
    QLineEdit* edTitle = nullptr;
    QComboBox* cbPageSize = nullptr;
    QComboBox* cbOrientation = nullptr;
    QDoubleSpinBox* edMargins[4] = {};
    QDoubleSpinBox* edFontSize = nullptr;
    QCheckBox* cbHeader = nullptr;
    QCheckBox* cbFooter = nullptr;
    QLabel* imgPreview = nullptr;

    static constexpr double MaxColumnWidth = 1000.0;  // mm; 0 lets the column take its share

public slots:
    void saveClicked();
    void saveAsClicked();
    void loadDefaultClicked();
    void removeColumnClicked();
    void moveColumn(int step);
    void addColumnClicked();

protected:
    void reject() override;  // the close question
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    QWidget* buildPagePanel();
    void showLayout();
    void showSection();
    void showPreview();
    void fitPreview();
    void columnEdited(int row, int column);
    // The message for the first width of the column grid that is no number
    // of millimetres in range; empty when all are.
    QString widthError() const;
    QList<int> currentPath() const;

    TfrmReportDesignerController m_controller;
    std::function<QString()> m_askName;
    bool m_filling = false;
    static constexpr int PreviewWidth = 300;
    QImage m_preview;  // the first page at its full preview size
};
