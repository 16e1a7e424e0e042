// Column layouts and sort rows of the grid service, per user in REGISTRY.

#include "GUX/TDBJEXGrid.h"
#include "GUX/TJEXColumnStates.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXGridHelper.h"

#include <QHeaderView>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kLayoutValTyp = 6;
constexpr int kDefaultRowHeight = 20;
constexpr int kMaxRowHeight = 1000;
const QString kSortSuffix = QStringLiteral("_SORT");
}  // namespace

// True only when a client manager was handed in and it reports a live connection; every registry
// read and write below checks this first.
bool TJEXGridHelper::connected() const
{
    return m_clients && m_clients->IsConnected();
}

bool TJEXGridHelper::signedIn() const
{
    // Signed in also needs a non-empty active user name; layouts are saved and loaded only then,
    // while a connection alone is enough for ReadLayout and WriteLayout.
    return connected() && !m_clients->Settings.ActiveUser.isEmpty();
}

QString TJEXGridHelper::LayoutKey() const
{
    // Empty without a client manager, and every caller treats an empty key as "store nothing".
    return m_clients ? m_clients->GetUserKey(QStringLiteral("LAYOUT")) : QString();
}

void TJEXGridHelper::PrefetchLayouts(const QStringList& regKeys)
{
    // The old prefetch goes first, so an early return leaves nothing behind and ReadLayout falls
    // back to its own query.
    m_prefetched.clear();
    m_prefetchedKey = LayoutKey();
    if (!connected() || m_prefetchedKey.isEmpty() || regKeys.isEmpty())
        return;
    // The user's settings travel in the same statement: the sign-in reads
    // both right after another.
    const TJEXRegistryGroup rows = m_clients->ReadSettingsWith(m_prefetchedKey, regKeys);
    // Every requested name gets an entry, found or not, so a later ReadLayout for a missing layout
    // answers false without asking the database again.
    for (const QString& regKey : regKeys) {
        // Known to be missing unless found; the first of several rows counts.
        StoredLayout stored;
        if (rows.contains(m_prefetchedKey, regKey))
            stored = {true, rows.binary(m_prefetchedKey, regKey), rows.integer2(m_prefetchedKey, regKey)};
        // Stored case-folded so "GrdAdr" and "grdadr" meet the same entry in ReadLayout.
        m_prefetched.insert(regKey.toCaseFolded(), stored);
    }
}

bool TJEXGridHelper::ReadLayout(const QString& key, const QString& regKey, QString& data, int& rowHeight)
{
    if (!connected())
        return false;
    // Set before any early return from here on, so a caller sees 20 whenever nothing usable is
    // stored.
    rowHeight = kDefaultRowHeight;
    QVariant storedData;
    int storedHeight = 0;
    const auto prefetched = m_prefetched.constFind(regKey.toCaseFolded());
    // The prefetch only counts for the same user key it was read for; another key or an unlisted
    // name takes the query path.
    if (key == m_prefetchedKey && prefetched != m_prefetched.constEnd()) {
        const StoredLayout stored = prefetched.value();
        m_prefetched.remove(regKey.toCaseFolded());  // used once: later reads see later writes
        if (!stored.present)
            return false;
        storedData = stored.data;
        storedHeight = stored.rowHeight;
    } else {
        const auto row = m_clients->ReadRegRow(key, regKey);
        m_clients->RegistryQuery().close();
        if (!row)
            return false;
        storedData = row->value(QStringLiteral("VAL_BIN"));
        storedHeight = row->value(QStringLiteral("VAL_INT2")).toInt();
    }
    bool found = false;
    // A row without binary data reports false even though its row height may still have been
    // taken.
    if (!storedData.isNull()) {
        data = QString::fromUtf8(storedData.toByteArray());
        found = true;
    }
    // Zero or negative heights keep the default; larger ones are capped, e.g. a stored 1500
    // becomes 1000 and a stored 18 stays 18.
    if (storedHeight > 0)
        rowHeight = std::min(storedHeight, kMaxRowHeight);
    return found;
}

void TJEXGridHelper::WriteLayout(const QString& key, const QString& regKey, const QString& data, int rowHeight)
{
    if (!connected() || key.isEmpty() || regKey.isEmpty())
        return;
    // A failed write leaves the stored row as it was; the grid keeps its layout on screen.
    m_clients->WriteRegRow(key, regKey,
                           {{QStringLiteral("VAL_BIN"), data.toUtf8()},
                            {QStringLiteral("VAL_TYP"), kLayoutValTyp},
                            {QStringLiteral("VAL_INT2"), rowHeight}});
    // The shared registry query is closed so the next user of it starts from a clean state.
    m_clients->RegistryQuery().close();
}

void TJEXGridHelper::DeleteLayout(const QString& regKey)
{
    const QString key = LayoutKey();
    if (!connected() || key.isEmpty() || regKey.isEmpty())
        return;
    // Every row of the layout goes, duplicates written by other programs too.
    auto q = m_clients->GetQuery();
    q->setSql(QStringLiteral("DELETE FROM REGISTRY where MAINKEY=:KEY and NAME=:RegKey"));
    q->bind(QStringLiteral("KEY"), key);
    q->bind(QStringLiteral("RegKey"), regKey);
    q->exec();
}

void TJEXGridHelper::GridSaveLayout(TDBJEXGrid* grid)
{
    // A grid without columns is not saved, so an empty layout never overwrites a stored one.
    if (!grid || grid->RegistryKey().isEmpty() || !signedIn() || grid->ColumnCount() < 1)
        return;
    WriteLayout(LayoutKey(), grid->RegistryKey(), grid->ColumnStatesToString(), grid->RowHeight());
}

