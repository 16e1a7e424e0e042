/*
 * Stacks controls of the library top to bottom in a window, each set to a state worth looking at.
 * These are toolbar buttons in normal, warning, disabled and lined form; navigation buttons with
 * one reset and one held down; a group box of data-bound controls sharing one two-record memory
 * source; a folded group box; the grid from CreateGalleryGrid; a page control with hidden tabs; a
 * navigation bar and a tool panel. Every widget gets the window or one of its children as parent,
 * so nothing is freed by hand.
 */
#include "GalleryWindow.h"

#include "GalleryGrid.h"

#include "GUX/GUXBase.h"
#include "GUX/TGUXMemoryDataSource.h"

#include <QDateTime>
#include <QVBoxLayout>

GalleryWindow::GalleryWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("GUX-Galerie"));
    auto* layout = new QVBoxLayout(this);

    auto* info = new TGUXInfoPanel(this);
    info->setHeadline(QStringLiteral("Galerie"));
    info->setHeadtext(QStringLiteral("Alle Steuerelemente <in> ihren Zuständen"));
    info->setFixedHeight(62);
    layout->addWidget(info);

    auto* bar = new TGUXPanel(this);
    auto* normal = new TGUXToolbutton(QStringLiteral("Neu"), bar);
    auto* warn = new TGUXToolbutton(QStringLiteral("Löschen"), bar);
    // The warning look is set on one button so it can be compared with the normal one beside it.
    warn->setAppearanceWarn(true);
    auto* disabled = new TGUXToolbutton(QStringLiteral("Gesperrt"), bar);
    disabled->setEnabled(false);
    auto* lined = new TGUXToolbutton(QStringLiteral("Linien"), bar);
    // blLeftRight draws lines at the button's sides only.
    lined->setBorderLines(blLeftRight);
    bar->addControl(normal);
    bar->addControl(new TGUXSeparator(bar));
    bar->addControl(warn);
    bar->addControl(disabled);
    bar->addControl(lined);
    layout->addWidget(bar);

    auto* navi = new TGUXPanel(this);
    for (const char* caption : {"Projekt", "Liste", "Kalender"}) {
        auto* button = new TGUXButton(QString::fromUtf8(caption), navi);
        button->setNavigationButton(true);
        navi->addControl(button);
    }
    // This runs before the held-down button is created, so findChild can only return one of the
    // three navigation buttons, the first one made. The "Gedrückt" button is not yet a child of
    // navi.
    TGUXBase::ResetNaviButtons(navi, navi->findChild<TGUXButton*>());
    auto* checked = new TGUXButton(QStringLiteral("Gedrückt"), navi);
    // setDown shows the pressed look without a click or any toggle state.
    checked->setDown(true);
    navi->addControl(checked);
    layout->addWidget(navi);

    auto* box = new TGUXGroupBox(QStringLiteral("Zeiten"), this);
    // The box is made collapsible and shown open, next to the folded one below.
    box->setExpandedBox(true);
    box->setHeaderGradient(true);
    box->setMinimumHeight(150);
    auto* boxLayout = new QVBoxLayout(box);
    auto* label = new TGUXLabel(QStringLiteral("Link-Beschriftung"), box);
    label->setCaptionLink(true);
    label->setBorder(true);
    boxLayout->addWidget(label);

    auto* data = new TGUXMemoryDataSource({QStringLiteral("NR"), QStringLiteral("FAELLIG"), QStringLiteral("ORT")}, this);
    // The second record has an empty FAELLIG and no ORT at all, so stepping to it shows the bound
    // controls with empty values. The first record's date is the current time, so it differs
    // between runs.
    data->setRecords({{{QStringLiteral("NR"), 4711}, {QStringLiteral("FAELLIG"), QDateTime::currentDateTime()},
                       {QStringLiteral("ORT"), QStringLiteral("Ulm")}},
                      {{QStringLiteral("NR"), 4712}, {QStringLiteral("FAELLIG"), QVariant()}}});
    auto* text = new TGUXDBText(box);
    text->setDataSource(data);
    text->setDataField(QStringLiteral("NR"));
    boxLayout->addWidget(text);
    auto* picker = new TGUXDBDateTimePicker(box);
    picker->setDataSource(data);
    picker->setDataField(QStringLiteral("FAELLIG"));
    boxLayout->addWidget(picker);
    auto* town = new TGUXDBEditButton(box);
    town->setDataSource(data);
    town->setDataField(QStringLiteral("ORT"));
    town->setButtonHint(QStringLiteral("Ortsverzeichnis aufrufen"));
    town->setButtonTransparent(true);
    boxLayout->addWidget(town);
    // The navigator moves the shared source, so the text, date picker and edit button all step
    // through the records together.
    auto* navigator = new TGUXDBNavigator(box);
    navigator->setDataSource(data);
    navigator->setFlat(true);
    navigator->setBorderLines(blFrame);
    boxLayout->addWidget(navigator);
    auto* combo = new TGUXComboBox(box);
    // Each entry pairs a caption with an integer value kept apart from its row index.
    combo->AddItemValue(QStringLiteral("A4"), 9);
    combo->AddItemValue(QStringLiteral("Brief"), 15);
    combo->setFocusColor(0xE6FFFF);
    boxLayout->addWidget(combo);
    layout->addWidget(box);

    auto* folded = new TGUXGroupBox(QStringLiteral("Eingeklappt"), this);
    folded->setExpandedBox(true);
    folded->setSeparator(true);
    // Collapsible like the box above but set to folded, so the closed state is shown.
    folded->setExpanded(false);
    layout->addWidget(folded);

    layout->addWidget(CreateGalleryGrid(this));

    auto* pages = new TGUXPageControl(this);
    pages->addTab(new QWidget, QStringLiteral("Seite 1"));
    pages->addTab(new QWidget, QStringLiteral("Seite 2"));
    // With all tabs hidden, only the first page's empty widget shows.
    pages->setHideAllTabs(true);
    layout->addWidget(pages);

    auto* navBar = new TGUXNavBar(this);
    navBar->addPanel(QStringLiteral("Drucken"));
    // The item is added to panel 0, the "Drucken" panel just created.
    navBar->addItem(0, QStringLiteral("Projekt"), 1);
    layout->addWidget(navBar);

    auto* bottom = new TGUXToolPanel(this);
    bottom->addControl(new TGUXDBToolbutton(QStringLiteral("Speichern"), bottom));
    layout->addWidget(bottom);
    // The window is sized tall enough for the whole stack.
    resize(520, 880);
}
