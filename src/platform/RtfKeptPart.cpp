/*
 * Stores kept RTF parts and document-wide RTF data in Qt formats under private user property
 * numbers. A kept part's fields ride on an object character's char format (toFormat writes them
 * and of reads them back), while the header and the font and colour tables sit on the root frame's
 * format. sevenBit rewrites RTF so that no byte is above 127, and showIn attaches RtfKeptPartView
 * as the layout's handler for the object type.
 */
#include "platform/RtfKeptPart.h"

#include "platform/RtfKeptPartView.h"
#include "platform/RtfTokenizer.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFrame>

namespace {
// The offset keeps these properties apart from RtfFormatWords's, which start at another offset and
// can sit on the same formats.
enum Property {
    kSource = QTextFormat::UserProperty + 0x5210,
    kShownText,
    kHidden,
    kEndsParagraph,
    kHeader,
    kFontTable,
    kColorTable,
};

bool hasByteAbove127(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

void appendSevenBit(QByteArray& out, const QByteArray& bytes)
{
    // Each high byte becomes a \' escape with two lowercase hex digits; bytes below 0x80 are
    // copied as they are.
    static const char digits[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.append(c);
            continue;
        }
        out.append("\\'");
        out.append(digits[byte >> 4]);
        out.append(digits[byte & 0xF]);
    }
}
}  // namespace

QTextCharFormat RtfKeptPart::toFormat(const QTextCharFormat& around) const
{
    QTextCharFormat format = around;
    // Empty text and false flags are not stored, so of reads them back as the same defaults.
    format.setObjectType(kObjectType);
    format.setProperty(kSource, source);
    if (!shownText.isEmpty())
        format.setProperty(kShownText, shownText);
    if (hidden)
        format.setProperty(kHidden, true);
    if (endsParagraph)
        format.setProperty(kEndsParagraph, true);
    if (!toolTip.isEmpty())
        format.setToolTip(toolTip);
    return format;
}

bool RtfKeptPart::isKept(const QTextFormat& format)
{
    // Both the object type and a source are required; a format with the type alone is not a kept
    // part.
    return format.objectType() == kObjectType && format.hasProperty(kSource);
}

RtfKeptPart RtfKeptPart::of(const QTextFormat& format)
{
    RtfKeptPart part;
    part.source = format.property(kSource).toByteArray();
    part.shownText = format.stringProperty(kShownText);
    part.toolTip = format.stringProperty(QTextFormat::TextToolTip);
    part.hidden = format.boolProperty(kHidden);
    part.endsParagraph = format.boolProperty(kEndsParagraph);
    return part;
}

QByteArray RtfKeptPart::headerOf(const QTextDocument* document)
{
    return document->rootFrame()->frameFormat().property(kHeader).toByteArray();
}

void RtfKeptPart::setHeader(QTextDocument* document, const QByteArray& rtf)
{
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    // An empty header removes the property rather than storing an empty value.
    if (rtf.isEmpty())
        format.clearProperty(kHeader);
    else
        format.setProperty(kHeader, rtf);
    document->rootFrame()->setFrameFormat(format);
}

QList<RtfKeptPart::Font> RtfKeptPart::fontTableOf(const QTextDocument* document)
{
    QList<Font> fonts;
    const QVariantList entries = document->rootFrame()->frameFormat().property(kFontTable).toList();
    for (const QVariant& entry : entries) {
        const QVariantList values = entry.toList();
        // Each font entry is a list of three values: number, family and code page. Entries of any
        // other shape are dropped.
        if (values.size() == 3)
            fonts.append(Font{values[0].toInt(), values[1].toString(), values[2].toInt()});
    }
    return fonts;
}

QList<QColor> RtfKeptPart::colorTableOf(const QTextDocument* document)
{
    QList<QColor> colors;
    const QVariantList entries = document->rootFrame()->frameFormat().property(kColorTable).toList();
    for (const QVariant& entry : entries)
        colors.append(entry.value<QColor>());
    return colors;
}

void RtfKeptPart::setTables(QTextDocument* document, const QList<Font>& fonts, const QList<QColor>& colors)
{
    QVariantList fontEntries;
    for (const Font& font : fonts)
        fontEntries.append(QVariant(QVariantList{font.number, font.family, font.codePage}));
    QVariantList colorEntries;
    for (const QColor& color : colors)
        colorEntries.append(color);
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    format.setProperty(kFontTable, fontEntries);
    format.setProperty(kColorTable, colorEntries);
    document->rootFrame()->setFrameFormat(format);
}

QByteArray RtfKeptPart::sevenBit(const QByteArray& rtf)
{
    // Text that is already 7-bit and holds no \bin comes back unchanged, without being tokenized.
    if (!hasByteAbove127(rtf) && !rtf.contains("\\bin"))
        return rtf;
    QByteArray out;
    out.reserve(rtf.size() * 2);
    RtfTokenizer tokenizer(rtf);
    qsizetype copied = 0;
    // Per open group: whether its data are hex digits (a picture, an
    // object's data), where \bin data mean the same as hex; elsewhere
    // readers skip them.
    QList<bool> hexData{false};
    for (RtfToken token = tokenizer.next(); token.kind != RtfToken::End; token = tokenizer.next()) {
        // A new group inherits its parent's hex state. The bottom entry is never popped, so an
        // unbalanced closing brace leaves it in place.
        if (token.kind == RtfToken::GroupStart)
            hexData.append(hexData.last());
        else if (token.kind == RtfToken::GroupEnd && hexData.size() > 1)
            hexData.removeLast();
        else if (token.kind == RtfToken::ControlWord && (token.word == "pict" || token.word == "objdata"))
            hexData.last() = true;
        if (token.kind == RtfToken::ControlWord && token.word == "bin") {
            out.append(rtf.mid(copied, tokenizer.tokenStart() - copied));
            // The binary bytes are taken out of the token stream. Inside a picture or object they
            // become hex digits after a space; elsewhere an empty group stands in their place.
            const QByteArray data = tokenizer.takeBytes(token.param);
            out.append(hexData.last() ? " " + data.toHex() : QByteArray("{}"));
        } else if (token.kind == RtfToken::ControlSymbol && static_cast<unsigned char>(token.symbol) >= 0x80) {
            // A symbol that means nothing; an empty group keeps the words around it apart.
            out.append(rtf.mid(copied, tokenizer.tokenStart() - copied));
            out.append("{}");
        } else {
            // Every other token is copied up to the tokenizer's position, with any high bytes in
            // it escaped.
            appendSevenBit(out, rtf.mid(copied, tokenizer.position() - copied));
        }
        copied = tokenizer.position();
    }
    // Whatever follows the last token is escaped too.
    appendSevenBit(out, rtf.mid(copied));
    return out;
}

void RtfKeptPart::showIn(QTextDocument* document)
{
    document->documentLayout()->registerHandler(kObjectType, RtfKeptPartView::instance());
}
