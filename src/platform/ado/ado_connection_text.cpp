/*
 * Parses an ADO-style "key=value;..." connection text into ordered pairs and turns it into a
 * ConnectionTarget that names the Qt SQL driver and the text to hand to it. ConnectionText splits
 * the text, keeping braced and quoted values whole, and value and has look keys up without regard
 * to case. ResolveConnectionText chooses one case. A "sqlite:" server maps to a file through
 * SqliteFileFor. Oracle and SQL Server providers get a new ODBC text built around a driver name
 * read through platform::Setting. A text holding Driver, DSN or FileDSN passes through as ODBC,
 * and anything else yields Provider::None with an error description.
 */
#include "platform/ado/ado_connection_text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/ado/ado_errors.h"
#include "platform/runtime/settings.h"

namespace ado {

namespace {

// ODBC texts take a value with ";" or braces only inside braces, with "}" doubled.
QString OdbcValue(const QString& value)
{
    // The value is returned unchanged only when it has no ";", "{" or "}" and no leading or
    // trailing blanks. Otherwise it is wrapped in braces with each "}" doubled: "a;b" becomes
    // "{a;b}", "x}y" becomes "{x}}y}" and " a" becomes "{ a}".
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
        !value.contains(QLatin1Char('}')) && value.trimmed() == value)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

// Wraps a driver name in braces unless it already starts with one, so "FreeTDS" becomes
// "{FreeTDS}" and "{Oracle}" is kept as it is.
QString Braced(const QString& driver)
{
    if (driver.startsWith(QLatin1Char('{'))) return driver;
    return QLatin1Char('{') + driver + QLatin1Char('}');
}

}  // namespace

ConnectionText::ConnectionText(const QString& text)
{
    // i always points at the start of the next piece. Each pass either stores one pair or skips
    // one piece, and i only moves forward, so the loop ends.
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const int eq = int(text.indexOf(QLatin1Char('='), i));
        const int semi = int(text.indexOf(QLatin1Char(';'), i));
        // The piece has no "=" before its ";", or there is no "=" left at all. It is skipped, and
        // scanning stops when no ";" follows.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A piece without "=": nothing to keep.
            if (semi < 0) break;
            i = semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && text.at(j).isSpace()) ++j;
        QString value;
        const QChar open = j < n ? text.at(j) : QChar();
        // A value that opens with "{", a double quote or a single quote runs to the matching
        // closer, so a ";" inside it does not end the pair.
        if (open == QLatin1Char('{') || open == QLatin1Char('"') || open == QLatin1Char('\'')) {
            const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
            int k = j + 1;
            QString inner;
            while (k < n) {
                if (text.at(k) == close) {
                    // Trace of "Pwd={a}}b;c}": after "a", "}}" adds one "}", then "b;c" is copied
                    // and the final "}" ends it. The inner text is "a}b;c" and the stored value is
                    // "{a}b;c}".
                    if (k + 1 < n && text.at(k + 1) == close) {  // doubled closer stands for itself
                        inner += close;
                        k += 2;
                        continue;
                    }
                    break;
                }
                inner += text.at(k++);
            }
            // Braces stay part of an ODBC driver name; quotes are removed.
            value = open == QLatin1Char('{') ? QLatin1Char('{') + inner + QLatin1Char('}') : inner;
            // Anything between the closer and the next ";" is dropped. An unclosed value runs to
            // the end of the text.
            const int next = int(text.indexOf(QLatin1Char(';'), k));
            i = next < 0 ? n : next + 1;
        } else {
            const int next = int(text.indexOf(QLatin1Char(';'), j));
            value = text.mid(j, (next < 0 ? n : next) - j).trimmed();
            i = next < 0 ? n : next + 1;
        }
        // Pairs with an empty key are dropped. Duplicate keys are all kept, and value returns the
        // first of them.
        if (!key.isEmpty()) pairs_.append({key, value});
    }
}

