/*
 * Checks the search-phrase parser and the SQL condition built from it. TaaSearchParser turns a
 * phrase into a linked list of RPN nodes, and rpnText walks that list into a readable string.
 * TJEXSearchCondition::build turns the same phrase into a WHERE fragment with named placeholders
 * plus a map of their values, and literalShape folds the values back in so each case is one
 * expected string. Error rows expect ESearchPhrase with a fixed message, including the limits on
 * tokens and nesting. The server rows run the condition against a real table to show that quotes
 * and breakout text match only as data.
 */
#include "TestDatabase.h"

#include "crypto/TJEXSearchCondition.h"
#include "crypto/TaaSearchParser.h"
#include "crypto/TaaStringStack.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"

#include <QtTest>

namespace {
// The RPN as text: words as they are, operators as AND/OR/NOT.
QString rpnText(const QString& phrase)
{
    // No separate parse call is made: RPN() right after construction yields the first node of the
    // postfix list, which is followed through Next() until null.
    TaaSearchParser parser(phrase);
    QStringList parts;
    for (TaaRPNNode* n = parser.RPN(); n; n = n->Next()) {
        // Nodes are told apart by dynamic type, and anything that is not a word, AND or OR is
        // printed as NOT.
        if (auto* w = dynamic_cast<TaaRPNWord*>(n))
            parts << w->PhraseWord();
        else if (dynamic_cast<TaaRPN_AND*>(n))
            parts << "AND";
        else if (dynamic_cast<TaaRPN_OR*>(n))
            parts << "OR";
        else
            parts << "NOT";
    }
    return parts.join(' ');
}

// The condition with each placeholder replaced by its quoted value, to compare with the literal shape.
QString literalShape(const TJEXSearchCondition& c)
{
    QString sql = c.sql;
    QStringList names = c.params.keys();
    // Longest names are replaced first so that a name which is a prefix of another cannot eat it:
    // with SUCH_1 and SUCH_10, replacing :SUCH_1 first would turn :SUCH_10 into the value of
    // SUCH_1 followed by 0.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& n : names)
        sql.replace(':' + n, '\'' + c.params.value(n).toString() + '\'');
    return sql;
}
}  // namespace

class TstSearchParser : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void errors_data();
    void errors();
    void limitsLeaveRealTextsAlone();
    void settingPhraseDropsRpn();
    void stack();
    void blankTextGivesNoCondition();
    void columnNamesMustBeIdentifiers();
    void injectionAgainstServer_data();
    void injectionAgainstServer();
};

