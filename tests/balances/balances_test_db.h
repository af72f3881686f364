#pragma once
// The demo company (300 customers, a fixed "today") on a real SQLite file, opened as gDB, with
// three customers made for the list's edge cases: "ZZSINCONTACTO" (no contact, no MAIL),
// "ZZDOSCONTACTOS" (two balance-letter contacts) and "ZZSINCPTES" (a balance without unpaid
// vouchers).

#include <gtest/gtest.h>

#include "balances/modo_envio.h"
#include "core/core_test_db.h"
#include "demo_data.h"

namespace balances_test {

inline const QDate kHoy(2025, 6, 30);

class DemoDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core_test::ResetCoreGlobals();
        ResetModoEnvioForTests();
        boxes_ = testing_support::ScriptBoxes();
        InstalarEnlacesBaseDeDatos();
        file_ = dir_.filePath(QStringLiteral("DEMO.db"));
        demo::DemoOptions o;
        o.baseDate = kHoy;
        QString error;
        ASSERT_TRUE(demo::BuildDemoFiles(file_, o, &error)) << error.toStdString();
        gDB->gDBName = QStringLiteral("DEMO");
        gDB->OpenServerADODB(false, ado::adUseClient,
                             core_test::ConnectionText(file_, QStringLiteral("DEMO")), false, false);
        ASSERT_TRUE(gDB->gOpenFlag);
        for (const char* codigo : {"ZZSINCONTACTO", "ZZDOSCONTACTOS", "ZZSINCPTES"}) {
            const QString c = QString::fromLatin1(codigo);
            exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('%1', 'Cliente %1')")
                     .arg(c));
            exec(QStringLiteral(
                     "INSERT INTO MA_CUENTASADIC (CODIGO, TIPO, RAZON_SOCIAL, CALLE, NUMERO, PISO, "
                     "LOCALIDAD, IdVendedor, mail) VALUES ('%1', 'C', 'Cliente %1', 'Mitre', '100', "
                     "NULL, 'Rosario', '   1', '')")
                     .arg(c));
            exec(
                QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA, FECHA, IMPORTE, [DEBE-HABER]) VALUES ('%1', "
                               "'2025-06-01 00:00:00', 1234.56, 'D')")
                    .arg(c));
        }
        exec(
            QStringLiteral("INSERT INTO MA_CONTACTOS (email, CuentaRel, mailPGCB) VALUES "
                           "('a@x.example', 'ZZDOSCONTACTOS', 1), ('b@x.example', 'ZZDOSCONTACTOS', 1), "
                           "('noletter@x.example', 'ZZDOSCONTACTOS', 0)"));
    }
    void TearDown() override
    {
        core_test::ResetCoreGlobals();
        ResetModoEnvioForTests();
    }

    void exec(const QString& sqliteText)
    {
        const ado::detail::Outcome o =
            ado::detail::RunSqlite(sqlite_ext::NativeHandle(gDB->Cnn().database()), sqliteText);
        ASSERT_TRUE(o.ok) << sqliteText.toStdString() << " -> " << o.error.Description.toStdString();
    }
    QString rows(const QString& sql) { return testing_support::QueryRows(gDB->Cnn(), sql); }

    QTemporaryDir dir_;
    QString file_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
};

}  // namespace balances_test
