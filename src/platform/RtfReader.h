#pragma once

#include "platform/RtfKeptPart.h"
#include "platform/RtfPicture.h"
#include "platform/RtfTableGrid.h"
#include "platform/RtfTableModel.h"
#include "platform/RtfToken.h"
#include "platform/RtfTokenizer.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextOption>

class QTextBlock;
class QTextTable;
class QTextTableCell;
class QTextDocument;

// Reads the RTF that the rich-text editors of the Windows program, Orbeka and
// WordPad-like editors write into a QTextDocument. Text, character formats and
// paragraph formats of the common subset are kept, and so are pictures
// (see RtfPicture), tables (merged cells, borders, tables within cells) and
// hyperlinks. What the editor cannot show (objects, footnotes, comments,
// bookmarks, other fields, section breaks, shapes, style sheets and the like)
// is kept as it was read (see RtfKeptPart). Malformed input never throws:
// whatever could be read up to the fault is kept.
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
    // A place of a table's grid where the row has no cell (a shorter row).
    static bool isMissingCell(const QTextTableCell& cell);
    // The code page of the font the text was read in (its \fcharset, or the
    // document's \ansicpg): what the bytes of a kept part within it mean.
    static int codePageOf(const QTextCharFormat& format);
    // The target of a HYPERLINK field instruction ("url#mark"); empty for other fields.
    static QString hyperlinkTargetOf(const QString& instruction);
    // The left edge of a table as read (\trleft, twips).
    static int tableLeft(const QTextTable* table);

    // Groups nested deeper than this share their parent's state.
    static constexpr int kMaxDepth = 200;
    static constexpr int kMaxTabStops = 64;
    static constexpr int kMaxTableEntries = 4096;  // fonts and colours
    static constexpr int kMaxTableDepth = 16;      // tables within tables
    static constexpr qsizetype kMaxGridCells = 100000;  // places of one table's grid

