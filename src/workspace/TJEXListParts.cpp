#include "workspace/TJEXListParts.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXToolbutton.h"

TGUXToolbutton* TJEXListParts::toolButton(const QString& caption, const char* name, const QString& hint, QWidget* parent)
{
    auto* button = new TGUXToolbutton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}

TDBJEXGrid* TJEXListParts::listGrid(QWidget* parent, const char* name, const char* layoutKey)
{
    auto* grid = new TDBJEXGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setRegistryKey(QString::fromLatin1(layoutKey));
    return grid;
}

void TJEXListParts::addColumns(TDBJEXGrid* grid, std::span<const TJEXGridColumnSpec> columns)
{
    for (const TJEXGridColumnSpec& column : columns)
        grid->AddColumn(QString::fromLatin1(column.field), QString::fromUtf8(column.header), column.width, column.tag);
}
