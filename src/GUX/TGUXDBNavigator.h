#pragma once

#include "GUX/GUXColor.h"
#include "GUX/GUXGlobal.h"
#include "GUX/TGUXTagged.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include "GUX/TGUXDataSource.h"
class TGUXToolbutton;

// The navigator's buttons, in the platform navigator's order.
enum TGUXNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };

// The record navigator. A mask chooses which buttons are shown and which may
// be used, so forms can apply the user's rights; the data source's state
// decides the rest.
class TGUXDBNavigator : public QWidget, public TGUXTagged {
    Q_OBJECT

public:
    static constexpr unsigned allButtons = (1u << (nbRefresh + 1)) - 1;
    static constexpr unsigned maskOf(TGUXNavigateBtn button) { return 1u << button; }
    static constexpr unsigned maskOf(TGUXPanelBtn button) { return maskOf(navigateBtn(button)); }
    // The navigator button for a tool button's record operation.
    static constexpr TGUXNavigateBtn navigateBtn(TGUXPanelBtn button)
    {
        return button <= pbDelete ? TGUXNavigateBtn(button) : TGUXNavigateBtn(button + 1);
    }

    explicit TGUXDBNavigator(QWidget* parent = nullptr);

    TGUXDataSource* DataSource() const { return m_dataSource; }
    void setDataSource(TGUXDataSource* source);
    unsigned VisibleButtons() const { return m_visible; }
    void setVisibleButtons(unsigned mask);
    unsigned EnabledButtons() const { return m_enabled; }
    void setEnabledButtons(unsigned mask);
    bool ConfirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    bool Flat() const { return m_flat; }
    void setFlat(bool flat);
    QWidget* Form() const { return m_form; }
    void setForm(QWidget* form) { m_form = form; }

    TGUXBorderLine BorderLines() const { return m_borderLines; }
    void setBorderLines(TGUXBorderLine lines) { m_borderLines = lines; }
    TColor BorderLinesColor() const { return m_borderLinesColor; }
    void setBorderLinesColor(TColor color) { m_borderLinesColor = color; }
    int BorderLinesWidth() const { return m_borderLinesWidth; }
    void setBorderLinesWidth(int width) { m_borderLinesWidth = width; }

    TGUXToolbutton* button(TGUXNavigateBtn which) const { return m_buttons.value(which); }
    TGUXToolbutton* button(TGUXPanelBtn which) const { return button(navigateBtn(which)); }
    // Runs the button's operation, as a click does.
    void BtnClick(TGUXNavigateBtn which);
    void BtnClick(TGUXPanelBtn which) { BtnClick(navigateBtn(which)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateButtons();
    bool possible(TGUXNavigateBtn which) const;

    QPointer<TGUXDataSource> m_dataSource;
    QList<TGUXToolbutton*> m_buttons;
    unsigned m_visible = allButtons;
    unsigned m_enabled = allButtons;
    bool m_confirmDelete = true;
    bool m_flat = false;
    QPointer<QWidget> m_form;
    TGUXBorderLine m_borderLines = blNone;
    TColor m_borderLinesColor = clSilver;
    int m_borderLinesWidth = 1;
};
