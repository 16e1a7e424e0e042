/*
 * Reads RTF bytes into a QTextDocument in one pass over the tokenizer's tokens. A stack of Group
 * states follows the braces, each holding the destination, character and paragraph state its words
 * set. Text bytes are buffered per code page, decoded and gathered into runs, and each \par turns
 * the runs into a paragraph: straight into the document, or into the current cell of a TableLevel.
 * What cannot be shown (fields, objects, notes, hidden text, unknown starred destinations) is cut
 * from the source and kept as object characters via RtfKeptPart. finish closes what the input left
 * open and stores font and colour tables.
 */
#include "platform/RtfReader.h"

#include "platform/RtfCodePage.h"
#include "platform/RtfFormatWords.h"
#include "platform/RtfTableGrid.h"
#include "platform/RtfWriter.h"
#include "platform/Windows1252.h"

#include <QLocale>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextTable>

namespace {
constexpr int kMaxTwips = 31680;      // 22 inches: beyond any page
constexpr int kMaxHalfPoints = 3276;  // 1638 pt
constexpr int kMaxFontNameBytes = 256;
constexpr double kTwipsPerPixel = 15.0;  // 1440 twips per inch at 96 pixels per inch
// Marks the empty paragraph Qt keeps before a table at the start of a text.
constexpr int kTableFillerProperty = QTextFormat::UserProperty + 0x5240;
// Marks a place of a table's grid where the row has no cell.
constexpr int kMissingCellProperty = QTextFormat::UserProperty + 0x5241;
// The table's left edge as read (\trleft), in twips.
constexpr int kTableLeftProperty = QTextFormat::UserProperty + 0x5242;
// The code page of the text's font, where it is not Windows-1252.
constexpr int kCodePageProperty = QTextFormat::UserProperty + 0x5243;
constexpr int kMaxFontNumber = 32767;  // numbers beyond are not kept for the writer
// The longest shown text of a kept part; a longer one is cut with an ellipsis.
constexpr qsizetype kMaxShownText = 200;
// The longest tool tip, and the most text a capturing kept part collects while it is read.
constexpr qsizetype kMaxToolTip = 1000;

// A table's left edge may lie further out than a page (see RtfTableGrid).
constexpr int kMaxCellTwips = 2000000;

// E.g. \li100000 becomes 31680 and \li-40000 becomes -31680.
int clampTwips(int value) { return qBound(-kMaxTwips, value, kMaxTwips); }

// Destinations whose content is not part of the visible text: kept as read.
const QSet<QByteArray>& keptDestinations()
{
    // Each name starts a kept part when met as a destination word; before the body, unanchored
    // ones go to the document's header.
    static const QSet<QByteArray> names = {
        "objdata", "shp", "shpinst",
        "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
        "atnid", "atrfstart", "atrfend", "info",
        "stylesheet", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator",
        "xmlnstbl", "latentstyles", "datastore", "themedata", "colorschememapping", "pgdsctbl",
        "bkmkend", "comment", "author", "title", "subject", "keywords",
        "operator", "doccomm", "company", "creatim", "revtim", "printim", "buptim", "tc", "txe",
        "xe", "rxe", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn",
        "pnseclvl", "mmathPr", "filetbl", "userprops", "docvar", "template", "background",
        "private", "fchars", "lchars", "do", "sp", "sn", "sv",
    };
    return names;
}

// Destinations that only repeat what is read elsewhere: a picture for
// readers without shapes, text for readers without tables within cells,
// the numbering of a list paragraph (its bullet is read as text).
const QSet<QByteArray>& droppedDestinations()
{
    // The groups of these words are skipped whole.
    static const QSet<QByteArray> names = {"nonshppict", "nonesttables", "pn"};
    return names;
}

// Characters a writer fills in (a footnote's number, a page number): kept as read.
const QSet<QByteArray>& keptCharacterWords()
{
    // Each of these words becomes a hidden kept part whose source is the word itself, so it is
    // written back where it stood.
    static const QSet<QByteArray> names = {
        "chftn", "chatn", "chpgn", "chdate", "chdpl", "chdpa", "chtime", "sectnum", "chftnsep", "chftnsepc",
    };
    return names;
}

// The words after \sect that describe the section it begins.
bool isSectionWord(const QByteArray& word)
{
    // Matched by prefix, so \sectd, \pgwsxn, \margl and \colsx all count; \sect alone starts the
    // next section and so ends this one.
    static const QByteArray prefixes[] = {
        "sect", "sbk", "pgn", "pgw", "pgh", "marg", "cols", "colno", "colsr", "colw", "linex", "linemod",
        "linestart", "linerestart", "lineppage", "linecont", "titlepg", "endnhere", "headery", "footery",
        "gutter", "lndscpsxn", "vertal", "ltrsect", "rtlsect", "stextflow", "sftn", "saftn", "binfsxn",
        "binsxn", "pgbrdr",
    };
    if (word == "sect")
        return false;  // the next section break
    for (const QByteArray& prefix : prefixes)
        if (word.startsWith(prefix))
            return true;
    return false;
}

// Parts merge only when nothing but spaces, CR, LF and tabs lies between them.
bool onlyBlanks(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t')
            return false;
    return true;
}

bool isUnderlineWord(const QByteArray& word)
{
    return word == "ul" || (word.startsWith("ul") && word != "ulnone" && word != "ulc");
}

// A switch without a parameter, or with a nonzero one, is on: \b and \b1 set bold, \b0 clears it.
bool switchValue(bool hasParam, int param) { return !hasParam || param != 0; }

// Underline kinds Qt draws as they are; the others are drawn as a single line.
QTextCharFormat::UnderlineStyle underlineStyleOf(const QByteArray& word)
{
    if (word == "uld")
        return QTextCharFormat::DotLine;
    if (word == "uldash")
        return QTextCharFormat::DashUnderline;
    if (word == "uldashd")
        return QTextCharFormat::DashDotLine;
    if (word == "uldashdd")
        return QTextCharFormat::DashDotDotLine;
    if (word == "ulwave")
        return QTextCharFormat::WaveUnderline;
    return QTextCharFormat::SingleUnderline;
}

// Shows what Qt can of a run's carried words: letter spacing, scaling and
// raised or lowered text.
void applyCharWords(QTextCharFormat* format, const QByteArray& words, int halfPoints)
{
    // The whole word string is stored so it can be written again; only the parts Qt can show are
    // applied here.
    format->setProperty(RtfFormatWords::kCharWords, words);
    // Splitting at backslashes gives an empty first piece, which matches no name.
    for (const QByteArray& word : words.split('\\')) {
        qsizetype digits = 0;
        // The name ends at the first digit or minus: "expndtw-20" gives the name "expndtw" and the
        // parameter -20.
        while (digits < word.size() && !(word[digits] == '-' || (word[digits] >= '0' && word[digits] <= '9')))
            ++digits;
        const QByteArray name = word.left(digits);
        const bool hasParam = digits < word.size();
        const int param = word.mid(digits).toInt();
        if (name == "expndtw" || name == "expnd") {
            format->setFontLetterSpacingType(QFont::AbsoluteSpacing);
            // \expnd is in quarter points of five twips each, \expndtw in twips; e.g. \expnd4 is
            // 20 twips, about 1.33 pixels.
            format->setFontLetterSpacing((name == "expnd" ? param * 5 : param) / kTwipsPerPixel);
        } else if (name == "charscalex" && param > 0) {
            // Qt's stretch is a percentage like \charscalex, held here between 1 and 4000.
            format->setFontStretch(qBound(1, param, 4000));
        } else if (name == "up" || name == "dn") {
            const int shift = hasParam ? param : 6;
            format->setBaselineOffset((name == "up" ? shift : -shift) * 100.0 / halfPoints);
        }
    }
}

// Character words Qt cannot hold as they are: carried with the run.
const QSet<QByteArray>& carriedCharWords()
{
    static const QSet<QByteArray> names = {
        "lang", "langfe", "langnp", "langfenp", "noproof", "expnd", "expndtw", "charscalex", "up", "dn",
        "kerning", "outl", "shad", "embo", "impr", "cs", "ulc", "chshdng", "chcfpat", "revised", "revauth",
        "revdttm", "revauthdel", "revdttmdel",
    };
    return names;
}

// Paragraph words Qt cannot hold: carried with the paragraph.
const QSet<QByteArray>& carriedParaWords()
{
    static const QSet<QByteArray> names = {
        "keep", "keepn", "s", "ls", "ilvl", "outlinelevel", "widctlpar", "nowidctlpar", "noline",
        "contextualspace", "sbauto", "saauto", "hyphpar",
    };
    return names;
}

// E.g. with the prefix "bg", \bgdkcross matches and \bg alone does not.
bool isShadingPattern(const QByteArray& word, const char* prefix)
{
    static const QByteArray patterns[] = {"horiz", "vert", "fdiag", "bdiag", "cross", "dcross", "dkhoriz",
                                          "dkvert", "dkfdiag", "dkbdiag", "dkcross", "dkdcross"};
    if (!word.startsWith(prefix))
        return false;
    const QByteArray rest = word.mid(qstrlen(prefix));
    return std::find(std::begin(patterns), std::end(patterns), rest) != std::end(patterns);
}

const QSet<QByteArray>& tabLeaderWords()
{
    static const QSet<QByteArray> names = {"tldot", "tlmdot", "tlhyph", "tlul", "tlth", "tleq"};
    return names;
}

// The words of a row definition this reader keeps for the row.
bool isCarriedRowWord(const QByteArray& word)
{
    static const QSet<QByteArray> handled = {"trowd", "trleft", "trgaph", "trbrdrt", "trbrdrl", "trbrdrb",
                                             "trbrdrr", "trbrdrh", "trbrdrv"};
    // Row words not read by handleTableWord or handleBorderWord are carried, e.g. \trrh300,
    // \tblind0 or \lastrow; \trleft is read as the row's left edge.
    return (word.startsWith("tr") || word.startsWith("tbl") || word == "lastrow") && !handled.contains(word)
        && word != "tx" && word != "tb" && word != "tqr" && word != "tqc" && word != "tqdec";
}

// The words of a cell definition this reader keeps for the cell.
bool isCarriedCellWord(const QByteArray& word)
{
    static const QSet<QByteArray> handled = {"clmgf", "clmrg", "clvmgf", "clvmrg", "clbrdrt", "clbrdrl",
                                             "clbrdrb", "clbrdrr", "cell", "cellx"};
    // E.g. \clvertalc and \clcbpat2 are carried; the merge and border words, and \cellx, are read
    // elsewhere.
    return word.startsWith("cl") && !handled.contains(word);
}

QString specialCharacter(const QByteArray& word)
{
    // An unknown word gives an empty string, which handleSpecialWord takes as not handled.
    static const QHash<QByteArray, char16_t> table = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"emspace", 0x2003}, {"enspace", 0x2002},
        {"qmspace", 0x2005}, {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D}, {"zwnj", 0x200C},
        {"zwbo", 0x200B},
    };
    const auto it = table.constFind(word);
    return it == table.constEnd() ? QString() : QString(QChar(*it));
}

