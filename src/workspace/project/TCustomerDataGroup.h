#pragma once

#include "GUX/TGUXGroupBox.h"

#include <QList>

class QLabel;
class TGUXToolbutton;
class TJEXDataSet;

// The project page's group "Kundendaten": the customer address copied into
// the project, read-only, and the button that removes it. Two caption/value
// pairs a line, so the lists above keep their rows at 1280x800.
class TCustomerDataGroup : public TGUXGroupBox {
    Q_OBJECT

public:
    explicit TCustomerDataGroup(QWidget* parent);

    // The address of the current row.
    void showRow(const TJEXDataSet& projects);
    // Removing it follows the row's rule (a stored, undeleted project with an address, the delete right).
    void setRemoveEnabled(bool enabled);

signals:
    // "Adresse entfernen".
    void removeRequested();

private:
    QList<QLabel*> m_values;
    TGUXToolbutton* m_remove = nullptr;
};
