#pragma once

#include <QString>
#include <QStringList>

// What this program expects of a client's database server and schema.

// The Orbeka schema version this program works with (REGISTRY MAIN/DB_VERSION).
constexpr double RequiredJEXDBVersion = 1.43;

// Classifies a server by its version texts ("10.11.6" and "10.11.6-MariaDB-...").
// Returns true when the program works with it; deprecated tells whether the
// server's support has ended (the user is told, the sign-in then stops).
bool CheckServerVersion(const QString& shortVersion, const QString& fullVersion, bool& deprecated);

// The dotted leading numbers of a server version text ("10.11.6-MariaDB" -> "10.11.6").
QString ShortServerVersion(const QString& fullVersion);

// The 164 Orbeka tables that must exist, in check order.
const QStringList& RequiredTables();

// Why the program does not sign in on a server whose sessions Galera
// replicates (wsrep_on): the record locks need GET_LOCK, which Galera refuses.
inline constexpr const char* GaleraRefusalText =
    "Der Datenbankserver gehört zu einem Galera-Cluster, der die Sitzungen repliziert (wsrep_on = ON). Dort "
    "verweigert der Server die Datensatzsperren, die Tempalo für jede Bearbeitung braucht.\n\n"
    "Verbinden Sie Tempalo mit einem einzelnen Datenbankserver oder mit dem Primärserver des Clusters, "
    "ohne Galera-Replikation der Sperren.";
