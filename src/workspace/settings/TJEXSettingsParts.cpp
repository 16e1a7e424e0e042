/*
 * Builds the widgets both settings dialogs share, each with a fixed object name, so the two
 * dialogs get the same header, save bar, check box placement and sizing rule.
 */
#include "workspace/settings/TJEXSettingsParts.h"

#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TdmImages.h"

#include <QCheckBox>
#include <QLayout>

TGUXInfoPanel* TJEXSettingsParts::Header(const QString& headline, QWidget* parent)
{
    auto* header = new TGUXInfoPanel(parent);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setHeadline(headline);
    if (dmImages)
        header->setHeaderImageCollection(dmImages->imgCollect48);
    header->setHeaderImageIndex(TdmImages::SettingsImage);
    // The header keeps its height; the pages below take what is left.
    header->setFixedHeight(header->sizeHint().height());
    return header;
}

TGUXPanel* TJEXSettingsParts::SaveBar(QWidget* parent, TGUXToolbutton*& btnSave)
{
    auto* bar = new TGUXPanel(parent);
    bar->setObjectName(QStringLiteral("pnlBottom"));
    // The new button goes out through btnSave so the caller can connect its clicked signal.
    btnSave = new TGUXToolbutton(QStringLiteral("&Speichern"), bar);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    bar->addControl(btnSave);
    return bar;
}

QCheckBox* TJEXSettingsParts::CheckBox(const QString& caption, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    // parent must already have a layout; each box is appended to it, so boxes appear in call
    // order.
    parent->layout()->addWidget(box);
    return box;
}

void TJEXSettingsParts::FixDesignedSize(QWidget* dialog, const QSize& designed)
{
    // expandedTo takes the larger value of each dimension: a designed 880x438 with a size hint of
    // 900x400 gives 900x438.
    dialog->setFixedSize(designed.expandedTo(dialog->sizeHint()));
}
