/*
 * Loads the program-wide settings stored as rows under one REGISTRY key and caches them as a
 * TJEXGlobalValues. The kSettings table maps each row name to a field, and reading and saving both
 * walk that table. values() loads lazily on first use and again after invalidate(). edit() hands
 * out the cached values to change in place, and save() writes every setting back and then rereads
 * the key.
 */
#include "signin/TJEXGlobalSettings.h"

#include "signin/TJEXClients.h"
#include "signin/TJEXSettingKey.h"

#include <array>

const QString TJEXGlobalSettings::Key = QStringLiteral("ZEITEN_STEMPEL");

namespace {
using Setting = TJEXSettingKey<TJEXGlobalValues>;
using V = TJEXGlobalValues;

// In the order the global settings form writes them.
const std::array<Setting, 19> kSettings{{
    {"ARTNUM_DESCRIPTION", &V::descriptionArticle},
    {"TODO_DUEDAYS", &V::todoDueDays},
    {"DELETE_PROJECT", &V::deleteProject},
    {"DELETE_TODO", &V::deleteTodo},
    {"DELETE_TIME", &V::deleteTime},
    {"DEFAULT_ARTNUM", &V::defaultInvoiceArticle},
    {"TODO_SUBJECT", &V::subjectFromShortText},
    {"SET_DUE_TODO", &V::setDueTodo},
    {"SET_DUE_AS_BEGIN", &V::dueDateAsBegin},
    {"SET_DATETIME", &V::setDateTimeMode},
    {"DUE_NOCHECK", &V::dueNoCheck},
    {"DUE_NOEDIT", &V::dueNoEdit},
    {"DUE_NODEFERRED", &V::dueNoDeferred},
    {"DUE_NOREPLY", &V::dueNoReply},
    {"DUE_NOREJECT", &V::dueNoReject},
    {"PROJECT_NOINTERRUPT", &V::projectNoInterrupt},
    {"SET_PROJECTNAME", &V::setProjectNameMode},
    {"TODO_TIME", &V::todoTime, true},
    {"SHOW_INFO_PANEL", &V::showInfoPanel},
}};
}  // namespace

TJEXGlobalSettings::TJEXGlobalSettings(TJEXClients& clients)
    : m_clients(clients)
{
}

const TJEXGlobalValues& TJEXGlobalSettings::values()
{
    if (!m_loaded)
        reload();
    return m_values;
}

TJEXGlobalValues& TJEXGlobalSettings::edit()
{
    // Loads first, so edits start from the stored values; otherwise a later values() would reload
    // and overwrite them.
    values();
    return m_values;
}

void TJEXGlobalSettings::reload()
{
    TJEXRegistryGroup rows;
    rows.read(m_clients.Connection(), {Key});
    apply(rows);
}

void TJEXGlobalSettings::apply(const TJEXRegistryGroup& rows)
{
    m_rows = rows;
    // Every apply starts from the initialisers, not from the previously cached values.
    TJEXGlobalValues values;
    for (const Setting& setting : kSettings)
        readSettingKey(m_rows, Key, setting, TJEXSettingScope::Global, values);
    m_values = values;
    m_loaded = true;
}

bool TJEXGlobalSettings::save()
{
    bool saved = true;
    for (const Setting& setting : kSettings) {
        // The call comes before "&& saved", so a failed setting does not skip the ones after it.
        saved = writeSettingKey(
                    setting, m_values,
                    [this](const QString& name, const auto& value) { return m_clients.setRegValue(Key, name, value, false); },
                    [this](const QString& name, const QString& text) { return m_clients.setRegValueLong(Key, name, text, false); })
            && saved;
    }
    // Rereads the key, so the cache shows what was stored even when some writes failed.
    reload();
    return saved;
}
