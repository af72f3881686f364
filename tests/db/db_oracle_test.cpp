// The database object hands its statements to the Oracle dialect by its own connection text.

#include <gtest/gtest.h>

#include "db/db_dll.h"

namespace {

const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=EMPRESA;User Id=u;Password=p;");

TEST(DbOracle, TranslationFollowsTheObjectsConnectionText)
{
    DB_Dll db;
    const QString sql = QStringLiteral("SELECT TOP 5 [CODIGO] FROM MA_CUENTAS WHERE ALTA > '01/02/2024'");
    db.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =EMPRESA;UId=u;Pwd=p;");
    EXPECT_EQ(db.ORACLE_Dicc(sql), sql);
    db.gConnString = kOracle;
    EXPECT_EQ(db.ORACLE_Dicc(sql).simplified(),
              QStringLiteral("SELECT \"CODIGO\" FROM MA_CUENTAS WHERE ALTA > TO_DATE('01/02/2024','DD/MM/YYYY') AND "
                             "ROWNUM <= 5"));
    VbError error;
    db.ORACLE_Dicc(QStringLiteral("SELECT TOP 5"), &error);
    EXPECT_EQ(error.Number, 5);
}

TEST(DbOracle, AdaptarTopOracleReadsTheSharedObject)
{
    gDB.Release();
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("SELECT TOP 10 * FROM X")), QStringLiteral("SELECT TOP 10 * FROM X"));
    gDB->gConnString = kOracle;
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("SELECT TOP 10 * FROM X")),
              QStringLiteral("SELECT  *  FROM X WHERE ROWNUM <=  10 "));
    EXPECT_EQ(AdaptarTopOracle(QStringLiteral("len")), QStringLiteral("LENGTH"));
    gDB.Release();
}

}  // namespace
