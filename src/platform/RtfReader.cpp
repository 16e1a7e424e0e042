#include "platform/RtfReader.h"

#include "platform/RtfCodePage.h"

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

int clampTwips(int value) { return qBound(-kMaxTwips, value, kMaxTwips); }

// Destinations whose content is not part of the visible text.
const QSet<QByteArray>& skippedDestinations()
{
    static const QSet<QByteArray> names = {
        "object", "objdata", "result", "shp", "shpinst", "nonshppict",
        "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
        "footnote", "annotation", "atnid", "atnauthor", "atrfstart", "atrfend", "info",
        "stylesheet", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator",
        "xmlnstbl", "latentstyles", "datastore", "themedata", "colorschememapping", "pgdsctbl",
        "bkmkstart", "bkmkend", "comment", "author", "title", "subject", "keywords",
        "operator", "doccomm", "company", "creatim", "revtim", "printim", "buptim", "tc", "txe",
        "xe", "rxe", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "pn",
        "pnseclvl", "mmathPr", "filetbl", "userprops", "docvar", "template", "background",
        "private", "fchars", "lchars", "do", "nesttableprops", "sp", "sn", "sv",
    };
    return names;
}

bool isUnderlineWord(const QByteArray& word)
{
    return word == "ul" || (word.startsWith("ul") && word != "ulnone" && word != "ulc");
}

bool switchValue(bool hasParam, int param) { return !hasParam || param != 0; }