void TstSearchParser::parse_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("rpn");
    QTest::addColumn<QString>("sql");  // with the values put back where the placeholders stand
    const QStringList one{"NAME1"};
    // Each word is lower-cased and wrapped in the prefix and suffix passed to build, here % on
    // both sides, and each column's expression sits in one extra pair of parentheses.
    QTest::newRow("word") << "Garten" << one << "garten" << "((NAME1 like '%garten%'))";
    QTest::newRow("implicit and") << "garten bau" << one << "garten bau AND"
                                  << "(((NAME1 like '%garten%') and (NAME1 like '%bau%')))";
    QTest::newRow("or") << "garten or bau" << one << "garten bau OR"
                        << "(((NAME1 like '%garten%') or (NAME1 like '%bau%')))";
    QTest::newRow("and not") << "garten and not bau" << one << "garten bau NOT AND"
                             << "(((NAME1 like '%garten%') and (not (NAME1 like '%bau%'))))";
    QTest::newRow("not") << "not garten" << one << "garten NOT" << "((not (NAME1 like '%garten%')))";
    QTest::newRow("parentheses") << "(garten or bau) and haus" << one << "garten bau OR haus AND"
                                 << "((((NAME1 like '%garten%') or (NAME1 like '%bau%')) and (NAME1 like '%haus%')))";
    // There is no precedence between and and or: a binary operator takes everything to its right
    // as its right operand, so "garten or bau and haus" is garten OR (bau AND haus) and "a and b
    // or c" is a AND (b OR c).
    QTest::newRow("right grouping or-and") << "garten or bau and haus" << one << "garten bau haus AND OR"
                                           << "(((NAME1 like '%garten%') or ((NAME1 like '%bau%') and (NAME1 like '%haus%'))))";
    QTest::newRow("right grouping and-or") << "a and b or c" << one << "a b c OR AND"
                                           << "(((NAME1 like '%a%') and ((NAME1 like '%b%') or (NAME1 like '%c%'))))";
    // With several columns the whole expression is repeated once per column and the copies are
    // joined by or, so a row matches when any one column satisfies it.
    QTest::newRow("two columns") << "garten bau" << QStringList{"NAME1", "NAME2"} << "garten bau AND"
                                 << "(((NAME1 like '%garten%') and (NAME1 like '%bau%'))) or (((NAME2 like '%garten%') and (NAME2 like '%bau%')))";
    QTest::newRow("close paren where a term is expected is a word") << ")" << one << ")" << "((NAME1 like '%)%'))";
    // A keyword in first position has no left operand, so it is read as a word and the implicit
    // AND follows.
    QTest::newRow("keyword as first word") << "and garten" << one << "and garten AND"
                                           << "(((NAME1 like '%and%') and (NAME1 like '%garten%')))";
    QTest::newRow("upper-case keywords") << "Garten OR Bau AND NOT Haus" << one << "garten bau haus NOT AND OR"
                                         << "(((NAME1 like '%garten%') or ((NAME1 like '%bau%') and (not (NAME1 like '%haus%')))))";
    QTest::newRow("double not") << "not not garten" << one << "garten NOT NOT"
                                << "((not (not (NAME1 like '%garten%'))))";
    // "und" is not a keyword, so the three words are joined by two implicit ANDs grouped to the
    // right; ASCII letters are lower-cased while Ü and Ö stay as typed.
    QTest::newRow("umlauts stay, german words are words") << "MÜLLER und Öl" << one << "mÜller und Öl AND AND"
                                                          << "(((NAME1 like '%mÜller%') and ((NAME1 like '%und%') and (NAME1 like '%Öl%'))))";
    // Spaces split words, but quotes and tabs are part of a word.
    QTest::newRow("quotes belong to the word") << "o'brien" << one << "o'brien" << "((NAME1 like '%o'brien%'))";
    QTest::newRow("tab is a word character") << "a\tb" << one << "a\tb" << "((NAME1 like '%a\tb%'))";
    QTest::newRow("nested parentheses") << "((a or b)) c" << one << "a b OR c AND"
                                        << "((((NAME1 like '%a%') or (NAME1 like '%b%')) and (NAME1 like '%c%')))";
}

void TstSearchParser::parse()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, fields);
    QFETCH(QString, rpn);
    QFETCH(QString, sql);
    QCOMPARE(rpnText(phrase), rpn);
    const TJEXSearchCondition c = TJEXSearchCondition::build(fields, phrase, "%", "%");
    QCOMPARE(literalShape(c), sql);
    QVERIFY(!c.sql.contains('\''));  // the words themselves never enter the SQL text
}