private:
    enum class Destination { Text, Skip, FontTable, ColorTable, Picture, FieldInstruction };
    enum class KeptKind { Object, Field, Footnote, Note, Other };
    enum class BorderSide { None, Paragraph, CellTop, CellLeft, CellBottom, CellRight, RowTop, RowLeft, RowBottom, RowRight,
                            RowHorizontal, RowVertical };

    struct CharState {
        int font = -1;
        int halfPoints = 0;  // 0: not given
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QByteArray underlineWord;  // a kind Qt draws as a single line (\uldb)
        bool strike = false;
        bool doubleStrike = false;  // \striked1
        QFont::Capitalization caps = QFont::MixedCase;
        QByteArray words;      // words Qt cannot hold, written back as read
        int foreground = -1;  // colour table index; -1 is "auto"
        int background = -1;
        QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
        bool hidden = false;   // \v: kept out of the text
        bool listText = false; // a list paragraph's bullet or number (\listtext)
        bool deleted = false;  // \deleted: a tracked deletion, kept out as well
        QString href;          // the target of the hyperlink field the text is the result of
        QString linkInstruction;  // that field's instruction as read
        QString linkTip;          // its \o tip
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
        QByteArray nextTabLeader;      // \tldot and the like before the next stop
        QList<QPair<int, QByteArray>> tabLeaders;  // stop (twips) and its leader word
        int tableDepth = 0;  // \intbl, \itapN: 0 outside tables
        int lineSpacing = 0;  // \sl (twips; negative: exactly), 0: single
        bool lineMultiple = false;  // \slmult1: \sl is in 240ths of a line
        bool pageBreakBefore = false;  // \pagebb
        QByteArray words;  // words Qt cannot hold (\keepn, \s2, \ls1)
        QByteArray frame;  // borders and shading, as read
        int shadingColor = -1, patternColor = -1, shading = 0;  // \cbpat, \cfpat, \shading
    };

    struct Group {
        CharState chars;
        ParaState para;
        Destination destination = Destination::Text;
        int unicodeSkip = 1;  // \ucN
        bool starred = false;  // \* seen: the next word is skipped unless it is known
        qsizetype start = 0;        // offset of the group's "{" in the source
        qsizetype starStart = 0;    // offset of that \*
        qsizetype pictureStart = 0; // offset of the \pict that started the picture being read
        bool opensPicture = false;  // the group's \pict started the picture being read
        bool kept = false;       // within a kept part: read for its shown text only
        bool capture = false;    // its text is the kept part's shown text or tool tip
        bool opensKept = false;  // the group's end ends the kept part
        bool nestProps = false;  // within \nesttableprops: the row definition of a table within a cell
    };

    // The kept part being read.
    struct KeptRead {
        KeptKind kind = KeptKind::Other;
        qsizetype start = 0;  // offset of the destination word (or its \*)
        QTextCharFormat around;
        QString text;
        QString instruction;
        QTextImageFormat picture;
        bool hasPicture = false;
        int unicodeSkip = 1;  // \ucN where it began
        bool anchored = false;  // marks a place of the text (a bookmark's end)
    };

    // The table being read at one depth (1: in the text; 2: within a cell of that ...).
    struct TableLevel {
        RtfTableRow definition;
        RtfCellDefinition pendingCell;
        RtfCell cell;
        QList<RtfCell> rowCells;
        QList<RtfTableRow> rows;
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
    bool handleTableWord(const QByteArray& word, bool hasParam, int param);
    bool handleBorderWord(const QByteArray& word, bool hasParam, int param);
    bool handleKeptFormatWord(const QByteArray& word, bool hasParam, int param);
    bool handleRowWord(const QByteArray& word, bool hasParam, int param);
    bool handleCarriedWord(const QByteArray& word, bool hasParam, int param);
    void appendHidden(const QString& text, const QTextCharFormat& format);
    void flushHidden();
    QColor shadingColor(int background, int pattern, int shading) const;
    void startPicture();
    void finishPicture();
    void appendInstruction(const QString& text);
    void finishFontEntry();
    void finishColorEntry();
    bool consumeUnicodeFallback(const RtfToken& token);

    bool isolated() const;
    void startKept(KeptKind kind, bool capture);
    void cancelKept();
    void finishKept();
    void appendKept(const RtfKeptPart& part, const QTextCharFormat& around, qsizetype start, qsizetype end);
    void appendKeptWord();
    void startSection();
    void finishSection();
    void keepInHeader(const QByteArray& rtf);
    QByteArray tokenSource() const;

    void appendBytes(const QByteArray& bytes);
    void flushBytes();
    void appendText(const QString& text);
    void appendRun(const QString& text, const QTextCharFormat& format);
    void addRun(const QString& text, const QTextCharFormat& format);
    RtfParagraph takeParagraph();
    int paragraphDepth() const;
    int definitionDepth() const;
    TableLevel& level(int depth);
    int* borderTarget();
    void endParagraph();
    void endCell(int depth);
    void endRow(int depth);
    void closeTablesBelow(int depth);
    void flushTable();
    void insertTable(QTextCursor& cursor, const QList<RtfTableRow>& rows);
    void insertCell(QTextCursor& cursor, const RtfCell& cell);
    QTextTableCellFormat cellFormat(const RtfTableGrid::Cell& cell) const;
    void insertParagraph(QTextCursor& cursor, const RtfParagraph& paragraph, bool useCurrentBlock);
    void finish();
    void keepTables();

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
    qsizetype m_wordStart = 0; // offset of the control word being handled (or of its \*)
    int m_codePage = 1252;     // \ansicpg
    int m_defaultFont = 0;     // \deffN
    QHash<int, FontEntry> m_fonts;
    int m_fontEntry = -1;      // entry being read in the font table
    QString m_fontName;        // of that entry, so far
    QByteArray m_fontNameBytes;
    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;
    QByteArray m_pendingBytes;
    int m_pendingCodePage = 1252;
    QList<RtfRun> m_runs;
    int m_paragraphs = 0;
    bool m_blockUnused = true;  // the cursor's block is still empty and unused
    bool m_pageBreakBefore = false;
    bool m_bodyStarted = false; // text, a paragraph or a shown part has been read
    RtfPicture m_picture;        // the picture being read
    QByteArray m_pictureHex;
    QByteArray m_pictureBinary;
    QString m_fieldInstruction;  // of the field being read
    KeptRead m_kept;             // valid while a group with opensKept is open
    qsizetype m_lastKeptEnd = -1;  // where the kept part that is the last run ends
    int m_footnotes = 0;
    bool m_sectionPending = false; // \sect read; its section words follow
    RtfKeptPart m_section;
    qsizetype m_sectionStart = 0;
    QByteArray m_keptHeader;
    QString m_hiddenText;        // hidden text read, not yet a kept part
    QTextCharFormat m_hiddenFormat;
    QByteArray m_hiddenWords;    // \v, \deleted
    QList<TableLevel> m_levels;  // tables being read, outermost first
    BorderSide m_borderSide = BorderSide::None;
};
