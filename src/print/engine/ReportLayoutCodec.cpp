/*
 * Converts layouts to and from JSON text. write emits every member, defaults included, and escapes
 * non-ASCII so the bytes are plain ASCII. read parses the text, then walks it with ObjectReader,
 * which fails on wrong types, out-of-range numbers, unknown enum names and any member it was not
 * asked for. Each such failure throws LayoutError, which read catches and returns as the error
 * text of a Result. A layout that parses but that ReportPaginator::layoutProblem rejects is also
 * returned without a layout.
 */
#include "print/engine/ReportLayoutCodec.h"

#include "print/engine/ReportPaginator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <stdexcept>

// Written as the "format" member, and it must match exactly on read.
const QString ReportLayoutCodec::kSignature = QStringLiteral("tempalo-report");

namespace {

// A refused layout: thrown inside the reader only, turned into Result::error.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every reading error goes through here; the exception never leaves read.
[[noreturn]] void fail(const QString& why) { throw LayoutError(why.toStdString()); }

// Pairs each enum value with its name in the JSON text; the tables below drive both writing and
// reading.
template <typename E>
struct NameTable {
    E value;
    const char* name;
};

constexpr NameTable<ReportPageSize> kSizes[] = {
    {ReportPageSize::A4, "A4"}, {ReportPageSize::A5, "A5"}, {ReportPageSize::Letter, "Letter"}};
constexpr NameTable<ReportOrientation> kOrientations[] = {
    {ReportOrientation::Portrait, "portrait"}, {ReportOrientation::Landscape, "landscape"}};
constexpr NameTable<ReportSectionType> kTypes[] = {
    {ReportSectionType::Fields, "fields"}, {ReportSectionType::Table, "table"}};
constexpr NameTable<ReportAlignment> kAlignments[] = {
    {ReportAlignment::Left, "left"}, {ReportAlignment::Center, "center"}, {ReportAlignment::Right, "right"}};
constexpr NameTable<ReportAggregate> kAggregates[] = {
    {ReportAggregate::None, "none"}, {ReportAggregate::Sum, "sum"}, {ReportAggregate::Count, "count"}};

template <typename E, std::size_t N>
QString nameOf(const NameTable<E> (&table)[N], E value)
{
    for (const auto& entry : table)
        if (entry.value == value) return QString::fromLatin1(entry.name);
    // A value missing from its table is written as an empty name, which valueOf would later
    // refuse.
    return {};
}

template <typename E, std::size_t N>
E valueOf(const NameTable<E> (&table)[N], const QString& name, const char* member)
{
    for (const auto& entry : table)
        if (name == QLatin1String(entry.name)) return entry.value;
    // Names are case-sensitive: "a4" is refused with "\"a4\" is not a valid size".
    fail(QStringLiteral("\"%1\" is not a valid %2").arg(name, QLatin1String(member)));
}

// The format strings a column may carry; readColumn refuses any other.
const QSet<QString> kFormats = {ReportFormat::Plain, ReportFormat::Date, ReportFormat::DateTime, ReportFormat::Time,
                                ReportFormat::Decimal2, ReportFormat::Minutes};

// Reads members of one JSON object and refuses any it was not asked for.
class ObjectReader {
public:
    // A value that is not an object fails at once, naming what was expected, as in "column is not
    // an object".
    ObjectReader(const QJsonValue& value, const char* what) : m_what(what)
    {
        if (!value.isObject()) fail(QStringLiteral("%1 is not an object").arg(QLatin1String(what)));
        m_object = value.toObject();
    }
    // Call after the last member is read: anything left is unknown to us.
    void done() const
    {
        // Only keys passed to take count as read. has does not count, so a member that is checked
        // but never taken still counts as unknown.
        for (auto it = m_object.begin(); it != m_object.end(); ++it)
            if (!m_read.contains(it.key()))
                fail(QStringLiteral("unknown member \"%1\" in %2").arg(it.key(), QLatin1String(m_what)));
    }
    bool has(const QString& key) const { return m_object.contains(key); }
    QJsonValue take(const QString& key)
    {
        // Marks the key as read before the lookup. An absent key gives an undefined value, which
        // the typed readers turn into their fallback.
        m_read.insert(key);
        return m_object.value(key);
    }
    QString string(const QString& key, const QString& fallback = {})
    {
        const QJsonValue v = take(key);
        if (v.isUndefined()) return fallback;
        if (!v.isString()) fail(QStringLiteral("%1 must be text").arg(key));
        return v.toString();
    }
    double number(const QString& key, double fallback, double min, double max)
    {
        const QJsonValue v = take(key);
        if (v.isUndefined()) return fallback;
        // The range is inclusive: width 2000 is accepted, while 2000.5 fails with "width must be a
        // number from 0 to 2000".
        if (!v.isDouble() || v.toDouble() < min || v.toDouble() > max)
            fail(QStringLiteral("%1 must be a number from %2 to %3").arg(key).arg(min).arg(max));
        return v.toDouble();
    }
    bool boolean(const QString& key, bool fallback)
    {
        const QJsonValue v = take(key);
        if (v.isUndefined()) return fallback;
        if (!v.isBool()) fail(QStringLiteral("%1 must be true or false").arg(key));
        return v.toBool();
    }
    QJsonArray array(const QString& key)
    {
        const QJsonValue v = take(key);
        // A missing list reads as empty; null or any other value that is not a list fails.
        if (v.isUndefined()) return {};
        if (!v.isArray()) fail(QStringLiteral("%1 must be a list").arg(key));
        return v.toArray();
    }

private:
    QJsonObject m_object;
    QSet<QString> m_read;
    const char* m_what;
};

ReportColumn readColumn(const QJsonValue& value)
{
    ObjectReader in(value, "column");
    ReportColumn c;
    c.field = in.string("field");
    // field is the only required column member; the others fall back to defaults.
    if (c.field.isEmpty()) fail(QStringLiteral("a column without field"));
    c.header = in.string("header");
    c.width = in.number("width", 0, 0, 2000);
    c.alignment = valueOf(kAlignments, in.string("align", "left"), "align");
    c.format = in.string("format");
    if (!kFormats.contains(c.format)) fail(QStringLiteral("unknown format \"%1\"").arg(c.format));
    c.aggregate = valueOf(kAggregates, in.string("aggregate", "none"), "aggregate");
    in.done();
    return c;
}

ReportSection readSection(const QJsonValue& value, int depth)
{
    // Top-level sections come in at depth 0, so up to nine levels of nesting read and a tenth
    // fails.
    if (depth > 8) fail(QStringLiteral("sections nested too deep"));
    ObjectReader in(value, "section");
    ReportSection s;
    s.type = valueOf(kTypes, in.string("type", "table"), "type");
    s.pipeline = in.string("pipeline");
    if (s.pipeline.isEmpty()) fail(QStringLiteral("a section without pipeline"));
    s.caption = in.string("caption");
    s.visible = in.boolean("visible", true);
    for (const QJsonValue& c : in.array("columns")) s.columns.append(readColumn(c));
    // A failure in any child section aborts the whole read; nothing partial is returned.
    for (const QJsonValue& child : in.array("sections")) s.sections.append(readSection(child, depth + 1));
    in.done();
    return s;
}

ReportLayout readLayout(const QJsonObject& root)
{
    ObjectReader in(root, "layout");
    // The signature is checked first, so JSON of another kind fails with this message rather than
    // one about its members.
    if (in.string("format") != ReportLayoutCodec::kSignature) fail(QStringLiteral("not a tempalo-report layout"));
    const QJsonValue version = in.take("version");
    // version must be a JSON number equal to kVersion; a quoted version is refused even if its
    // digits match.
    if (!version.isDouble() || version.toDouble() != ReportLayoutCodec::kVersion)
        fail(QStringLiteral("unsupported version %1").arg(version.toVariant().toString()));
    ReportLayout layout;
    layout.title = in.string("title");
    // The limit is the same one setTitle in the designer cuts to, so the layouts it saves stay
    // readable.
    if (layout.title.size() > ReportLayoutCodec::kMaxTitle)
        fail(QStringLiteral("Der Titel ist länger als %1 Zeichen.").arg(ReportLayoutCodec::kMaxTitle));
    // page and font are optional objects. When present, each is read with its own reader and gets
    // its own check for unknown members.
    if (in.has("page")) {
        ObjectReader page(in.take("page"), "page");
        layout.page.size = valueOf(kSizes, page.string("size", "A4"), "size");
        layout.page.orientation = valueOf(kOrientations, page.string("orientation", "portrait"), "orientation");
        if (page.has("margins")) {
            ObjectReader m(page.take("margins"), "margins");
            layout.page.margins.left = m.number("left", 6.35, 0, 100);
            layout.page.margins.top = m.number("top", 6.35, 0, 100);
            layout.page.margins.right = m.number("right", 6.35, 0, 100);
            layout.page.margins.bottom = m.number("bottom", 6.35, 0, 100);
            m.done();
        }
        page.done();
    }
    if (in.has("font")) {
        ObjectReader font(in.take("font"), "font");
        layout.fontFamily = font.string("family", layout.fontFamily);
        // The font size must lie from 4 to 72 points; a missing size keeps the layout's default of
        // 9.
        layout.fontSize = font.number("size", layout.fontSize, 4, 72);
        font.done();
    }
    layout.companyHeader = in.boolean("header", true);
    layout.footer = in.boolean("footer", true);
    for (const QJsonValue& s : in.array("sections")) layout.sections.append(readSection(s, 0));
    // done runs last, after every known member has been taken.
    in.done();
    return layout;
}

QJsonObject writeColumn(const ReportColumn& c)
{
    // Every member is written, defaults included, so read gets back an equal column.
    QJsonObject o;
    o["field"] = c.field;
    o["header"] = c.header;
    o["width"] = c.width;
    o["align"] = nameOf(kAlignments, c.alignment);
    o["format"] = c.format;
    o["aggregate"] = nameOf(kAggregates, c.aggregate);
    return o;
}

QJsonObject writeSection(const ReportSection& s)
{
    QJsonObject o;
    o["type"] = nameOf(kTypes, s.type);
    o["pipeline"] = s.pipeline;
    o["caption"] = s.caption;
    o["visible"] = s.visible;
    QJsonArray columns;
    for (const ReportColumn& c : s.columns) columns.append(writeColumn(c));
    o["columns"] = columns;
    QJsonArray children;
    for (const ReportSection& child : s.sections) children.append(writeSection(child));
    o["sections"] = children;
    return o;
}

// JSON allows \uXXXX for every character, so anything beyond ASCII (which
// only occurs inside strings) is written that way.
QByteArray toAscii(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out;
    // Each code unit gives at least one byte, so the text length is reserved with some room for
    // escapes.
    out.reserve(text.size() + 64);
    for (QChar ch : text) {
        if (ch.unicode() < 0x80)
            out.append(char(ch.unicode()));
        else
            out.append(QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toLatin1());
    }
    return out;
}

}  // namespace

