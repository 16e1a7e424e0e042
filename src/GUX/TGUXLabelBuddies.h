#pragma once

class QWidget;

// Gives each caption label of a form the input field it names as its buddy,
// so that assistive technology reads the field by the label's text. A label
// names the field beside it: the next cell of its grid row, the next widget
// of its box row, or the field of its form row.
class TGUXLabelBuddies {
public:
    // Walks the layouts of the widget and of all widgets inside it; labels
    // that already have a buddy or show no text keep theirs.
    static void attach(QWidget* form);
    // An input a label can name: it takes the keyboard focus and is no button.
    static bool isInputField(const QWidget* widget);
};
