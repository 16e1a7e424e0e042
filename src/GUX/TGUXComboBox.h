#pragma once

#include "GUX/GUXColor.h"
#include "GUX/TGUXTagged.h"

#include <QComboBox>

// A combo box with a focus colour, a changed flag and an integer value per item.
class TGUXComboBox : public QComboBox, public TGUXTagged {
    Q_OBJECT
    Q_PROPERTY(bool Modified READ Modified WRITE setModified)

public:
    explicit TGUXComboBox(QWidget* parent = nullptr);

    TColor FocusColor() const { return m_focusColor; }
    void setFocusColor(TColor color) { m_focusColor = color; }
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    // Set by the user's changes; only the owner resets it.
    bool Modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    void AddItemValue(const QString& Item, int Value);
    // 0 for an index outside the list or an unknown text.
    int GetItemValue(int Index) const;
    int GetItemValue(const QString& Item) const;
    QString GetItem(int Index) const;
    QString GetItemByValue(int AObject) const;
    void SetIndex(int Value);
    void SetIndex(const QString& Value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyColor(TColor color);

    TColor m_focusColor = clNone;
    TColor m_color = clWindow;
    TColor m_normalColor = clWindow;
    bool m_modified = false;
};