// Keeps tabs and line separators; drops other control characters and
// surrogates without a partner, which a text layout cannot show.
QString cleanText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // CR, LF and other control characters are dropped here, because paragraphs are blocks; the
        // line separator U+2028 lies above this range and stays.
        if (c.unicode() < 0x20 && c != u'\t')
            continue;
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                clean.append(c);
                clean.append(text[++i]);
            } else {
                clean.append(QChar::ReplacementCharacter);
            }
            continue;
        }
        if (c.isLowSurrogate()) {
            clean.append(QChar::ReplacementCharacter);
            continue;
        }
        clean.append(c);
    }
    return clean;
}

// The target of a HYPERLINK field instruction: HYPERLINK "url" [\l "mark"]
// [\o "tip"] ...; empty for other fields.
QString hyperlinkTarget(const QString& instruction, QString* tip = nullptr)
{
    // Splits the instruction into arguments and remembers which were quoted; the first argument
    // must be HYPERLINK in any case. The first quoted argument, or else the first bare word that
    // is no switch, is the target. E.g. HYPERLINK "a" \l "b" gives "a#b".
    QStringList arguments;
    QList<bool> quoted;  // a quoted argument is never a switch (a network path "\\\\server\\share")
    for (qsizetype i = 0; i < instruction.size();) {
        if (instruction[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype end;
        if (instruction[i] == u'"') {
            // Within quotes \" is a quote and \\ a backslash.
            QString argument;
            // An unclosed quote runs to the end of the instruction.
            for (end = i + 1; end < instruction.size() && instruction[end] != u'"'; ++end) {
                if (instruction[end] == u'\\' && end + 1 < instruction.size()
                    && (instruction[end + 1] == u'"' || instruction[end + 1] == u'\\'))
                    ++end;
                argument.append(instruction[end]);
            }
            arguments.append(argument);
            quoted.append(true);
            i = end + 1;
            continue;
        }
        end = i;
        while (end < instruction.size() && !instruction[end].isSpace())
            ++end;
        arguments.append(instruction.mid(i, end - i));
        quoted.append(false);
        i = end;
    }
    if (arguments.isEmpty() || arguments.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString url, mark;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (quoted[i]) {
            if (url.isEmpty())
                url = argument;
            continue;
        }
        // \l and \o take the argument after them; \o and \t skip their value when no tip is
        // wanted.
        if (argument == QLatin1String("\\l") && i + 1 < arguments.size())
            mark = arguments[++i];
        else if (argument == QLatin1String("\\o") && i + 1 < arguments.size() && tip)
            *tip = arguments[++i];
        else if ((argument == QLatin1String("\\o") || argument == QLatin1String("\\t")) && i + 1 < arguments.size())
            ++i;  // a tip or a target frame
        else if (!argument.startsWith(u'\\') && url.isEmpty())
            url = argument;
    }
    return mark.isEmpty() ? url : url + u'#' + mark;
}

// A database value is already decoded: characters beyond ASCII are handed to
// the reader as Unicode escapes so that no code page can change them.
// The data of a \binN are N bytes, one a character.
QByteArray bytesOfStoredText(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A doubled backslash is an escaped one and is copied as a pair, so its second half is
        // never read as the start of a control.
        if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'\\') {
            bytes.append("\\\\");
            ++i;
            continue;
        }
        if (c == u'\\' && i + 1 < text.size() && text[i + 1].unicode() >= 0x80) {
            // A control symbol beyond ASCII means nothing; an empty group
            // keeps the words around it apart.
            bytes.append("{}");
            ++i;
            continue;
        }
        // For \binN, at most ten digits give N, and one space after them belongs to the word. The
        // next N characters are turned back into bytes: directly up to U+00FF, through
        // Windows-1252 above, and '?' where that fails.
        if (c == u'\\' && QStringView(text).mid(i + 1, 3) == QLatin1String("bin")) {
            qsizetype end = i + 4;
            while (end < text.size() && text[end].isDigit() && end - i < 14)
                ++end;
            const qint64 count = QStringView(text).mid(i + 4, end - i - 4).toLongLong();
            if (end < text.size() && text[end] == u' ')
                ++end;
            bytes.append(QStringView(text).mid(i, end - i).toLatin1());
            for (qint64 n = 0; n < count && end < text.size(); ++n, ++end) {
                const QChar data = text[end];
                const int byte = data.unicode() < 0x100 ? data.unicode() : Windows1252::byteFor(data);
                bytes.append(char(byte < 0 ? '?' : byte));
            }
            // The loop's ++i then lands on the first character after the data.
            i = end - 1;
            continue;
        }
        if (c.unicode() < 0x80)
            bytes.append(char(c.unicode()));
        else
            bytes.append("{\\uc0\\u" + QByteArray::number(int(c.unicode())) + "}");
    }
    return bytes;
}

QString shownPartText(const QString& text, qsizetype limit)
{
    // Runs of whitespace collapse to one blank before control and object characters are removed;
    // with a limit of 200, a longer text keeps 199 characters and an ellipsis.
    QString shown = text.simplified();
    shown.removeIf([](QChar c) { return c.unicode() < 0x20 || c == QChar::ObjectReplacementCharacter; });
    return shown.size() > limit ? shown.left(limit - 1) + QChar(0x2026) : shown;
}
}  // namespace

void RtfReader::read(const QByteArray& rtf, QTextDocument* document)
{
    RtfReader reader(document);
    reader.run(rtf);
}

void RtfReader::read(const QString& rtf, QTextDocument* document)
{
    // A database string becomes ASCII RTF bytes first, so the document's code page cannot change
    // its characters beyond ASCII.
    read(bytesOfStoredText(rtf), document);
}

void RtfReader::readStoredText(const QString& value, QTextDocument* document)
{
    if (isRtf(value)) {
        read(value, document);
        return;
    }
    QString text = value;
    // Plain text: CR LF and lone CR both become LF, so each line becomes one block.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    document->clear();
    document->setPlainText(text);
}

bool RtfReader::isRtf(const QByteArray& value)
{
    // Leading blanks are allowed; the match of "{\rtf" is case-sensitive.
    return value.trimmed().startsWith("{\\rtf");
}

bool RtfReader::isRtf(const QString& value)
{
    qsizetype i = 0;
    while (i < value.size() && value[i].isSpace())
        ++i;
    return QStringView(value).mid(i).startsWith(QLatin1String("{\\rtf"));
}

RtfReader::RtfReader(QTextDocument* document)
    : m_document(document)
{
    // The header kept from an earlier text is cleared too, so reading into a used document leaves
    // none of it.
    m_document->clear();
    RtfKeptPart::setHeader(m_document, {});
    m_cursor = QTextCursor(m_document);
    // The bottom group holds the state outside the outermost brace; the document's own group goes
    // on top of it, which is why closeGroup stops at two.
    m_groups.append(Group{});
}

void RtfReader::run(const QByteArray& rtf)
{
    // One edit block for the whole text: the document is laid out once at
    // its end, not again after every format run (quadratic in long paragraphs).
    struct EditBlock {
        QTextCursor& cursor;
        explicit EditBlock(QTextCursor& c) : cursor(c) { cursor.beginEditBlock(); }
        ~EditBlock() { cursor.endEditBlock(); }
    } editBlock(m_cursor);
    RtfTokenizer tokenizer(rtf);
    // m_tokenizer points at this local only while run lasts and is reset after finish.
    m_tokenizer = &tokenizer;
    // m_finished is set when the document's group closes, so anything after its final brace is not
    // read.
    while (!m_finished) {
        const RtfToken token = tokenizer.next();
        if (token.kind == RtfToken::End)
            break;
        handle(token);
    }
    finish();
    m_tokenizer = nullptr;
}

void RtfReader::handle(const RtfToken& token)
{
    if (m_skipFallback > 0 && consumeUnicodeFallback(token))
        return;
    // After \sect, the words describing the new section are added to its source; the first other
    // token ends the section.
    if (m_sectionPending) {
        if (token.kind == RtfToken::ControlWord && !top().starred && isSectionWord(token.word)) {
            m_section.source += tokenSource();
            return;
        }
        finishSection();
    }
    // Bytes from text and hex tokens are decoded before any other token is handled, since a word
    // may change the font and with it the code page.
    if (token.kind != RtfToken::Text && token.kind != RtfToken::HexByte)
        flushBytes();
    // "\*" marks the control word right after it; anything else in between
    // is read as it comes.
    if (top().starred && token.kind != RtfToken::ControlWord)
        top().starred = false;
    // Taken before the token is handled; a new group copies its parent's state, so it starts with
    // the parent's destination.
    const Destination destination = top().destination;
    switch (token.kind) {
    case RtfToken::GroupStart:
        openGroup();
        break;
    case RtfToken::GroupEnd:
        closeGroup();
        break;
    case RtfToken::ControlWord:
        // \binN's data are bytes, not tokens: they go to the picture or are skipped in any
        // destination, even within a skipped group.
        if (token.word == "bin") {
            if (destination == Destination::Picture)
                m_pictureBinary += m_tokenizer->takeBytes(token.param);
            else
                m_tokenizer->skipBytes(token.param);
            break;
        }
        if (destination == Destination::Skip)
            break;
        // A part opened by a starred word takes its source from the star on.
        m_wordStart = top().starred ? top().starStart : m_tokenizer->tokenStart();
        if (top().starred)
            handleStarredWord(token.word);
        else
            handleWord(token.word, token.hasParam, token.param);
        break;
    case RtfToken::ControlSymbol:
        // The star is remembered on the group with its position; the next control word decides
        // what it means.
        if (token.symbol == '*') {
            top().starred = true;
            top().starStart = m_tokenizer->tokenStart();
        } else if (destination == Destination::Text || destination == Destination::FieldInstruction) {
            handleSymbol(token.symbol);
        }
        break;
    case RtfToken::HexByte:
        // Hex bytes of text join the pending bytes and are decoded with the text around them in
        // one code page.
        if (destination == Destination::Text)
            appendBytes(QByteArray(1, char(token.byte)));
        else if (destination == Destination::FieldInstruction)
            appendInstruction(RtfCodePage::decode(QByteArray(1, char(token.byte)), currentCodePage()));
        else if (destination == Destination::FontTable && m_fontNameBytes.size() < kMaxFontNameBytes)
            m_fontNameBytes.append(char(token.byte));
        break;
    case RtfToken::Text:
        if (destination == Destination::Text)
            handleText(token.word);
        else if (destination == Destination::Picture)
            m_pictureHex += token.word;
        else if (destination == Destination::FieldInstruction)
            appendInstruction(RtfCodePage::decode(token.word, currentCodePage()));
        else if (destination != Destination::Skip)
            handleTableText(token.word);
        break;
    case RtfToken::End:
        break;
    }
}

