/*
 * Turns a user search text into a parameterized SQL LIKE condition over one or more columns, and
 * can add that condition to a data set. build walks the parser's reverse Polish node list with a
 * string stack. Words become parameters, AND and OR combine the top two entries, and any other
 * node negates the top entry. The resulting expression is then repeated for each column with " or
 * " between them. Column names and parameter names are checked against an identifier pattern
 * first, because they go into the SQL text directly.
 */
#include "crypto/TJEXSearchCondition.h"

#include "crypto/TaaSearchParser.h"
#include "crypto/TaaStringStack.h"
#include "platform/TJEXDataSet.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {
// Marks where a column name is put in; the single expression is copied and filled in once per
// field.
const QString kFieldPlaceholder = QStringLiteral("@@@FN@@@");

void requireIdentifier(const QString& name)
{
    // Allows NAME or ALIAS.NAME, with letters, digits and underscores, not starting with a digit.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!identifier.match(name).hasMatch())
        throw std::invalid_argument("search column is not a plain identifier: " + name.toStdString());
}
}  // namespace

TJEXSearchCondition TJEXSearchCondition::build(const QStringList& fields, const QString& searchText,
                                               const QString& prefix, const QString& suffix, const QString& paramPrefix)
{
    for (const QString& f : fields)
        requireIdentifier(f);
    // Checking the first generated name checks the prefix for every name, because the later names
    // only add more digits.
    requireIdentifier(paramPrefix + QLatin1Char('0'));

    TJEXSearchCondition result;
    TaaSearchParser parser(searchText);
    TaaStringStack stack;
    int words = 0;
    // Example "a and not b": the nodes a, b, NOT, AND give "((@@@FN@@@ like :SUCH_0) and (not
    // (@@@FN@@@ like :SUCH_1)))".
    for (TaaRPNNode* node = parser.RPN(); node; node = node->Next()) {
        if (auto* word = dynamic_cast<TaaRPNWord*>(node)) {
            const QString name = paramPrefix + QString::number(words++);
            // A backslash is LIKE's escape character; the user means the character itself.
            QString text = word->PhraseWord();
            text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            result.params.insert(name, prefix + text + suffix);
            stack.Push(QLatin1Char('(') + kFieldPlaceholder + QStringLiteral(" like :") + name + QLatin1Char(')'));
        } else if (dynamic_cast<TaaRPN_AND*>(node) || dynamic_cast<TaaRPN_OR*>(node)) {
            const QString b = stack.Pop();
            const QString a = stack.Pop();
            const QString op = dynamic_cast<TaaRPN_AND*>(node) ? QStringLiteral(" and ") : QStringLiteral(" or ");
            stack.Push(QLatin1Char('(') + a + op + b + QLatin1Char(')'));
        } else {
            stack.Push(QStringLiteral("(not ") + stack.Pop() + QLatin1Char(')'));
        }
    }
    const QString expression = stack.Pop();
    if (expression.isEmpty()) {
        result.params.clear();
        return result;  // a blank text: no condition rather than "()"
    }
    // Every field reuses the same parameter names, so one value per word serves all columns.
    for (const QString& f : fields) {
        if (!result.sql.isEmpty())
            result.sql += QStringLiteral(" or ");
        QString replaced = expression;
        replaced.replace(kFieldPlaceholder, f);
        result.sql += QLatin1Char('(') + replaced + QLatin1Char(')');
    }
    // With no fields there is no SQL, so the parameters are dropped as well, keeping an empty
    // condition free of parameters.
    if (result.sql.isEmpty())
        result.params.clear();
    return result;
}

void TJEXSearchCondition::addTo(TJEXDataSet& dataSet) const
{
    if (isEmpty())
        return;
    // The condition and its values are added together; the SQL refers to the parameters by name.
    dataSet.addWhere(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        dataSet.setParam(it.key(), it.value());
}
