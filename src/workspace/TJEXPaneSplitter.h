#pragma once

#include <QSplitter>

// Two panes side by side (or one above the other) with a handle between them.
// One pane keeps a size of its own (a stored user value); the other pane takes
// whatever room is left when the window grows or shrinks. With a reference
// window size, what a larger window has beyond it is shared between the two
// in the proportion they have without it, so a list grows with the window. A drag on the handle
// reports the size to store: the one that gives the dragged layout again at
// this splitter's size.
class TJEXPaneSplitter : public QSplitter {
    Q_OBJECT

public:
    enum class PanePlace { First, Second };

    TJEXPaneSplitter(Qt::Orientation orientation, QWidget* rest, QWidget* pane, PanePlace place,
                     QWidget* parent = nullptr);

    // Gives the pane this size; the other pane keeps the rest of the room.
    void setPaneSize(int size);
    int paneSize() const;
    // The window size up to which the pane shows exactly its stored size;
    // none (the default): the pane always keeps its stored size.
    void setReferenceWindow(const QSize& size);
    // The other pane gets only the room it asks for (its size hint), the pane
    // all that is left, never less than its own size (a list beside a read-only text).
    void setRestToItsHint(bool toHint);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

signals:
    // Only after the user dragged the handle, never for setPaneSize.
    void paneResized(int size);

private:
    void applyPaneSize();
    int along(const QSize& size) const;
    int room() const;
    int extraRoom() const;
    int shownPaneSize(int room) const;
    int storedPaneSize(int shown, int room) const;

    int m_paneIndex = 0;
    int m_paneSize = -1;  // the pane's stored size, kept through every resize
    QSize m_referenceWindow;
    bool m_restToHint = false;
};
