#pragma once

#include <QString>
#include <span>

class QWidget;
class TDBJEXGrid;
class TGUXToolbutton;

// One designed column of a list grid; the header is UTF-8.
struct TJEXGridColumnSpec {
    const char* field;
    const char* header;
    int width;
    int tag;
};

// The parts the main window's lists and the due-task list are built from.
namespace TJEXListParts {
// A tool button with its object name and hint.
TGUXToolbutton* toolButton(const QString& caption, const char* name, const QString& hint, QWidget* parent);
// A grid with its object name and the registry key of the user's column layout.
TDBJEXGrid* listGrid(QWidget* parent, const char* name, const char* layoutKey);
// Adds the designed columns in their order (the user's layout may reorder and hide them).
void addColumns(TDBJEXGrid* grid, std::span<const TJEXGridColumnSpec> columns);
}
