#pragma once

#include <QByteArray>
#include <QTextFormat>

// The formats of an RTF text that Qt's formats cannot hold (paragraph
// borders, keep with next, style and list marks, language marks, row
// heights, ...) travel with the paragraph, run, row or cell they belong to
// as the control words read, and are written back in their place while that
// paragraph or run exists. What Qt can show (line height, backgrounds,
// capitals, letter spacing, ...) is shown as well.
class RtfFormatWords {
public:
    enum Property {
        kCharWords = QTextFormat::UserProperty + 0x5250,  // a run's words (\lang1031\expndtw20)
        kUnderlineWord,   // an underline Qt draws as a single line (\uldb)
        kStrikeWord,      // \striked1
        kParaWords,       // a paragraph's words (\keepn\s2\ls1\ilvl0)
        kParaFrame,       // its borders and shading as read (\brdrb\brdrs\brdrw10 \cbpat3)
        kParaShownBackground,  // the block background that frame shows
        kPageBreakWord,   // the page break before the paragraph was \pagebb, not \page
        kTabLeaders,      // per tab stop (twips) its leader word
        kRowWords,        // a table's per row words (\trrh400\trqc)
        kCellWords,       // a cell's words (\clcbpat3\clvertalc)
        kStrayMerge,      // a cell marked \clvmrg without a cell above it to join
        kLinkInstruction, // a link's field instruction as read (\l, \o switches)
        kListText,        // a list paragraph's bullet or number, read from \listtext
    };

    // Replaces the word of that name in `words` (a run of control words) or appends it.
    static void set(QByteArray& words, const QByteArray& name, const QByteArray& text)
    {
        const QByteArray key = "\\" + name;
        for (qsizetype at = words.indexOf(key); at >= 0; at = words.indexOf(key, at + 1)) {
            qsizetype end = at + key.size();
            if (end < words.size() && words[end] >= 'a' && words[end] <= 'z')
                continue;  // a longer word
            while (end < words.size() && (words[end] == '-' || (words[end] >= '0' && words[end] <= '9')))
                ++end;
            words.remove(at, end - at);
            break;
        }
        words += text;
    }

    static QByteArray text(const QByteArray& word, bool hasParam, int param)
    {
        return "\\" + word + (hasParam ? QByteArray::number(param) : QByteArray());
    }
};
