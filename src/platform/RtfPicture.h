#pragma once

#include <QByteArray>
#include <QTextImageFormat>

class QTextDocument;

// A picture of an RTF text (a \pict group). PNG and JPEG pictures are shown
// and written back with their original bytes and sizes. Pictures this
// program cannot show (metafiles, device-dependent bitmaps, broken data) are
// shown as a grey box of their size and written back as the very group they
// were read from, so editing a text never loses them.
class RtfPicture {
public:
    enum class Kind { None, Png, Jpeg, Other };

    Kind kind = Kind::None;      // None: no picture type was named
    QByteArray data;             // the decoded picture bytes
    int width = 0, height = 0;   // \picw, \pich
    int goalWidth = 0, goalHeight = 0;  // \picwgoal, \pichgoal (twips)
    int scaleX = 100, scaleY = 100;     // \picscalex, \picscaley (percent)
    QByteArray group;            // the group as read from its \pict on, closed by its "}"

    // Registers the picture as an image of the document and returns the
    // format of its object character.
    QTextImageFormat toFormat(QTextDocument* document) const;

    // The RTF of a picture in a document: the group as read (from \pict on)
    // for a kept picture, a \pict group with the original bytes for a PNG or JPEG
    // picture, a PNG of the document's image otherwise (a pasted picture);
    // empty when the document holds no such image.
    static QByteArray rtfOf(const QTextImageFormat& format, const QTextDocument* document);

    // Makes a picture stand for `rtf` (an object whose picture it is): it is
    // written back as that.
    static void keepAs(QTextImageFormat* format, const QByteArray& rtf);

    // Copies the images the pictures of `from` show into `to` (inserting a
    // fragment of one document into another carries no images).
    static void copyImages(const QTextDocument& from, QTextDocument* to);
};
