#pragma once

#include <QSplitter>

// Two panes side by side (or one above the other) with a handle between them.
// One pane keeps a size of its own (a stored user value); the other pane takes
// whatever room is left when the window grows or shrinks. With a base size for
// the other pane, the two share the room in proportion to the pane's size and
// that base instead, so a list grows with a large window and gives way in a
// small one. A drag on the handle reports the size to store: the one that
// gives the dragged layout again at this splitter's size.
class TJEXPaneSplitter : public QSplitter {
    Q_OBJECT

public:
    enum class PanePlace { First, Second };

    TJEXPaneSplitter(Qt::Orientation orientation, QWidget* rest, QWidget* pane, PanePlace place,
                     QWidget* parent = nullptr);

    // Gives the pane this size; the other pane keeps the rest of the room.
    void setPaneSize(int size);
    int paneSize() const;
    // The other pane's size at which the pane shows exactly its stored size;
    // 0 (the default): the pane keeps its stored size, the other takes the rest.
    void setRestBase(int base);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

signals:
    // Only after the user dragged the handle, never for setPaneSize.
    void paneResized(int size);

private:
    void applyPaneSize();
    int room() const;
    int shownPaneSize(int room) const;
    int storedPaneSize(int shown, int room) const;

    int m_paneIndex = 0;
    int m_paneSize = -1;  // the pane's stored size, kept through every resize
    int m_restBase = 0;
};
