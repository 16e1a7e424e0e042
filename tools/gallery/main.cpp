/*
 * Shows the gallery window alone until it is closed.
 */
#include "GalleryWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    GalleryWindow window;
    window.show();
    return app.exec();
}
