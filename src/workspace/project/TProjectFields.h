#pragma once

#include "GUX/TGUXGroupBox.h"

class QAction;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QWidget;
class TGUXPanel;
class TGUXToolbutton;
class TJEXDataSet;

// The project page's group "Projekt": name, status, priority, progress,
// planned dates, the customer edit with its picker button (also F3) and the
// document edit with its button, tool panel and kind and last change. It
// shows the current row's document; what the user asks it reports through
// signals.
class TProjectFields : public TGUXGroupBox {
    Q_OBJECT

public:
    explicit TProjectFields(QWidget* parent);

    QLineEdit* edDescription = nullptr;
    QComboBox* cbStatus = nullptr;
    QComboBox* cbPriority = nullptr;
    QSpinBox* edProgress = nullptr;
    QProgressBar* Progress = nullptr;
    QDateTimeEdit* dtPlanStart = nullptr;
    QDateTimeEdit* dtPlanEnd = nullptr;
    QLineEdit* CustomerEdit = nullptr;
    QLineEdit* Receipt = nullptr;

    // The document fields of the current row (panels, kind, last change).
    void showDocument(const TJEXDataSet& projects);
    // The edits the user may change, the document's refresh and remove among them.
    void setEditable(bool enabled);
    // Shows a name that was refused (red frame, focus) or clears that mark.
    void markNameError(bool marked);

signals:
    void customerPickRequested();
    void documentPickRequested();
    void documentRefreshRequested();
    void documentRemoveRequested();

private:
    void buildFields();
    void placeFields();
    void buildEditButtons();
    void buildDocumentPanels();

    TGUXPanel* m_receiptTools = nullptr;
    TGUXToolbutton* m_refreshReceipt = nullptr;
    TGUXToolbutton* m_removeReceipt = nullptr;
    QWidget* m_receiptInfo = nullptr;
    QLabel* m_receiptKind = nullptr;
    QLabel* m_receiptChanged = nullptr;
};