bool RtfReader::consumeUnicodeFallback(const RtfToken& token)
{
    switch (token.kind) {
    case RtfToken::GroupStart:
    case RtfToken::GroupEnd:
    case RtfToken::End:
        m_skipFallback = 0;  // the fallback never reaches past a group
        return false;
    case RtfToken::Text: {
        const int skipped = int(qMin<qsizetype>(m_skipFallback, token.word.size()));
        m_skipFallback -= skipped;
        if (skipped < token.word.size()) {
            RtfToken rest = token;
            rest.word = token.word.mid(skipped);
            // The rest of a text token is handled as if it had come on its own.
            handle(rest);
        }
        return true;
    }
    case RtfToken::ControlWord:
        // A \bin counts as one fallback character, and its data are skipped with it.
        if (token.word == "bin")
            m_tokenizer->skipBytes(token.param);
        --m_skipFallback;
        return true;
    case RtfToken::HexByte:
    case RtfToken::ControlSymbol:
        --m_skipFallback;
        return true;
    }
    return false;
}

QByteArray RtfReader::tokenSource() const
{
    return m_tokenizer->source(m_tokenizer->tokenStart(), m_tokenizer->position());
}

void RtfReader::openGroup()
{
    // Beyond kMaxDepth, groups are only counted: their words act on the deepest group on the
    // stack, and their closing braces just lower the count.
    if (m_groups.size() >= kMaxDepth) {
        ++m_overflowDepth;
        return;
    }
    // A new group copies its parent's state; only the marks of what the parent itself opened are
    // cleared, and start is the brace's position.
    m_groups.append(m_groups.last());
    top().start = m_tokenizer->position() - 1;
    top().starred = false;
    top().opensPicture = false;
    top().opensKept = false;
}

void RtfReader::closeGroup()
{
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    // What a group opened ends with it, a picture before a kept part of the same group.
    if (top().destination == Destination::FontTable)
        finishFontEntry();
    if (top().opensPicture)
        finishPicture();
    if (top().opensKept)
        finishKept();
    if (m_groups.size() <= 2) {
        // The document's outermost group closes; its state still applies to
        // the last paragraph, so it stays.
        m_finished = true;
        return;
    }
    m_groups.removeLast();
}

void RtfReader::handleWord(const QByteArray& word, bool hasParam, int param)
{
    // Destination words are checked first in every destination, so for example a \pict or \field
    // within a font table still acts.
    if (handleDestinationWord(word))
        return;
    switch (top().destination) {
    case Destination::FontTable:
        handleFontTableWord(word, hasParam, param);
        return;
    case Destination::ColorTable:
        handleColorTableWord(word, param);
        return;
    case Destination::Picture:
        handlePictureWord(word, param);
        return;
    case Destination::FieldInstruction:
        // Within a field instruction only Unicode characters and their fallback count are read.
        if (word == "u" && hasParam)
            handleUnicode(param);
        else if (word == "uc")
            top().unicodeSkip = qBound(0, param, 16);
        return;
    case Destination::Skip:
        return;
    case Destination::Text:
        break;
    }
    // The handlers are asked in turn, and the first that knows the word ends the search.
    if (handleCharWord(word, hasParam, param) || handleParaWord(word, hasParam, param)
        || handleTableWord(word, hasParam, param) || handleBorderWord(word, hasParam, param)
        || handleRowWord(word, hasParam, param) || handleCarriedWord(word, hasParam, param)
        || handleSpecialWord(word, hasParam, param))
        return;
    // Settings of the document before its text (page size, margins, tab
    // width, view) are kept as they were; unknown words elsewhere are ignored.
    if (!m_bodyStarted && m_groups.size() == 2 && !top().kept && word != "rtf")
        keepInHeader(tokenSource());
}

// "\*" marks a destination an older reader may skip: kept as read when this
// reader does not know it; a field's result text and a picture within a
// shape are read.
void RtfReader::handleStarredWord(const QByteArray& word)
{
    // The star applies to this word only.
    top().starred = false;
    // The picture of \shppict is read as a picture of the text.
    if (word == "shppict" || handleDestinationWord(word))
        return;
    // An unknown starred destination within a kept part or another destination is skipped; in the
    // text it becomes a kept part, its source taken from the star.
    if (isolated())
        top().destination = Destination::Skip;
    else
        startKept(KeptKind::Other, false);
}

bool RtfReader::handleDestinationWord(const QByteArray& word)
{
    if (word == "fonttbl" || word == "colortbl") {
        // Tables within a kept part or a picture are not the text's: they
        // would recode the text after it when read again.
        if (isolated()) {
            top().destination = Destination::Skip;
        } else if (word == "fonttbl") {
            top().destination = Destination::FontTable;
            // A new font table starts with no open entry; entries come as \fN words with names
            // that end at a ';'.
            m_fontEntry = -1;
            m_fontName.clear();
            m_fontNameBytes.clear();
        } else {
            top().destination = Destination::ColorTable;
            // -1 means no value yet, and an entry without any component is the automatic colour.
            m_red = m_green = m_blue = -1;
        }
        return true;
    }
    if (word == "pict") {
        // A \pict within a picture is part of its data.
        if (top().destination == Destination::Picture)
            top().destination = Destination::Skip;
        else
            startPicture();
        return true;
    }
    // \field starts a kept part unless it lies within one; its instruction is gathered anew either
    // way.
    if (word == "field") {
        if (!isolated())
            startKept(KeptKind::Field, false);
        m_fieldInstruction.clear();
        return true;
    }
    if (word == "fldinst") {
        top().destination = Destination::FieldInstruction;
        m_fieldInstruction.clear();
        return true;
    }
    // The instruction is complete when the result starts. A field counts as its own only when the
    // group just below opened it as a field. A hyperlink then gives up the kept part, and its
    // result is read as linked text. Any other field keeps its source and collects its result as
    // shown text.
    if (word == "fldrslt") {
        QString tip;
        const QString target = hyperlinkTarget(m_fieldInstruction, &tip);
        const bool ownField = m_groups.size() >= 2 && m_groups[m_groups.size() - 2].opensKept
            && m_kept.kind == KeptKind::Field;
        if (ownField && !target.isEmpty()) {
            cancelKept();  // a hyperlink is text the editor shows and writes
        } else if (ownField) {
            m_kept.instruction = m_fieldInstruction.simplified();
            top().capture = true;
        }
        // The link state is set on the result group for every field, so an empty target clears any
        // link from outside.
        top().chars.href = target;
        top().chars.linkInstruction = target.isEmpty() ? QString() : m_fieldInstruction;
        top().chars.linkTip = tip;
        return true;
    }
    if (word == "object") {
        if (isolated())
            top().destination = Destination::Skip;
        else
            startKept(KeptKind::Object, false);
        return true;
    }
    // \result within an object is what the object shows; elsewhere it is treated like an unknown
    // starred destination.
    if (word == "result") {
        if (top().kept && m_kept.kind == KeptKind::Object)
            top().capture = true;  // what the object shows: its picture or text
        else if (isolated())
            top().destination = Destination::Skip;
        else
            startKept(KeptKind::Other, false);
        return true;
    }
    // Row and cell words after this go to the nested table's definition (see definitionDepth).
    if (word == "nesttableprops") {
        top().nestProps = true;
        return true;
    }
    if (word == "listtext") {
        // Shown as text; written back as the list's text for readers of the list marks.
        top().chars.listText = true;
        return true;
    }
    if (droppedDestinations().contains(word)) {
        top().destination = Destination::Skip;
        return true;
    }
    // Annotations and bookmark starts collect their text as a tool tip; footnotes also get a
    // number as their shown text.
    const bool note = word == "annotation" || word == "atnauthor" || word == "bkmkstart";
    if (word != "footnote" && !note && !keptDestinations().contains(word))
        return false;
    if (isolated()) {
        top().destination = Destination::Skip;
    } else {
        startKept(word == "footnote" ? KeptKind::Footnote : note ? KeptKind::Note : KeptKind::Other,
                  word == "footnote" || note);
        // These four words mark a place in the text, so even before the body they stay in the text
        // rather than in the header.
        m_kept.anchored = word == "bkmkend" || word == "atrfstart" || word == "atrfend" || word == "atnid";
    }
    return true;
}

bool RtfReader::isolated() const
{
    // True within a kept part or any destination other than text: what opens there is not part of
    // the text.
    return top().kept || top().destination != Destination::Text;
}

void RtfReader::startKept(KeptKind kind, bool capture)
{
    Group& group = top();
    group.kept = true;
    group.opensKept = true;
    group.capture = capture;
    // Fields and objects are read as text so their \fldrslt or \result can be captured; other
    // parts that do not capture are skipped, and only their source is kept.
    const bool read = capture || kind == KeptKind::Object || kind == KeptKind::Field;
    group.destination = read ? Destination::Text : Destination::Skip;
    // m_wordStart is where the destination word or its star began; the part's source runs from
    // there to the closing brace, and finishKept adds the opening brace.
    m_kept = KeptRead{kind, m_wordStart, currentCharFormat(), {}, {}, {}, false, group.unicodeSkip};
}

void RtfReader::cancelKept()
{
    // Every group loses its kept marks, since the result group copied them from the field's group;
    // the field's group then finishes no part when it closes.
    for (Group& group : m_groups) {
        group.kept = false;
        group.capture = false;
        group.opensKept = false;
    }
    m_kept = KeptRead{};
}

