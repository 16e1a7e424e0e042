/*
 * Builds the "Kundendaten" group as a grid of caption/value label pairs from the CustomerFields
 * table and fills the values from the project data set's current row. The table's order links the
 * two steps: m_values holds one label per entry at the same index, and showRow reads each column
 * by that index. The remove button only forwards its click as removeRequested. Its enabled state
 * comes from setRemoveEnabled alone.
 */
#include "workspace/project/TCustomerDataGroup.h"

#include "GUX/TGUXToolbutton.h"
#include "platform/TJEXDataSet.h"
#include "workspace/project/core/TJEXCustomerInfo.h"
#include "workspace/project/TProjectPageParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The customer copy: caption and column.
const std::pair<const char*, const char*> CustomerFields[] = {
    {"Anrede", "KUN_ANREDE"},       {"Name 1", "KUN_NAME1"},     {"Name 2", "KUN_NAME2"}, {"Name 3", "KUN_NAME3"},
    {"Abteilung", "KUN_ABTEILUNG"}, {"Straße", "KUN_STRASSE"},
    {"Ort", "KUN_ORT"},  // country, postcode and town on one line
};

}  // namespace

TCustomerDataGroup::TCustomerDataGroup(QWidget* parent) : TGUXGroupBox(QStringLiteral("Kundendaten"), parent)
{
    setObjectName(QStringLiteral("KundatGB"));
    auto* column = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    form->setVerticalSpacing(0);
    form->setContentsMargins(0, 0, 0, 0);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    // cell counts pairs: cell/2 is the grid row, even cells use columns 0-1 and odd cells use
    // columns 2-3. With 7 entries, cell 6 lands at row 3, column 0. After the loop cell is 7, so
    // the button goes to row 3, columns 2-3.
    int cell = 0;
    for (const auto& [caption, field] : CustomerFields) {
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(field));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_values.append(value);
        form->addWidget(new QLabel(QString::fromUtf8(caption), this), cell / 2, (cell % 2) * 2);
        form->addWidget(value, cell / 2, (cell % 2) * 2 + 1);
        ++cell;
    }
    m_remove = TProjectPageParts::toolButton(QStringLiteral("Adresse entfe&rnen"), "btnDeleteAddress", this);
    m_remove->setToolTip(QStringLiteral("Adresse aus dem Projekt löschen"));
    m_remove->setEnabled(false);  // the row decides
    connect(m_remove, &QAbstractButton::clicked, this, &TCustomerDataGroup::removeRequested);
    // Beside the last line when it has room there, else on a line of its own.
    form->addWidget(m_remove, cell / 2, cell % 2 ? 2 : 0, 1, 2, Qt::AlignLeft);
    column->addLayout(form);
}

void TCustomerDataGroup::showRow(const TJEXDataSet& projects)
{
    using TProjectPageParts::rowText;
    for (int i = 0; i < m_values.size(); ++i) {
        // Index i matches CustomerFields because the constructor appended exactly one label per
        // entry, in table order.
        const char* field = CustomerFields[i].second;
        // The "KUN_ORT" entry shows country, postcode and town joined by PlaceLine; every other
        // entry shows its own column.
        m_values[i]->setText(QLatin1String(field) == QLatin1String("KUN_ORT")
                                 ? TJEXCustomerInfo::PlaceLine(rowText(projects, "KUN_LAND"),
                                                               rowText(projects, "KUN_PLZ"), rowText(projects, "KUN_ORT"))
                                 : rowText(projects, field));
    }
}

void TCustomerDataGroup::setRemoveEnabled(bool enabled)
{
    m_remove->setEnabled(enabled);
}
