#pragma once
// A small database for the database object's tests: a real SQLite file with the tables the
// lookups and the security views touch, and helpers to open the shared object on it.

#include <functional>
#include <memory>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/db_dll.h"

namespace db_test {

// The database object's hooks as functions a test fills; one left empty gives the default answer.
struct HooksDePrueba {
    std::function<bool()> confidencialidad;
    std::function<bool()> utilizarFechaDia;
    std::function<QString(const QString& clave, const QString& grupo)> cfg;
    std::function<QString()> usuarioLogeado;
    std::function<QString()> passwordUsuario;
    std::function<db::DatosAcceso(const db::DatosAcceso& entrada)> dialogoAcceso;
};

class AdaptadorHooks : public db::DbHooks, public db::LoginDialog {
public:
    explicit AdaptadorHooks(HooksDePrueba& f) : f_(f) {}
    bool confidencialidad() override { return f_.confidencialidad ? f_.confidencialidad() : false; }
    bool utilizarFechaDia() override { return f_.utilizarFechaDia ? f_.utilizarFechaDia() : false; }
    QString cfg(const QString& clave, const QString& grupo) override
    {
        return f_.cfg ? f_.cfg(clave, grupo) : db::DbHooks::cfg(clave, grupo);
    }
    QString usuarioLogeado() override { return f_.usuarioLogeado ? f_.usuarioLogeado() : QString(); }
    QString passwordUsuario() override { return f_.passwordUsuario ? f_.passwordUsuario() : QString(); }
    db::DatosAcceso Mostrar(const db::DatosAcceso& entrada) override
    {
        return f_.dialogoAcceso ? f_.dialogoAcceso(entrada) : db::LoginDialog::Mostrar(entrada);
    }

private:
    HooksDePrueba& f_;
};

// The functions of the installed test hooks (installed by this call).
inline HooksDePrueba& Hooks()
{
    static HooksDePrueba funciones;
    static const auto adaptador = std::make_shared<AdaptadorHooks>(funciones);
    db::SetDbHooks(adaptador);
    db::SetLoginDialog(adaptador);
    return funciones;
}

// Back to the defaults of a program without a core.
inline void ResetHooks()
{
    Hooks() = HooksDePrueba();
    db::SetDbHooks(nullptr);
    db::SetLoginDialog(nullptr);
}

inline void SetConfidencialidad(bool on)
{
    Hooks().confidencialidad = on ? std::function<bool()>([] { return true; }) : std::function<bool()>();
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
    void Prepare(db::DB_Dll& db) const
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
    EXPECT_TRUE(check.Open(db::gDB->gConnString));
    auto rs = check.Execute(QStringLiteral("SELECT Nombre FROM MA_CUENTAS WHERE Codigo = '") + codigo +
                            QStringLiteral("'"));
    return rs && !rs->Eof() ? rs->Value(QStringLiteral("Nombre")).toString() : QString();
}

// The shared object opened on a fresh fixture for the scope of a test; released afterwards.
class SharedDb {
public:
    explicit SharedDb(bool admin = false)
    {
        db::gDB.Release();
        data_.Prepare(*db::gDB);
        db::gDB->OpenServerADODB(false, ado::adUseClient, QString(), false, false);
        db::gDB->gEsAdmin = admin;
    }
    ~SharedDb()
    {
        db::gDB.Release();
        ResetHooks();
    }
    SharedDb(const SharedDb&) = delete;
    SharedDb& operator=(const SharedDb&) = delete;
    db::DB_Dll& db() { return *db::gDB; }
    const Database& data() const { return data_; }

private:
    Database data_;
};

}  // namespace db_test