void RtfReader::finishKept()
{
    const qsizetype end = m_tokenizer->position();
    RtfKeptPart part;
    // The cut starts at the destination word, so the group's opening brace is put in front of it.
    part.source = RtfKeptPart::sevenBit("{" + m_tokenizer->source(m_kept.start, end));
    const KeptRead kept = m_kept;
    m_kept = KeptRead{};
    // The text around it is written with \uc1: a part read with another
    // count of fallback characters says its own.
    if (kept.unicodeSkip != 1)
        part.source = "{\\uc" + QByteArray::number(kept.unicodeSkip) + " " + part.source.mid(1);
    // The shown text is cut to kMaxShownText characters with an ellipsis.
    const QString text = shownPartText(kept.text, kMaxShownText);
    switch (kept.kind) {
    case KeptKind::Object:
        // An object that shows only a picture becomes that picture and is written back as the
        // whole object group; one with text becomes a kept part showing it.
        if (kept.hasPicture && text.isEmpty()) {
            QTextImageFormat format;
            format.merge(kept.around);
            format.merge(kept.picture);
            RtfPicture::keepAs(&format, part.source);
            addRun(QString(QChar::ObjectReplacementCharacter), format);
            return;
        }
        part.shownText = text;
        break;
    case KeptKind::Field:
        part.shownText = text;
        part.toolTip = kept.instruction;
        break;
    case KeptKind::Footnote:
        // Footnotes are numbered in the order they are read, from 1.
        part.shownText = QString::number(++m_footnotes);
        part.toolTip = shownPartText(kept.text, kMaxToolTip);
        break;
    case KeptKind::Note:
        part.toolTip = shownPartText(kept.text, kMaxToolTip);
        break;
    case KeptKind::Other:
        break;
    }
    // What stands before the text is the document's (a style sheet); a
    // bookmark or a comment marks a place in the text.
    if (kept.kind == KeptKind::Other && !kept.anchored && !m_bodyStarted) {
        keepInHeader(part.source);
        return;
    }
    // top() is still the closing group, so its start is the part's opening brace.
    appendKept(part, kept.around, top().start, end);
}

// Kept parts that follow each other without text between them (a comment's
// author, mark and text; a bookmark's start and end) become one.
void RtfReader::appendKept(const RtfKeptPart& part, const QTextCharFormat& around, qsizetype start, qsizetype end)
{
    // A part with a place in the source first ends any pending hidden text, so the order stays;
    // hidden text itself passes -1 and is not ended again.
    if (start >= 0)
        flushHidden();
    m_bodyStarted = true;
    // Without a known previous end, or with parts out of order, the "-" stands between them; it is
    // no blank, so nothing merges.
    const QByteArray between = m_lastKeptEnd >= 0 && m_lastKeptEnd <= start
        ? m_tokenizer->source(m_lastKeptEnd, start) : QByteArray("-");
    // Merging needs the last run to be a single kept object character, and neither part may end a
    // paragraph. E.g. a bookmark start and end with one space between become one part whose source
    // holds both and the space.
    if (!m_runs.isEmpty() && m_runs.last().text.size() == 1 && RtfKeptPart::isKept(m_runs.last().format)
        && onlyBlanks(between) && !part.endsParagraph) {
        RtfKeptPart merged = RtfKeptPart::of(m_runs.last().format);
        if (!merged.endsParagraph) {
            merged.source += between + part.source;
            merged.shownText += part.shownText;
            if (!part.toolTip.isEmpty())
                merged.toolTip += (merged.toolTip.isEmpty() ? QString() : QStringLiteral("\n")) + part.toolTip;
            // The merged part is hidden only when both parts were.
            merged.hidden = merged.hidden && part.hidden;
            m_runs.last().format = merged.toFormat(around);
            m_lastKeptEnd = end;
            return;
        }
    }
    m_runs.append(RtfRun{QString(QChar::ObjectReplacementCharacter), part.toFormat(around)});
    m_lastKeptEnd = end;
}

void RtfReader::appendKeptWord()
{
    if (top().kept)
        return;  // a footnote's own number within the footnote
    RtfKeptPart part;
    // The word itself is the part's source; the part is hidden and shows nothing.
    part.source = tokenSource();
    part.hidden = true;
    appendKept(part, currentCharFormat(), m_tokenizer->tokenStart(), m_tokenizer->position());
}

// A section break ends its paragraph; it and the words of the section it
// begins are written back in place of that paragraph's mark.
void RtfReader::startSection()
{
    if (top().kept || paragraphDepth() > 0) {  // a cell has no sections: its paragraph just ends
        endParagraph();
        return;
    }
    m_section = RtfKeptPart{};
    m_section.source = tokenSource();
    m_section.hidden = true;
    m_section.endsParagraph = true;
    // The section's source grows with the words after \sect until another token arrives (see
    // handle).
    m_sectionStart = m_tokenizer->tokenStart();
    m_sectionPending = true;
}

void RtfReader::finishSection()
{
    m_sectionPending = false;
    flushBytes();
    // The part runs from \sect to the token that ended the section and is placed before the
    // paragraph ends, so it stands for the paragraph's mark.
    appendKept(m_section, currentCharFormat(), m_sectionStart, m_tokenizer->tokenStart());
    endParagraph();
}

void RtfReader::keepInHeader(const QByteArray& rtf)
{
    m_keptHeader += rtf;
}

bool RtfReader::handleCharWord(const QByteArray& word, bool hasParam, int param)
{
    CharState& chars = top().chars;
    // \plain resets every character property but the link and the list text.
    if (word == "plain") {
        // The text stays the field's result, or the list's text.
        const CharState field = chars;
        chars = CharState{};
        chars.href = field.href;
        chars.linkInstruction = field.linkInstruction;
        chars.linkTip = field.linkTip;
        chars.listText = field.listText;
    } else if (word == "f")
        chars.font = hasParam ? param : -1;
    else if (word == "fs")
        chars.halfPoints = (hasParam && param > 0) ? qMin(param, kMaxHalfPoints) : 0;
    else if (word == "b")
        chars.bold = switchValue(hasParam, param);
    else if (word == "i")
        chars.italic = switchValue(hasParam, param);
    else if (word == "strike") {
        chars.strike = switchValue(hasParam, param);
        chars.doubleStrike = false;
    } else if (word == "striked") {
        // \striked1 sets both flags; the format shows one line and carries the double word.
        chars.strike = chars.doubleStrike = switchValue(hasParam, param);
    } else if (word == "ulnone") {
        chars.underline = false;
    } else if (isUnderlineWord(word)) {
        chars.underline = switchValue(hasParam, param);
        chars.underlineWord = chars.underline ? RtfFormatWords::text(word, false, 0) : QByteArray();
    } else if (word == "caps")
        chars.caps = switchValue(hasParam, param) ? QFont::AllUppercase : QFont::MixedCase;
    else if (word == "scaps")
        chars.caps = switchValue(hasParam, param) ? QFont::SmallCaps : QFont::MixedCase;
    else if (word == "cf")
        chars.foreground = hasParam ? param : -1;
    else if (word == "cb" || word == "highlight" || word == "chcbpat")
        chars.background = hasParam ? param : -1;
    else if (word == "super")
        chars.vertical = QTextCharFormat::AlignSuperScript;
    else if (word == "sub")
        chars.vertical = QTextCharFormat::AlignSubScript;
    else if (word == "nosupersub")
        chars.vertical = QTextCharFormat::AlignNormal;
    else if (word == "v")
        chars.hidden = switchValue(hasParam, param);
    else if (word == "deleted")
        chars.deleted = switchValue(hasParam, param);
    else
        return false;
    return true;
}

bool RtfReader::handleParaWord(const QByteArray& word, bool hasParam, int param)
{
    ParaState& para = top().para;
    if (word == "pard") {
        // \pard resets the paragraph, its table depth included, and ends a paragraph border still
        // being read.
        para = ParaState{};
        if (m_borderSide == BorderSide::Paragraph)
            m_borderSide = BorderSide::None;
    }
    else if (word == "ql")
        para.alignment = Qt::AlignLeft;
    else if (word == "qr")
        para.alignment = Qt::AlignRight;
    else if (word == "qc")
        para.alignment = Qt::AlignHCenter;
    else if (word == "qj")
        para.alignment = Qt::AlignJustify;
    else if (word == "li")
        para.leftTwips = clampTwips(param);
    else if (word == "ri")
        para.rightTwips = clampTwips(param);
    else if (word == "fi")
        para.firstTwips = clampTwips(param);
    else if (word == "sb")
        para.beforeTwips = qMax(0, clampTwips(param));
    else if (word == "sa")
        para.afterTwips = qMax(0, clampTwips(param));
    else if (word == "sl")
        para.lineSpacing = hasParam ? clampTwips(param) : 0;
    else if (word == "slmult")
        para.lineMultiple = switchValue(hasParam, param);
    else if (word == "pagebb")
        para.pageBreakBefore = switchValue(hasParam, param);
    else if (word == "tqr")
        para.nextTabType = QTextOption::RightTab;
    else if (word == "tqc")
        para.nextTabType = QTextOption::CenterTab;
    else if (word == "tqdec")
        para.nextTabType = QTextOption::DelimiterTab;
    else if (word == "tx" || word == "tb") {
        // A tab type or leader word applies only to the next stop, and each stop resets them;
        // beyond kMaxTabStops stops are dropped. A decimal stop aligns on the system locale's
        // decimal point.
        if (hasParam && para.tabs.size() < kMaxTabStops) {
            const QChar delimiter = para.nextTabType == QTextOption::DelimiterTab
                ? QLocale::system().decimalPoint().at(0) : QChar();
            para.tabs.append(QTextOption::Tab(qBound(0, param, kMaxTwips),
                                              para.nextTabType, delimiter));
            if (!para.nextTabLeader.isEmpty())
                para.tabLeaders.append({qBound(0, param, kMaxTwips), para.nextTabLeader});
        }
        para.nextTabType = QTextOption::LeftTab;
        para.nextTabLeader.clear();
    } else if (word == "par")
        endParagraph();
    else if (word == "sect")
        startSection();
    else if (word == "page") {
        endParagraph();
        // Within a kept part a page break only ends the paragraph; elsewhere the next paragraph
        // starts a page.
        if (!top().kept)
            m_pageBreakBefore = true;
    } else if (word == "line")
        appendText(QString(QChar::LineSeparator));
    else if (word == "tab")
        appendText(QStringLiteral("\t"));
    else
        return false;
    return true;
}

bool RtfReader::handleSpecialWord(const QByteArray& word, bool hasParam, int param)
{
    // A kept part's settings are not the text's; the code page is the
    // document's, given before its text.
    const bool ownState = !top().kept && !m_bodyStarted;
    if (word == "u") {
        if (hasParam)
            handleUnicode(param);
    } else if (word == "uc") {
        top().unicodeSkip = qBound(0, param, 16);
    } else if (word == "ansi") {
        if (ownState)
            m_codePage = RtfCodePage::kWindows1252;
    } else if (word == "ansicpg" || word == "mac" || word == "pc" || word == "pca") {
        // \mac, \pc and \pca name code pages 10000, 437 and 850; a code page applies only when
        // RtfCodePage supports it.
        const int codePage = word == "ansicpg" ? param : word == "mac" ? 10000 : word == "pc" ? 437 : 850;
        if (ownState && RtfCodePage::isSupported(codePage))
            m_codePage = codePage;
    } else if (word == "deff") {
        if (ownState)
            m_defaultFont = param;
    } else if (keptCharacterWords().contains(word)) {
        appendKeptWord();
    } else {
        const QString special = specialCharacter(word);
        if (special.isEmpty())
            return false;  // unknown words are ignored, their group's text is kept
        appendText(special);
    }
    return true;
}