void TstSearchParser::errors_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("message");
    const QString missingTerm = "SuchEngine: 1. Suchbegriff fehlt";
    const QString missingParen = "SuchEngine: letzter Suchbegriff fehlt";
    QTest::newRow("ends after and") << "garten and" << missingTerm;
    QTest::newRow("ends after or") << "garten or " << missingTerm;
    QTest::newRow("ends after not") << "not" << missingTerm;
    QTest::newRow("open paren") << "(garten" << missingParen;
    QTest::newRow("open paren after or") << "a or (b and c" << missingParen;
    // ")" where a term is expected is a word, so "()" is an unclosed group.
    QTest::newRow("empty parentheses") << "()" << missingParen;
    // A lone "(" ends before any term, which reports the missing term rather than the missing
    // closing parenthesis.
    QTest::newRow("only open paren") << "(" << missingTerm;
    // A ")" without its "(" would silently drop the rest of the search.
    const QString strayParen = "SuchEngine: \")\" ohne \"(\"";
    QTest::newRow("stray paren before or") << "a) or b" << strayParen;
    QTest::newRow("stray paren between words") << "meier ) schmidt" << strayParen;
    QTest::newRow("stray paren after a group") << "(a)) b" << strayParen;
    QTest::newRow("stray paren at the end") << "garten )" << strayParen;
    // The quotes and = stay parts of words; the unmatched ")" alone decides the outcome.
    QTest::newRow("breakout attempt with a parenthesis") << "x') or ('1'='1" << strayParen;
    const QString tooLong = "SuchEngine: zu viele Suchbegriffe";
    const QString tooDeep = "SuchEngine: Klammern und \"not\" zu tief verschachtelt";
    // Deep input ends with its own message: 100000 open parentheses and 100000 nested nots both
    // count as nesting levels.
    QTest::newRow("100000 open parens") << QString(100000, '(') << tooDeep;
    QTest::newRow("100000 nots") << QString("not ").repeated(100000) + "a" << tooDeep;
    QTest::newRow("200000 words") << QString("wort ").repeated(200000) << tooLong;
    // 500 tokens are accepted (see limitsLeaveRealTextsAlone) and the 501st raises the error.
    QTest::newRow("500 tokens pass, 501 do not") << QString("a ").repeated(501) << tooLong;
    // 33 levels of parentheses exceed the nesting limit, while 32 pass.
    QTest::newRow("33 levels") << QString(33, '(') + "a" + QString(33, ')') << tooDeep;
}

void TstSearchParser::errors()
{
    QFETCH(QString, phrase);
    QFETCH(QString, message);
    try {
        TJEXSearchCondition::build({"NAME1"}, phrase, "%", "%");
        // Reaching this line means build returned normally; an exception other than ESearchPhrase
        // propagates and fails the row too.
        QFAIL("no error");
    } catch (const ESearchPhrase& e) {
        QCOMPARE(e.message(), message);
    }
}

// The limits leave every text a user would type alone.
void TstSearchParser::limitsLeaveRealTextsAlone()
{
    const QString deep = QString(32, '(') + "a" + QString(32, ')');
    QVERIFY(!TJEXSearchCondition::build({"NAME1"}, deep, "%", "%").isEmpty());
    const QString words = QString("a ").repeated(500);
    QVERIFY(!TJEXSearchCondition::build({"NAME1"}, words, "%", "%").isEmpty());
}

void TstSearchParser::settingPhraseDropsRpn()
{
    TaaSearchParser parser("a b");
    QVERIFY(parser.RPN());
    // A blank phrase leaves no RPN at all, so RPN() returns null.
    parser.SetPhrase("   ");
    QVERIFY(!parser.RPN());
    parser.SetPhrase("X");
    // The stored phrase is lower-cased as well, so Phrase() does not return the text as passed.
    QCOMPARE(static_cast<TaaRPNWord*>(parser.RPN())->PhraseWord(), QStringLiteral("x"));
    QCOMPARE(parser.Phrase(), QStringLiteral("x"));
}

void TstSearchParser::stack()
{
    TaaStringStack s;
    QVERIFY(s.IsEmpty());
    // Popping an empty stack returns a null string instead of failing.
    QCOMPARE(s.Pop(), QString());
    for (int i = 0; i < 40; ++i)  // beyond the 16 first slots
        s.Push(QString::number(i));
    QCOMPARE(s.Count(), 40);
    QCOMPARE(s.Pop(), QStringLiteral("39"));
    QCOMPARE(s.Count(), 39);
}

