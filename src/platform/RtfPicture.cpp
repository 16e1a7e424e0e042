/*
 * Turns a read \pict group into a document image and back into RTF. toFormat decodes PNG or JPEG
 * bytes and registers the image, or an 8 by 8 grey box, under a name made from an MD5 of its
 * bytes. It stores what is needed to write the group again as user properties of the image format.
 * rtfOf reads those properties back, preferring a kept group, then the stored bytes, then a PNG of
 * the document's image. copyImages carries registered images to another document, because a format
 * only names its resource.
 */
#include "platform/RtfPicture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <cmath>

namespace {
// What the document keeps of a picture beyond its image.
enum Property {
    // Property keys of the image format; the enumerators after this one take the consecutive
    // values that follow it.
    kGroup = QTextFormat::UserProperty + 0x5200,
    kKind,
    kData,
    kWidth,
    kHeight,
    kGoalWidth,
    kGoalHeight,
    kScaleX,
    kScaleY,
};

constexpr double kTwipsPerPixel = 15.0;  // 1440 twips per inch at 96 pixels per inch
constexpr double kPixelsPerHimetric = 96.0 / 2540.0;
constexpr double kMaxPixels = 4000.0;
constexpr int kHexLineLength = 128;

// Equal bytes give equal names, so the same picture read twice uses one resource name.
QString resourceName(const QByteArray& content)
{
    return QStringLiteral("rtfpicture:")
        + QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

// Each shown side is held between 1 and kMaxPixels pixels, e.g. 0.4 becomes 1 and 6000 becomes
// 4000.
double boundedPixels(double pixels) { return qBound(1.0, pixels, kMaxPixels); }

QByteArray word(const char* name, int value) { return QByteArray("\\") + name + QByteArray::number(value); }

// Each line of hex digits starts with CR LF; e.g. 100 bytes give 200 digits, written as a line of
// 128 and one of 72. The reserve counts two characters for each full line plus two.
QByteArray hexLines(const QByteArray& data)
{
    const QByteArray hex = data.toHex();
    QByteArray out;
    out.reserve(hex.size() + hex.size() / kHexLineLength * 2 + 2);
    for (qsizetype i = 0; i < hex.size(); i += kHexLineLength)
        out += "\r\n" + hex.mid(i, kHexLineLength);
    return out;
}

// A resource may be an image, a pixmap or encoded bytes; any other kind yields a null image, which
// rtfOfImage takes as no picture.
QImage imageOf(const QVariant& resource)
{
    if (resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.typeId() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    return {};
}

// The goal size is written only when both sides are set, and the scale only when either side
// differs from 100 percent.
QByteArray pictGroup(const char* blip, const QByteArray& data, int width, int height, int goalWidth,
                     int goalHeight, int scaleX, int scaleY)
{
    QByteArray out = QByteArray("{\\pict\\") + blip + word("picw", width) + word("pich", height);
    if (goalWidth > 0 && goalHeight > 0)
        out += word("picwgoal", goalWidth) + word("pichgoal", goalHeight);
    if (scaleX != 100 || scaleY != 100)
        out += word("picscalex", scaleX) + word("picscaley", scaleY);
    return out + hexLines(data) + "}";
}

// A pasted image: written as a PNG at the size it is shown.
QByteArray rtfOfImage(const QTextImageFormat& format, const QTextDocument* document)
{
    const QImage image = imageOf(document->resource(QTextDocument::ImageResource, QUrl(format.name())));
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    // A format without its own size is shown at the image's pixels; the goal is in twips, e.g. 200
    // pixels give 3000 twips.
    const double shownWidth = format.width() > 0 ? format.width() : image.width();
    const double shownHeight = format.height() > 0 ? format.height() : image.height();
    return pictGroup("pngblip", png, image.width(), image.height(), int(std::lround(shownWidth * kTwipsPerPixel)),
                     int(std::lround(shownHeight * kTwipsPerPixel)), 100, 100);
}
}  // namespace

QTextImageFormat RtfPicture::toFormat(QTextDocument* document) const
{
    QImage image;
    // Only PNG and JPEG data are decoded; any other kind, or data that fails to load, leaves the
    // image null, and the picture is kept rather than shown.
    if (kind == Kind::Png || kind == Kind::Jpeg)
        image.loadFromData(data, kind == Kind::Png ? "PNG" : "JPEG");
    const bool shown = !image.isNull();

    // The size on screen: the goal size when given; else the bitmap's
    // pixels, or a metafile's extent in hundredths of a millimetre.
    double w, h;
    if (goalWidth > 0 && goalHeight > 0) {
        w = goalWidth / kTwipsPerPixel;
        h = goalHeight / kTwipsPerPixel;
    } else if (shown) {
        w = image.width();
        h = image.height();
    } else {
        // E.g. a metafile 2540 hundredths of a millimetre wide is one inch, 96 pixels.
        w = width * kPixelsPerHimetric;
        h = height * kPixelsPerHimetric;
    }
    // The scale applies after the base size: a goal of 1500 twips is 100 pixels, and at
    // \picscalex50 it becomes 50.
    w = boundedPixels(w * scaleX / 100.0);
    h = boundedPixels(h * scaleY / 100.0);

    QTextImageFormat format;
    if (shown) {
        format.setName(resourceName(data));
        format.setProperty(kKind, int(kind));
        format.setProperty(kData, data);
        // Without \picw or \pich, the image's pixels stand in, so the group written back names a
        // size.
        format.setProperty(kWidth, width > 0 ? width : image.width());
        format.setProperty(kHeight, height > 0 ? height : image.height());
        format.setProperty(kGoalWidth, goalWidth);
        format.setProperty(kGoalHeight, goalHeight);
        format.setProperty(kScaleX, scaleX);
        format.setProperty(kScaleY, scaleY);
    } else {
        // A light grey box stands for what cannot be shown; it is drawn at the format's size.
        image = QImage(8, 8, QImage::Format_RGB32);
        image.fill(QColor(0xE0, 0xE0, 0xE0));
        // The name comes from the whole group, so two unshown pictures with the same data but
        // different groups get different names.
        format.setName(resourceName(group));
        format.setProperty(kGroup, group);
    }
    // The image is registered before the format is returned, so the layout finds it when it draws
    // the object character.
    document->addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
    format.setWidth(w);
    format.setHeight(h);
    return format;
}

void RtfPicture::keepAs(QTextImageFormat* format, const QByteArray& rtf)
{
    format->setProperty(kGroup, rtf);
}

// A kept group (an unshown picture, or an object's picture) wins over stored bytes; a format with
// neither is a picture pasted in the editor.
QByteArray RtfPicture::rtfOf(const QTextImageFormat& format, const QTextDocument* document)
{
    const QByteArray group = format.property(kGroup).toByteArray();
    if (!group.isEmpty())
        return group;
    const QByteArray data = format.property(kData).toByteArray();
    if (data.isEmpty())
        return rtfOfImage(format, document);
    // Only PNG and JPEG pictures carry data here, so any kind but JPEG is written as PNG.
    const char* blip = format.intProperty(kKind) == int(Kind::Jpeg) ? "jpegblip" : "pngblip";
    return pictGroup(blip, data, format.intProperty(kWidth), format.intProperty(kHeight),
                     format.intProperty(kGoalWidth), format.intProperty(kGoalHeight), format.intProperty(kScaleX),
                     format.intProperty(kScaleY));
}

// QTextDocument's blocks run in document order, table cells included; only names that have a
// resource in `from` are copied.
void RtfPicture::copyImages(const QTextDocument& from, QTextDocument* to)
{
    for (QTextBlock block = from.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant image = from.resource(QTextDocument::ImageResource, name);
            if (image.isValid())
                to->addResource(QTextDocument::ImageResource, name, image);
        }
    }
}