void RtfReader::handleSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        appendText(QString(QChar(symbol)));
        break;
    case '~':
        appendText(QString(QChar(0x00A0)));
        break;
    case '-':
        appendText(QString(QChar(0x00AD)));
        break;
    case '_':
        appendText(QString(QChar(0x2011)));
        break;
    case '\t':
        appendText(QStringLiteral("\t"));
        break;
    case '\n':
        // A raw line break after a backslash ends the paragraph only in text, not in a field
        // instruction.
        if (top().destination == Destination::Text)
            endParagraph();
        break;
    default:
        break;  // \: \| and unknown symbols carry no text
    }
}

void RtfReader::handleUnicode(int value)
{
    // RTF writes the values above 32767 as negative 16-bit numbers.
    const int code = value < 0 ? value + 65536 : value;
    const Destination destination = top().destination;
    // Values outside 16 bits are dropped, but their fallback is still skipped.
    if ((destination == Destination::Text || destination == Destination::FieldInstruction) && code >= 0
        && code <= 0xFFFF)
        appendText(QString(QChar(char16_t(code))));
    m_skipFallback = top().unicodeSkip;
}

void RtfReader::handleText(const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        appendBytes(bytes);
}

void RtfReader::handleTableText(const QByteArray& bytes)
{
    // Font names and colour entries both end at ';'. Name bytes collect until then, capped at
    // kMaxFontNameBytes, and other colour table text is ignored.
    for (const char c : bytes) {
        if (top().destination == Destination::FontTable) {
            if (c == ';')
                finishFontEntry();
            else if (m_fontNameBytes.size() < kMaxFontNameBytes)
                m_fontNameBytes.append(c);
        } else if (c == ';') {
            finishColorEntry();
        }
    }
}

void RtfReader::handleFontTableWord(const QByteArray& word, bool hasParam, int param)
{
    // \fN ends the previous entry and starts one. A repeated number starts its entry anew. Once
    // kMaxTableEntries fonts exist, new numbers are ignored, and their words set nothing.
    if (word == "f" && hasParam) {
        finishFontEntry();
        if (m_fonts.contains(param) || m_fonts.size() < kMaxTableEntries) {
            m_fontEntry = param;
            m_fonts[param] = FontEntry{};
        } else {
            m_fontEntry = -1;
        }
        return;
    }
    if (word == "uc") {
        top().unicodeSkip = qBound(0, param, 16);
        return;
    }
    if (m_fontEntry < 0)
        return;
    if (word == "fcharset") {
        // A later \cpg with a supported page overrides the page of the charset.
        m_fonts[m_fontEntry].codePage = RtfCodePage::forCharset(param);
    } else if (word == "cpg" && RtfCodePage::isSupported(param)) {
        m_fonts[m_fontEntry].codePage = param;
    } else if (word == "u" && hasParam) {
        // A name beyond the font's code page, one character a \uN.
        const int code = param < 0 ? param + 65536 : param;
        const FontEntry& entry = m_fonts[m_fontEntry];
        // Bytes gathered so far are decoded before the character is added, so the name keeps its
        // order.
        m_fontName += RtfCodePage::decode(m_fontNameBytes, entry.codePage ? entry.codePage : m_codePage);
        m_fontNameBytes.clear();
        if (m_fontName.size() < kMaxFontNameBytes)
            m_fontName += QChar(char16_t(code));
        m_skipFallback = top().unicodeSkip;
    }
}

void RtfReader::handleColorTableWord(const QByteArray& word, int param)
{
    // Components are held to 0..255; a missing component of a partly given colour counts as 0.
    const int value = qBound(0, param, 255);
    if (word == "red")
        m_red = value;
    else if (word == "green")
        m_green = value;
    else if (word == "blue")
        m_blue = value;
}

void RtfReader::finishFontEntry()
{
    if (m_fontEntry >= 0) {
        // The name's bytes are decoded with the font's own code page if it has one, else the
        // document's; an empty name leaves the entry without one.
        const FontEntry& entry = m_fonts[m_fontEntry];
        const QString name
            = (m_fontName + RtfCodePage::decode(m_fontNameBytes, entry.codePage ? entry.codePage : m_codePage))
                  .trimmed();
        if (!name.isEmpty())
            m_fonts[m_fontEntry].name = name;
    }
    m_fontName.clear();
    m_fontNameBytes.clear();
    m_fontEntry = -1;
}

void RtfReader::finishColorEntry()
{
    if (m_colors.size() < kMaxTableEntries) {
        const bool automatic = m_red < 0 && m_green < 0 && m_blue < 0;
        // An entry with no components, e.g. the ';' before the first colour, is an invalid QColor,
        // which currentCharFormat takes as no colour.
        m_colors.append(automatic ? QColor() : QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
    }
    m_red = m_green = m_blue = -1;
}

int RtfReader::currentCodePage() const
{
    // A run without \f uses \deff's font; a font without its own code page uses the document's.
    const int font = top().chars.font >= 0 ? top().chars.font : m_defaultFont;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return m_codePage;
}

void RtfReader::appendBytes(const QByteArray& bytes)
{
    const int codePage = currentCodePage();
    // Bytes wait until a token that is not text or hex, or until the code page changes, so a
    // multi-byte character split over tokens decodes whole.
    if (!m_pendingBytes.isEmpty() && codePage != m_pendingCodePage)
        flushBytes();
    m_pendingCodePage = codePage;
    m_pendingBytes.append(bytes);
}

void RtfReader::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QString text = RtfCodePage::decode(m_pendingBytes, m_pendingCodePage);
    m_pendingBytes.clear();
    appendText(text);
}

void RtfReader::appendText(const QString& text)
{
    if (top().destination == Destination::FieldInstruction) {
        appendInstruction(text);
        return;
    }
    appendRun(text, currentCharFormat());
}

void RtfReader::appendRun(const QString& text, const QTextCharFormat& format)
{
    if (text.isEmpty())
        return;
    // Within a kept part text is only collected, when capturing and up to kMaxToolTip characters,
    // and never added to the document.
    if (top().kept) {
        if (top().capture && m_kept.text.size() < kMaxToolTip)
            m_kept.text += text;
        return;
    }
    // Hidden text and tracked deletions are neither shown nor part of the plain text.
    if (top().chars.hidden || top().chars.deleted) {
        appendHidden(text, format);
        return;
    }
    addRun(text, format);
}

// Hidden text is kept as a part that takes no room, its text the tool tip,
// and written back as read within the format around it.
void RtfReader::appendHidden(const QString& text, const QTextCharFormat& format)
{
    // Hidden and deleted text gathers into one part while its words and format stay the same; a
    // change starts a new part.
    const QByteArray words = QByteArray(top().chars.hidden ? "\\v" : "") + (top().chars.deleted ? "\\deleted" : "");
    if (!m_hiddenText.isEmpty() && (words != m_hiddenWords || format != m_hiddenFormat))
        flushHidden();
    m_hiddenText += text;
    m_hiddenFormat = format;
    m_hiddenWords = words;
}

void RtfReader::flushHidden()
{
    if (m_hiddenText.isEmpty())
        return;
    RtfKeptPart part;
    QByteArray escaped;
    for (const QChar c : std::as_const(m_hiddenText)) {
        if (c == u'\n')
            escaped += "\\par ";
        else if (c.unicode() >= 0x80 && c != QChar::LineSeparator)
            escaped += "\\u" + QByteArray::number(int(qint16(c.unicode()))) + "?";
        else
            escaped += RtfWriter::escapeText(QString(c));
    }
    part.source = "{" + m_hiddenWords + " " + escaped + "}";
    part.hidden = true;
    part.toolTip = shownPartText(m_hiddenText, kMaxToolTip);
    m_hiddenText.clear();
    // -1 as start and end: the part has no place of its own in the source, so no part merges with
    // it.
    appendKept(part, m_hiddenFormat, -1, -1);
}

void RtfReader::addRun(const QString& text, const QTextCharFormat& format)
{
    // Control characters alone are no text: they do not begin the body.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; }))
        return;
    // Hidden text before this run becomes its part first; text between kept parts stops them from
    // merging.
    flushHidden();
    m_bodyStarted = true;
    m_lastKeptEnd = -1;
    // Runs with the same format join, so a paragraph holds one run for each change of format.
    if (!m_runs.isEmpty() && m_runs.last().format == format)
        m_runs.last().text.append(text);
    else
        m_runs.append(RtfRun{text, format});
}

void RtfReader::appendInstruction(const QString& text)
{
    constexpr qsizetype kMaxInstruction = 4096;
    // An instruction is cut at 4096 characters.
    if (m_fieldInstruction.size() < kMaxInstruction)
        m_fieldInstruction.append(text);
}

void RtfReader::startPicture()
{
    if (m_overflowDepth > 0) {
        // The group is not ours: its end cannot be told apart from its parent's.
        top().destination = Destination::Skip;
        return;
    }
    top().destination = Destination::Picture;
    top().opensPicture = true;
    // The picture's source starts at \pict or its star; text before it in the group stays text.
    top().pictureStart = m_wordStart;
    m_picture = RtfPicture{};
    m_pictureHex.clear();
    m_pictureBinary.clear();
}

bool RtfReader::handlePictureWord(const QByteArray& word, int param)
{
    static const QSet<QByteArray> otherKinds = {
        "emfblip", "wmetafile", "macpict", "pmmetafile", "dibitmap", "wbitmap",
    };
    if (word == "pngblip")
        m_picture.kind = RtfPicture::Kind::Png;
    else if (word == "jpegblip")
        m_picture.kind = RtfPicture::Kind::Jpeg;
    else if (otherKinds.contains(word))
        m_picture.kind = RtfPicture::Kind::Other;
    else if (word == "picw")
        m_picture.width = qMax(0, param);
    else if (word == "pich")
        m_picture.height = qMax(0, param);
    else if (word == "picwgoal")
        m_picture.goalWidth = qBound(0, param, kMaxTwips);
    else if (word == "pichgoal")
        m_picture.goalHeight = qBound(0, param, kMaxTwips);
    else if (word == "picscalex")
        m_picture.scaleX = qBound(1, param, 1000);
    else if (word == "picscaley")
        m_picture.scaleY = qBound(1, param, 1000);
    else
        return false;
    return true;
}

