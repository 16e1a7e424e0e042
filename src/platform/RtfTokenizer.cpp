/*
 * Turns RTF bytes into tokens one at a time. next() skips line breaks, records where the token
 * began, and then dispatches on the first byte: a brace becomes a group token, a backslash goes to
 * readControl(), and anything else goes to readText(). readControl() tells apart control symbols,
 * \'hh hex bytes, and control words with an optional signed number. skipBytes() and takeBytes()
 * let a caller step over raw binary data without tokenizing it. All of them share one read offset,
 * m_pos, which only moves forward.
 */
#include "platform/RtfTokenizer.h"

#include <limits>

namespace {
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

RtfTokenizer::RtfTokenizer(const QByteArray& data)
    : m_data(data)
{
}

RtfToken RtfTokenizer::next()
{
    // Line breaks in the stream carry no meaning; they only wrap long lines.
    while (m_pos < m_data.size() && (m_data[m_pos] == '\r' || m_data[m_pos] == '\n'))
        ++m_pos;
    m_tokenStart = m_pos;
    RtfToken token;
    // At the end the default token is End and m_pos stays put, so every further call returns End
    // again.
    if (m_pos >= m_data.size())
        return token;
    const char c = m_data[m_pos];
    if (c == '{') {
        ++m_pos;
        token.kind = RtfToken::GroupStart;
        return token;
    }
    if (c == '}') {
        ++m_pos;
        token.kind = RtfToken::GroupEnd;
        return token;
    }
    if (c == '\\')
        return readControl();
    return readText();
}

void RtfTokenizer::skipBytes(qint64 count)
{
    if (count <= 0)
        return;
    // left is never negative because m_pos never passes the data's size; with 10 bytes left and a
    // count of 50, m_pos stops at the end.
    const qint64 left = m_data.size() - m_pos;
    m_pos += count < left ? count : left;
}

QByteArray RtfTokenizer::takeBytes(qint64 count)
{
    const qsizetype from = m_pos;
    skipBytes(count);
    return m_data.mid(from, m_pos - from);
}

RtfToken RtfTokenizer::readText()
{
    RtfToken token;
    token.kind = RtfToken::Text;
    const qsizetype start = m_pos;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n')
            break;
        ++m_pos;
    }
    token.word = m_data.mid(start, m_pos - start);
    return token;
}

RtfToken RtfTokenizer::readControl()
{
    RtfToken token;
    ++m_pos;  // the backslash
    if (m_pos >= m_data.size())
        return token;  // a lone backslash at the end: nothing more to read
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            // A \' without two hex digits consumes only the backslash and the quote; whatever
            // follows is read again as ordinary text.
            const int high = m_pos < m_data.size() ? hexValue(m_data[m_pos]) : -1;
            const int low = m_pos + 1 < m_data.size() ? hexValue(m_data[m_pos + 1]) : -1;
            if (high >= 0 && low >= 0) {
                m_pos += 2;
                token.kind = RtfToken::HexByte;
                token.byte = static_cast<unsigned char>(high * 16 + low);
                return token;
            }
            token.kind = RtfToken::Text;  // a broken \' yields nothing
            return token;
        }
        token.kind = RtfToken::ControlSymbol;
        // "\" before a line break is an old spelling of \par.
        token.symbol = (c == '\r' || c == '\n') ? '\n' : c;
        return token;
    }
    token.kind = RtfToken::ControlWord;
    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
        ++m_pos;
    // All the letters are consumed, but only the first kMaxWordLength are kept, so an overlong
    // name still ends where its letters end.
    token.word = m_data.mid(start, qMin<qsizetype>(m_pos - start, kMaxWordLength));
    token.param = readParam(&token.hasParam);
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos;  // the delimiting blank belongs to the control word
    return token;
}

int RtfTokenizer::readParam(bool* hasParam)
{
    bool negative = false;
    // A minus counts only when a digit follows it, so in "\foo-bar" the hyphen stays for the next
    // text token.
    if (m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    *hasParam = m_pos < m_data.size() && isDigit(m_data[m_pos]);
    qint64 value = 0;
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
        // Once value passes the int maximum, later digits are consumed but not added, which keeps
        // it within qint64; "99999999999" yields 2147483647, or -2147483647 with a minus.
        if (value <= kLimit)
            value = value * 10 + (m_data[m_pos] - '0');
        ++m_pos;
    }
    if (value > kLimit)
        value = kLimit;
    return static_cast<int>(negative ? -value : value);
}
