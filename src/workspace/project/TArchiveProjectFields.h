#pragma once

#include <QWidget>

class QLineEdit;
class TJEXDataSet;

// The archive page's head of the project: its name and its customer (number
// and name), shown read-only for the current row of the project list, as the
// project page shows them for editing.
class TArchiveProjectFields : public QWidget {
public:
    TArchiveProjectFields(const TJEXDataSet& projects, QWidget* parent = nullptr);

    QLineEdit* edArchivName = nullptr;
    QLineEdit* edArchivCustomer = nullptr;

private:
    void ShowRow();

    const TJEXDataSet& m_projects;
};
