#include "platform/sql_dialect.h"

// Placeholder: passes statements through until the translation lands.
namespace sqlite_dialect {

std::vector<Statement> Translate(const QString& sqlServerText)
{
    Statement s;
    s.sql = TranslateStatement(sqlServerText);
    return {s};
}

QString TranslateStatement(const QString& sqlServerStatement) { return sqlServerStatement; }

}  // namespace sqlite_dialect
