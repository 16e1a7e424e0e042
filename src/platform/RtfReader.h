#pragma once

#include "platform/RtfPicture.h"
#include "platform/RtfToken.h"
#include "platform/RtfTokenizer.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>

class QTextBlock;
class QTextDocument;

// Reads the RTF that the rich-text editors of the Windows program, Orbeka and
// WordPad-like editors write into a QTextDocument. Text, character formats and
// paragraph formats of the common subset are kept, and so are pictures
// (see RtfPicture), tables and hyperlinks; objects, headers, footnotes and
// document information are skipped. Malformed input never throws: whatever
// could be read up to the fault is kept.
class RtfReader {
public:
    // Replaces the document's content.
    static void read(const QByteArray& rtf, QTextDocument* document);
    // A value from the database: characters beyond ASCII are taken as they are.
    static void read(const QString& rtf, QTextDocument* document);
    // A memo column: RTF when it starts with "{\rtf", plain text otherwise.
    static void readStoredText(const QString& value, QTextDocument* document);

    static bool isRtf(const QByteArray& value);
    static bool isRtf(const QString& value);
    // Qt keeps an empty paragraph before a table at the start of a text and
    // after a table at its end; they are none of the text's own paragraphs.
    static bool isTableFiller(const QTextBlock& block);

    // Groups nested deeper than this share their parent's state.
    static constexpr int kMaxDepth = 200;
    static constexpr int kMaxTabStops = 64;
    static constexpr int kMaxTableEntries = 4096;
    static constexpr int kMaxCells = 63;  // cells of a table row

private:
    enum class Destination { Text, Skip, FontTable, ColorTable, Picture, FieldInstruction };

    struct CharState {
        int font = -1;
        int halfPoints = 0;  // 0: not given
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        int foreground = -1;  // colour table index; -1 is "auto"
        int background = -1;
        QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
        bool hidden = false;   // \v: kept out of the text
        bool deleted = false;  // \deleted: a tracked deletion, kept out as well
        QString href;          // the target of the hyperlink field the text is the result of
    };

    struct ParaState {
        Qt::Alignment alignment = Qt::AlignLeft;
        int leftTwips = 0;
        int rightTwips = 0;
        int firstTwips = 0;
        int beforeTwips = 0;
        int afterTwips = 0;
        QTextOption::TabType nextTabType = QTextOption::LeftTab;
        QList<QTextOption::Tab> tabs;  // positions in twips from the left margin
        bool inTable = false;  // \intbl
    };

    struct Group {
        CharState chars;
        ParaState para;
        Destination destination = Destination::Text;
        int unicodeSkip = 1;  // \ucN
        bool starred = false;  // \* seen: the next word is skipped unless it is known
        qsizetype start = 0;   // offset of the group's "{" in the source
        bool opensPicture = false;  // the group's \pict started the picture being read
    };

    struct Run {
        QString text;
        QTextCharFormat format;
    };

    struct Paragraph {
        QTextBlockFormat block;
        QTextCharFormat chars;
        QList<Run> runs;
    };
    using Cell = QList<Paragraph>;

    struct TableRow {
        QList<Cell> cells;
        QList<int> cellRights;  // \cellx: right edge of each cell (twips)
        int left = 0;           // \trleft
        int gap = 0;            // \trgaph: half the space between cells
    };

    struct FontEntry {
        QString name;
        int codePage = 0;  // 0: the document's
    };

    explicit RtfReader(QTextDocument* document);
    void run(const QByteArray& rtf);

    void handle(const RtfToken& token);
    void openGroup();
    void closeGroup();
    void handleWord(const QByteArray& word, bool hasParam, int param);
    bool handleDestinationWord(const QByteArray& word);
    void handleStarredWord(const QByteArray& word);
    bool handleCharWord(const QByteArray& word, bool hasParam, int param);
    bool handleParaWord(const QByteArray& word, bool hasParam, int param);
    bool handleSpecialWord(const QByteArray& word, bool hasParam, int param);
    void handleSymbol(char symbol);
    void handleUnicode(int value);
    void handleText(const QByteArray& bytes);
    void handleFontTableWord(const QByteArray& word, bool hasParam, int param);
    void handleColorTableWord(const QByteArray& word, int param);
    void handleTableText(const QByteArray& bytes);
    bool handlePictureWord(const QByteArray& word, int param);
    bool handleTableWord(const QByteArray& word, int param);
    void startPicture();
    void finishPicture();
    void appendInstruction(const QString& text);
    void finishFontEntry();
    void finishColorEntry();
    bool consumeUnicodeFallback(const RtfToken& token);

    void appendBytes(const QByteArray& bytes);
    void flushBytes();
    void appendText(const QString& text);
    void appendRun(const QString& text, const QTextCharFormat& format);
    Paragraph takeParagraph();
    bool inTable() const;
    void endParagraph();
    void endCell();
    void endRow();
    void flushTable();
    void insertParagraph(QTextCursor& cursor, const Paragraph& paragraph, bool useCurrentBlock);
    void finish();

    int currentCodePage() const;
    QTextCharFormat currentCharFormat() const;
    QTextBlockFormat currentBlockFormat() const;
    static QList<QTextOption::Tab> tabPositions(const ParaState& para);

    Group& top() { return m_groups.last(); }
    const Group& top() const { return m_groups.last(); }

    QTextDocument* m_document;
    QTextCursor m_cursor;
    RtfTokenizer* m_tokenizer = nullptr;
    QList<Group> m_groups;
    int m_overflowDepth = 0;   // groups beyond kMaxDepth
    bool m_finished = false;   // the outermost group has closed
    int m_skipFallback = 0;    // bytes still to skip after a \uN
    int m_codePage = 1252;     // \ansicpg
    int m_defaultFont = 0;     // \deffN
    QHash<int, FontEntry> m_fonts;
    int m_fontEntry = -1;      // entry being read in the font table
    QByteArray m_fontNameBytes;
    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;
    QByteArray m_pendingBytes;
    int m_pendingCodePage = 1252;
    QList<Run> m_runs;
    int m_paragraphs = 0;
    bool m_blockUnused = true;  // the cursor's block is still empty and unused
    bool m_pageBreakBefore = false;
    RtfPicture m_picture;        // the picture being read
    QByteArray m_pictureHex;
    QByteArray m_pictureBinary;
    QString m_fieldInstruction;  // of the field being read
    TableRow m_rowDefinition;    // \trowd ... \cellx of the row being read
    Cell m_cell;                 // the paragraphs of the cell being read
    QList<Cell> m_rowCells;
    QList<TableRow> m_tableRows; // finished rows of the table being read
};
