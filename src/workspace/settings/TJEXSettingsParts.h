#pragma once

#include <QString>

class QCheckBox;
class QSize;
class QWidget;
class TGUXInfoPanel;
class TGUXPanel;
class TGUXToolbutton;

// The parts both settings dialogs are made of, so they look and behave alike:
// the header with the settings picture, the bottom bar with its save button
// the plain check boxes of a group and the fixed dialog size.
class TJEXSettingsParts {
public:
    // The header panel "pnlHeader" with the headline; it keeps its height.
    static TGUXInfoPanel* Header(const QString& headline, QWidget* parent);
    // The bottom bar "pnlBottom" holding the button "btnSave" ("Speichern").
    static TGUXPanel* SaveBar(QWidget* parent, TGUXToolbutton*& btnSave);
    // A check box named name, added to the layout of parent.
    static QCheckBox* CheckBox(const QString& caption, const char* name, QWidget* parent);
    // Fixes the dialog at its designed size, grown where this machine's fonts
    // need more room, so no caption is cut off. Call it once the layout is built.
    static void FixDesignedSize(QWidget* dialog, const QSize& designed);
};
