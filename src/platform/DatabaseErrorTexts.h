#pragma once

#include <QString>

// The German texts of the server refusals a user meets in daily work. The
// server words them in English and names the column ("Data too long for
// column 'NAME' at row 1"); the user is told the same in German, with the
// field's name. The server's own text stays for the log.
namespace DatabaseErrorTexts {

// The German text for a refusal with this native code and server text; empty
// when the code has no text of its own (the server's text is shown then).
QString forUser(int nativeCode, const QString& serverText);

// The column a server text names, as 'NAME' or `db`.`table`.`NAME`; empty when none.
QString columnOf(const QString& serverText);

// The codes after which the session is gone, and with it its advisory locks.
bool losesConnection(int nativeCode);

// The client library's code for a statement larger than the server takes; the
// program refuses such a statement itself (the server would drop the session).
constexpr int PacketTooLarge = 2020;
// Its server text carries both sizes: "... (<packet bytes> > <largest packet the server takes>)".
QString packetTooLargeServerText(qint64 statementBytes, qint64 limitBytes);

}  // namespace DatabaseErrorTexts
