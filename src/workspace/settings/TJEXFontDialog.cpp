#include "workspace/settings/TJEXFontDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QVBoxLayout>

TJEXFontDialog::TJEXFontDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Schriftart"));
    auto* layout = new QVBoxLayout(this);

    // The font list comes in front of these when the dialog is first shown.
    FColorButton = new QPushButton(QStringLiteral("Farbe..."), this);
    layout->addWidget(FColorButton, 0, Qt::AlignLeft);
    connect(FColorButton, &QPushButton::clicked, this, &TJEXFontDialog::ChooseColor);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setColor(FColor);
}

void TJEXFontDialog::setVisible(bool visible)
{
    if (visible)
        BuildFontList();
    QDialog::setVisible(visible);
}

// The embedded font dialog reads the system's font database: costly, so it is
// made when the dialog is first shown, not with the settings form at start-up.
void TJEXFontDialog::BuildFontList()
{
    if (FFonts)
        return;
    // Embedded as a plain widget, without its own buttons.
    FFonts = new QFontDialog(this);
    FFonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    FFonts->setWindowFlags(Qt::Widget);
    FFonts->setCurrentFont(FFont);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, FFonts);
}

QFont TJEXFontDialog::Font() const
{
    return FFonts ? FFonts->currentFont() : FFont;
}

void TJEXFontDialog::setFont(const QFont& font)
{
    FFont = font;
    if (FFonts)
        FFonts->setCurrentFont(font);
}

void TJEXFontDialog::setColor(TColor color)
{
    FColor = color;
    const QColor shown = GUXColor::toQColor(color);
    FColorButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(shown.name()));
}

void TJEXFontDialog::ChooseColor()
{
    const QColor chosen = QColorDialog::getColor(GUXColor::toQColor(FColor), this);
    if (chosen.isValid())
        setColor(GUXColor::fromQColor(chosen));
}
