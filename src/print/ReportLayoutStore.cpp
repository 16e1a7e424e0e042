/*
 * Reads and writes each kind's layouts as registry rows through TJEXClients, with
 * ReportLayoutCodec for the text. load falls back to the layout from ReportDefaultLayouts. save
 * first runs the text through the codec again, so that whatever it stores can also be loaded.
 */
#include "print/ReportLayoutStore.h"

#include "platform/TJEXTransaction.h"
#include "print/ReportDefaultLayouts.h"
#include "print/ReportKinds.h"
#include "print/engine/ReportLayoutCodec.h"
#include "signin/TJEXClients.h"

#include <QSqlRecord>

QStringList ReportLayoutStore::names(JEXTimePrintType kind)
{
    return m_clients.GetRegNames(ReportKinds::layoutKey(kind), 1);
}

bool ReportLayoutStore::exists(JEXTimePrintType kind, const QString& name)
{
    return m_clients.RegKeyExists(ReportKinds::layoutKey(kind), name);
}

ReportLayoutStore::Loaded ReportLayoutStore::load(JEXTimePrintType kind, const QString& name)
{
    Loaded loaded;
    // Starts from the built-in layout, so every early return below hands that back; a blank name
    // or a missing row keeps Source::BuiltIn and an empty reason.
    loaded.layout = ReportDefaultLayouts::forKind(kind);
    if (name.trimmed().isEmpty()) return loaded;
    const auto row = m_clients.ReadRegRow(ReportKinds::layoutKey(kind), name);
    if (!row) return loaded;
    const auto result = ReportLayoutCodec::read(row->value(QStringLiteral("VAL_BLOB")).toString());
    if (!result.layout) {
        // The layout stays the built-in one; only source and reason tell the caller why the stored
        // row was not used.
        loaded.source = result.doesNotFit ? Source::DoesNotFit : Source::Unreadable;
        loaded.reason = result.error;
        return loaded;
    }
    loaded.layout = *result.layout;
    loaded.source = Source::Stored;
    return loaded;
}

ReportLayoutStore::SaveResult ReportLayoutStore::save(JEXTimePrintType kind, const QString& name,
                                                      const ReportLayout& layout, QString* reason)
{
    const QString trimmed = name.trimmed();
    // The trimmed name must have 1 to kMaxName (100) characters; surrounding spaces are never
    // stored.
    if (trimmed.isEmpty() || trimmed.size() > kMaxName) return SaveResult::InvalidName;
    // Read back before it is written: a row that loading refuses would only
    // ever print the built-in layout.
    const QString text = QString::fromLatin1(ReportLayoutCodec::write(layout));
    const auto check = ReportLayoutCodec::read(text);
    if (!check.layout) {
        if (reason) *reason = check.error;
        return SaveResult::Refused;
    }
    const QString key = ReportKinds::layoutKey(kind);
    TJEXTransaction transaction(m_clients.Connection());
    // The existing row is checked inside the same transaction as the write. A row the codec cannot
    // read returns Foreign before anything is written, unless it only fails because it does not
    // fit its page.
    if (const auto row = m_clients.ReadRegRow(key, trimmed)) {
        // A stored layout of ours that no longer fits its page may be replaced.
        const auto stored = ReportLayoutCodec::read(row->value(QStringLiteral("VAL_BLOB")).toString());
        if (!stored.layout && !stored.doesNotFit)
            return SaveResult::Foreign;
    }
    if (!m_clients.WriteRegRow(key, trimmed, {{QStringLiteral("VAL_BLOB"), text}, {QStringLiteral("VAL_TYP"), kValTyp}}))
        return SaveResult::Failed;
    // Reached only after the write succeeded; the Foreign and Failed returns leave without calling
    // commit.
    transaction.commit();
    return SaveResult::Saved;
}
