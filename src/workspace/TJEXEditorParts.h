#pragma once

class QBoxLayout;
class QProgressBar;
class QSpinBox;
class QWidget;
class TGUXGroupBox;
class TGUXToolbutton;
class TJEXRichEdit;
class TJEXRichEditActions;

// The parts the stamp and task editors share: the "Beschreibung" group with
// its tool bar (the shared rich-text actions, then the text-block button) over
// the rich-text editor, and the bar with
// "Speichern" (Ctrl+S) and "Schliessen" (Esc) at the bottom.
struct TJEXDescriptionParts {
    TGUXGroupBox* group = nullptr;
    QWidget* toolbar = nullptr;          // tlb1
    TGUXToolbutton* textBlock = nullptr; // btnTextModul
    TJEXRichEdit* editor = nullptr;      // rvText
};

struct TJEXSaveCloseParts {
    TGUXToolbutton* save = nullptr;   // btnSave
    TGUXToolbutton* close = nullptr;  // btnClose
};

namespace TJEXEditorParts {
// Adds the description group to the column (stretch 1); the tool bar links
// the actions when given.
TJEXDescriptionParts addDescription(QWidget* owner, QBoxLayout* column, TJEXRichEditActions* actions = nullptr);
// A tool bar of the shared rich-text actions alone (for other rich-text editors).
QWidget* richTextToolbar(QWidget* parent, const TJEXRichEditActions& actions, const char* name);
// Adds the save/close bar, right-aligned, to the column.
TJEXSaveCloseParts addSaveCloseBar(QWidget* owner, QBoxLayout* column);
// A progress spin box that takes any typed number; its handler keeps 0..100.
QSpinBox* progressEditor(const char* name, int step, QWidget* parent);
// A progress bar from 0 to 100.
QProgressBar* progressBar(const char* name, QWidget* parent);
}