void TJEXGridHelper::GridLoadLayout(TDBJEXGrid* grid)
{
    if (!grid || grid->RegistryKey().isEmpty() || !signedIn())
        return;
    QString data;
    int rowHeight = kDefaultRowHeight;
    if (!ReadLayout(LayoutKey(), grid->RegistryKey(), data, rowHeight))
        return;
    applyStoredLayout(grid, data, rowHeight);
}

void TJEXGridHelper::applyStoredLayout(TDBJEXGrid* grid, const QString& data, int rowHeight)
{
    auto states = TJEXColumnStates::Parse(data);
    if (!states || !states->IsComplete()) {
        // Empty or damaged: back to the designed layout, and the row goes.
        resetToDesign(grid);
        return;
    }
    // Flags in an older form are converted and written back at once, so the conversion runs only
    // on the first load.
    if (states->ConvertOldFlags())
        WriteLayout(LayoutKey(), grid->RegistryKey(), states->ToString(), rowHeight);
    grid->ShowAllColumns();
    const int columns = grid->ColumnCount();
    if (states->Count == columns) {
        grid->ApplyColumnStates(*states);
        grid->setRowHeight(rowHeight);
        // The header height follows the font scale: with a factor of 1.25 it becomes 25 pixels,
        // with 1.0 it stays 20.
        grid->horizontalHeader()->setFixedHeight(int(std::lround(20 * ScaleFontFaktor())));
        tagPass(grid);
        return;
    }
    // The grid's columns changed since the layout was saved: adapt it and store it anew.
    states->FitTo(columns);
    grid->ApplyColumnStates(*states);
    tagPass(grid);
    // The adapted layout becomes the grid's design layout, so a later reset returns to it rather
    // than to the old one.
    grid->setJEXColumnStates(grid->ColumnStatesToString());
    // All stored rows go before the single new one is written, so no older duplicate can be read
    // back first.
    DeleteLayout(grid->RegistryKey());
    GridSaveLayout(grid);
}

void TJEXGridHelper::resetToDesign(TDBJEXGrid* grid)
{
    grid->ResetColumnOrder();
    grid->StringToColumnStates(grid->JEXColumnStates());
    DeleteLayout(grid->RegistryKey());
    // Column 0 is skipped; columns the chooser had turned from tag 10 to 11 go back to 10 before
    // hideTagged runs.
    for (int c = 1; c < grid->ColumnCount(); ++c)
        if (grid->ColumnTag(c) == 11)
            grid->setColumnTag(c, 10);
    hideTagged(grid);
}

void TJEXGridHelper::GridDeleteLayout(TDBJEXGrid* grid)
{
    if (!grid || grid->RegistryKey().isEmpty() || !signedIn())
        return;
    resetToDesign(grid);
    m_dialog.Info(QStringLiteral("Layout zurückgesetzt."));
}

void TJEXGridHelper::GridLoadSort(TDBJEXGrid* grid, const QString& defaultSort, const QString& defaultDirection)
{
    Q_UNUSED(defaultSort);
    Q_UNUSED(defaultDirection);
    if (!grid || grid->RegistryKey().isEmpty())
        return;
    // Runs before the stored sort is looked up, so a grid without a connection or user key still
    // gets this sort.
    Sort(grid, true);
    const QString key = LayoutKey();
    if (!connected() || key.isEmpty())
        return;
    SqlQuery& q = m_clients->RegistryQuery();
    // The registry query is shared, so it is closed before its parameters are bound anew.
    q.close();
    q.bind(QStringLiteral("KEY"), key);
    q.bind(QStringLiteral("NAME"), grid->RegistryKey() + kSortSuffix);
    q.open();
    // Only exactly one row is taken; none or several rows leave the sort from Sort in place.
    const bool single = q.rowCount() == 1;
    q.first();
    QString field, direction, fieldName;
    if (single) {
        field = q.asString(QStringLiteral("VAL_CHAR"));
        direction = q.asString(QStringLiteral("VAL_BLOB"));
        fieldName = QString::fromUtf8(q.asBytes(QStringLiteral("VAL_BIN")));
    }
    // The values are copied out before the close, since the query's row is gone afterwards.
    q.close();
    // SetSort takes only a sort of this grid's own columns; anything else counts as not stored.
    if (single)
        grid->SetSort(field, direction, fieldName);
}

void TJEXGridHelper::GridSaveSort(TDBJEXGrid* grid)
{
    if (!grid || grid->RegistryKey().isEmpty() || !signedIn())
        return;
    // A sort the grid would not accept on loading is not stored, so the old row stays.
    if (!grid->IsAllowedSort(grid->JEXSortField(), grid->JEXSortDirection()))
        return;
    const QString key = LayoutKey();
    const QString name = grid->RegistryKey() + kSortSuffix;
    try {
        // Delete and write are one: a failure in between keeps the old row.
        TJEXTransaction transaction(m_clients->Connection());
        if (m_clients->RegKeyExists(key, name))
            m_clients->DeleteRegKey(key, name);
        if (m_clients->WriteRegRow(key, name,
                                   {{QStringLiteral("VAL_CHAR"), grid->JEXSortField()},
                                    {QStringLiteral("VAL_BLOB"), grid->JEXSortDirection()},
                                    {QStringLiteral("VAL_BIN"), grid->JEXFieldName().toUtf8()},
                                    {QStringLiteral("VAL_TYP"), kLayoutValTyp}}))
            transaction.commit();
    } catch (const EDatabaseError&) {
        // Saving the sort order is a convenience; a failure keeps the old row.
    }
    // Reached after a commit, a failed write or a caught database error alike, so the shared query
    // is always closed here.
    m_clients->RegistryQuery().close();
}
