#pragma once

#include <QString>
#include <span>

class QAction;
class QObject;
class QLabel;
class QMenu;
class QWidget;
class TDBJEXGrid;
class TGUXPanel;
class TGUXToolbutton;

// One designed column of a list grid; the header is UTF-8.
struct TJEXGridColumnSpec {
    const char* field;
    const char* header;
    int width;
    int tag;
};

// Object names and hints of a list pane's tool panel (names in Latin-1, hints in UTF-8).
struct TJEXListToolNames {
    const char* viewLabel;
    const char* viewButton;
    const char* viewHint;
    const char* printButton;
    const char* printHint;
};

// What every list pane's tool panel starts with: the panel, the label naming
// the list's current view, and "Ansicht" and "Drucken" with the list's menus.
struct TJEXListTools {
    TGUXPanel* panel = nullptr;
    QLabel* viewLabel = nullptr;
    TGUXToolbutton* view = nullptr;
    TGUXToolbutton* print = nullptr;
};

// The parts the main window's lists and the due-task list are built from.
namespace TJEXListParts {
// A tool button with its object name and hint.
TGUXToolbutton* toolButton(const QString& caption, const char* name, const QString& hint, QWidget* parent);
// A tool panel on parent with the view label and the view and print buttons;
// the pane places the buttons among its own.
TJEXListTools listTools(QWidget* parent, const TJEXListToolNames& names, QMenu* viewMenu, QMenu* printMenu);
// A grid with its object name and the registry key of the user's column layout.
TDBJEXGrid* listGrid(QWidget* parent, const char* name, const char* layoutKey);
// Adds the designed columns in their order (the user's layout may reorder and hide them).
void addColumns(TDBJEXGrid* grid, std::span<const TJEXGridColumnSpec> columns);
// Soft-deleted rows (DEL_FLAG set) of the grid drawn red and struck out.
void strikeOutDeletedRows(TDBJEXGrid* grid);
// A checkable menu entry for a state kept per user (the views act on it).
QAction* userStateAction(const QString& caption, const char* name, QObject* parent);
}