// The picture is kept from its \pict on: what stands before it in its group
// is the text's and is read as such.
void RtfReader::finishPicture()
{
    // A group without a picture type holds nothing a reader could show.
    if (m_picture.kind == RtfPicture::Kind::None)
        return;
    // Hex digits and \bin data are joined, hex first.
    m_picture.data = QByteArray::fromHex(m_pictureHex) + m_pictureBinary;
    // The cut runs from \pict to the closing brace; the '{' in front makes it a whole group.
    m_picture.group = RtfKeptPart::sevenBit("{" + m_tokenizer->source(top().pictureStart, m_tokenizer->position()));
    m_pictureHex.clear();
    m_pictureBinary.clear();
    const QTextImageFormat format = m_picture.toFormat(m_document);
    m_picture = RtfPicture{};
    if (top().kept) {
        // What an object shows; other pictures within kept parts stay in their source.
        if (top().capture && !m_kept.hasPicture) {
            m_kept.picture = format;
            m_kept.hasPicture = true;
        }
        return;
    }
    // Text typed after the picture takes the format around it.
    QTextImageFormat shown;
    // The image format is merged last, so the picture's own properties win over the character
    // format.
    shown.merge(currentCharFormat());
    shown.merge(format);
    appendRun(QString(QChar::ObjectReplacementCharacter), shown);
}

QTextCharFormat RtfReader::currentCharFormat() const
{
    const CharState& chars = top().chars;
    QTextCharFormat format;
    const auto font = m_fonts.constFind(chars.font >= 0 ? chars.font : m_defaultFont);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies(QStringList{font->name});
    // Text without a size of its own is RTF's 12 pt.
    format.setFontPointSize(chars.halfPoints > 0 ? chars.halfPoints / 2.0 : 12.0);
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.underline) {
        format.setUnderlineStyle(underlineStyleOf(chars.underlineWord.mid(1)));
        if (chars.underlineWord != "\\ul" && format.underlineStyle() == QTextCharFormat::SingleUnderline)
            format.setProperty(RtfFormatWords::kUnderlineWord, chars.underlineWord);
    }
    if (chars.strike)
        format.setFontStrikeOut(true);
    if (chars.doubleStrike)
        format.setProperty(RtfFormatWords::kStrikeWord, QByteArray("\\striked1"));
    if (chars.listText)
        format.setProperty(RtfFormatWords::kListText, true);
    if (chars.caps != QFont::MixedCase)
        format.setFontCapitalization(chars.caps);
    if (!chars.words.isEmpty())
        applyCharWords(&format, chars.words, chars.halfPoints > 0 ? chars.halfPoints : 24);
    // An index outside the table, or one of the automatic entry, sets no colour.
    if (chars.foreground >= 0 && chars.foreground < m_colors.size() && m_colors[chars.foreground].isValid())
        format.setForeground(m_colors[chars.foreground]);
    if (chars.background >= 0 && chars.background < m_colors.size() && m_colors[chars.background].isValid())
        format.setBackground(m_colors[chars.background]);
    if (chars.vertical != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(chars.vertical);
    if (!chars.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(chars.href);
        if (!chars.linkInstruction.isEmpty())
            format.setProperty(RtfFormatWords::kLinkInstruction, chars.linkInstruction);
        if (!chars.linkTip.isEmpty())
            format.setToolTip(chars.linkTip);
    }
    const int codePage = currentCodePage();
    // Runs in Windows-1252 carry no such property; codePageOf reads it back.
    if (codePage != RtfCodePage::kWindows1252)
        format.setProperty(kCodePageProperty, codePage);
    return format;
}

// RTF measures tab stops from the left margin, Qt from where a line starts;
// the first line's start counts (list items, hanging indents). A hanging
// indent (a list's bullet or number, then \tab) is a stop of its own, as in
// every RTF editor.
QList<QTextOption::Tab> RtfReader::tabPositions(const ParaState& para)
{
    // E.g. \li720\fi-360 with a stop at 1440 adds a stop at 720; the first line starts at 360
    // twips, so the stops lie at 24 and 72 pixels.
    QList<QTextOption::Tab> twips = para.tabs;
    if (para.firstTwips < 0) {
        const auto at = std::find_if(twips.begin(), twips.end(),
                                     [&](const QTextOption::Tab& tab) { return tab.position >= para.leftTwips; });
        // Stops stay in order, and the indent's stop is added only when no stop sits exactly
        // there.
        if (at == twips.end() || at->position != para.leftTwips)
            twips.insert(at, QTextOption::Tab(para.leftTwips, QTextOption::LeftTab));
    }
    const int lineStart = para.leftTwips + para.firstTwips;
    QList<QTextOption::Tab> tabs;
    for (QTextOption::Tab tab : std::as_const(twips)) {
        tab.position = (tab.position - lineStart) / kTwipsPerPixel;
        tabs.append(tab);
    }
    return tabs;
}

QTextBlockFormat RtfReader::currentBlockFormat() const
{
    const ParaState& para = top().para;
    QTextBlockFormat format;
    format.setAlignment(para.alignment);
    if (para.leftTwips != 0)
        format.setLeftMargin(para.leftTwips / kTwipsPerPixel);
    if (para.rightTwips != 0)
        format.setRightMargin(para.rightTwips / kTwipsPerPixel);
    if (para.firstTwips != 0)
        format.setTextIndent(para.firstTwips / kTwipsPerPixel);
    if (para.beforeTwips != 0)
        format.setTopMargin(para.beforeTwips / kTwipsPerPixel);
    if (para.afterTwips != 0)
        format.setBottomMargin(para.afterTwips / kTwipsPerPixel);
    // A hanging indent needs its stop even when no \tx was given.
    if (!para.tabs.isEmpty() || para.firstTwips < 0)
        format.setTabPositions(tabPositions(para));
    // A \page before the paragraph and \pagebb both break the page; only \pagebb is marked, so the
    // two can be told apart.
    if (m_pageBreakBefore || para.pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (para.pageBreakBefore && !m_pageBreakBefore)
        format.setProperty(RtfFormatWords::kPageBreakWord, true);
    // With \slmult1, \sl is a multiple of 240 twips: \sl360\slmult1 is 150 percent. Otherwise a
    // positive \sl is a minimum and a negative one an exact height, e.g. \sl-300 is exactly 20
    // pixels.
    if (para.lineSpacing > 0 && para.lineMultiple)
        format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing != 0)
        format.setLineHeight(qAbs(para.lineSpacing) / kTwipsPerPixel, para.lineSpacing < 0
                             ? QTextBlockFormat::FixedHeight : QTextBlockFormat::MinimumHeight);
    if (!para.words.isEmpty())
        format.setProperty(RtfFormatWords::kParaWords, para.words);
    // A paragraph's border words are kept; the shading it shows is also stored under its own
    // property.
    if (!para.frame.isEmpty()) {
        format.setProperty(RtfFormatWords::kParaFrame, para.frame);
        const QColor shown = shadingColor(para.shadingColor, para.patternColor, para.shading);
        if (shown.isValid()) {
            format.setBackground(shown);
            format.setProperty(RtfFormatWords::kParaShownBackground, shown);
        }
    }
    if (!para.tabLeaders.isEmpty()) {
        QVariantList leaders;
        for (const auto& [position, leader] : para.tabLeaders)
            leaders.append(QVariant(QVariantList{position, leader}));
        format.setProperty(RtfFormatWords::kTabLeaders, leaders);
    }
    return format;
}

RtfParagraph RtfReader::takeParagraph()
{
    flushBytes();
    flushHidden();
    // The paragraph mark takes the character format current at the \par.
    RtfParagraph paragraph{currentBlockFormat(), currentCharFormat(), m_runs};
    m_runs.clear();
    // A \page applies only to the paragraph after it.
    m_pageBreakBefore = false;
    m_lastKeptEnd = -1;
    return paragraph;
}

// The depth of the table the paragraph belongs to: as it says (\intbl,
// \itapN), or 1 when a row has been begun with \cell (some writers leave
// out \intbl).
int RtfReader::paragraphDepth() const
{
    int depth = top().para.tableDepth;
    if (depth == 0 && !m_levels.isEmpty() && (!m_levels[0].cell.isEmpty() || !m_levels[0].rowCells.isEmpty()))
        depth = 1;
    return qMin(depth, kMaxTableDepth);
}

// The table a row definition belongs to: a table within a cell defines its
// rows in \nesttableprops.
int RtfReader::definitionDepth() const
{
    return top().nestProps ? qMax(2, paragraphDepth()) : 1;
}

RtfReader::TableLevel& RtfReader::level(int depth)
{
    // Depth is held to 1..kMaxTableDepth, and missing levels are made empty, so a paragraph at
    // \itap3 opens two levels at once.
    depth = qBound(1, depth, kMaxTableDepth);
    while (m_levels.size() < depth)
        m_levels.append(TableLevel{});
    return m_levels[depth - 1];
}

void RtfReader::endParagraph()
{
    // Within a kept part a paragraph end is an LF in the collected text.
    if (top().kept) {
        flushBytes();
        appendRun(QStringLiteral("\n"), {});
        return;
    }
    m_bodyStarted = true;
    const int depth = paragraphDepth();
    RtfParagraph paragraph = takeParagraph();
    // Deeper tables end before the paragraph goes to its level, so nesting follows the paragraph's
    // depth.
    closeTablesBelow(depth);
    if (depth > 0) {
        level(depth).cell.append(RtfCellItem{paragraph, nullptr});
        return;
    }
    // When m_blockUnused is set, the cursor's block is still the empty one after clearing or after
    // a table, and it is filled instead of adding a block.
    insertParagraph(m_cursor, paragraph, m_blockUnused);
    m_blockUnused = false;
}

void RtfReader::endCell(int depth)
{
    // Text since the last \par is the cell's last paragraph; the cell then joins the row.
    RtfParagraph paragraph = takeParagraph();
    closeTablesBelow(depth);
    TableLevel& table = level(depth);
    table.cell.append(RtfCellItem{paragraph, nullptr});
    table.rowCells.append(table.cell);
    table.cell.clear();
}

