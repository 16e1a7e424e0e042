/*
 * Shows a dialog request as a modal task dialog over the active window, centred on that window or
 * else on the primary screen's free area, and returns the answer read after exec() ends.
 */
#include "ui/TGUXQtPresenter.h"

#include "ui/TGUXTaskDialog.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

QWidget* TGUXQtPresenter::activeParent()
{
    // An open modal dialog wins over the active window, so a nested dialog stacks on top of it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

TGUXDialogAnswer TGUXQtPresenter::present(const TGUXDialogRequest& request)
{
    QWidget* parent = activeParent();
    TGUXTaskDialog dialog(request, parent);
    dialog.adjustSize();
    // With no parent and no primary screen the rectangle stays invalid, and the dialog keeps its
    // default position.
    const QRect area = parent ? parent->frameGeometry()
                              : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect());
    if (area.isValid()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(area.center());
        dialog.move(frame.topLeft());
    }
    dialog.exec();
    return dialog.answer();
}