QByteArray ReportLayoutCodec::write(const ReportLayout& layout)
{
    QJsonObject root;
    root["format"] = kSignature;
    root["version"] = kVersion;
    root["title"] = layout.title;
    QJsonObject margins{{"left", layout.page.margins.left},
                        {"top", layout.page.margins.top},
                        {"right", layout.page.margins.right},
                        {"bottom", layout.page.margins.bottom}};
    root["page"] = QJsonObject{{"size", nameOf(kSizes, layout.page.size)},
                               {"orientation", nameOf(kOrientations, layout.page.orientation)},
                               {"margins", margins}};
    root["font"] = QJsonObject{{"family", layout.fontFamily}, {"size", layout.fontSize}};
    root["header"] = layout.companyHeader;
    root["footer"] = layout.footer;
    QJsonArray sections;
    for (const ReportSection& s : layout.sections) sections.append(writeSection(s));
    root["sections"] = sections;
    // Qt writes JSON as UTF-8; toAscii turns that into the escaped form.
    return toAscii(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

ReportLayoutCodec::Result ReportLayoutCodec::read(const QByteArray& text)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    // Syntax errors come back with Qt's message, before any member is checked.
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("not JSON: %1").arg(parseError.errorString())};
    if (!doc.isObject()) return {std::nullopt, QStringLiteral("not a JSON object")};
    try {
        const ReportLayout layout = readLayout(doc.object());
        const QString problem = ReportPaginator::layoutProblem(layout);
        // A well-formed but unprintable layout is returned with the paginator's message and the
        // third Result member set to true, which the other failures leave unset.
        if (!problem.isEmpty()) return {std::nullopt, problem, true};
        return {layout, {}};
    } catch (const LayoutError& e) {
        // what() carries the message built in fail. UTF-8 is used in both directions, so the
        // umlaut in the title message survives.
        return {std::nullopt, QString::fromStdString(e.what())};
    }
}
