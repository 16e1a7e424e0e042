/*
 * Reads REGISTRY rows into a hash for later typed lookups. The three read methods build only a
 * WHERE condition of named placeholders with a matching parameter map and hand both to readRows.
 * readRows clears what was kept, runs one SELECT in REC_ID order and feeds each row to add. The
 * getters then look rows up by a case-folded key and name. Each read replaces the whole set, and
 * pointers from find last only until the next read, add or clear.
 */
#include "signin/TJEXRegistryGroup.h"

#include "platform/SqlQuery.h"

void TJEXRegistryGroup::read(const QSqlDatabase& db, const QStringList& keys)
{
    QStringList placeholders;
    QVariantMap params;
    // Parameter Ki goes with placeholder :Ki, so ["A","B"] gives "MAINKEY IN (:K0,:K1)".
    for (int i = 0; i < keys.size(); ++i) {
        placeholders << QStringLiteral(":K%1").arg(i);
        params.insert(QStringLiteral("K%1").arg(i), keys.at(i));
    }
    readRows(db, QStringLiteral("MAINKEY IN (%1)").arg(placeholders.join(QLatin1Char(','))), params);
}

void TJEXRegistryGroup::readNames(const QSqlDatabase& db, const QList<QPair<QString, QString>>& keyNames)
{
    QStringList pairs;
    QVariantMap params;
    for (int i = 0; i < keyNames.size(); ++i) {
        // One index serves both halves of a pair: entry 0 becomes (:K0,:N0).
        pairs << QStringLiteral("(:K%1,:N%1)").arg(i);
        params.insert(QStringLiteral("K%1").arg(i), keyNames.at(i).first);
        params.insert(QStringLiteral("N%1").arg(i), keyNames.at(i).second);
    }
    readRows(db, QStringLiteral("(MAINKEY, NAME) IN (%1)").arg(pairs.join(QLatin1Char(','))), params);
}

void TJEXRegistryGroup::readWithNames(const QSqlDatabase& db, const QStringList& keys, const QString& key,
                                      const QStringList& names)
{
    QStringList keyHolders;
    QStringList nameHolders;
    QVariantMap params;
    for (int i = 0; i < keys.size(); ++i) {
        keyHolders << QStringLiteral(":K%1").arg(i);
        params.insert(QStringLiteral("K%1").arg(i), keys.at(i));
    }
    for (int i = 0; i < names.size(); ++i) {
        nameHolders << QStringLiteral(":N%1").arg(i);
        params.insert(QStringLiteral("N%1").arg(i), names.at(i));
    }
    QStringList conditions;
    if (!keys.isEmpty())
        conditions << QStringLiteral("MAINKEY IN (%1)").arg(keyHolders.join(QLatin1Char(',')));
    // NAMED_KEY is bound only when names are given, so an empty name list adds neither its
    // condition nor its parameter. With keys empty too, params stays empty.
    if (!names.isEmpty()) {
        conditions << QStringLiteral("(MAINKEY = :NAMED_KEY AND NAME IN (%1))").arg(nameHolders.join(QLatin1Char(',')));
        params.insert(QStringLiteral("NAMED_KEY"), key);
    }
    readRows(db, conditions.join(QStringLiteral(" OR ")), params);
}

// The condition is built from placeholders only; the values go as parameters.
void TJEXRegistryGroup::readRows(const QSqlDatabase& db, const QString& where, const QVariantMap& params)
{
    m_rows.clear();
    // With no parameters the condition is empty, which would leave a bare "WHERE" or "IN ()". The
    // group is then left empty without asking the server.
    if (params.isEmpty())
        return;
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT MAINKEY, NAME, VAL_CHAR, VAL_INT, VAL_DOUBLE, VAL_BLOB, VAL_BIN, VAL_INT2 FROM REGISTRY "
                            "WHERE %1 ORDER BY REC_ID")
                 .arg(where));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    // The loop starts only when the result is not empty and goes on while next reports another
    // row.
    for (bool row = !q.eof(); row; row = q.next())
        add(q.asString(QStringLiteral("MAINKEY")), q.asString(QStringLiteral("NAME")), q.value(QStringLiteral("VAL_CHAR")),
            q.value(QStringLiteral("VAL_INT")), q.value(QStringLiteral("VAL_DOUBLE")), q.value(QStringLiteral("VAL_BLOB")),
            q.value(QStringLiteral("VAL_BIN")), q.value(QStringLiteral("VAL_INT2")));
}

void TJEXRegistryGroup::add(const QString& key, const QString& name, const QVariant& valChar, const QVariant& valInt,
                            const QVariant& valDouble, const QVariant& valBlob, const QVariant& valBin,
                            const QVariant& valInt2)
{
    const QString k = rowKey(key, name);
    if (m_rows.contains(k))
        return;  // the first of several rows counts
    // Every column is kept as read, NULL included; the getters convert only when asked.
    m_rows.insert(k, Row{valChar, valInt, valDouble, valBlob, valBin, valInt2});
}

QString TJEXRegistryGroup::rowKey(const QString& key, const QString& name)
{
    // The NUL between the parts keeps ("ab","c") and ("a","bc") apart, and case folding makes
    // "Mainkey" and "MAINKEY" one entry.
    return key.toCaseFolded() + QChar(0) + name.toCaseFolded();
}

const TJEXRegistryGroup::Row* TJEXRegistryGroup::find(const QString& key, const QString& name) const
{
    const auto it = m_rows.constFind(rowKey(key, name));
    return it == m_rows.constEnd() ? nullptr : &it.value();
}

bool TJEXRegistryGroup::contains(const QString& key, const QString& name) const
{
    return find(key, name) != nullptr;
}

QString TJEXRegistryGroup::text(const QString& key, const QString& name, const QString& defaultValue) const
{
    const Row* row = find(key, name);
    return row ? row->valChar.toString() : defaultValue;
}

bool TJEXRegistryGroup::boolean(const QString& key, const QString& name, bool defaultValue) const
{
    const Row* row = find(key, name);
    return row ? row->valInt.toInt() == 1 : defaultValue;
}

int TJEXRegistryGroup::integer(const QString& key, const QString& name, int defaultValue) const
{
    const Row* row = find(key, name);
    // A VAL_INT that is NULL or does not convert gives 0 here, not the default.
    return row ? row->valInt.toInt() : defaultValue;
}

double TJEXRegistryGroup::number(const QString& key, const QString& name, double defaultValue) const
{
    const Row* row = find(key, name);
    return row ? row->valDouble.toDouble() : defaultValue;
}

QString TJEXRegistryGroup::longText(const QString& key, const QString& name, const QString& defaultValue) const
{
    const Row* row = find(key, name);
    return row ? row->valBlob.toString() : defaultValue;
}

QVariant TJEXRegistryGroup::binary(const QString& key, const QString& name) const
{
    const Row* row = find(key, name);
    return row ? row->valBin : QVariant();
}

int TJEXRegistryGroup::integer2(const QString& key, const QString& name) const
{
    const Row* row = find(key, name);
    return row ? row->valInt2.toInt() : 0;
}