// The order of `keys` decides before the order of the text. With {"Server", "Data Source"}, a
// Server pair wins even when Data Source comes first in the text. A null QString is returned when
// no key is present.
QString ConnectionText::value(std::initializer_list<const char*> keys) const
{
    for (const char* k : keys) {
        const QString key = QString::fromLatin1(k);
        for (const auto& p : pairs_) {
            if (p.first.compare(key, Qt::CaseInsensitive) == 0) return p.second;
        }
    }
    return QString();
}

// Same lookup as value, but a key with an empty value still counts as present.
bool ConnectionText::has(std::initializer_list<const char*> keys) const
{
    for (const char* k : keys) {
        const QString key = QString::fromLatin1(k);
        for (const auto& p : pairs_) {
            if (p.first.compare(key, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

QString SqliteFileFor(const QString& serverPath, const QString& database)
{
    // cleanPath drops a trailing "/", so the folder test below also checks the trimmed text as
    // given. "/data/" counts as a folder even when it does not exist on disk.
    const QString path = QDir::cleanPath(serverPath.trimmed());
    const QFileInfo info(path);
    const QString db = database.trimmed();
    if (info.isDir() || serverPath.trimmed().endsWith(QLatin1Char('/'))) {
        // A folder with no database name gives an empty path, which ResolveConnectionText reports
        // as an error.
        if (db.isEmpty()) return QString();
        return QDir(path).filePath(db + QLatin1String(".db"));
    }
    // "/data/sales.db" with database "sales", "SALES.DB" or "" opens that file. With "other" it
    // opens "/data/other.db" beside it.
    if (db.isEmpty() || info.completeBaseName().compare(db, Qt::CaseInsensitive) == 0 ||
        info.fileName().compare(db, Qt::CaseInsensitive) == 0)
        return path;
    return info.dir().filePath(db + QLatin1String(".db"));
}

ConnectionTarget ResolveConnectionText(const QString& text, const QString& user, const QString& password)
{
    const ConnectionText ct(text);
    ConnectionTarget t;
    const QString provider = ct.value({"Provider"});
    const QString server = ct.value({"Server", "Data Source", "Address", "Addr", "Network Address"});
    const QString database = ct.value({"Database", "Initial Catalog"});
    // A user or password passed in takes the place of the one in the text, and the text's value is
    // used only when the argument is empty.
    const QString uid = user.isEmpty() ? ct.value({"UId", "User Id", "User ID", "User"}) : user;
    const QString pwd = password.isEmpty() ? ct.value({"Pwd", "Password"}) : password;
    bool okTimeout = false;
    // The timeout is kept only when the value parses as an integer. Otherwise connectTimeout keeps
    // its -1.
    const int timeout = ct.value({"Connect Timeout", "Connection Timeout", "Timeout"}).toInt(&okTimeout);
    if (okTimeout) t.connectTimeout = timeout;

    // The Oracle test comes before the sqlite test, so an Oracle provider with a "sqlite:" server
    // still takes the Oracle branch.
    const bool oracle = provider.contains(QLatin1String("oracle"), Qt::CaseInsensitive) ||
                        provider.compare(QLatin1String("MSDAORA"), Qt::CaseInsensitive) == 0;
    if (!oracle && server.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        t.provider = Provider::Sqlite;
        t.qtDriver = QStringLiteral("QSQLITE");
        // Skips the 7 characters of "sqlite:", whose case was ignored by the test above.
        const QString serverPath = server.mid(7);
        t.databaseName = SqliteFileFor(serverPath, database);
        // With no database key the name falls back to the file's base name: "/data/sales.db" gives
        // "sales".
        t.database = database.isEmpty() ? QFileInfo(t.databaseName).completeBaseName() : database;
        if (t.databaseName.isEmpty())
            t.error = QStringLiteral("Cannot open database requested by the login: no database name.");
        // The database name comes from the command line, the log-in or a file: it names a
        // database on the server, never a path that leads out of the server's folder.
        if (database.contains(QLatin1Char('/')) || database.contains(QLatin1Char('\\')) ||
            database.trimmed() == QLatin1String("..")) {
            // This check runs after the empty-name check and replaces its error. Clearing
            // databaseName leaves nothing to open.
            t.databaseName.clear();
            t.error = QStringLiteral("Cannot open database \"") + database +
                      QStringLiteral("\" requested by the login: not a database name.");
        }
        return t;
    }
    if (oracle) {
        // The Oracle text names the data source (a TNS name) in "Data Source".
        t.provider = Provider::Oracle;
        t.qtDriver = QStringLiteral("QODBC");
        t.database = server;
        // For server "orcl" and the default setting the result is
        // "DRIVER={Oracle};DBQ=orcl;UID=u;PWD=p;". OdbcValue braces any part that holds ";" or
        // braces.
        t.databaseName =
            QLatin1String("DRIVER=") +
            Braced(platform::Setting(QStringLiteral("Odbc/OracleDriver"), QStringLiteral("Oracle"))) +
            QLatin1String(";DBQ=") + OdbcValue(server) + QLatin1String(";UID=") + OdbcValue(uid) +
            QLatin1String(";PWD=") + OdbcValue(pwd) + QLatin1Char(';');
        return t;
    }
    const bool sqlServer = provider.contains(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) ||
                           provider.contains(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) ||
                           provider.contains(QLatin1String("MSOLEDBSQL"), Qt::CaseInsensitive);
    if (sqlServer) {
        t.provider = Provider::SqlServer;
        t.qtDriver = QStringLiteral("QODBC");
        t.database = database;
        // FreeTDS takes the port apart from the host; the suite writes "host,port" (SQL Server's
        // own form) and some sites "host:port".
        QString host = server;
        QString port;
        // The last "," or ":" splits host and port, so "db1,1433" and "db1:1433" both give host
        // "db1" and port "1433". A separator in first place (sep 0) is not split and stays in the
        // host.
        const int sep = int(host.lastIndexOf(QRegularExpression(QStringLiteral("[,:]"))));
        if (sep > 0) {
            port = host.mid(sep + 1).trimmed();
            host = host.left(sep).trimmed();
        }
        QString odbc =
            QLatin1String("DRIVER=") +
            Braced(platform::Setting(QStringLiteral("Odbc/SqlServerDriver"), QStringLiteral("FreeTDS"))) +
            QLatin1String(";SERVER=") + OdbcValue(host) + QLatin1Char(';');
        // PORT is written only when the server named one, leaving the driver's default otherwise.
        if (!port.isEmpty()) odbc += QLatin1String("PORT=") + OdbcValue(port) + QLatin1Char(';');
        odbc += QLatin1String("DATABASE=") + OdbcValue(database) + QLatin1String(";UID=") + OdbcValue(uid) +
                QLatin1String(";PWD=") + OdbcValue(pwd) + QLatin1Char(';');
        t.databaseName = odbc;
        return t;
    }
    if (ct.has({"Driver", "DSN", "FileDSN"})) {
        t.provider = Provider::Odbc;
        t.qtDriver = QStringLiteral("QODBC");
        t.database = database;
        // The original text goes to the driver as it stands, Provider key included. Credentials
        // are appended only from the arguments, so those inside the text are left as written.
        QString odbc = text;
        if (!user.isEmpty()) odbc += QLatin1String(";UID=") + OdbcValue(user);
        if (!password.isEmpty()) odbc += QLatin1String(";PWD=") + OdbcValue(password);
        t.databaseName = odbc;
        return t;
    }
    t.provider = Provider::None;
    // No case matched, so the target carries no driver and the description of the
    // provider-not-found error.
    t.error = detail::AdoError(kErrProviderNotFound, QString()).Description;
    return t;
}

}  // namespace ado
