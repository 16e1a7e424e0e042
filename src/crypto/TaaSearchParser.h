#pragma once

#include "crypto/TaaRPNNode.h"

#include <QString>
#include <memory>
#include <stdexcept>

// A malformed search text; what() is one of the two "SuchEngine: ..." texts.
class ESearchPhrase : public std::runtime_error {
public:
    explicit ESearchPhrase(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Turns a search text into an RPN list: words joined by "and", "or" (same
// precedence, grouping to the right), "not" and parentheses; two words side by
// side mean "and". Keywords match in any case; everything else is a word.
class TaaSearchParser {
public:
    explicit TaaSearchParser(const QString& phrase);

    QString Phrase() const { return FPhrase; }
    void SetPhrase(const QString& phrase);     // lower-cases A-Z only; drops a built RPN
    // First node of the RPN, built on first use; nullptr for an empty or blank text.
    // Throws ESearchPhrase for a malformed text.
    TaaRPNNode* RPN();

private:
    using List = std::pair<std::unique_ptr<TaaRPNNode>, TaaRPNNode*>;  // head, tail

    // One level of "(" or "not" while it is parsed; refuses too deep a text.
    class NestingGuard {
    public:
        explicit NestingGuard(int& nesting);
        ~NestingGuard() { --FNesting; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        int& FNesting;
    };

    void NextToken();
    List ParseExpression();
    List ParseFactor();
    List ParseTerm();
    static void Append(List& list, List tail);
    static void Append(List& list, std::unique_ptr<TaaRPNNode> node);

    QString FCurWord;
    QString FPhrase;
    qsizetype FPosn = 0;   // 0-based position of the current token
    int FTokenCount = 0;
    int FNesting = 0;
    std::unique_ptr<TaaRPNNode> FRPN;
    bool FBuilt = false;
};
