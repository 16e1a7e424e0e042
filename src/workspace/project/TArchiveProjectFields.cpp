#include "workspace/project/TArchiveProjectFields.h"

#include "platform/TJEXDataSet.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLineEdit* shownField(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

TArchiveProjectFields::TArchiveProjectFields(TJEXDataSet& projects, QWidget* parent)
    : QWidget(parent), m_projects(projects)
{
    setObjectName(QStringLiteral("pnlArchivProject"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    edArchivName = shownField("edArchivName", this);
    edArchivCustomer = shownField("edArchivCustomer", this);
    form->addRow(QStringLiteral("Projektname"), edArchivName);
    form->addRow(QStringLiteral("Kunde"), edArchivCustomer);
    for (QLineEdit* edit : {edArchivName, edArchivCustomer})
        static_cast<QLabel*>(form->labelForField(edit))->setBuddy(edit);

    connect(&m_projects, &TJEXDataSet::currentRowChanged, this, [this] { ShowRow(); });
    connect(&m_projects, &TJEXDataSet::rowValuesChanged, this, [this](int row) {
        if (row == m_projects.currentRow())
            ShowRow();
    });
    connect(&m_projects, &TJEXDataSet::resetDone, this, [this] { ShowRow(); });
    ShowRow();
}

void TArchiveProjectFields::ShowRow()
{
    const bool hasRow = m_projects.isOpen() && !m_projects.isEmpty() && m_projects.currentRow() >= 0;
    const auto text = [this, hasRow](const char* field) {
        return hasRow ? m_projects.value(QString::fromLatin1(field)).toString() : QString();
    };
    edArchivName->setText(text("NAME"));
    edArchivCustomer->setText((text("KUN_NUM") + QLatin1Char(' ') + text("KUN_NAME")).trimmed());
    edArchivName->setCursorPosition(0);
    edArchivCustomer->setCursorPosition(0);
}