QString specialCharacter(const QByteArray& word)
{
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
QString hyperlinkTarget(const QString& instruction)
{
    QStringList arguments;
    for (qsizetype i = 0; i < instruction.size();) {
        if (instruction[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype end;
        if (instruction[i] == u'"') {
            end = instruction.indexOf(u'"', i + 1);
            if (end < 0)
                end = instruction.size();
            arguments.append(instruction.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        end = i;
        while (end < instruction.size() && !instruction[end].isSpace())
            ++end;
        arguments.append(instruction.mid(i, end - i));
        i = end;
    }
    if (arguments.isEmpty() || arguments.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString url, mark;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("\\l") && i + 1 < arguments.size())
            mark = arguments[++i];
        else if ((argument == QLatin1String("\\o") || argument == QLatin1String("\\t")) && i + 1 < arguments.size())
            ++i;  // a tip or a target frame
        else if (!argument.startsWith(u'\\') && url.isEmpty())
            url = argument;
    }
    return mark.isEmpty() ? url : url + u'#' + mark;
}

// The width of a table's columns from the right edges of a row's cells.
QList<QTextLength> columnWidths(const QList<int>& rights, int left, int columns)
{
    QList<QTextLength> widths;
    int previous = left;
    for (int i = 0; i < columns; ++i) {
        const int right = i < rights.size() ? rights[i] : previous;
        widths.append(right > previous ? QTextLength(QTextLength::FixedLength, (right - previous) / kTwipsPerPixel)
                                       : QTextLength());
        previous = qMax(previous, right);
    }
    return widths;
}

// A database value is already decoded: characters beyond ASCII are handed to
// the reader as Unicode escapes so that no code page can change them.
QByteArray bytesOfStoredText(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            bytes.append(char(c.unicode()));
        else
            bytes.append("{\\uc0\\u" + QByteArray::number(int(c.unicode())) + "}");
    }
    return bytes;
}
}  // namespace

void RtfReader::read(const QByteArray& rtf, QTextDocument* document)
{
    RtfReader reader(document);
    reader.run(rtf);
}

void RtfReader::read(const QString& rtf, QTextDocument* document)
{
    read(bytesOfStoredText(rtf), document);
}

void RtfReader::readStoredText(const QString& value, QTextDocument* document)
{
    if (isRtf(value)) {
        read(value, document);
        return;
    }
    QString text = value;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    document->clear();
    document->setPlainText(text);
}

bool RtfReader::isRtf(const QByteArray& value)
{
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
    m_document->clear();
    m_cursor = QTextCursor(m_document);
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
    m_tokenizer = &tokenizer;
    while (!m_finished) {
        const RtfToken token = tokenizer.next();
        if (token.kind == RtfToken::End)
            break;
        handle(token);
    }
    m_tokenizer = nullptr;
    finish();
}

void RtfReader::handle(const RtfToken& token)
{
    if (m_skipFallback > 0 && consumeUnicodeFallback(token))
        return;
    if (token.kind != RtfToken::Text && token.kind != RtfToken::HexByte)
        flushBytes();
    const Destination destination = top().destination;
    switch (token.kind) {
    case RtfToken::GroupStart:
        openGroup();
        break;
    case RtfToken::GroupEnd:
        closeGroup();
        break;
    case RtfToken::ControlWord:
        if (token.word == "bin") {
            if (destination == Destination::Picture)
                m_pictureBinary += m_tokenizer->takeBytes(token.param);
            else
                m_tokenizer->skipBytes(token.param);
            break;
        }
        if (destination == Destination::Skip)
            break;
        if (top().starred)
            handleStarredWord(token.word);
        else
            handleWord(token.word, token.hasParam, token.param);
        break;
    case RtfToken::ControlSymbol:
        if (token.symbol == '*')
            top().starred = true;
        else if (destination == Destination::Text || destination == Destination::FieldInstruction)
            handleSymbol(token.symbol);
        break;
    case RtfToken::HexByte:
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
            handle(rest);
        }
        return true;
    }
    case RtfToken::ControlWord:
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

void RtfReader::openGroup()
{
    if (m_groups.size() >= kMaxDepth) {
        ++m_overflowDepth;
        return;
    }
    m_groups.append(m_groups.last());
    top().start = m_tokenizer->position() - 1;
    top().opensPicture = false;
}

void RtfReader::closeGroup()
{
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (top().destination == Destination::FontTable)
        finishFontEntry();
    if (top().opensPicture)
        finishPicture();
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
    if (!handleCharWord(word, hasParam, param) && !handleParaWord(word, hasParam, param)
        && !handleTableWord(word, param))
        handleSpecialWord(word, hasParam, param);
}

// "\*" marks a destination an older reader may skip: skipped here only when
// this reader does not know it, so a field's result text and a picture
// within a shape stay.
void RtfReader::handleStarredWord(const QByteArray& word)
{
    top().starred = false;
    if (word == "shppict" || handleDestinationWord(word))
        return;
    top().destination = Destination::Skip;
}

bool RtfReader::handleDestinationWord(const QByteArray& word)
{
    if (word == "fonttbl") {
        top().destination = Destination::FontTable;
        m_fontEntry = -1;
        m_fontNameBytes.clear();
        return true;
    }
    if (word == "colortbl") {
        top().destination = Destination::ColorTable;
        m_red = m_green = m_blue = -1;
        return true;
    }
    if (word == "pict") {
        startPicture();
        return true;
    }
    if (word == "field") {
        m_fieldInstruction.clear();
        return true;
    }
    if (word == "fldinst") {
        top().destination = Destination::FieldInstruction;
        m_fieldInstruction.clear();
        return true;
    }
    if (word == "fldrslt") {
        top().chars.href = hyperlinkTarget(m_fieldInstruction);
        return true;
    }
    if (skippedDestinations().contains(word)) {
        top().destination = Destination::Skip;
        return true;
    }
    return false;
}

bool RtfReader::handleCharWord(const QByteArray& word, bool hasParam, int param)
{
    CharState& chars = top().chars;
    if (word == "plain")
        chars = CharState{.href = chars.href};  // the text stays the field's result
    else if (word == "f")
        chars.font = hasParam ? param : -1;
    else if (word == "fs")
        chars.halfPoints = (hasParam && param > 0) ? qMin(param, kMaxHalfPoints) : 0;
    else if (word == "b")
        chars.bold = switchValue(hasParam, param);
    else if (word == "i")
        chars.italic = switchValue(hasParam, param);
    else if (word == "strike" || word == "striked")
        chars.strike = switchValue(hasParam, param);
    else if (word == "ulnone")
        chars.underline = false;
    else if (isUnderlineWord(word))
        chars.underline = switchValue(hasParam, param);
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
    if (word == "pard")
        para = ParaState{};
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
    else if (word == "tqr")
        para.nextTabType = QTextOption::RightTab;
    else if (word == "tqc")
        para.nextTabType = QTextOption::CenterTab;
    else if (word == "tqdec")
        para.nextTabType = QTextOption::DelimiterTab;
    else if (word == "tx" || word == "tb") {
        if (hasParam && para.tabs.size() < kMaxTabStops) {
            const QChar delimiter = para.nextTabType == QTextOption::DelimiterTab
                ? QLocale::system().decimalPoint().at(0) : QChar();
            para.tabs.append(QTextOption::Tab(qBound(0, param, kMaxTwips),
                                              para.nextTabType, delimiter));
        }
        para.nextTabType = QTextOption::LeftTab;
    } else if (word == "par" || word == "sect")
        endParagraph();
    else if (word == "page") {
        endParagraph();
        m_pageBreakBefore = true;
    } else if (word == "line")
        appendText(QString(QChar::LineSeparator));
    else if (word == "tab" || word == "nestcell")
        appendText(QStringLiteral("\t"));
    else if (word == "nestrow")
        endParagraph();
    else
        return false;
    return true;
}

bool RtfReader::handleSpecialWord(const QByteArray& word, bool hasParam, int param)
{
    if (word == "u") {
        if (hasParam)
            handleUnicode(param);
    } else if (word == "uc") {
        top().unicodeSkip = qBound(0, param, 16);
    } else if (word == "ansi") {
        m_codePage = RtfCodePage::kWindows1252;
    } else if (word == "ansicpg" || word == "mac" || word == "pc" || word == "pca") {
        const int codePage = word == "ansicpg" ? param : word == "mac" ? 10000 : word == "pc" ? 437 : 850;
        if (RtfCodePage::isSupported(codePage))
            m_codePage = codePage;
    } else if (word == "deff") {
        m_defaultFont = param;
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
    if (m_fontEntry < 0)
        return;
    if (word == "fcharset")
        m_fonts[m_fontEntry].codePage = RtfCodePage::forCharset(param);
    else if (word == "cpg" && RtfCodePage::isSupported(param))
        m_fonts[m_fontEntry].codePage = param;
}

void RtfReader::handleColorTableWord(const QByteArray& word, int param)
{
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
        const FontEntry& entry = m_fonts[m_fontEntry];
        const QString name = RtfCodePage::decode(m_fontNameBytes, entry.codePage ? entry.codePage : m_codePage)
                                 .trimmed();
        if (!name.isEmpty())
            m_fonts[m_fontEntry].name = name;
    }
    m_fontNameBytes.clear();
    m_fontEntry = -1;
}

void RtfReader::finishColorEntry()
{
    if (m_colors.size() < kMaxTableEntries) {
        const bool automatic = m_red < 0 && m_green < 0 && m_blue < 0;
        m_colors.append(automatic ? QColor() : QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
    }
    m_red = m_green = m_blue = -1;
}

int RtfReader::currentCodePage() const
{
    const int font = top().chars.font >= 0 ? top().chars.font : m_defaultFont;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return m_codePage;
}

void RtfReader::appendBytes(const QByteArray& bytes)
{
    const int codePage = currentCodePage();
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
    // Hidden text and tracked deletions are neither shown nor part of the plain text.
    if (text.isEmpty() || top().chars.hidden || top().chars.deleted)
        return;
    if (!m_runs.isEmpty() && m_runs.last().format == format)
        m_runs.last().text.append(text);
    else
        m_runs.append(Run{text, format});
}

void RtfReader::appendInstruction(const QString& text)
{
    constexpr qsizetype kMaxInstruction = 4096;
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

void RtfReader::finishPicture()
{
    // A group without a picture type holds nothing a reader could show.
    if (m_picture.kind == RtfPicture::Kind::None)
        return;
    m_picture.data = QByteArray::fromHex(m_pictureHex) + m_pictureBinary;
    m_picture.group = m_tokenizer->source(top().start, m_tokenizer->position());
    m_pictureHex.clear();
    m_pictureBinary.clear();
    const QTextImageFormat format = m_picture.toFormat(m_document);
    m_picture = RtfPicture{};
    appendRun(QString(QChar::ObjectReplacementCharacter), format);
}

QTextCharFormat RtfReader::currentCharFormat() const
{
    const CharState& chars = top().chars;
    QTextCharFormat format;
    const auto font = m_fonts.constFind(chars.font >= 0 ? chars.font : m_defaultFont);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies(QStringList{font->name});
    if (chars.halfPoints > 0)
        format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.underline)
        format.setFontUnderline(true);
    if (chars.strike)
        format.setFontStrikeOut(true);
    if (chars.foreground >= 0 && chars.foreground < m_colors.size() && m_colors[chars.foreground].isValid())
        format.setForeground(m_colors[chars.foreground]);
    if (chars.background >= 0 && chars.background < m_colors.size() && m_colors[chars.background].isValid())
        format.setBackground(m_colors[chars.background]);
    if (chars.vertical != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(chars.vertical);
    if (!chars.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(chars.href);
    }
    return format;
}

// RTF measures tab stops from the left margin, Qt from where a line starts;
// the first line's start counts (list items, hanging indents). A hanging
// indent (a list's bullet or number, then \tab) is a stop of its own, as in
// every RTF editor.
QList<QTextOption::Tab> RtfReader::tabPositions(const ParaState& para)
{
    QList<QTextOption::Tab> twips = para.tabs;
    if (para.firstTwips < 0) {
        const auto at = std::find_if(twips.begin(), twips.end(),
                                     [&](const QTextOption::Tab& tab) { return tab.position >= para.leftTwips; });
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
    if (!para.tabs.isEmpty() || para.firstTwips < 0)
        format.setTabPositions(tabPositions(para));
    if (m_pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

RtfReader::Paragraph RtfReader::takeParagraph()
{
    flushBytes();
    Paragraph paragraph{currentBlockFormat(), currentCharFormat(), m_runs};
    m_runs.clear();
    m_pageBreakBefore = false;
    return paragraph;
}

// A paragraph belongs to a table when it says so (\intbl) or when a row has
// been begun with \cell (some writers leave out \intbl).
bool RtfReader::inTable() const
{
    return top().para.inTable || !m_cell.isEmpty() || !m_rowCells.isEmpty();
}

void RtfReader::endParagraph()
{
    if (inTable()) {
        if (m_cell.size() < kMaxTableEntries)
            m_cell.append(takeParagraph());
        return;
    }
    const Paragraph paragraph = takeParagraph();
    flushTable();
    insertParagraph(m_cursor, paragraph, m_blockUnused);
    m_blockUnused = false;
}

void RtfReader::endCell()
{
    m_cell.append(takeParagraph());
    if (m_rowCells.size() < kMaxCells)
        m_rowCells.append(m_cell);
    m_cell.clear();
}

void RtfReader::endRow()
{
    flushBytes();
    if (!m_runs.isEmpty() || !m_cell.isEmpty())
        endCell();  // text after the row's last \cell
    if (m_rowCells.isEmpty())
        return;
    TableRow row = m_rowDefinition;
    row.cells = m_rowCells;
    m_rowCells.clear();
    if (m_tableRows.size() < kMaxTableEntries)
        m_tableRows.append(row);
}

bool RtfReader::handleTableWord(const QByteArray& word, int param)
{
    if (word == "intbl")
        top().para.inTable = true;
    else if (word == "trowd")
        m_rowDefinition = TableRow{};
    else if (word == "cellx") {
        if (m_rowDefinition.cellRights.size() < kMaxCells)
            m_rowDefinition.cellRights.append(clampTwips(param));
    } else if (word == "trleft")
        m_rowDefinition.left = clampTwips(param);
    else if (word == "trgaph")
        m_rowDefinition.gap = qMax(0, clampTwips(param));
    else if (word == "cell")
        endCell();
    else if (word == "row")
        endRow();
    else
        return false;
    return true;
}

// The rows read so far become one table of the document, its columns as wide
// as the cells of its widest row.
void RtfReader::flushTable()
{
    if (m_tableRows.isEmpty())
        return;
    const TableRow* widest = &m_tableRows.first();
    for (const TableRow& row : std::as_const(m_tableRows))
        if (row.cells.size() > widest->cells.size())
            widest = &row;
    const int columns = int(widest->cells.size());
    QTextTableFormat format;
    format.setColumnWidthConstraints(columnWidths(widest->cellRights, widest->left, columns));
    format.setBorderCollapse(true);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(widest->gap / kTwipsPerPixel);
    if (m_blockUnused && m_paragraphs == 0) {
        QTextBlockFormat filler;
        filler.setProperty(kTableFillerProperty, true);
        m_cursor.mergeBlockFormat(filler);
    }
    QTextTable* table = m_cursor.insertTable(int(m_tableRows.size()), columns, format);
    for (int r = 0; r < m_tableRows.size(); ++r) {
        const QList<Cell>& cells = m_tableRows[r].cells;
        for (int c = 0; c < cells.size(); ++c) {
            QTextCursor cellCursor = table->cellAt(r, c).firstCursorPosition();
            bool first = true;
            for (const Paragraph& paragraph : cells[c]) {
                insertParagraph(cellCursor, paragraph, first);
                first = false;
            }
        }
    }
    m_tableRows.clear();
    m_cursor.movePosition(QTextCursor::End);
    m_blockUnused = true;
}

void RtfReader::insertParagraph(QTextCursor& cursor, const Paragraph& paragraph, bool useCurrentBlock)
{
    if (useCurrentBlock) {
        cursor.setBlockFormat(paragraph.block);
        cursor.setBlockCharFormat(paragraph.chars);
    } else {
        cursor.insertBlock(paragraph.block, paragraph.chars);
    }
    for (const Run& run : paragraph.runs) {
        const QString text = cleanText(run.text);
        if (!text.isEmpty())
            cursor.insertText(text, run.format);
    }
    ++m_paragraphs;
}

bool RtfReader::isTableFiller(const QTextBlock& block)
{
    if (!block.isValid() || !block.text().isEmpty())
        return false;
    if (!block.next().isValid())
        return block.previous().isValid() && QTextCursor(block.previous()).currentTable();
    return block.blockFormat().boolProperty(kTableFillerProperty) && QTextCursor(block.next()).currentTable();
}

void RtfReader::finish()
{
    flushBytes();
    if (inTable())
        endRow();  // a row without its closing \row still ends the table
    // A trailing \par closes the last paragraph; nothing follows it.
    if (!m_runs.isEmpty() || m_pageBreakBefore || (m_paragraphs == 0 && m_tableRows.isEmpty())) {
        top().para.inTable = false;
        endParagraph();
    }
    flushTable();
}
