/*
 * Applies one shared set-up to data grids and plain table widgets. Init configures a grid, hides
 * tagged columns, merges the helper's context menu into the grid's own, and records the grid in
 * m_grids with its options and sort flag. SignInChanged replays this for every grid that still
 * exists. The context menu's commands find their grid through the menu's "PopupComponent" property
 * and call the layout methods. The helper owns the shared popup menu and the column chooser and
 * deletes both when it is destroyed.
 */
#include "ui/TJEXGridHelper.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXStyle.h"
#include "GUX/TJEXGridBitmaps.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TfrmDbGridLayoutDialog.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPalette>
#include <QTableWidget>
#include <cmath>

namespace {
// One entry of the context menu: its action data tag, its caption with an & mnemonic, and its
// bitmap name.
struct MenuRow {
    int tag;
    const char* caption;
    const char* bitmap;
};

// The service's context menu; tag 0 is the separator.
const MenuRow kMenu[] = {
    {TJEXGridHelper::kTagCopy, "in Zwischenablage &kopieren", "KOPIEREN"},
    {0, "-", nullptr},
    {TJEXGridHelper::kTagSave, "Layout &Speichern", "SPEICHERN"},
    {TJEXGridHelper::kTagLoad, "Layout &Laden", "LADEN"},
    {TJEXGridHelper::kTagReset, "Layout Löschen", "LOESCHEN"},
    {TJEXGridHelper::kTagColumns, "Sichtbare Spalten", "SPALTEN"},
};

// The layout captions without '&', compared against menu texts stripped the same way; "Layout
// &Speichern" matches "Layout Speichern", while the copy item matches nothing and stays visible.
const QStringList& layoutCaptions()
{
    static const QStringList captions{QStringLiteral("Layout Speichern"), QStringLiteral("Layout Laden"),
                                      QStringLiteral("Layout Löschen"), QStringLiteral("Sichtbare Spalten")};
    return captions;
}


// Copies a menu entry into a grid's own menu. The copy is parented to that menu, so PopupItemClick
// finds the grid through that menu's property, not through m_popup.
QAction* copyItem(const QAction* source, QMenu* menu, TJEXGridHelper* helper)
{
    auto* item = new QAction(menu);
    if (source->isSeparator()) {
        item->setSeparator(true);
    } else {
        item->setText(source->text());
        item->setIcon(source->icon());
        item->setData(source->data());
        QObject::connect(item, &QAction::triggered, helper, [helper, item] { helper->PopupItemClick(item); });
    }
    return item;
}
}  // namespace

TJEXGridHelper::TJEXGridHelper(TGUXDialog& dialog, TJEXClients* clients, QObject* owner)
    : QObject(owner), m_dialog(dialog), m_clients(clients)
{
    buildMenu();
    m_primaryRowColor = TDBJEXGrid::FromStoredColor(0xFFFFFF);
    m_secondaryRowColor = TDBJEXGrid::FromStoredColor(0xF5F5F5);
}

// Detaches the shared menu from grids that still use it before deleting it; grids already
// destroyed are null through QPointer and are skipped.
TJEXGridHelper::~TJEXGridHelper()
{
    for (const LiveGrid& live : std::as_const(m_grids))
        if (live.grid && live.grid->PopupMenu() == m_popup)
            live.grid->setPopupMenu(nullptr);
    delete m_chooser;
    delete m_popup;
}

void TJEXGridHelper::buildMenu()
{
    // The menu has no parent and is deleted by the destructor.
    m_popup = new QMenu();
    // Before each showing, the layout entries are hidden or shown for the grid concerned.
    connect(m_popup, &QMenu::aboutToShow, this, [this] { OnPopup(m_popup); });
    for (const MenuRow& row : kMenu) {
        auto* item = new QAction(m_popup);
        if (row.tag == 0) {
            item->setSeparator(true);
        } else {
            item->setText(QString::fromUtf8(row.caption));
            item->setIcon(QIcon(TJEXGridBitmaps::bitmap(QString::fromLatin1(row.bitmap))));
            item->setData(row.tag);
            connect(item, &QAction::triggered, this, [this, item] { PopupItemClick(item); });
        }
        m_popup->addAction(item);
    }
}

