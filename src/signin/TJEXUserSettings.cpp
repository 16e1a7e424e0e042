/*
 * Maps the signed-in user's stored settings onto the fields of TJEXUserValues through two tables
 * of name/member pairs, one per registry section. Reading fetches the rows of both user keys
 * together. readSettingKey then fills each field from its section's rows, using the field's
 * initialiser as the default, and values() and edit() load on first use. Writing looks each name
 * up in the tables to find its section and member; nameOf does the reverse lookup, so set() can
 * store one member given by pointer.
 */
#include "signin/TJEXUserSettings.h"

#include "signin/TJEXClients.h"
#include "signin/TJEXSettingKey.h"

#include <array>

const QString TJEXUserSettings::StampSection = QStringLiteral("ZEITEN_STEMPEL");
const QString TJEXUserSettings::ProjectSection = QStringLiteral("ZEITEN_PROJEKT");
// These lists hold names only. store finds each of them in kStampSettings, and a name in neither
// table stops debug builds.
const QStringList TJEXUserSettings::UserFormSwitches{
    QStringLiteral("MINIMIZE_TIME_START"), QStringLiteral("SHOWTIME_ON_TODOCLICK"), QStringLiteral("TODO_TO_100"),
    QStringLiteral("SUBJECT_TO_BODY"),     QStringLiteral("TVUSER"),                QStringLiteral("TVTOKEN"),
    QStringLiteral("TVUSE")};
const QStringList TJEXUserSettings::RichTextDefaults{QStringLiteral("RICHTEXTFONT"), QStringLiteral("RICHTEXTSIZE"),
                                                     QStringLiteral("RICHTEXTCOLOR")};
const QStringList TJEXUserSettings::WindowLayout{
    QStringLiteral("PROJECT_TODO"),           QStringLiteral("LIST_TODO"),
    QStringLiteral("TIME_EXPANDED"),          QStringLiteral("TIME_SIZE_HEIGHT"),
    QStringLiteral("TIME_SIZE_ARCHIV_HEIGHT"), QStringLiteral("TODO_SIZE_WIDTH"),
    QStringLiteral("TODO_SIZE_ARCHIV_WIDTH"), QStringLiteral("TODO_SIZE_DESCRIPTION_HEIGHT"),
    QStringLiteral("TODO_SIZE_ARCHIV_DESCRIPTION_HEIGHT")};

namespace {
using Setting = TJEXSettingKey<TJEXUserValues>;
using V = TJEXUserValues;

// findSetting and nameOfMember search this table before kProjectSettings, so an entry here wins
// when a name or member is listed in both.
const std::array<Setting, 20> kStampSettings{{
    {"MINIMIZE_TIME_START", &V::minimizeOnTimeStart},
    {"SHOWTIME_ON_TODOCLICK", &V::showTimeOnTodoClick},
    {"TODO_TO_100", &V::todoTo100Percent},
    {"SUBJECT_TO_BODY", &V::subjectToBody},
    {"TVUSER", &V::teamviewerUser},
    {"TVTOKEN", &V::teamviewerToken},
    {"TVUSE", &V::useTeamviewer},
    {"RICHTEXTFONT", &V::richTextFont},
    {"RICHTEXTSIZE", &V::richTextSize},
    {"RICHTEXTCOLOR", &V::richTextColor},
    {"PROJECT_FILTER", &V::projectFilter},
    {"PROJECT_TODO", &V::projectTodo},
    {"LIST_TODO", &V::listTodo},
    {"TIME_EXPANDED", &V::timeExpanded},
    {"TIME_SIZE_HEIGHT", &V::timeHeight},
    {"TIME_SIZE_ARCHIV_HEIGHT", &V::timeArchivHeight},
    {"TODO_SIZE_WIDTH", &V::todoWidth},
    {"TODO_SIZE_ARCHIV_WIDTH", &V::todoArchivWidth},
    {"TODO_SIZE_DESCRIPTION_HEIGHT", &V::todoDescriptionHeight},
    {"TODO_SIZE_ARCHIV_DESCRIPTION_HEIGHT", &V::todoArchivDescriptionHeight},
}};

const std::array<Setting, 7> kProjectSettings{{
    {"SHOW_CLOSED", &V::showClosed},
    {"SHOW_DELETE", &V::showDelete},
    {"NO_INVOICE_TIME", &V::noInvoiceTime},
    {"NO_FINISH_TODO", &V::noFinishTodo},
    {"SHOW_TIMES", &V::showTimes},
    {"SHOW_TODO", &V::showTodo},
    {"BENUTZER_EINSTELLUNG", &V::usePrintUserSettings},
}};

// The setting of a NAME and the section it lives in; nullptr when none.
const Setting* findSetting(const QString& name, QString& section)
{
    // This is a linear search over the 27 entries, comparing names as QString.
    for (const Setting& s : kStampSettings) {
        if (s.qName() == name) {
            section = TJEXUserSettings::StampSection;
            return &s;
        }
    }
    for (const Setting& s : kProjectSettings) {
        if (s.qName() == name) {
            section = TJEXUserSettings::ProjectSection;
            return &s;
        }
    }
    return nullptr;
}

template <typename Settings, typename Member>
const Setting* findMember(const Settings& settings, Member member)
{
    for (const Setting& s : settings) {
        // get_if only yields entries whose variant holds the same member-pointer type, so an int
        // member is never compared with a bool one.
        const auto* candidate = std::get_if<Member>(&s.member);
        if (candidate && *candidate == member)
            return &s;
    }
    return nullptr;
}

template <typename Member>
QString nameOfMember(Member member)
{
    const Setting* setting = findMember(kStampSettings, member);
    if (!setting)
        setting = findMember(kProjectSettings, member);
    // In release builds the empty name matches no setting, so store skips it and still returns
    // true.
    Q_ASSERT_X(setting, "TJEXUserSettings", "a member without a stored setting");
    return setting ? setting->qName() : QString();
}
}  // namespace

