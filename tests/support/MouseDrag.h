#pragma once

#include <QPoint>

class QWidget;

// Drags with the left button from one point of the widget to another, as the
// user's mouse does: press, a move halfway, a move to the end, release.
void mouseDrag(QWidget& widget, const QPoint& from, const QPoint& to);
