#pragma once

#include <QWidget>

// Shows every control of the library in its states, for looking at them.
class GalleryWindow : public QWidget {
    Q_OBJECT

public:
    explicit GalleryWindow(QWidget* parent = nullptr);
};
