#pragma once

#include "signin/TJEXRegistryGroup.h"

#include <QString>
#include <variant>

// One stored setting of a settings class: its NAME, the member of the class's
// value record that holds it (its type chooses the get/set overload; the
// record's initialiser is the default), and whether it lives in VAL_BLOB.
template <typename Values>
struct TJEXSettingKey {
    const char* name;
    std::variant<QString Values::*, bool Values::*, int Values::*> member;
    bool longText = false;

    QString qName() const { return QString::fromLatin1(name); }
};

// How the rows of a key fill a value record. Per-user texts fall back to the
// default when the stored text is empty, as the per-user reads do.
enum class TJEXSettingScope { Global, User };

template <typename Values>
void readSettingKey(const TJEXRegistryGroup& rows, const QString& key, const TJEXSettingKey<Values>& setting,
                    TJEXSettingScope scope, Values& values)
{
    const QString name = setting.qName();
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(values.*member)>;
            const T fallback = values.*member;
            if constexpr (std::is_same_v<T, QString>) {
                QString stored = setting.longText ? rows.longText(key, name, fallback) : rows.text(key, name, fallback);
                if (scope == TJEXSettingScope::User && !setting.longText && stored.isEmpty())
                    stored = fallback;
                values.*member = stored;
            } else if constexpr (std::is_same_v<T, bool>) {
                values.*member = rows.boolean(key, name, fallback);
            } else {
                values.*member = rows.integer(key, name, fallback);
            }
        },
        setting.member);
}

// Writes one setting from a value record: write(name, value) for the plain
// kinds, writeLong(name, text) for a long text. Returns what the writer says.
template <typename Values, typename Write, typename WriteLong>
bool writeSettingKey(const TJEXSettingKey<Values>& setting, const Values& values, Write&& write, WriteLong&& writeLong)
{
    return std::visit(
        [&](auto member) -> bool {
            const auto& value = values.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) {
                if (setting.longText)
                    return writeLong(setting.qName(), value);
            }
            return write(setting.qName(), value);
        },
        setting.member);
}