QString TJEXUserSettings::nameOf(QString TJEXUserValues::*member) { return nameOfMember(member); }
QString TJEXUserSettings::nameOf(bool TJEXUserValues::*member) { return nameOfMember(member); }
QString TJEXUserSettings::nameOf(int TJEXUserValues::*member) { return nameOfMember(member); }

TJEXUserSettings::TJEXUserSettings(TJEXClients& clients)
    : m_clients(clients)
{
}

const TJEXUserValues& TJEXUserSettings::values()
{
    // reload ends in apply, which sets m_loaded.
    if (!m_loaded)
        reload();
    return m_values;
}

TJEXUserValues& TJEXUserSettings::edit()
{
    // The call is made only so the values load first, so edits start from the stored values and
    // not from the defaults.
    values();
    return m_values;
}

void TJEXUserSettings::reload()
{
    TJEXRegistryGroup rows;
    const QStringList userKeys = keys();
    // Without a user no statement is sent; apply then sees an empty stamp key and uses the
    // defaults.
    if (!userKeys.isEmpty())
        rows.read(m_clients.Connection(), userKeys);
    apply(rows);
}

QStringList TJEXUserSettings::keys() const
{
    // An empty stamp key means nobody is signed in; only then is the project key left unasked.
    const QString stampKey = m_clients.GetUserKey(StampSection);
    if (stampKey.isEmpty())
        return {};
    return {stampKey, m_clients.GetUserKey(ProjectSection)};
}

void TJEXUserSettings::apply(const TJEXRegistryGroup& rows)
{
    // A fresh record gives every field its initialiser as fallback, so a setting missing from rows
    // gets its default and not the value from the previous reading.
    TJEXUserValues values;
    const QString stampKey = m_clients.GetUserKey(StampSection);
    const QString projectKey = m_clients.GetUserKey(ProjectSection);
    if (stampKey.isEmpty()) {
        m_rows.clear();  // nobody signed in: the defaults
    } else {
        m_rows = rows;
        for (const Setting& setting : kStampSettings)
            readSettingKey(m_rows, stampKey, setting, TJEXSettingScope::User, values);
        for (const Setting& setting : kProjectSettings)
            readSettingKey(m_rows, projectKey, setting, TJEXSettingScope::User, values);
    }
    m_values = values;
    m_loaded = true;
}

bool TJEXUserSettings::store(const QStringList& names)
{
    bool saved = true;
    for (const QString& name : names) {
        QString section;
        const Setting* setting = findSetting(name, section);
        Q_ASSERT_X(setting, "TJEXUserSettings::store", qPrintable(name));
        if (!setting)
            continue;
        saved = writeSettingKey(
                    *setting, m_values,
                    [&](const QString& n, const auto& value) { return m_clients.setUserValue(section, n, value); },
                    [&](const QString& n, const QString& text) { return m_clients.setUserValueLong(section, n, text); })
            && saved;
    }
    return saved;
}