void RtfReader::endRow(int depth)
{
    flushBytes();
    if (!m_runs.isEmpty() || (depth <= m_levels.size() && !level(depth).cell.isEmpty()))
        endCell(depth);  // text after the row's last \cell
    closeTablesBelow(depth);
    TableLevel& table = level(depth);
    // A \row without any cell adds no row.
    if (table.rowCells.isEmpty())
        return;
    // The row takes the definition (edges, borders, words) last given for this level.
    RtfTableRow row = table.definition;
    row.cells = table.rowCells;
    table.rowCells.clear();
    table.rows.append(row);
}

// The tables deeper than `depth` end: each becomes part of the cell it is
// in, the outermost one part of the document.
void RtfReader::closeTablesBelow(int depth)
{
    while (m_levels.size() > depth) {
        TableLevel& table = m_levels.last();
        if (m_levels.size() >= 2 && table.rowCells.isEmpty() && table.rows.isEmpty()) {
            // Paragraphs deeper than any cell that ended (\itapN without
            // \nestcell) are the text of the cell around them.
            m_levels[m_levels.size() - 2].cell += table.cell;
            m_levels.removeLast();
            continue;
        }
        if (!table.cell.isEmpty()) {
            table.rowCells.append(table.cell);
            table.cell.clear();
        }
        if (!table.rowCells.isEmpty()) {
            RtfTableRow row = table.definition;
            row.cells = table.rowCells;
            table.rowCells.clear();
            table.rows.append(row);
        }
        // The outermost table goes into the document; an inner one becomes an item of the cell
        // around it.
        if (m_levels.size() == 1) {
            flushTable();
        } else if (!table.rows.isEmpty()) {
            auto inner = std::make_shared<RtfTable>();
            inner->rows = table.rows;
            m_levels[m_levels.size() - 2].cell.append(RtfCellItem{{}, inner});
        }
        m_levels.removeLast();
    }
}

bool RtfReader::handleTableWord(const QByteArray& word, bool hasParam, int param)
{
    static const QSet<QByteArray> words = {
        "intbl", "itap", "trowd", "cellx", "clmgf", "clmrg", "clvmgf", "clvmrg", "trleft", "trgaph",
        "cell", "nestcell", "row", "nestrow",
    };
    if (!words.contains(word))
        return false;
    if (top().kept) {
        // Within a kept part only its text is read.
        if (word == "cell" || word == "nestcell")
            appendRun(QStringLiteral("\t"), {});
        else if (word == "row" || word == "nestrow")
            appendRun(QStringLiteral("\n"), {});
        return true;
    }
    ParaState& para = top().para;
    if (word == "intbl") {
        para.tableDepth = qMax(1, para.tableDepth);
    } else if (word == "itap") {
        // \itap0 leaves the table; \itapN sets the depth directly, held to kMaxTableDepth.
        para.tableDepth = hasParam ? qBound(0, param, kMaxTableDepth) : 1;
    } else if (word == "trowd") {
        TableLevel& table = level(definitionDepth());
        table.definition = RtfTableRow{};
        table.pendingCell = RtfCellDefinition{};
        m_borderSide = BorderSide::None;
    } else if (word == "cellx") {
        TableLevel& table = level(definitionDepth());
        RtfCellDefinition cell = table.pendingCell;
        cell.right = param;  // bounded where the cells are placed
        table.definition.definitions.append(cell);
        table.pendingCell = RtfCellDefinition{};
        m_borderSide = BorderSide::None;
    } else if (word == "clmrg") {
        level(definitionDepth()).pendingCell.merged = true;
    } else if (word == "clvmrg") {
        level(definitionDepth()).pendingCell.verticalMerged = true;
    } else if (word == "trleft") {
        level(definitionDepth()).definition.left = qBound(-kMaxCellTwips, param, kMaxCellTwips);
    } else if (word == "trgaph") {
        level(definitionDepth()).definition.gap = qMax(0, clampTwips(param));
    } else if (word == "cell") {
        // \cell and \row always act on the outermost table; \nestcell and \nestrow act at least at
        // depth 2.
        endCell(1);
    } else if (word == "nestcell") {
        endCell(qMax(2, paragraphDepth()));
    } else if (word == "row") {
        endRow(1);
    } else if (word == "nestrow") {
        endRow(qMax(2, paragraphDepth()));
    }
    return true;  // \clmgf and \clvmgf: the first of merged cells needs no mark of its own
}

// Cell and row borders: \clbrdrt (or another side) names the side, the
// \brdr words after it say whether it has a line and how wide it is.
bool RtfReader::handleBorderWord(const QByteArray& word, bool hasParam, int param)
{
    static const QHash<QByteArray, BorderSide> sides = {
        {"clbrdrt", BorderSide::CellTop}, {"clbrdrl", BorderSide::CellLeft}, {"clbrdrb", BorderSide::CellBottom},
        {"clbrdrr", BorderSide::CellRight}, {"trbrdrt", BorderSide::RowTop}, {"trbrdrl", BorderSide::RowLeft},
        {"trbrdrb", BorderSide::RowBottom}, {"trbrdrr", BorderSide::RowRight},
        {"trbrdrh", BorderSide::RowHorizontal}, {"trbrdrv", BorderSide::RowVertical},
    };
    const auto side = sides.constFind(word);
    if (side != sides.constEnd()) {
        // The side is remembered until the next \brdr words, which set its width.
        m_borderSide = top().kept ? BorderSide::None : *side;
        return true;
    }
    if (word == "box" || word == "brdrt" || word == "brdrl" || word == "brdrb" || word == "brdrr"
        || word == "brdrbtw" || word == "brdrbar") {
        // A paragraph's border: kept with the paragraph as read.
        m_borderSide = top().kept ? BorderSide::None : BorderSide::Paragraph;
        if (!top().kept)
            top().para.frame += RtfFormatWords::text(word, hasParam, param);
        return true;
    }
    if (!word.startsWith("brdr") && word != "brsp")
        return false;
    // Within a paragraph border every \brdr word is only carried.
    if (m_borderSide == BorderSide::Paragraph) {
        top().para.frame += RtfFormatWords::text(word, hasParam, param);
        return true;
    }
    if (word == "brsp")
        return true;
    int* width = borderTarget();
    if (!width)
        return true;
    // \brdrnone and the like remove the line; \brdrw keeps a removed line removed and else sets
    // the width within 1..1000. Any other line word but the colour gives a width still below 0 the
    // standard 10.
    if (word == "brdrnone" || word == "brdrnil" || word == "brdrtbl")
        *width = 0;
    else if (word == "brdrw")
        *width = *width == 0 ? 0 : qBound(1, param, 1000);
    else if (word != "brdrcf" && *width < 0)
        *width = 10;  // a line of the standard width until \brdrw says otherwise
    return true;
}

int* RtfReader::borderTarget()
{
    if (m_borderSide == BorderSide::None)
        return nullptr;
    // Borders go to the cell being defined or to the row definition, at the current definition
    // depth.
    TableLevel& table = level(definitionDepth());
    RtfBorders& cell = table.pendingCell.borders;
    RtfBorders& row = table.definition.borders;
    switch (m_borderSide) {
    case BorderSide::CellTop: return &cell.top;
    case BorderSide::CellLeft: return &cell.left;
    case BorderSide::CellBottom: return &cell.bottom;
    case BorderSide::CellRight: return &cell.right;
    case BorderSide::RowTop: return &row.top;
    case BorderSide::RowLeft: return &row.left;
    case BorderSide::RowBottom: return &row.bottom;
    case BorderSide::RowRight: return &row.right;
    case BorderSide::RowHorizontal: return &row.horizontal;
    case BorderSide::RowVertical: return &row.vertical;
    case BorderSide::None:
    case BorderSide::Paragraph: break;
    }
    return nullptr;
}

// Words of a run or paragraph Qt cannot hold, carried with it; asked
// after the words read more often.
bool RtfReader::handleCarriedWord(const QByteArray& word, bool hasParam, int param)
{
    const QByteArray text = RtfFormatWords::text(word, hasParam, param);
    ParaState& para = top().para;
    if (carriedCharWords().contains(word)) {
        // Carried words are stored by name with RtfFormatWords::set.
        RtfFormatWords::set(top().chars.words, word, text);
    } else if (carriedParaWords().contains(word)) {
        RtfFormatWords::set(para.words, word, text);
    } else if (word == "cbpat" || word == "cfpat" || word == "shading" || isShadingPattern(word, "bg")) {
        para.frame += text;
        if (word == "cbpat")
            para.shadingColor = param;
        else if (word == "cfpat")
            para.patternColor = param;
        else if (word == "shading")
            para.shading = qBound(0, param, 10000);
    } else if (tabLeaderWords().contains(word)) {
        // The leader applies to the next tab stop only (see handleParaWord).
        para.nextTabLeader = RtfFormatWords::text(word, false, 0);
    } else {
        return false;
    }
    return true;
}

// Row and cell words kept with their row or cell: height, alignment,
// shading, vertical alignment of the text and the like.
bool RtfReader::handleRowWord(const QByteArray& word, bool hasParam, int param)
{
    const bool row = isCarriedRowWord(word);
    if (!row && !isCarriedCellWord(word))
        return false;
    // Within a kept part row and cell words are read and dropped.
    if (top().kept)
        return true;
    TableLevel& table = level(definitionDepth());
    const QByteArray text = RtfFormatWords::text(word, hasParam, param);
    if (row) {
        RtfFormatWords::set(table.definition.words, word, text);
        return true;
    }
    RtfCellDefinition& cell = table.pendingCell;
    if (word == "clcbpat")
        cell.shadingColor = param;
    else if (word == "clcfpat")
        cell.patternColor = param;
    else if (word == "clshdng")
        cell.shading = qBound(0, param, 10000);
    // Shading words are appended in the order read; other cell words go through set.
    if (word == "clcbpat" || word == "clcfpat" || word == "clshdng" || isShadingPattern(word, "clbg"))
        cell.words += text;
    else
        RtfFormatWords::set(cell.words, word, text);
    return true;
}

// The colour a shading shows: the pattern's colour over the ground in its share.
QColor RtfReader::shadingColor(int background, int pattern, int shading) const
{
    auto colorAt = [this](int index, const QColor& fallback) {
        return index >= 0 && index < m_colors.size() && m_colors[index].isValid() ? m_colors[index] : fallback;
    };
    // No shading without a ground colour and with a share of 0. E.g. \clcbpat2\clshdng2500 with no
    // pattern colour gives 75 percent of colour 2 and 25 percent black.
    if (background < 0 && (pattern < 0 || shading == 0) && shading == 0)
        return {};
    const QColor ground = colorAt(background, Qt::white);
    const QColor front = colorAt(pattern, Qt::black);
    const double share = shading / 10000.0;
    return QColor::fromRgbF(ground.redF() * (1 - share) + front.redF() * share,
                            ground.greenF() * (1 - share) + front.greenF() * share,
                            ground.blueF() * (1 - share) + front.blueF() * share);
}

