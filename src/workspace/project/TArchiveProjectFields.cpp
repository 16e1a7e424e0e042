/*
 * Shows the current project row's name and customer in two read-only line edits on one row. The
 * constructor builds the edits and then follows the data set's row changes, value changes and
 * resets, each calling ShowRow. The final ShowRow call fills the fields before any signal arrives.
 */
#include "workspace/project/TArchiveProjectFields.h"

#include "GUX/TGUXElidedText.h"
#include "platform/TJEXDataSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A read-only edit still lets the user select and copy the text, which a disabled edit would not.
QLineEdit* shownField(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

void addCaptioned(QHBoxLayout* row, const QString& caption, QLineEdit* field, int stretch)
{
    // The caption shares the field's parent, so it goes with the panel; setBuddy ties the caption
    // to its field.
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field, stretch);
}

}  // namespace

TArchiveProjectFields::TArchiveProjectFields(TJEXDataSet& projects, QWidget* parent)
    : QWidget(parent), m_projects(projects)
{
    setObjectName(QStringLiteral("pnlArchivProject"));
    // One line for both: the archive page must still fit a 1280x800 window.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    edArchivName = shownField("edArchivName", this);
    edArchivCustomer = shownField("edArchivCustomer", this);
    addCaptioned(row, QStringLiteral("Projektname"), edArchivName, 3);
    addCaptioned(row, QStringLiteral("Kunde"), edArchivCustomer, 2);

    connect(&m_projects, &TJEXDataSet::currentRowChanged, this, [this] { ShowRow(); });
    // Only edits to the current row redraw the head; changes to other rows leave it as it is.
    connect(&m_projects, &TJEXDataSet::rowValuesChanged, this, [this](int row) {
        if (row == m_projects.currentRow())
            ShowRow();
    });
    connect(&m_projects, &TJEXDataSet::resetDone, this, [this] { ShowRow(); });
    ShowRow();
}

void TArchiveProjectFields::ShowRow()
{
    // With a closed or empty set, or no current row, every field is cleared instead of read.
    const bool hasRow = m_projects.isOpen() && !m_projects.isEmpty() && m_projects.currentRow() >= 0;
    const auto text = [this, hasRow](const char* field) {
        return hasRow ? m_projects.value(QString::fromLatin1(field)).toString() : QString();
    };
    edArchivName->setText(text("NAME"));
    // Brings the start of a long name into view after setText.
    edArchivName->setCursorPosition(0);
    // A long name gives way, shown whole in the tip: the line is shared with the project's name.
    TGUXElidedText::show(edArchivCustomer, (text("KUN_NUM") + QLatin1Char(' ') + text("KUN_NAME")).trimmed());
}
