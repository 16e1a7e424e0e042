/*
 * Parses a search text by recursive descent into a reverse-Polish chain of TaaRPNNode objects. The
 * text is lower-cased once, and NextToken walks it one token at a time. ParseExpression,
 * ParseFactor and ParseTerm each return a List holding the owned head and a raw pointer to the
 * last node of their part. Append joins those parts in postfix order, so each operator node comes
 * after its operands. RPN() builds the chain on its first call and keeps it until SetPhrase drops
 * it; the number of tokens and the group depth are bounded, and every rejected text throws
 * ESearchPhrase.
 */
#include "crypto/TaaSearchParser.h"

namespace {
const QString kMissingTerm = QStringLiteral("SuchEngine: 1. Suchbegriff fehlt");
const QString kMissingParen = QStringLiteral("SuchEngine: letzter Suchbegriff fehlt");
const QString kTooLong = QStringLiteral("SuchEngine: zu viele Suchbegriffe");
const QString kTooDeep = QStringLiteral("SuchEngine: Klammern und \"not\" zu tief verschachtelt");
const QString kStrayParen = QStringLiteral("SuchEngine: \")\" ohne \"(\"");
// The parser descends once per token and per group: both are bounded, so no
// text, however long, can exhaust the stack.
constexpr int kMaxTokens = 500;
constexpr int kMaxNesting = 32;

// Adds 32 to A-Z only, so 'Q' (81) becomes 'q' (113) while umlauts and other non-ASCII letters
// keep their case; the keyword checks compare against lower-case text after this.
QString lowerAsciiLetters(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

// Only a blank or a parenthesis ends a word, so a tab or a comma stays inside it and "a,b" is one
// word.
bool endsWord(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')');
}
}  // namespace

TaaSearchParser::TaaSearchParser(const QString& phrase)
{
    SetPhrase(phrase);
}

void TaaSearchParser::SetPhrase(const QString& phrase)
{
    // Words are lowered together with the keywords; resetting FBuilt makes the next RPN() parse
    // again.
    FPhrase = lowerAsciiLetters(phrase);
    FRPN.reset();
    FBuilt = false;
}

TaaRPNNode* TaaSearchParser::RPN()
{
    // The cached result may also be nullptr, for an empty or blank text.
    if (FBuilt)
        return FRPN.get();
    FRPN.reset();
    if (!FPhrase.isEmpty()) {
        // FCurWord must be empty before the first NextToken, which starts by stepping over the
        // current token's length, 0 here.
        FPosn = 0;
        FTokenCount = 0;
        FNesting = 0;
        FCurWord.clear();
        NextToken();
        // A text of blanks only yields no token and leaves FRPN null.
        if (!FCurWord.isEmpty()) {
            List expression = ParseExpression();
            // An expression stops at a ")" it cannot match; what follows it
            // would silently be dropped from the search.
            if (!FCurWord.isEmpty())
                throw ESearchPhrase(kStrayParen);
            FRPN = std::move(expression.first);
        }
    }
    FBuilt = true;
    return FRPN.get();
}

void TaaSearchParser::NextToken()
{
    // Steps past the token just used; the length fits because FCurWord was cut from FPhrase at
    // FPosn.
    FPosn += FCurWord.size();
    while (FPosn < FPhrase.size() && FPhrase.at(FPosn) == QLatin1Char(' '))
        ++FPosn;
    if (FPosn >= FPhrase.size()) {
        FCurWord.clear();
        return;
    }
    // Only real tokens count, not the end: "a and b" uses 3 of the 500.
    if (++FTokenCount > kMaxTokens)
        throw ESearchPhrase(kTooLong);
    const QChar c = FPhrase.at(FPosn);
    // A parenthesis is a token of its own even without blanks: "a(b" gives a, (, b.
    if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
        FCurWord = c;
        return;
    }
    qsizetype end = FPosn;
    while (end < FPhrase.size() && !endsWord(FPhrase.at(end)))
        ++end;
    FCurWord = FPhrase.mid(FPosn, end - FPosn);
}

// An empty part adds nothing, and an empty list takes the part over whole; otherwise the old last
// node takes ownership of the part's head through SetNext, and the tail pointer moves to the
// part's last node.
void TaaSearchParser::Append(List& list, List tail)
{
    if (!tail.first)
        return;
    if (!list.first) {
        list = std::move(tail);
        return;
    }
    TaaRPNNode* newTail = tail.second;
    list.second->SetNext(std::move(tail.first));
    list.second = newTail;
}

void TaaSearchParser::Append(List& list, std::unique_ptr<TaaRPNNode> node)
{
    TaaRPNNode* raw = node.get();
    Append(list, List{std::move(node), raw});
}

// Ends with FCurWord on the first token it did not use, which is either ")" or the end. "and" and
// "or" recurse on the right, so "a or b and c" yields a b c AND OR; "a b" yields a b AND.
TaaSearchParser::List TaaSearchParser::ParseExpression()
{
    List result = ParseFactor();
    // A factor or term ends on its own last token; this moves to the one after it.
    NextToken();
    if (FCurWord == QLatin1String("and") || FCurWord == QLatin1String("or")) {
        const bool isAnd = FCurWord == QLatin1String("and");
        NextToken();
        Append(result, ParseExpression());
        if (isAnd)
            Append(result, std::make_unique<TaaRPN_AND>());
        else
            Append(result, std::make_unique<TaaRPN_OR>());
    } else if (!FCurWord.isEmpty() && FCurWord != QLatin1String(")")) {
        Append(result, ParseExpression());
        Append(result, std::make_unique<TaaRPN_AND>());
    }
    return result;
}

// Raises the shared depth and throws beyond 32; the destructor lowers it again, also when a deeper
// parse throws, so the depth returns to its earlier value.
TaaSearchParser::NestingGuard::NestingGuard(int& nesting) : FNesting(nesting)
{
    if (++FNesting > kMaxNesting)
        throw ESearchPhrase(kTooDeep);
}

// "not" takes only the single factor after it: "not a b" gives a NOT b AND.
TaaSearchParser::List TaaSearchParser::ParseFactor()
{
    if (FCurWord == QLatin1String("not")) {
        const NestingGuard nested(FNesting);
        NextToken();
        List result = ParseFactor();
        Append(result, std::make_unique<TaaRPN_NOT>());
        return result;
    }
    return ParseTerm();
}

TaaSearchParser::List TaaSearchParser::ParseTerm()
{
    // A group is a full expression, which stops on the ")" without using it; the ")" stays current
    // so the caller's NextToken steps past it, and "(a" throws here.
    if (FCurWord == QLatin1String("(")) {
        const NestingGuard nested(FNesting);
        NextToken();
        List result = ParseExpression();
        if (FCurWord != QLatin1String(")"))
            throw ESearchPhrase(kMissingParen);
        return result;
    }
    // Reached when the text ends where a term is needed, as in "a and".
    if (FCurWord.isEmpty())
        throw ESearchPhrase(kMissingTerm);
    List result;
    Append(result, std::make_unique<TaaRPNWord>(FCurWord));
    return result;
}
