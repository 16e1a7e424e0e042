#pragma once

class QWidget;

// A data grid with every cell kind: status pictures by value, a progress bar,
// hints, one editable check box column (over a small in-memory table).
QWidget* CreateGalleryGrid(QWidget* parent);