// An installed source wins over the fixed value; zero or negative results fall back to 1.0.
double TJEXGridHelper::ScaleFontFaktor() const
{
    const double factor = m_scaleSource ? m_scaleSource() : m_scale;
    return factor > 0 ? factor : 1.0;
}

// Without a clients object, purchase prices are never visible.
bool TJEXGridHelper::CanSeePurchasePrices() const
{
    return m_clients && m_clients->CanEKView(kPurchasePriceModule, 0);
}

// ---- set-up -------------------------------------------------------------------

namespace {
bool isDarkStyle()
{
    return TGUXStyle::activeStyleName() == QLatin1String(TGUXStyle::darkStyleName);
}
}  // namespace

// Picks the grid row colour for one band: in the dark style it comes from the application palette
// (Base or AlternateBase), otherwise from the stored primary or secondary colour.
QColor TJEXGridHelper::BandColor(bool primary) const
{
    // The dark style's light text needs its own dark rows.
    if (isDarkStyle())
        return QApplication::palette().color(primary ? QPalette::Base : QPalette::AlternateBase);
    return primary ? m_primaryRowColor : m_secondaryRowColor;
}

// Set-up order matters: columns are retagged before hideTagged runs, the column states are
// captured after hiding, and the menu and the grid record are in place before a stored layout or
// sort is loaded.
void TJEXGridHelper::Init(TDBJEXGrid* grid, TJEXGridOptions options)
{
    if (!grid)
        return;
    grid->ResetColumnOrder();
    grid->setAutoCreateColumns(options.contains(cAutoCreateColumns));

    grid->setBandColors(m_primaryRowColor, m_secondaryRowColor);  // the grid paints the dark style's own
    grid->setActiveRowColor(TDBJEXGrid::FromStoredColor(0xFFE6C6));

    grid->setEditing(options.contains(cEditieren));
    grid->setColumnMoving(!options.contains(cKeinSpaltenVerschieben));
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Tab walks the cells only where they can be edited; from a list it goes on
    // to the next control (the arrows move between rows).
    grid->setTabKeyNavigation(options.contains(cEditieren));
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Purchase prices only for users with the right; such columns never come back for this set-up.
    const bool purchasePrices = CanSeePurchasePrices();
    // Column 0 is never examined here or in the other tag loops.
    for (int c = 1; c < grid->ColumnCount(); ++c) {
        const int tag = grid->ColumnTag(c);
        // Retagging to -1 lets hideTagged suppress these columns now, and every later hideTagged
        // or tagPass call suppresses them again.
        if ((tag == 10 || tag == 11) && !purchasePrices)
            grid->setColumnTag(c, -1);
    }
    hideTagged(grid);
    grid->setBands(!options.contains(cZeigeKeineBaender));
    grid->horizontalHeader()->setMinimumSectionSize(20);
    // Stores the column states as they are after hiding, as the grid's current state string.
    grid->setJEXColumnStates(grid->ColumnStatesToString());

    grid->setEnterAdvances(!options.contains(cKeinZeilenumbruch));
    grid->setEllipsis(!options.contains(cKeineAuslassungspunkte));
    QFont headerFont = grid->horizontalHeader()->font();
    headerFont.setBold(false);
    grid->horizontalHeader()->setFont(headerFont);
    grid->setActiveRowShown(options.contains(cZeigeAktiveZeile));

    mergeMenu(grid);
    rememberGrid(grid, options);

    // Layouts are stored per registry key, so a grid without one is never loaded.
    if (!grid->RegistryKey().isEmpty() && options.contains(cLadeLayout))
        GridLoadLayout(grid);
    if (options.contains(cSortieren)) {
        // A stored sort is used when the grid has a key and a sort string; otherwise header
        // sorting is switched on.
        if (!grid->RegistryKey().isEmpty() && !grid->JEXSort().isEmpty())
            GridLoadSort(grid, grid->JEXSort(), QStringLiteral(" ASC"));
        else
            Sort(grid, true);
    }
    // A handler the form installed itself is kept; only a missing one is filled in.
    if (!grid->OnColumnSize)
        grid->OnColumnSize = [grid](int column, bool& allow) { ColumnSize(grid, column, allow); };
}

