#pragma once
// A temporary folder holding small SQLite databases built with plain SQLite DDL, for the tests of
// the database access objects.

#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace ado_testing {

class DatabaseFolder {
public:
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    // Creates (or extends) the database file `name` with the statements in `sql`.
    QString Create(const QString& name, const char* sql) const
    {
        const QString f = file(name);
        sqlite3* db = nullptr;
        sqlite3_open(f.toUtf8().constData(), &db);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) qFatal("test schema failed: %s", error ? error : "?");
        sqlite3_free(error);
        sqlite3_close(db);
        return f;
    }

private:
    QTemporaryDir dir_;
};

// The tables most tests use: customers with a text key, hyphenated and date columns, and the
// vouchers that refer to them.
inline constexpr const char* kSampleSchema = R"SQL(
CREATE TABLE MA_CUENTAS (
  CODIGO varchar(10) NOT NULL PRIMARY KEY,
  NOMBRE varchar(50) NULL CHECK (length(NOMBRE) <= 50),
  "IMPORTE-DEBE" money NULL,
  ALTA datetime NULL,
  ACTIVA bit NULL,
  NOTAS varchar(200) NULL
);
CREATE TABLE MV_CPTE (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  CUENTA varchar(10) NOT NULL REFERENCES MA_CUENTAS(CODIGO),
  IMPORTE money NOT NULL DEFAULT 0
);
CREATE TABLE AUX_ERR (DESCRIPCION varchar(100) NULL, NUMERO int NULL);
CREATE VIEW V_CUENTAS AS SELECT CODIGO, NOMBRE FROM MA_CUENTAS;
INSERT INTO MA_CUENTAS VALUES ('001', 'Perez', 10.5, '2026-03-01 10:20:30', 1, '');
INSERT INTO MA_CUENTAS VALUES ('002', 'Gomez', NULL, NULL, 0, NULL);
INSERT INTO MA_CUENTAS VALUES ('003', 'Diaz', 0, '2025-12-31 00:00:00', 1, 'x');
INSERT INTO MV_CPTE (CUENTA, IMPORTE) VALUES ('001', 100), ('001', 50), ('003', 7);
)SQL";

}  // namespace ado_testing
