/*
 * Factory functions for the list panes: each one creates a Qt object with its object name and
 * settings and returns it, leaving placement to the caller. listTools groups a panel, a label and
 * two drop-down buttons built through toolButton. listGrid, addColumns and strikeOutDeletedRows
 * set up a TDBJEXGrid, and userStateAction makes a checkable action.
 */
#include "workspace/TJEXListParts.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXStyle.h"
#include "GUX/TGUXToolbutton.h"

#include <QAction>
#include <QLabel>

TGUXToolbutton* TJEXListParts::toolButton(const QString& caption, const char* name, const QString& hint, QWidget* parent)
{
    auto* button = new TGUXToolbutton(caption, parent);
    // Object names arrive as Latin-1 text, while hints arrive as ready QStrings.
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}

TJEXListTools TJEXListParts::listTools(QWidget* parent, const TJEXListToolNames& names, QMenu* viewMenu,
                                       QMenu* printMenu)
{
    TJEXListTools tools;
    tools.panel = new TGUXPanel(parent);
    tools.viewLabel = new QLabel(tools.panel);
    tools.viewLabel->setObjectName(QString::fromLatin1(names.viewLabel));
    tools.view = toolButton(QStringLiteral("Ans&icht"), names.viewButton, QString::fromUtf8(names.viewHint), tools.panel);
    tools.view->setDropDownMenu(viewMenu);
    tools.print =
        toolButton(QStringLiteral("Dru&cken"), names.printButton, QString::fromUtf8(names.printHint), tools.panel);
    tools.print->setDropDownMenu(printMenu);
    return tools;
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
    // The field is read as Latin-1 and the header as UTF-8, so umlauts in headers come through
    // intact.
    for (const TJEXGridColumnSpec& column : columns)
        grid->AddColumn(QString::fromLatin1(column.field), QString::fromUtf8(column.header), column.width, column.tag);
}

QAction* TJEXListParts::userStateAction(const QString& caption, const char* name, QObject* parent)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    // A new action starts unchecked; the caller sets the state it keeps per user.
    action->setCheckable(true);
    return action;
}

void TJEXListParts::strikeOutDeletedRows(TDBJEXGrid* grid)
{
    // Assigning replaces any colour handler the grid had before.
    grid->OnGetCellColor = [grid](int row, int, TDBJEXGrid::CellLook& look) {
        // The look changes only for a row above 0, in a non-empty grid, whose DEL_FLAG value there
        // converts to true; every other cell keeps the look the grid gave it.
        if (row <= 0 || grid->RecordCount() == 0 || !grid->GetValue(QStringLiteral("DEL_FLAG"), row, 0))
            return;
        look.text = TGUXStyle::alertTextColor();
        look.strikeOut = true;
    };
}
