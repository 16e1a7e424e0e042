#pragma once

#include <QByteArray>
#include <memory>

class QTextCursor;
class QTextDocument;

// Moves rich text from one document into another: a text block, a paste, a
// drop. Kept parts (see RtfKeptPart) and carried format words (see
// RtfFormatWords: a border's colour, a cell's shading) name fonts and
// colours by their number in the tables of the text they were read from;
// inserted into a text whose tables give those numbers other fonts, a field
// in a Central European font would turn Cyrillic, a blue border red. So
// their numbers are changed to those of the same fonts and colours in the
// target, which takes in what it lacks.
class RtfInsertion {
public:
    // Inserts all of `block` at `cursor` (replacing its selection) as one
    // undoable edit; its kept parts are renumbered and its pictures' images
    // copied into the cursor's document.
    static void insert(QTextDocument* block, QTextCursor& cursor);

    // Makes the kept parts and carried format words of `block` name the
    // numbers the same fonts and colours have in `target`'s tables; adds the
    // missing ones there.
    static void adoptTables(QTextDocument* block, QTextDocument* target);

    // The selection as a document of its own: text, kept parts, pictures
    // with their images, and the source's font and colour tables, which its
    // kept parts name.
    static std::unique_ptr<QTextDocument> copyOf(const QTextCursor& selection);
};
