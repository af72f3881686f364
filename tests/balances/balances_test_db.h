#pragma once
// The demo company (300 customers, a fixed "today") on a real SQLite file, opened as gDB, with
// three customers made for the list's edge cases: "ZZSINCONTACTO" (no contact, no MAIL),
// "ZZDOSCONTACTOS" (two balance-letter contacts) and "ZZSINCPTES" (a balance without unpaid
// vouchers).

#include <gtest/gtest.h>

#include "balances/modo_envio.h"
#include "support/demo_db_test.h"

namespace balances_test {

inline const QDate kHoy(2025, 6, 30);

class DemoDbTest : public testing_support::SharedDemoDbTest {
protected:
    void BeforeOpen() override { ResetModoEnvioForTests(); }
    void SetUp() override
    {
        SharedDemoDbTest::SetUp();
        if (HasFatalFailure()) return;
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
};

}  // namespace balances_test
