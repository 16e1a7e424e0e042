#pragma once

#include <QSplitter>

// Two panes side by side (or one above the other) with a handle between them.
// One pane keeps a size of its own (a stored user value); the other pane takes
// whatever room is left when the window grows or shrinks. A drag on the handle
// reports the pane's new size, so the caller can store it.
class TJEXPaneSplitter : public QSplitter {
    Q_OBJECT

public:
    enum class PanePlace { First, Second };

    TJEXPaneSplitter(Qt::Orientation orientation, QWidget* rest, QWidget* pane, PanePlace place,
                     QWidget* parent = nullptr);

    // Gives the pane this size; the other pane keeps the rest of the room.
    void setPaneSize(int size);
    int paneSize() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

signals:
    // Only after the user dragged the handle, never for setPaneSize.
    void paneResized(int size);

private:
    void applyPaneSize();

    int m_paneIndex = 0;
    int m_paneSize = -1;  // the pane's size, kept through every resize
};
