/*
 * Saves pictures of widgets as PNG files in one folder. save shows a widget, grabs it and hides it
 * again, while grab only captures a widget already on screen. saveModal starts a single-shot timer
 * before calling open, which blocks in the dialog's own event loop. When the timer fires there, it
 * grabs the active modal dialog and closes it, so open can return.
 */
#include "StyleShot.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

void StyleShot::save(QWidget* widget, const QString& name) const
{
    widget->show();
    // Lets the newly shown widget lay out and paint before it is grabbed.
    QApplication::processEvents();
    grab(widget, name);
    widget->hide();
}

void StyleShot::grab(QWidget* widget, const QString& name) const
{
    QApplication::processEvents();
    QString file = name + QLatin1Char('_') + m_style + QStringLiteral(".png");
    // Blanks in both parts become underscores, e.g. name "time" with style "Fusion Dark" gives
    // "time_Fusion_Dark.png".
    file.replace(QLatin1Char(' '), QLatin1Char('_'));
    widget->grab().save(QDir(m_folder).filePath(file));
}

void StyleShot::saveModal(const QString& name, const std::function<void()>& open,
                          const std::function<void(QWidget*)>& prepare) const
{
    bool shot = false;
    // Dialogs fill their lists from queued first-show steps: give them a moment.
    QTimer settle;
    settle.setSingleShot(true);
    settle.setInterval(500);
    // Runs inside the modal dialog's event loop, 500 ms after start, while open is still blocked.
    QObject::connect(&settle, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (prepare)
            prepare(dialog);
        grab(dialog, name);
        shot = true;
        // Closing the dialog ends its event loop, which is what lets open return.
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
        else
            dialog->close();
    });
    settle.start();
    open();
    settle.stop();  // never fires into the next dialog
    if (!shot)
        std::fprintf(stderr, "styleshots: %s showed no dialog\n", qPrintable(name));
}