// Handles three cases: a grid without a menu gets the shared one, the shared menu needs nothing
// more, and a grid's own menu gets copies of the shared entries after a separator.
void TJEXGridHelper::mergeMenu(TDBJEXGrid* grid)
{
    QMenu* own = grid->PopupMenu();
    if (!own) {
        grid->setPopupMenu(m_popup);
        grid->PopupHandler = [this](QMenu* menu) { OnPopup(menu); };
        return;
    }
    if (own == m_popup)
        return;
    for (const QAction* item : own->actions())
        if (item->data().toInt() == kTagCopy)
            return;  // merged before
    // A form's own popup handler is kept; only a missing one gets OnPopup.
    if (!grid->PopupHandler)
        grid->PopupHandler = [this](QMenu* menu) { OnPopup(menu); };
    own->addSeparator();
    for (const QAction* item : m_popup->actions())
        own->addAction(copyItem(item, own, this));
}

// A grid already known only has its options replaced, keeping its sorted flag; otherwise dead
// entries are pruned before the new one is appended.
void TJEXGridHelper::rememberGrid(TDBJEXGrid* grid, TJEXGridOptions options)
{
    if (LiveGrid* live = liveGrid(grid)) {
        live->options = options;
        return;
    }
    m_grids.removeIf([](const LiveGrid& g) { return g.grid.isNull(); });
    m_grids.append({grid, options, false});
}

// The pointer points into m_grids and stays valid only until that list changes.
TJEXGridHelper::LiveGrid* TJEXGridHelper::liveGrid(TDBJEXGrid* grid)
{
    for (LiveGrid& live : m_grids)
        if (live.grid == grid)
            return &live;
    return nullptr;
}

