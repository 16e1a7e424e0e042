// Number ranges of the client manager: the counter rows under "MAIN\NUMBERS".

#include "signin/TJEXClients.h"

#include "platform/EDatabaseError.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXNumberPicture.h"
#include "signin/TJEXServerLock.h"

namespace {
const QString kNumbersKey = QStringLiteral("MAIN\\NUMBERS");
const QString kDefaultPicture = QStringLiteral("000000");
constexpr int kLockTimeoutSeconds = 10;

// A locking read: it sees the counter as the draw before this one committed
// it, also inside a caller's transaction whose snapshot is older.
const QString kSelectRangeForDraw = QStringLiteral(
    "select VAL_INT, VAL_CHAR,\n"
    "VAL_INT2, VAL_INT3, MAINKEY, NAME\n"
    "from REGISTRY\n"
    "where MAINKEY= :MAINKEY\n"
    "and VAL_INT=:ID\n"
    "for update");

struct DrawnNumber {
    qint64 number = 0;
    QString picture;
};

// After issuing `number` the counter moves on by one, or starts again at 1
// when the number has more digits than the range allows.
qint64 nextCounter(qint64 number, int maxLength)
{
    return QString::number(number).size() > maxLength ? 1 : number + 1;
}

// A picture without a digit place would issue the same text for every draw.
void checkPicture(int source, const QString& picture)
{
    if (!TJEXNumberPicture::PlacesDigits(picture))
        throw EDatabaseError(
            QStringLiteral("Das Nummernformat \"%2\" des Nummernkreises %1 enthält keine Ziffernstelle.")
                .arg(source)
                .arg(picture));
}

// One read-modify-write of the counter row, which the locking read holds
// until the transaction ends. With a picture check the row's picture is
// refused before its counter moves.
DrawnNumber drawNumber(SqlQuery& q, int source, const QString& key, const QString& nameForNewRow,
                       bool checksPicture)
{
    DrawnNumber drawn;
    q.setSql(kSelectRangeForDraw);
    q.bind(QStringLiteral("ID"), source);
    q.bind(QStringLiteral("MAINKEY"), key);
    q.open();
    if (q.eof()) {
        q.close();
        SqlQuery::execute(q.database(),
                          QStringLiteral("INSERT INTO REGISTRY (MAINKEY,NAME,VAL_CHAR,VAL_INT,VAL_INT2,VAL_INT3,"
                                         "CACHABLE,READONLY) VALUES (:MAINKEY,:NAME,:VAL_CHAR,:VAL_INT,2,6,'N','N')"),
                          {{QStringLiteral("MAINKEY"), key},
                           {QStringLiteral("NAME"), nameForNewRow},
                           {QStringLiteral("VAL_CHAR"), kDefaultPicture},
                           {QStringLiteral("VAL_INT"), source}});
        return {1, kDefaultPicture};
    }
    const QVariant stored = q.value(QStringLiteral("VAL_INT2"));
    drawn.number = q.asInt64(QStringLiteral("VAL_INT2"));
    drawn.picture = q.asString(QStringLiteral("VAL_CHAR"));
    const qint64 next = nextCounter(drawn.number, q.asInt(QStringLiteral("VAL_INT3")));
    q.close();
    if (checksPicture)
        checkPicture(source, drawn.picture);
    const int changed = SqlQuery::execute(
        q.database(),
        QStringLiteral("UPDATE REGISTRY SET VAL_INT2=:NEXT WHERE MAINKEY=:MAINKEY AND VAL_INT=:ID "
                       "AND VAL_INT2 <=> :OLD LIMIT 1"),
        {{QStringLiteral("NEXT"), next},
         {QStringLiteral("MAINKEY"), key},
         {QStringLiteral("ID"), source},
         {QStringLiteral("OLD"), stored}});
    // The program's connections count found rows; one counting changed rows
    // only reports 0 for a counter written with its own value.
    if (changed != 1 && (stored.isNull() || next != drawn.number))
        throw EDatabaseError(QStringLiteral("Der Nummernkreis %1 konnte nicht fortgeschrieben werden.").arg(source));
    return drawn;
}

// Holds the range's server lock: every draw of this range runs after the one
// before. Taken inside a caller's transaction (a new project's save), it is
// held until that transaction ends, so the next draw waits for its commit.
TJEXServerLock rangeLock(const QSqlDatabase& db, int source)
{
    return TJEXServerLock(db, QStringLiteral("NUMRANGE_%1").arg(source),
                          QStringLiteral("Der Nummernkreis %1 ist gesperrt. Bitte versuchen Sie es erneut.").arg(source),
                          kLockTimeoutSeconds);
}

}  // namespace

// A number and its log row are one transaction (or part of the caller's): a
// draw that fails before the log row is written gives its number back. The
// range stays locked until that transaction ends.
QString TJEXClients::IncrementStringNumberRange(int source, const QString& key, const QString& rangeName,
                                                int documentId)
{
    if (key == kNumbersKey && source >= 11 && source <= 19)
        source = 10;
    const QString nameForNewRow = rangeName.isEmpty() ? QString::number(source) : rangeName;
    const TJEXServerLock lock = rangeLock(Connection(), source);
    TJEXTransaction transaction(Connection());
    const DrawnNumber drawn = drawNumber(*FQuery, source, key, nameForNewRow, true);
    const QString number = TJEXNumberPicture::Format(drawn.number, drawn.picture);
    LogNumberRange(source, documentId, number);
    transaction.commit();
    return number;
}

qint64 TJEXClients::IncrementNumberRange(int source, const QString& key, int documentId)
{
    if (source >= 11 && source <= 19)
        source = 10;
    const TJEXServerLock lock = rangeLock(Connection(), source);
    TJEXTransaction transaction(Connection());
    const DrawnNumber drawn = drawNumber(*FQuery, source, key, QString::number(source), false);
    LogNumberRange(source, documentId, QString::number(drawn.number));
    transaction.commit();
    return drawn.number;
}

QString TJEXClients::GetNumberFormat(int source)
{
    SqlQuery& q = *FQuery;
    q.setSql(QStringLiteral("select VAL_INT AS QUELLE, VAL_CHAR AS FORMAT,\n"
                            "VAL_INT2 AS NEXT_NUM, VAL_INT3 AS MAXLEN, MAINKEY, NAME\n"
                            "from REGISTRY\n"
                            "where MAINKEY= :MAINKEY\n"
                            "and VAL_INT=:ID"));
    q.bind(QStringLiteral("ID"), source);
    q.bind(QStringLiteral("MAINKEY"), kNumbersKey);
    q.open();
    if (!q.eof()) {
        const QString format = q.asString(QStringLiteral("FORMAT"));
        q.close();
        return format;
    }
    q.close();
    SqlQuery::execute(Connection(),
                      QStringLiteral("INSERT INTO REGISTRY (MAINKEY,NAME,VAL_CHAR,VAL_INT,VAL_INT2,CACHABLE,READONLY) "
                                     "VALUES (:MAINKEY,:NAME,:VAL_CHAR,:VAL_INT,1,'N','N')"),
                      {{QStringLiteral("MAINKEY"), kNumbersKey},
                       {QStringLiteral("NAME"), QString::number(source)},
                       {QStringLiteral("VAL_CHAR"), kDefaultPicture},
                       {QStringLiteral("VAL_INT"), source}});
    return kDefaultPicture;
}
