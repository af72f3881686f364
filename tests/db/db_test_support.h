#pragma once
// A small database for the database object's tests: a real SQLite file with the tables the
// lookups and the security views touch, and helpers to open the shared object on it.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/db_dll.h"

namespace db_test {

inline void SetConfidencialidad(bool on)
{
    gDbHooks.confidencialidad = on ? std::function<bool()>([] { return true; }) : std::function<bool()>();
}

inline constexpr const char* kFixture = R"SQL(
CREATE TABLE TA_USUARIOS (NOMBRE varchar(50) NOT NULL, SISTEMA varchar(10) NULL, Administrador int NULL);
INSERT INTO TA_USUARIOS VALUES ('jefe', 'qv215tz', 1), ('ana', 'qv215tz', 0), ('nulo', 'qv215tz', NULL);
CREATE TABLE MA_CUENTAS (Codigo varchar(10) NOT NULL PRIMARY KEY, Nombre varchar(50) NULL, Alta datetime NULL,
                         CHECK (length(Codigo) <= 10));
INSERT INTO MA_CUENTAS VALUES ('001', 'Perez', '2026-03-05 00:00:00'), ('002', 'O''Brien', NULL),
                              ('003', 'Reservada', '2025-12-31 00:00:00');
CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE Codigo <> '003';
CREATE TABLE V_TA_CAJAS (IdCajas varchar(4) NOT NULL, Descripcion varchar(50) NULL);
INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA 1'), ('   2', 'CAJA 2');
CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_CAJAS WHERE IdCajas = '   1';
CREATE TABLE V_MA_ARTICULOS (idarticulo varchar(10) NOT NULL);
INSERT INTO V_MA_ARTICULOS VALUES ('0999'), ('0500'), (' 120'), (' 450');
CREATE TABLE NUMEROS (valor int NULL, texto varchar(10) NULL);
INSERT INTO NUMEROS VALUES (5, 'a'), (-3, 'b'), (12, 'c');
CREATE TABLE VACIA (valor int NULL);
)SQL";

// A folder with the fixture database "PRUEBA.db".
class Database {
public:
    Database() { Create(QStringLiteral("PRUEBA.db"), kFixture); }
    QString folder() const { return dir_.path(); }
    QString file() const { return dir_.path() + QStringLiteral("/PRUEBA.db"); }
    QString server() const { return QStringLiteral("sqlite:") + file(); }

    void Create(const QString& name, const char* sql) const
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir_.path() + QLatin1Char('/') + name).toUtf8().constData(), &db);
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("fixture failed: %s", error ? error : "?");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Sets the object's values for this database (the start-up's job).
    void Prepare(DB_Dll& db) const
    {
        db.gServidor = server();
        db.gDBName = QStringLiteral("PRUEBA");
        db.gUsuario = QStringLiteral("PRUEBA");
        db.gUserPassWord = QStringLiteral("PRUEBA");
    }

private:
    QTemporaryDir dir_;
};

// The name of an account as a connection of its own reads it: what the shared object's statements
// left in the file, not what its own connection may still hold.
inline QString NombreCuenta(const QString& codigo)
{
    ado::Connection check;
    EXPECT_TRUE(check.Open(gDB->gConnString));
    auto rs = check.Execute(QStringLiteral("SELECT Nombre FROM MA_CUENTAS WHERE Codigo = '") + codigo +
                            QStringLiteral("'"));
    return rs && !rs->Eof() ? rs->Value(QStringLiteral("Nombre")).toString() : QString();
}

// The shared object opened on a fresh fixture for the scope of a test; released afterwards.
class SharedDb {
public:
    explicit SharedDb(bool admin = false)
    {
        gDB.Release();
        data_.Prepare(*gDB);
        gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, false);
        gDB->gEsAdmin = admin;
    }
    ~SharedDb()
    {
        gDB.Release();
        gDbHooks = DbConfigHooks();
    }
    SharedDb(const SharedDb&) = delete;
    SharedDb& operator=(const SharedDb&) = delete;
    DB_Dll& db() { return *gDB; }
    const Database& data() const { return data_; }

private:
    Database data_;
};

}  // namespace db_test
