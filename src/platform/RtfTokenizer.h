#pragma once

#include "platform/RtfToken.h"

#include <QByteArray>

// Splits RTF bytes into tokens. Every call to next() consumes at least one
// byte until End, so a reader loop over it always terminates; names and
// numbers of any length are consumed but kept within fixed bounds.
class RtfTokenizer {
public:
    explicit RtfTokenizer(const QByteArray& data);

    RtfToken next();
    // Skips raw bytes (the data of \binN); never beyond the end.
    void skipBytes(qint64 count);
    // Takes raw bytes (the data of \binN within a picture); never beyond the end.
    QByteArray takeBytes(qint64 count);
    // The offset of the next byte to read, and the source between two offsets.
    qsizetype position() const { return m_pos; }
    // The offset where the token last returned by next() began.
    qsizetype tokenStart() const { return m_tokenStart; }
    QByteArray source(qsizetype from, qsizetype to) const { return m_data.mid(from, to - from); }
    bool atEnd() const { return m_pos >= m_data.size(); }

    static constexpr int kMaxWordLength = 32;

private:
    RtfToken readControl();
    RtfToken readText();
    int readParam(bool* hasParam);

    QByteArray m_data;
    qsizetype m_pos = 0;
    qsizetype m_tokenStart = 0;
};