// The rows read so far become one table of the document.
void RtfReader::flushTable()
{
    if (m_levels.isEmpty() || m_levels.first().rows.isEmpty())
        return;
    const QList<RtfTableRow> rows = m_levels.first().rows;
    m_levels.first().rows.clear();
    // The first empty block before a table at the very start stays; it is marked so isTableFiller
    // can recognize it.
    if (m_blockUnused && m_paragraphs == 0) {
        QTextBlockFormat filler;
        filler.setProperty(kTableFillerProperty, true);
        m_cursor.mergeBlockFormat(filler);
    }
    insertTable(m_cursor, rows);
    // The cursor moves to the empty paragraph after the table, which the next paragraph uses.
    m_cursor.movePosition(QTextCursor::End);
    m_blockUnused = true;
}

// Inserts the rows as a table (or, for a grid of too many places, as
// tables) at the cursor, which is then in the paragraph after it.
void RtfReader::insertTable(QTextCursor& cursor, const QList<RtfTableRow>& rows)
{
    // RtfTableGrid::split cuts a grid of more than kMaxGridCells places into several tables.
    for (const QList<RtfTableRow>& part : RtfTableGrid::split(rows, kMaxGridCells)) {
        const RtfTableGrid grid(part);
        if (grid.columns() <= 0)
            continue;
        QList<QTextLength> widths;
        for (int c = 0; c < grid.columns(); ++c)
            widths.append(QTextLength(QTextLength::FixedLength, (grid.edges()[c + 1] - grid.edges()[c]) / kTwipsPerPixel));
        QTextTableFormat format;
        format.setColumnWidthConstraints(widths);
        format.setBorderCollapse(true);
        format.setBorder(0);  // a cell's lines are its own
        format.setCellSpacing(0);
        // \trgaph is the padding on each side of a cell's text.
        format.setCellPadding(grid.gap() / kTwipsPerPixel);
        // The left edge in twips is kept on the table; tableLeft reads it back.
        format.setProperty(kTableLeftProperty, grid.edges().first());
        QVariantList rowWords;
        bool hasRowWords = false;
        for (const RtfTableRow& row : part) {
            rowWords.append(row.words);
            hasRowWords = hasRowWords || !row.words.isEmpty();
        }
        if (hasRowWords) {
            format.setProperty(RtfFormatWords::kRowWords, rowWords);
            // Where the rows stand: as the first one says.
            const QByteArray& first = part.first().words;
            // Row alignment follows the first row's words only.
            if (first.contains("\\trqc"))
                format.setAlignment(Qt::AlignHCenter);
            else if (first.contains("\\trqr"))
                format.setAlignment(Qt::AlignRight);
        }
        QTextTable* table = cursor.insertTable(grid.rows(), grid.columns(), format);
        // A cell's first paragraph stays its first one, and its character
        // format is the cell's format. Taken before any text goes in: the
        // table finds a cell by its grid only while it is unchanged.
        QList<QTextBlock> firstBlocks;
        firstBlocks.reserve(qsizetype(grid.rows()) * grid.columns());
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.columns(); ++c)
                firstBlocks.append(table->cellAt(r, c).firstCursorPosition().block());
        QList<bool> isCell(firstBlocks.size(), false);
        for (const RtfTableGrid::Cell& cell : grid.cells()) {
            // Places are numbered row by row: row 2, column 1 of a three-column grid is place 7.
            const qsizetype place = qsizetype(cell.row) * grid.columns() + cell.column;
            isCell[place] = true;
            QTextCursor cellCursor(firstBlocks[place]);
            insertCell(cellCursor, cell.content);
            QTextTableCellFormat lines = cellFormat(cell);
            if (grid.hasBorders()) {
                lines.setTopBorder(cell.borders.top / kTwipsPerPixel);
                lines.setLeftBorder(cell.borders.left / kTwipsPerPixel);
                lines.setBottomBorder(cell.borders.bottom / kTwipsPerPixel);
                lines.setRightBorder(cell.borders.right / kTwipsPerPixel);
                lines.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                lines.setBorderBrush(QBrush(Qt::darkGray));
            }
            // The cell format is merged into the character format of the cell's first block, where
            // QTextTableCell::format finds it.
            if (!lines.properties().isEmpty())
                QTextCursor(firstBlocks[place]).mergeBlockCharFormat(lines);
        }
        QTextCharFormat missing;
        missing.setProperty(kMissingCellProperty, true);
        // Places that no cell covers are marked, and isMissingCell reads the mark.
        for (qsizetype place = 0; place < firstBlocks.size(); ++place)
            if (!isCell[place])
                QTextCursor(firstBlocks[place]).mergeBlockCharFormat(missing);
        // Cells merge only after all text is in, since a merge changes the grid the stored blocks
        // came from.
        for (const RtfTableGrid::Cell& cell : grid.cells())
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        // Each split part is inserted after the one before.
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
    }
}

// A cell's shading and the vertical alignment of its text, shown; its
// words as read, written back.
QTextTableCellFormat RtfReader::cellFormat(const RtfTableGrid::Cell& cell) const
{
    QTextTableCellFormat format;
    const RtfCellDefinition& definition = cell.definition;
    if (!definition.words.isEmpty())
        format.setProperty(RtfFormatWords::kCellWords, definition.words);
    if (cell.strayMerge)
        format.setProperty(RtfFormatWords::kStrayMerge, true);
    const QColor shading = shadingColor(definition.shadingColor, definition.patternColor, definition.shading);
    if (shading.isValid())
        format.setBackground(shading);
    // Only one vertical alignment applies, centre first.
    if (definition.words.contains("\\clvertalc"))
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (definition.words.contains("\\clvertalb"))
        format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    else if (definition.words.contains("\\clvertalt"))
        format.setVerticalAlignment(QTextCharFormat::AlignTop);
    return format;
}

void RtfReader::insertCell(QTextCursor& cursor, const RtfCell& cell)
{
    bool unused = true;  // the cursor's block is empty and still unused
    bool first = true;
    for (const RtfCellItem& item : cell) {
        if (item.table) {
            // A nested table as a cell's first item leaves the cell's first block empty before it,
            // so that block is marked as filler.
            if (first) {
                QTextBlockFormat filler;
                filler.setProperty(kTableFillerProperty, true);
                cursor.mergeBlockFormat(filler);
            }
            insertTable(cursor, item.table->rows);
            // After a table the cursor is in the empty block that follows, which the next
            // paragraph uses.
            unused = true;
        } else {
            insertParagraph(cursor, item.paragraph, unused);
            unused = false;
        }
        first = false;
    }
}

void RtfReader::insertParagraph(QTextCursor& cursor, const RtfParagraph& paragraph, bool useCurrentBlock)
{
    // The empty block is reused, so no extra empty paragraph appears.
    if (useCurrentBlock) {
        cursor.setBlockFormat(paragraph.block);
        cursor.setBlockCharFormat(paragraph.chars);
    } else {
        cursor.insertBlock(paragraph.block, paragraph.chars);
    }
    for (const RtfRun& run : paragraph.runs) {
        // Runs are cleaned only as they are inserted, so control characters never reach the
        // document.
        const QString text = cleanText(run.text);
        if (!text.isEmpty())
            cursor.insertText(text, run.format);
    }
    ++m_paragraphs;
}

bool RtfReader::isTableFiller(const QTextBlock& block)
{
    // An empty last block right after a table, or an empty block marked as filler right before
    // one, is a filler.
    if (!block.isValid() || !block.text().isEmpty())
        return false;
    if (!block.next().isValid())
        return block.previous().isValid() && QTextCursor(block.previous()).currentTable();
    return block.blockFormat().boolProperty(kTableFillerProperty) && QTextCursor(block.next()).currentTable();
}

bool RtfReader::isMissingCell(const QTextTableCell& cell)
{
    return cell.format().boolProperty(kMissingCellProperty);
}

int RtfReader::codePageOf(const QTextCharFormat& format)
{
    return format.hasProperty(kCodePageProperty) ? format.intProperty(kCodePageProperty) : RtfCodePage::kWindows1252;
}

QString RtfReader::hyperlinkTargetOf(const QString& instruction)
{
    return hyperlinkTarget(instruction);
}

int RtfReader::tableLeft(const QTextTable* table)
{
    return table->format().intProperty(kTableLeftProperty);
}

void RtfReader::finish()
{
    // A section still being read ends first, then pending bytes and hidden text.
    if (m_sectionPending)
        finishSection();
    flushBytes();
    flushHidden();
    if (top().kept) {
        // A kept part without its end: what it showed stays as text.
        const QString shown = m_kept.kind == KeptKind::Field || m_kept.kind == KeptKind::Object ? m_kept.text : QString();
        cancelKept();
        appendRun(shown, currentCharFormat());
    }
    const int depth = paragraphDepth();
    if (depth > 0)
        endRow(depth);  // a row without its closing \row still ends the table
    bool tableRead = false;
    for (const TableLevel& table : std::as_const(m_levels))
        tableRead = tableRead || !table.rows.isEmpty() || !table.rowCells.isEmpty();
    // A trailing \par closes the last paragraph; nothing follows it.
    if (!m_runs.isEmpty() || m_pageBreakBefore || (m_paragraphs == 0 && !tableRead)) {
        // The last paragraph of text, a pending page break, or a text with neither paragraphs nor
        // tables gets a paragraph outside any table.
        top().para.tableDepth = 0;
        closeTablesBelow(0);
        endParagraph();
    }
    // Any table still open goes into the document.
    closeTablesBelow(0);
    if (!m_keptHeader.isEmpty())
        RtfKeptPart::setHeader(m_document, RtfKeptPart::sevenBit(m_keptHeader));
    keepTables();
}

void RtfReader::keepTables()
{
    // Fonts are stored in the order of their numbers.
    QList<int> numbers = m_fonts.keys();
    std::sort(numbers.begin(), numbers.end());
    QList<RtfKeptPart::Font> fonts;
    for (const int number : std::as_const(numbers)) {
        const FontEntry& entry = m_fonts[number];
        // An entry without a name still gives kept parts their code page.
        if (number >= 0 && number <= kMaxFontNumber)
            fonts.append(RtfKeptPart::Font{number, entry.name, entry.codePage ? entry.codePage : m_codePage});
    }
    // The document carries tables only when there are fonts or colours.
    if (!fonts.isEmpty() || !m_colors.isEmpty())
        RtfKeptPart::setTables(m_document, fonts, m_colors);
}