void TstSearchParser::blankTextGivesNoCondition()
{
    const TJEXSearchCondition c = TJEXSearchCondition::build({"NAME1", "NAME2"}, "    ", "%", "%");
    // Blank text yields an empty condition with no parameters, and addTo then leaves the dataset's
    // SQL untouched.
    QVERIFY(c.isEmpty());
    QVERIFY(c.params.isEmpty());
    TJEXDataSet ds;
    ds.setSql("SELECT * FROM ADRESSEN");
    c.addTo(ds);
    QCOMPARE(ds.sql(), QStringLiteral("SELECT * FROM ADRESSEN"));
}

void TstSearchParser::columnNamesMustBeIdentifiers()
{
    // Column names go into the SQL text as written, so build throws std::invalid_argument for a
    // name that is not an identifier, an empty one included.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TJEXSearchCondition::build({"NAME1) or (1=1"}, "a", "%", "%"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TJEXSearchCondition::build({""}, "a", "%", "%"));
    // A table-qualified name is accepted, and empty prefix and suffix leave only the placeholder;
    // the first word's placeholder is SUCH_0.
    QCOMPARE(TJEXSearchCondition::build({"A.NAME1"}, "a", "", "").sql, QStringLiteral("((A.NAME1 like :SUCH_0))"));
}

void TstSearchParser::injectionAgainstServer_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("expected");
    // Expected lists hold NAME1 values in insertion order; lower-cased words still find mixed-case
    // names, so the comparison ignores case on this server.
    QTest::newRow("quote") << "o'brien" << QStringList{"O'Brien GmbH"};
    QTest::newRow("backslash") << "back\\slash" << QStringList{"Back\\Slash KG"};
    QTest::newRow("breakout attempt") << "x' or '1'='1" << QStringList{};
    // Words are bound, not escaped for LIKE, so % and _ keep their wildcard meaning: _ stands for
    // one character and finds both Müller and Möller.
    QTest::newRow("percent keeps like meaning") << "gar%bau" << QStringList{"Garten und Bau"};
    QTest::newRow("underscore keeps like meaning") << "m_ller" << QStringList{"Müller", "Möller"};
    QTest::newRow("words and not") << "garten and not bau" << QStringList{"Gartenhaus"};
}

void TstSearchParser::injectionAgainstServer()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, expected);
    // Static, so the test database is created once and shared by every row of this test.
    static TestDatabase test = TestDatabase::create("searchparser", TestDatabase::SchemaOnly);
    QSqlDatabase db = test.connect("searchparser");
    // The table is dropped and refilled for each row, so ID order equals insertion order.
    SqlQuery::execute(db, "DROP TABLE IF EXISTS SP_NAMES");
    SqlQuery::execute(db, "CREATE TABLE SP_NAMES (ID INT AUTO_INCREMENT PRIMARY KEY, NAME1 VARCHAR(80), NAME2 VARCHAR(80))");
    for (const char* n : {"O'Brien GmbH", "Back\\Slash KG", "Garten und Bau", "Gartenhaus", "Müller", "Möller", "Meyer"})
        SqlQuery::execute(db, "INSERT INTO SP_NAMES (NAME1, NAME2) VALUES (:N, '')", {{"N", QString::fromUtf8(n)}});

    const TJEXSearchCondition c = TJEXSearchCondition::build({"NAME1", "NAME2"}, phrase, "%", "%");
    TJEXDataSet ds(db);
    ds.setSql("SELECT NAME1 FROM SP_NAMES ORDER BY ID");
    c.addTo(ds);
    ds.open();
    QStringList found;
    for (ds.first(); !ds.eof(); ds.next())
        found << ds.field("NAME1").asString();
    QCOMPARE(found, expected);
    // Seven rows afterwards show that no phrase changed or removed data.
    QCOMPARE(SqlQuery::scalar(db, "SELECT COUNT(*) FROM SP_NAMES").toInt(), 7);
}

QTEST_MAIN(TstSearchParser)
#include "tst_searchparser.moc"
