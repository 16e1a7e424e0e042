#pragma once

class QWidget;

// Puts the controls of a form into the tab order the user sees: the order of
// their layouts (a column from top to bottom, a row from left to right, a grid
// row by row), the panes of a splitter and the pages of a page control one
// after the other, and every group's controls together. Controls made later
// or moved into another panel would otherwise follow the order of creation.
class TGUXTabOrder {
public:
    // The widget's own controls and those of every widget inside it; the
    // controls before and after the form in its window keep their places.
    static void followLayout(QWidget* form);
};