// Row and header heights scale with ScaleFontFaktor; at 1.25, for example, the minimum row height
// becomes 25, and the default row and header heights become lround(27.5) = 28.
void TJEXGridHelper::Init(QTableWidget* grid, bool showBands)
{
    if (!grid)
        return;
    if (showBands) {
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Base, BandColor(true));
        palette.setColor(QPalette::AlternateBase, BandColor(false));
        grid->setPalette(palette);
        grid->setAlternatingRowColors(true);
    }
    const double scale = ScaleFontFaktor();
    grid->verticalHeader()->setMinimumSectionSize(int(std::lround(20 * scale)));
    grid->verticalHeader()->setDefaultSectionSize(int(std::lround(22 * scale)));
    grid->horizontalHeader()->setFixedHeight(int(std::lround(22 * scale)));
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->setTabKeyNavigation(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Returns a grid to its design column order, hides the tagged columns again and reloads the stored
// layout; the layout load comes last so it can override the reset.
void TJEXGridHelper::ResetGrid(TDBJEXGrid* grid, bool showBands)
{
    if (!grid)
        return;
    grid->ResetColumnOrder();
    hideTagged(grid);
    grid->setBands(showBands);
    GridLoadLayout(grid);
}

// The sorted flag is kept for SignInChanged, but only for grids that Init has recorded.
void TJEXGridHelper::Sort(TDBJEXGrid* grid, bool enable)
{
    if (!grid)
        return;
    grid->setSortIndicatorShown(enable);
    if (LiveGrid* live = liveGrid(grid))
        live->sorted = enable;
}

void TJEXGridHelper::F9(TDBJEXGrid* grid, bool show)
{
    if (!grid)
        return;
    // Columns tagged 11 follow the show flag, while columns tagged 10 are always suppressed.
    for (int c = 1; c < grid->ColumnCount(); ++c) {
        if (grid->ColumnTag(c) == 11)
            grid->SuppressColumn(c, !show);
        else if (grid->ColumnTag(c) == 10)
            grid->SuppressColumn(c, true);
    }
}

void TJEXGridHelper::SignInChanged()
{
    // Dead grids are pruned first, so every remaining entry points at a live grid.
    m_grids.removeIf([](const LiveGrid& g) { return g.grid.isNull(); });
    // The loop runs over a copy because Init writes back into m_grids through rememberGrid.
    const QList<LiveGrid> grids = m_grids;
    for (const LiveGrid& live : grids) {
        TDBJEXGrid* grid = live.grid;
        // Restoring the design first undoes retagging and hiding done for the previous user, so
        // Init applies the new user's rights from scratch.
        grid->RestoreDesign();
        Init(grid, live.options);
        if (live.sorted)
            Sort(grid, true);
        if (!grid->RegistryKey().isEmpty())
            GridLoadLayout(grid);
    }
}

// Suppresses columns tagged 1, -1 or 10 and never unsuppresses any, so columns hidden by earlier
// calls stay hidden.
void TJEXGridHelper::hideTagged(TDBJEXGrid* grid)
{
    for (int c = 1; c < grid->ColumnCount(); ++c) {
        const int tag = grid->ColumnTag(c);
        if (tag == 1 || tag == -1 || tag == 10)
            grid->SuppressColumn(c, true);
    }
}

// Retags visible columns tagged 10 as 11 and suppresses columns tagged -1.
void TJEXGridHelper::tagPass(TDBJEXGrid* grid)
{
    for (int c = 1; c < grid->ColumnCount(); ++c) {
        const int tag = grid->ColumnTag(c);
        if (tag == 10 && !grid->IsColumnSuppressed(c))
            grid->setColumnTag(c, 11);
        else if (tag == -1)
            grid->SuppressColumn(c, true);
    }
}

// ---- context menu -------------------------------------------------------------

void TJEXGridHelper::OnPopup(QMenu* menu)
{
    // Layout entries are visible only when the menu's "PopupComponent" property names a data grid
    // with a registry key; a missing menu is ignored.
    if (!menu)
        return;
    auto* grid = qobject_cast<TDBJEXGrid*>(menu->property("PopupComponent").value<QObject*>());
    const bool layouts = grid && !grid->RegistryKey().isEmpty();
    for (QAction* item : menu->actions()) {
        const QString caption = item->text().remove(QLatin1Char('&'));
        if (layoutCaptions().contains(caption))
            item->setVisible(layouts);
    }
}

void TJEXGridHelper::PopupItemClick(QAction* item)
{
    // Works for both the shared menu and the copies, because each action's parent is the menu that
    // was shown.
    auto* menu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
    auto* grid = menu ? qobject_cast<TDBJEXGrid*>(menu->property("PopupComponent").value<QObject*>()) : nullptr;
    if (!grid)
        return;
    // The menu belongs to no form, so no form can catch what its items raise:
    // a database failure is reported here instead of leaving the event loop.
    try {
        // The action data holds the tag set when the menu was built or merged; unknown tags do
        // nothing.
        switch (item->data().toInt()) {
        case kTagSave:
            GridSaveLayout(grid);
            break;
        case kTagLoad:
            GridLoadLayout(grid);
            break;
        case kTagReset:
            GridDeleteLayout(grid);
            break;
        case kTagColumns:
            GridDialogLayout(grid);
            break;
        case kTagCopy:
            grid->CopyToClipboard();
            break;
        default:
            break;
        }
    } catch (const EDatabaseError& error) {
        m_dialog.Error(error.userText());
    }
}

// Serves as the grid's OnColumnSize handler; a null grid also refuses the resize.
void TJEXGridHelper::ColumnSize(TDBJEXGrid* grid, int column, bool& allow)
{
    // A hidden column cannot be dragged open.
    allow = grid && !grid->IsColumnSuppressed(column);
}

// ---- column chooser -------------------------------------------------------------

TfrmDbGridLayoutDialog* TJEXGridHelper::ColumnChooser(QWidget* owner)
{
    // Created on first use with the given owner; a chooser without a parent widget is reparented
    // to a later owner while keeping its window flags, and one deleted along with its owner is
    // null through QPointer and is created anew.
    if (!m_chooser)
        m_chooser = new TfrmDbGridLayoutDialog(owner);
    else if (owner && !m_chooser->parentWidget())
        m_chooser->setParent(owner, m_chooser->windowFlags());
    return m_chooser;
}

// Passes no owner, so an existing chooser keeps its parent.
void TJEXGridHelper::GridDialogLayout(TDBJEXGrid* grid)
{
    if (grid)
        ColumnChooser()->UpdateTable(grid);
}
