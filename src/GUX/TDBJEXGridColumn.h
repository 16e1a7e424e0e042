#pragma once

#include "GUX/TGUXImageList.h"

#include <QPointer>
#include <QString>

// How a data cell shows its value.
enum class TDBJEXCellKind {
    Text,      // the field's display text (check box for boolean fields)
    Picture,   // the image of the column's image list at the index given by the cell's value, centred
    Progress,  // a bar filled to the cell's value (0 to 100) with the value as "42 %"
};

// One column of a data grid as the form designs it. Column 0 of every grid
// is the fixed indicator column; data columns follow from index 1.
struct TDBJEXGridColumn {
    QString Name;          // the column's own name ("STADIUM", "LIEF_STATUS" are found by it)
    QString FieldName;     // the bound field; empty for an unbound column
    QString Header;        // header text on screen (the column chooser may rename it)
    QString DesignHeader;  // header as designed; an unbound column sorts by this one
    int Tag = 0;           // 0 shown, 1 hidden, -1 never shown, 10/11 optional purchase price
    int DesignTag = 0;     // tag as designed, restored when the grid is set up again
    int DesignWidth = 64;
    TDBJEXCellKind Kind = TDBJEXCellKind::Text;
    QPointer<TGUXImageList> Images;  // Picture cells
    quint32 ProgressColor = 8232525; // Progress cells: bar colour ($BBGGRR)
};
