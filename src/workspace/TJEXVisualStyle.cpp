#include "workspace/TJEXVisualStyle.h"

#include "GUX/TGUXStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>

// Outside any namespace: the resource's init function is a global one.
static void initStylePictures() { Q_INIT_RESOURCE(workspacestyles); }

const char* const TJEXVisualStyle::DarkName = "JEX Dark";
const char* const TJEXVisualStyle::DefaultName = "Windows";
const char* const TJEXVisualStyle::FileName = "JEX_Dark.qss";

bool TJEXVisualStyle::Load(const QString& folder)
{
    FStyleSheet.clear();
    QFile file(QDir(folder).filePath(QString::fromLatin1(FileName)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    FStyleSheet = QString::fromUtf8(file.readAll());
    return !FStyleSheet.isEmpty();
}

void TJEXVisualStyle::ActivateDark()
{
    if (!IsLoaded())
        return;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::AlternateBase, QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
    dark.setColor(QPalette::Button, QColor(0x38, 0x38, 0x38));
    dark.setColor(QPalette::ButtonText, QColor(0xE6, 0xE6, 0xE6));
    dark.setColor(QPalette::Highlight, Highlight());
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::ToolTipText, QColor(0xE6, 0xE6, 0xE6));
    // The light edge of bevels: the default white would hatch idle scroll bars black and white.
    dark.setColor(QPalette::Light, QColor(0x5A, 0x5A, 0x5A));
    // Links (the status bar's running stamp) in a light blue, readable on the dark faces.
    dark.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    dark.setColor(QPalette::LinkVisited, QColor(0xC5, 0x9B, 0xF0));
    // Disabled controls: greyed text on the window face, so they do not look editable.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, DisabledText());
    dark.setColor(QPalette::Disabled, QPalette::Base, QColor(0x2B, 0x2B, 0x2B));
    QApplication::setPalette(dark);
    initStylePictures();  // the style sheet's pictures (the tick of check boxes)
    qApp->setStyleSheet(FStyleSheet);
    FActive = QString::fromLatin1(DarkName);
    // The in-house controls draw their own colours: they take the dark ones.
    TGUXStyle::setActiveStyleName(FActive);
}

QColor TJEXVisualStyle::ProgressFill() const
{
    return QColor(0x1E, 0x1E, 0x1E);
}

QColor TJEXVisualStyle::ProgressBorder() const
{
    return QColor(0x4A, 0x4A, 0x4A);
}

QColor TJEXVisualStyle::DisabledText()
{
    return QColor(0x80, 0x80, 0x80);
}

QColor TJEXVisualStyle::Highlight() const
{
    return QColor(0x3D, 0x6A, 0xA8);
}
