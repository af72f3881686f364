/*
 * Checks how SQL Server statements, written the way the system writes them, are translated for
 * SQLite. It judges the translation both by the effect on a small fixture database and by the
 * exact text produced. The parameterised run cases give the SQL Server text to a TestDb's Run,
 * read tables back with Rows, and compare rows flattened as "a|b;c|d". Other groups check that
 * quoted literals pass through unchanged and that Translate splits batches into statements,
 * transaction markers and procedure calls. They also check that a batch containing a statement
 * that cannot run fails as a whole, both on TestDb and through ado::Connection. Every test that
 * touches a database builds its own, so no state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/ado/ado.h"
#include "platform/ado/ado_test_support.h"
#include "platform/sqlite/sql_dialect.h"
#include "sql_test_db.h"
#include "support/case_names.h"

using sql_test::TestDb;
using sqlite_dialect::Statement;
using sqlite_dialect::TransactionAction;
using sqlite_dialect::Translate;
using sqlite_dialect::TranslateStatement;

namespace {

// Collapses each run of whitespace, line breaks included, to one blank and trims both ends, so
// expected translations can be compared without caring how the translator spaced or broke lines;
// for example "  a \r\n  b " becomes "a b".
QString squeeze(const QString& s)
{
    // Works on a copy because replace changes the string in place and s is const.
    return QString(s).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// Small copies of the tables the statements of the system touch, every text column with the
// collation the schema uses. Dates are ISO texts with the time.
void CreateFixture(TestDb& d)
{
    // Entries are in SQLite's own syntax and run in array order, so each table exists before its
    // rows go in. Text columns declare COLLATE SQLSERVER, and the cases rely on it: 'pc2' must
    // find 'PC2' and 'ANA ' must find 'ana'. Date columns hold 'YYYY-MM-DD hh:mm:ss' text, the
    // form translated date literals must take to compare correctly. Row order matters: checks read
    // AUX_MAYORES by rowid, and its fourth row belongs to PC2, so updates limited to PC1 leave it
    // as inserted.
    const char* ddl[] = {
        "CREATE TABLE TA_CONFIGURACION (GRUPO TEXT COLLATE SQLSERVER, CLAVE TEXT COLLATE SQLSERVER, "
        "VALOR TEXT COLLATE SQLSERVER, VALORAUX TEXT COLLATE SQLSERVER)",
        "CREATE TABLE TA_CONFIG_FORM (id INTEGER PRIMARY KEY AUTOINCREMENT, FORMULARIO TEXT COLLATE "
        "SQLSERVER, "
        "USUARIO TEXT COLLATE SQLSERVER, VALOR TEXT COLLATE SQLSERVER)",
        "CREATE TABLE TA_USUARIOS (NOMBRE TEXT COLLATE SQLSERVER, SISTEMA TEXT COLLATE SQLSERVER)",
        "CREATE TABLE MA_CUENTASADIC (CODIGO TEXT COLLATE SQLSERVER, IdVendedor TEXT COLLATE SQLSERVER)",
        "CREATE TABLE AUX_MAYORES (CUENTA TEXT COLLATE SQLSERVER, TC TEXT COLLATE SQLSERVER, "
        "SUCURSAL TEXT COLLATE SQLSERVER, NUMERO TEXT COLLATE SQLSERVER, LETRA TEXT COLLATE SQLSERVER, "
        "IdVendedor TEXT COLLATE SQLSERVER, DETALLE TEXT COLLATE SQLSERVER, USUARIO TEXT COLLATE SQLSERVER, "
        "SALDO_ACTUAL NUMERIC, SALDO_ANTERIOR NUMERIC)",
        "CREATE TABLE MV_ASIENTOS (CUENTA TEXT COLLATE SQLSERVER, FECHA TEXT, TC TEXT COLLATE SQLSERVER, "
        "SUCURSAL TEXT COLLATE SQLSERVER, NUMERO TEXT COLLATE SQLSERVER, LETRA TEXT COLLATE SQLSERVER, "
        "IMPORTE NUMERIC, [DEBE-HABER] TEXT COLLATE SQLSERVER, EsResumen INTEGER, DETALLE TEXT COLLATE "
        "SQLSERVER)",
        "CREATE TABLE Mv_Aplicacion (TC TEXT COLLATE SQLSERVER, SUCURSAL TEXT COLLATE SQLSERVER, "
        "NUMERO TEXT COLLATE SQLSERVER, LETRA TEXT COLLATE SQLSERVER, Tco_Origen TEXT COLLATE SQLSERVER, "
        "IdComprobante_origen TEXT COLLATE SQLSERVER)",
        "CREATE TABLE V_ChequesRecibidos (CuentaOrigen TEXT COLLATE SQLSERVER, Importe NUMERIC, Vencimiento "
        "TEXT)",
        "CREATE TABLE V_MV_CPTE (TC TEXT COLLATE SQLSERVER, IDCOMPROBANTE TEXT COLLATE SQLSERVER, FECHA "
        "TEXT)",
        "CREATE TABLE V_TA_FAMILIAS (IdFamilia TEXT COLLATE SQLSERVER, Descripcion TEXT COLLATE SQLSERVER)",
        "CREATE TABLE TA_COTIZACION (ID INTEGER PRIMARY KEY, FECHA_HORA TEXT, MONEDA2 NUMERIC)",
        "CREATE TABLE V_TA_TAREAS (IDTAREA TEXT COLLATE SQLSERVER, DESCRIPCION TEXT COLLATE SQLSERVER, "
        "HABILITARPARA TEXT COLLATE SQLSERVER)",
        "CREATE TABLE Aux_MV_Cpte (Usuario TEXT COLLATE SQLSERVER, TC TEXT COLLATE SQLSERVER, "
        "IdComprobante TEXT COLLATE SQLSERVER, IdComplemento INTEGER, Tipo TEXT COLLATE SQLSERVER, "
        "SECCION TEXT COLLATE SQLSERVER, ID INTEGER PRIMARY KEY AUTOINCREMENT)",
        "INSERT INTO TA_CONFIGURACION VALUES ('DATOS','NOMBRE','Mi Empresa',''), ('DATOS','CUIT','30-1',''), "
        "('DATOS','DESHABILITABUSQUEDACODIGO','SI','aux'), ('BaseDeDatos','TIMEOUT','0','')",
        "INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, VALOR) VALUES ('frmA','ana','x'), "
        "('frmA','ana','y'), "
        "('frmA','bob','z'), ('frmB','ana','w')",
        "INSERT INTO TA_USUARIOS VALUES ('ana','ZELT'), ('bob','otro')",
        "INSERT INTO MA_CUENTASADIC VALUES ('c1','0001'), ('c2','0002')",
        "INSERT INTO AUX_MAYORES (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IdVendedor, DETALLE, USUARIO) VALUES "
        "('c1','FC','0001','00000001','A','','','PC1'), ('c2','FC','0001','00000002','A',NULL,NULL,'PC1'), "
        "('c1','RC','0001','00000003','X','0009','ya','PC1'), ('c2','FC','0001','00000002','A','','','PC2')",
        "INSERT INTO MV_ASIENTOS VALUES "
        "('c1','2024-03-01 00:00:00','FC','0001','00000001','A',100,'D',0,'Factura uno'), "
        "('c1','2024-03-31 00:00:00','FC','0001','00000004','A',50,'D',0,'Factura cuatro'), "
        "('c1','2024-03-31 10:00:00','FC','0001','00000005','A',7,'D',0,'tarde'), "
        "('c1','2024-03-10 00:00:00','RC','0001','00000003','X',30,'H',0,'Recibo'), "
        "('c2','2024-03-05 00:00:00','FC','0001','00000002','A',200,'D',0,'Factura dos'), "
        "('c2','2024-02-01 00:00:00','FC','0001','00000009','A',999,'D',1,'resumen')",
        "INSERT INTO Mv_Aplicacion VALUES ('FC','0001','00000001','A','RM','000100000077R'), "
        "('FC','0001','00000001','A','NC','000100000088A')",
        "INSERT INTO V_ChequesRecibidos VALUES ('c1',10,'2024-03-20 00:00:00'), ('c1',20,'2024-03-15 "
        "00:00:00'), "
        "('c1',5,'2024-03-16 00:00:00'), ('c2',40,'2024-01-01 00:00:00')",
        "INSERT INTO V_MV_CPTE VALUES ('RM','000100000001R','2024-03-01 00:00:00'), "
        "('RM','000100000002R','2024-03-31 12:00:00'), ('RM','000200000001X','2024-04-01 00:00:00'), "
        "('FC','000100000001A','2024-03-10 00:00:00')",
        "INSERT INTO V_TA_FAMILIAS VALUES ('1','Herramientas'), ('10','Bulones'), ('101','Tornillos'), "
        "('2','Pinturas'), ('20','Látex')",
        "INSERT INTO TA_COTIZACION VALUES (1,'2024-03-14 09:00:00',900), (2,'2024-03-15 18:00:00',910), "
        "(3,'2024-03-16 08:00:00',920)",
        "INSERT INTO V_TA_TAREAS VALUES ('AAAA','x','N')",
    };
    // Each text is UTF-8, so the accented 'Látex' row survives for the accent-insensitive case.
    for (const char* s : ddl) d.Exec(QString::fromUtf8(s));
}

// ---- statements run on SQLite with the effect SQL Server gives --------------------------------

struct RunCase {
    // Also becomes the gtest case name through the instantiation below, so it must be unique and
    // use only letters, digits and underscores.
    const char* name;
    const char* sqlServer;  // the statement as the system writes it
    const char* check;      // SQLite query read afterwards ("" = the statement's own rows)
    const char* expected;   // rows "a|b;c|d", Null as NULL
};

// Adds nothing to TestWithParam; each case builds its own TestDb inside the test body.
class DialectOnSqlite : public ::testing::TestWithParam<RunCase> {};

// On a fresh fixture, runs the SQL Server statement through Run, then compares either its own rows
// or the check query's rows with the expected text. A mismatch prints both the SQL Server text and
// its SQLite translation.
TEST_P(DialectOnSqlite, HasTheEffectSqlServerWouldHave)
{
    const RunCase& c = GetParam();
    TestDb d;
    ASSERT_TRUE(d.ok());
    CreateFixture(d);
    const QString sql = QString::fromUtf8(c.sqlServer);
    QString got = d.Run(sql);
    // A result that starts with ERROR is kept instead of running the check. Without this, a
    // statement that failed could still pass when the check query happens to read unchanged
    // fixture rows that match.
    if (*c.check) got = got.startsWith(QLatin1String("ERROR")) ? got : d.Rows(QString::fromUtf8(c.check));
    EXPECT_EQ(got, QString::fromUtf8(c.expected))
        << "SQL Server: " << c.sqlServer << "\nSQLite: " << TranslateStatement(sql).toStdString();
}

// Expected rows follow from the fixture. In DebitSumsUpToOdbcDate, c1's debits not marked
// EsResumen are 100, 50 and 7, but {d '2024-03-31'} means midnight, so the 10:00 row is left out
// and the sum is 150; c2 gives 200, and the PC2 row keeps NULL. In ChequesDueAfterDate, only c1's
// 10 and 5 fall after midnight of the 15th, giving 15; c2's cheque is older, so ISNULL turns the
// empty sum into 0. In TextColumnPlusNumberIsNumeric, '00000003' + '0001' * 2 gives 5.
const RunCase kRunCases[] = {
    {"TopWithNolockAndOrder", "SELECT TOP 2 CLAVE FROM TA_CONFIGURACION WITH (NOLOCK) ORDER BY CLAVE DESC",
     "", "TIMEOUT;NOMBRE"},
    {"TopOneBareNolockCaseAndBlanks",
     "select  top 1 VALOR from TA_CONFIGURACION (nolock) where clave = 'nombre   '", "", "Mi Empresa"},
    {"ExisteEnTabla", "SELECT TOP 1  * FROM TA_CONFIGURACION with(nolock)  WHERE LTRIM(RTRIM(CLAVE)) ='CUIT'",
     "", "DATOS|CUIT|30-1|"},
    {"FamilyTreeTopInSubqueryAndPercent",
     "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM v_ta_familias a   "
     "Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  "
     "ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia",
     "", "1|Herramientas|NULL;10|Bulones|1;101|Tornillos|10;2|Pinturas|NULL;20|Látex|2"},
    {"DeleteWithoutFrom", "DELETE TA_CONFIG_FORM WHERE FORMULARIO = 'frmA' AND USUARIO= 'ana'",
     "SELECT FORMULARIO, USUARIO FROM TA_CONFIG_FORM ORDER BY id", "frmA|bob;frmB|ana"},
    {"DeleteNamedTwice", "DELETE AUX_MAYORES FROM AUX_MAYORES WHERE USUARIO = 'pc2'",
     "SELECT COUNT(*) FROM AUX_MAYORES", "3"},
    {"DeleteThroughJoin",
     "DELETE AUX_MAYORES FROM AUX_MAYORES INNER JOIN MA_CUENTASADIC ON MA_CUENTASADIC.CODIGO = "
     "AUX_MAYORES.CUENTA "
     "WHERE MA_CUENTASADIC.IdVendedor = '0002'",
     "SELECT CUENTA, USUARIO FROM AUX_MAYORES ORDER BY rowid", "c1|PC1;c1|PC1"},
    {"UpdateQualifiedSetFromOtherTable",
     "UPDATE AUX_MAYORES SET AUX_MAYORES.IdVendedor = MA_CUENTASADIC.IdVendedor FROM MA_CUENTASADIC WHERE "
     "MA_CUENTASADIC.CODIGO = AUX_MAYORES.CUENTA AND USUARIO = 'PC1' AND (AUX_MAYORES.IDVENDEDOR= '' OR "
     "AUX_MAYORES.IDVENDEDOR IS NULL)",
     "SELECT CUENTA, IdVendedor FROM AUX_MAYORES ORDER BY rowid", "c1|0001;c2|0002;c1|0009;c2|"},
    {"UpdateQualifiedSetWithoutFrom",
     "UPDATE AUX_MAYORES SET AUX_MAYORES.IdVendedor = '' WHERE USUARIO = 'PC1'",
     "SELECT COUNT(*) FROM AUX_MAYORES WHERE IdVendedor = ''", "4"},
    {"UpdateFromTargetJoin",
     "UPDATE Aux_Mayores SET DETALLE = MV_ASIENTOS.DETALLE FROM AUX_MAYORES INNER JOIN MV_ASIENTOS ON "
     "AUX_MAYORES.CUENTA = MV_ASIENTOS.CUENTA AND AUX_MAYORES.TC = MV_ASIENTOS.TC AND AUX_MAYORES.SUCURSAL = "
     "MV_ASIENTOS.SUCURSAL AND AUX_MAYORES.NUMERO = MV_ASIENTOS.NUMERO AND AUX_MAYORES.Letra = "
     "MV_ASIENTOS.Letra "
     "WHERE (AUX_MAYORES.DETALLE ='' OR AUX_MAYORES.DETALLE IS NULL) AND AUX_MAYORES.USUARIO = 'PC1'",
     "SELECT DETALLE FROM AUX_MAYORES ORDER BY rowid", "Factura uno;Factura dos;ya;"},
    {"UpdateFromTargetJoinNoWhere",
     "UPDATE Aux_Mayores SET DETALLE = MV_ASIENTOS.DETALLE FROM AUX_MAYORES INNER JOIN MV_ASIENTOS ON "
     "AUX_MAYORES.CUENTA = MV_ASIENTOS.CUENTA AND AUX_MAYORES.NUMERO = MV_ASIENTOS.NUMERO",
     "SELECT DETALLE FROM AUX_MAYORES ORDER BY rowid", "Factura uno;Factura dos;Recibo;Factura dos"},
    {"CorrelatedTopAndConcatenatedColumns",
     "Update Aux_mayores set Detalle = (Select TOP 1 Tco_Origen + IdComprobante_origen From Mv_Aplicacion "
     "with(nolock) Where tco_origen = 'RM' and (Aux_mayores.TC = Mv_APLICACION.TC AND Aux_mayores.SUCURSAL = "
     "Mv_APLICACION.SUCURSAL AND Aux_mayores.NUMERO = Mv_APLICACION.NUMERO AND Aux_mayores.LETRA = "
     "Mv_APLICACION.LETRA)) WHERE Aux_mayores.USUARIO = 'PC1'",
     "SELECT DETALLE FROM AUX_MAYORES ORDER BY rowid", "RM000100000077R;NULL;NULL;"},
    {"DebitSumsUpToOdbcDate",
     "UPDATE AUX_MAYORES SET SALDO_ACTUAL = ISNULL((SELECT SUM(IMPORTE) FROM MV_ASIENTOS with(nolock)  WHERE "
     "(MV_ASIENTOS.EsResumen = 0) AND (MV_ASIENTOS.[DEBE-HABER]= 'D')AND (MV_ASIENTOS.FECHA <= {d "
     "'2024-03-31'}) "
     "AND MV_ASIENTOS.CUENTA = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO ='PC1' ),0) Where "
     "AUX_MAYORES.USUARIO "
     "='PC1' ",
     "SELECT SALDO_ACTUAL FROM AUX_MAYORES ORDER BY rowid", "150;200;150;NULL"},
    {"ChequesDueAfterDate",
     "UPDATE AUX_MAYORES SET SALDO_ANTERIOR = (SELECT isnull(sum(Importe),0) as Saldo From "
     "V_ChequesRecibidos "
     "where CuentaOrigen = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO = 'PC1' and Vencimiento > "
     "{d '2024-03-15'}  ) WHERE AUX_MAYORES.USUARIO = 'PC1' ",
     "SELECT SALDO_ANTERIOR FROM AUX_MAYORES ORDER BY rowid", "15;0;15;NULL"},
    {"ConcatOfVoucherKeyColumns",
     "SELECT FECHA FROM MV_ASIENTOS WHERE TC = 'FC' AND SUCURSAL + NUMERO + LETRA = '000100000001A'", "",
     "2024-03-01 00:00:00"},
    // An expression has no declared collation; the comparison is still SQL Server's.
    {"LiteralComparisonsWithoutColumns",
     "SELECT CASE WHEN 'ok' = 'OK' AND 'name ' = 'name' THEN 1 ELSE 0 END", "", "1"},
    {"ConcatComparedIgnoringCase",
     "SELECT COUNT(*) FROM MV_ASIENTOS WHERE SUCURSAL + NUMERO + LETRA = '000100000003x  '", "", "1"},
    {"ConcatCompared", "SELECT Tco_Origen FROM Mv_Aplicacion WHERE TC = 'FC' AND (TC + Tco_Origen <> 'FCNC')",
     "", "RM"},
    {"ConcatWithLiterals",
     "SELECT 'Cta: ' + CUENTA + ' (' + TC + ')' FROM MV_ASIENTOS WHERE DETALLE = 'Recibo'", "",
     "Cta: c1 (RC)"},
    {"NumericPlusStaysNumeric", "SELECT IMPORTE + 1 FROM MV_ASIENTOS WHERE DETALLE = 'Recibo'", "", "31"},
    // A number literal makes the chain numeric, as SQL Server converts the text to a number.
    {"TextColumnPlusNumberIsNumeric",
     "SELECT NUMERO + 1, 1 + NUMERO, NUMERO + -1, NUMERO + 0.5, '4463' + 1, NUMERO + SUCURSAL * 2 FROM "
     "MV_ASIENTOS WHERE DETALLE = 'Recibo'",
     "", "4|4|2|3.5|4464|5"},
    {"TextColumnPlusNumberUpdated", "UPDATE AUX_MAYORES SET NUMERO = NUMERO + 1 WHERE LETRA = 'X'",
     "SELECT NUMERO FROM AUX_MAYORES WHERE LETRA = 'X'", "4"},
    {"TextColumnsJoinedStayText",
     "SELECT SUCURSAL + NUMERO, TC + '-' + LETRA FROM MV_ASIENTOS WHERE DETALLE = 'Recibo'", "",
     "000100000003|RC-X"},
    {"NationalLiteralSubstringHaving",
     "SELECT TC, SUBSTRING(IDCOMPROBANTE, 1, 4) AS sucursal, SUBSTRING(IDCOMPROBANTE, 13, 1) As Letra From "
     "V_MV_Cpte GROUP BY TC, SUBSTRING(IDCOMPROBANTE, 1, 4), SUBSTRING(IDCOMPROBANTE, 13, 1) HAVING (TC = "
     "N'RM')",
     "", "RM|0001|R;RM|0002|X"},
    {"DayMonthYearDates",
     "Select IDCOMPROBANTE from v_mv_cpte where tc = 'RM' AND (FECHA >= '01/03/2024') and  (FECHA <= "
     "'31/03/2024') order by idcomprobante",
     "", "000100000001R"},
    {"OdbcTimestampsBetween",
     "SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA BETWEEN {ts '2024-03-01 00:00:00'} AND {ts '2024-03-31 "
     "12:00:00'}",
     "", "3"},
    {"CompactDateAgainstDateColumn", "SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA < '20240310'", "", "1"},
    {"JetHashDate", "SELECT TOP 1 IDCOMPROBANTE FROM V_MV_CPTE with(nolock)  WHERE FECHA = #01/04/2024# ", "",
     "000200000001X"},
    {"GeneralDateInserted",
     "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) values('RM','000900000001R','05/04/2024 13:45:10')",
     "SELECT FECHA FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000900000001R'", "2024-04-05 13:45:10"},
    // A text that only looks like a date keeps its form outside date columns: the system reads it
    // back as text (a configuration value, a description).
    {"DateLookingValueSetIntoTextColumn",
     "UPDATE TA_CONFIGURACION SET VALOR = '01/02/2024', VALORAUX = '2024-02-01' WHERE CLAVE = 'NOMBRE'",
     "SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'", "01/02/2024|2024-02-01"},
    {"DateLookingValueInsertedIntoTextColumn",
     "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS','FECHAOPERHASTA',"
     "'01/02/2024','31/12/2023 10:00')",
     "SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'",
     "01/02/2024|31/12/2023 10:00"},
    {"DateLookingValueFoundAsWritten",
     "UPDATE TA_CONFIGURACION SET VALOR = '01/02/2024' WHERE CLAVE = 'CUIT'; "
     "SELECT CLAVE FROM TA_CONFIGURACION WHERE VALOR = '01/02/2024'",
     "", "CUIT"},
    {"DatesOfEveryRowOfAMultiRowInsert",
     "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('01/01/2024','000900000001R','05/04/2024'), "
     "('RM','000900000002R','06/04/2024 08:00')",
     "SELECT TC, FECHA FROM V_MV_CPTE WHERE IDCOMPROBANTE LIKE '0009%' ORDER BY IDCOMPROBANTE",
     "01/01/2024|2024-04-05 00:00:00;RM|2024-04-06 08:00:00"},
    {"DatesOfLaterRowsAndListItems",
     "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('RM','000900000001R','05/04/2024'), "
     "('RM','000900000002R','06/04/2024'), ('01/01/2024','000900000003R','07/04/2024 10:00'); "
     "SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE FECHA IN ('01/03/2024', CONVERT(datetime, '31/03/2024 "
     "12:00', "
     "103), '01/04/2024', '06/04/2024', '07/04/2024 10:00') ORDER BY IDCOMPROBANTE",
     "", "000100000001R;000100000002R;000200000001X;000900000002R;000900000003R"},
    {"DateAssignedToDateColumn",
     "UPDATE V_MV_CPTE SET V_MV_CPTE.FECHA = '02/03/2024' WHERE IDCOMPROBANTE = '000100000001A'",
     "SELECT FECHA FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000001A'", "2024-03-02 00:00:00"},
    {"DatesAsFunctionArgumentsAndInLists",
     "SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA >= CONVERT(datetime, '10/03/2024', 103) AND FECHA < "
     "DATEADD(day, 1, '31/03/2024') AND FECHA NOT IN ('31/03/2024 12:00')",
     "", "1"},
    // Where a date-looking literal meets a function's text (CONVERT to a character type, RTRIM,
    // LOWER ..), another literal or a text column, SQL Server compares texts: it stays as written.
    {"ConvertedDateComparedAsText",
     "SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE CONVERT(VARCHAR(10), FECHA, 103) = '01/03/2024'", "",
     "000100000001R"},
    {"ConvertedDateListedAsText",
     "SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE CONVERT(VARCHAR(10), FECHA, 103) IN ('01/03/2024', "
     "'10/03/2024') ORDER BY IDCOMPROBANTE",
     "", "000100000001A;000100000001R"},
    {"ConvertedDateBetweenTexts",
     "SELECT COUNT(*) FROM V_MV_CPTE WHERE CONVERT(VARCHAR(10), FECHA, 120) BETWEEN '2024-03-01' AND "
     "'2024-03-10'",
     "", "2"},
    {"TextFunctionsComparedWithDateLookingTexts",
     "UPDATE TA_CONFIGURACION SET VALOR = '2024-1-5  ' WHERE CLAVE = 'CUIT'; "
     "SELECT CLAVE, CASE WHEN LOWER('3113-3-3') = '3113-3-3' AND '05/01/2024' <> '2024-01-05' THEN 1 "
     "ELSE 0 END FROM TA_CONFIGURACION WHERE RTRIM(VALOR) = '2024-1-5' AND '2024-1-5' = LTRIM(VALOR)",
     "", "CUIT|1"},
    // An expression that gives a date still meets the literal as a date.
    {"DateExpressionsComparedAsDates",
     "SELECT COUNT(*) FROM V_MV_CPTE WHERE DATEADD(day, 1, FECHA) > '01/04/2024' AND "
     "(SELECT MAX(FECHA) FROM V_MV_CPTE) > '31/03/2024' AND '01/01/2024' < ISNULL(V_MV_CPTE.FECHA, "
     "getdate())",
     "", "2"},
    {"AccentInsensitiveCollateKept",
     "SELECT IdFamilia FROM V_TA_FAMILIAS WHERE Descripcion COLLATE Latin1_General_CI_AI = 'LATEX'", "",
     "20"},
    {"ConvertStyle103",
     "SELECT CONVERT(NVARCHAR, FECHA, 103) FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000002R'", "",
     "31/03/2024"},
    {"DateDiffUnits",
     "SELECT DATEDIFF(day, '01/03/2024', FECHA), DATEDIFF(month, FECHA, {d '2024-05-01'}) FROM V_MV_CPTE "
     "WHERE "
     "IDCOMPROBANTE = '000100000002R'",
     "", "30|2"},
    {"SoloFechaOwnerPrefixed",
     "SELECT TOP 1 MONEDA2 FROM TA_COTIZACION WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) <= '15/03/2024' ORDER BY "
     "FECHA_HORA DESC",
     "", "910"},
    {"LeftFunction",
     "SELECT MAX(CLAVE) as CLAVE FROM TA_CONFIGURACION where (left(CLAVE,1) = ' ' or left(CLAVE,1) = 'C') ",
     "", "CUIT"},
    {"AlterTableOwner",
     "ALTER TABLE dbo.TA_CONFIGURACION ADD PoliticaNegocio INT Not Null  CONSTRAINT "
     "DF_TA_CONFIGURACION_PoliticaNegocio DEFAULT (0)",
     "SELECT DISTINCT PoliticaNegocio FROM TA_CONFIGURACION", "0"},
    {"UserWithTrailingBlankAndCase",
     "SELECT NOMBRE FROM TA_USUARIOS  with(nolock) WHERE NOMBRE = 'ANA ' AND (SISTEMA = 'qv215tz' OR SISTEMA "
     "= "
     "'ZELT')",
     "", "ana"},
    {"BracketedNamesAndOwner",
     "SELECT [DEBE-HABER], SUM(IMPORTE) FROM [dbo].[MV_ASIENTOS] WHERE EsResumen = 0 GROUP BY [DEBE-HABER] "
     "ORDER "
     "BY [DEBE-HABER]",
     "", "D|357;H|30"},
    {"TopInDerivedTable", "SELECT COUNT(*) FROM (SELECT TOP 2 * FROM MV_ASIENTOS ORDER BY FECHA) AS A", "",
     "2"},
    {"TopInInList",
     "SELECT DETALLE FROM MV_ASIENTOS WHERE FECHA IN (SELECT TOP 1 FECHA FROM MV_ASIENTOS ORDER BY FECHA) ",
     "", "resumen"},
    {"GetdateIsNow", "SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA < getDate()", "", "4"},
    {"IdentityOfLastInsert",
     "INSERT INTO Aux_MV_Cpte (Usuario, TC) VALUES ('PC1','FC'); SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE",
     "", "1"},
};

// Names each instance after its name field, so a failure reads like
// Statements/DialectOnSqlite.HasTheEffectSqlServerWouldHave/JetHashDate.
INSTANTIATE_TEST_SUITE_P(Statements, DialectOnSqlite, ::testing::ValuesIn(kRunCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Runs each IF NOT EXISTS … INSERT twice on one database. The first run inserts and the second
// must find the row and do nothing, leaving the fixture's AAAA plus one NTSC. The xx check
// compares TC with 'FC  ' and the INTEGER IdComplemento with the text '0', so a count of 1 shows
// those comparisons matched the row stored on the first pass.
TEST(DialectOnSqliteOnce, IfNotExistsInsertsOnlyOnce)
{
    TestDb d;
    ASSERT_TRUE(d.ok());
    CreateFixture(d);
    const QString tarea = QStringLiteral(
        "IF NOT EXISTS(SELECT * FROM V_TA_TAREAS WHERE IDTAREA = 'NTSC') INSERT INTO V_TA_TAREAS "
        "(IDTAREA,DESCRIPCION,HABILITARPARA) VALUES ('NTSC','NOTIFICACION SALDO CLIENTE','N')");
    const QString xx = QStringLiteral(
        "if not exists(select Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION from Aux_MV_Cpte where "
        "Usuario = "
        "'PC1' and TC = 'FC  ' and IdComprobante = '000100000001A' and IdComplemento = '0' and Tipo = 'XX' "
        "and "
        "SECCION = 'Lote 1 - x') "
        " INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES "
        "('PC1','FC  ','000100000001A','0','XX','Lote 1 - x')");
    // Two passes: neither may fail, and the second must not insert again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(d.Run(tarea).startsWith(QLatin1String("ERROR")))
            << TranslateStatement(tarea).toStdString();
        EXPECT_FALSE(d.Run(xx).startsWith(QLatin1String("ERROR"))) << TranslateStatement(xx).toStdString();
    }
    // Ordering by rowid puts the fixture row AAAA before the inserted NTSC.
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT IDTAREA, DESCRIPCION FROM V_TA_TAREAS ORDER BY rowid")),
              QStringLiteral("AAAA|x;NTSC|NOTIFICACION SALDO CLIENTE"));
    // One row only, and its IdComplemento reads back as 0.
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT COUNT(*), MAX(IdComplemento) FROM Aux_MV_Cpte")),
              QStringLiteral("1|0"));
    // An existing row with another case and trailing blanks counts as the same (SQL Server's comparison).
    d.Exec(QStringLiteral("DELETE FROM V_TA_TAREAS"));
    // This row differs from 'NTSC' only in case and two trailing blanks. The count staying at 1
    // shows the translated existence check took it for the same key and skipped the insert.
    d.Exec(QStringLiteral("INSERT INTO V_TA_TAREAS VALUES ('ntsc  ','otra','N')"));
    d.Run(tarea);
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS")), QStringLiteral("1"));
}

// Runs an article search whose joins compare keys under COLLATE Latin1_General_CI_AI, with owner
// prefixes and a TOP in a derived table. The key is 'A1' padded to 25 characters. Equivalence rows
// ('A1','A2') and ('A3','a1  ') both match it, the second only by ignoring case and trailing
// blanks, which brings in A1, A2 and A3; the outer WHERE then drops A1. A2 finds its price row
// 'a2' despite the case and has stock 5. A3 has no stock row, so ISNULL gives 0. A4 is linked only
// to A2 and never appears.
TEST(DialectOnSqliteOnce, EquivalentArticlesJoinWithCollateTopAndOwners)
{
    TestDb d;
    ASSERT_TRUE(d.ok());
    // These tables are local to this test; only the key columns carry COLLATE SQLSERVER.
    for (const char* s :
         {"CREATE TABLE VT_RubroTipoArtDesc (IDARTICULO TEXT COLLATE SQLSERVER, Precio1 NUMERIC, DescrTipo "
          "TEXT)",
          "CREATE TABLE V_MA_ARTICULOS (IDARTICULO TEXT COLLATE SQLSERVER, DESCRIPCION TEXT, DescripAbrev "
          "TEXT, "
          "CodigoArtProveedor TEXT)",
          "CREATE TABLE b_articulos_equivalencias (IdArticulo1 TEXT COLLATE SQLSERVER, IdArticulo2 TEXT "
          "COLLATE "
          "SQLSERVER)",
          "CREATE TABLE Stk_Stock_UDKG (IDArticulo TEXT COLLATE SQLSERVER, CantidadUD NUMERIC)",
          "INSERT INTO V_MA_ARTICULOS VALUES ('A1','uno','u','p1'), ('A2','dos','d','p2'), "
          "('A3','tres','t','p3'), "
          "('A4','cuatro','c','p4')",
          "INSERT INTO VT_RubroTipoArtDesc VALUES ('a2',10,'MarcaX'), ('A3',20,'MarcaY')",
          "INSERT INTO b_articulos_equivalencias VALUES ('A1','A2'), ('A3','a1  '), ('A2','A4')",
          "INSERT INTO Stk_Stock_UDKG VALUES ('A2',5)"})
        d.Exec(QString::fromUtf8(s));
    // Pads with blanks to width 25, giving "A1" followed by 23 blanks; the query must still match
    // the unpadded stored keys.
    const QString c25 = QStringLiteral("A1").leftJustified(25, QLatin1Char(' '));
    const QString sql =
        QStringLiteral(
            "SELECT IDARTICULO,DESCRIPCION,DescripAbrev,DescrTipo as Marca,isnull(CANTIDADUD,0) AS "
            "CANTIDADUD,CodigoArtProveedor,Precio1 AS PRECIO FROM( SELECT TOP 50 m.IDARTICULO, "
            "m.DESCRIPCION, m.DescripAbrev, s.CantidadUD, DescrTipo,m.CodigoArtProveedor, "
            "dbo.VT_RubroTipoArtDesc.Precio1 FROM dbo.VT_RubroTipoArtDesc RIGHT OUTER JOIN "
            "dbo.V_MA_ARTICULOS AS m ON dbo.VT_RubroTipoArtDesc.IDARTICULO  COLLATE Latin1_General_CI_AI = "
            "m.IDARTICULO  COLLATE Latin1_General_CI_AI  RIGHT OUTER JOIN dbo.b_articulos_equivalencias AS "
            "e ON  e.IdArticulo1  COLLATE Latin1_General_CI_AI = m.IDARTICULO  COLLATE "
            "Latin1_General_CI_AI OR e.IdArticulo2  COLLATE Latin1_General_CI_AI = m.IDARTICULO  COLLATE "
            "Latin1_General_CI_AI OR e.IdArticulo2  COLLATE Latin1_General_CI_AI = m.IDARTICULO  COLLATE "
            "Latin1_General_CI_AI OR e.IdArticulo1  COLLATE Latin1_General_CI_AI = m.IDARTICULO  COLLATE "
            "Latin1_General_CI_AI LEFT OUTER JOIN dbo.Stk_Stock_UDKG AS s ON m.IDARTICULO  COLLATE "
            "Latin1_General_CI_AI = s.IDArticulo COLLATE Latin1_General_CI_AI  WHERE (e.IdArticulo1 = '") +
        c25 + QStringLiteral("' OR e.IdArticulo2 = '") + c25 +
        QStringLiteral("')    ) AS A WHERE IDARTICULO <> '") + c25 + QLatin1Char('\'');
    // The query has no ORDER BY, so rows are split on ';' and sorted, which keeps the comparison
    // independent of join order.
    QStringList rows = d.Run(sql).split(QLatin1Char(';'));
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("A2|dos|d|MarcaX|5|p2|10"),
                                 QStringLiteral("A3|tres|t|MarcaY|0|p3|20")}))
        << TranslateStatement(sql).toStdString();
}

// ---- literal texts survive whatever they hold --------------------------------------------------

TEST(DialectLiterals, QuotedTextsReachTheDatabaseUntouched)
{
    // Each value holds something the translator would rewrite or split on if it appeared outside
    // quotes: TOP and hints, owners, + and ISNULL, N'' and COLLATE, ';' and GO across line breaks,
    // transaction words, IF NOT EXISTS, ODBC and hash dates, getdate and @@IDENTITY, quoted
    // procedure arguments, date-looking texts in several forms, an UPDATE … FROM, and blanks at
    // both ends.
    const QStringList values{QStringLiteral("SELECT TOP 5 * FROM x with(nolock)"),
                             QStringLiteral("dbo.T + 'x' + ISNULL(a,b)"),
                             QStringLiteral("N'abc' and [name] COLLATE Latin1_General_CI_AI"),
                             QStringLiteral("a;b; GO"),
                             QStringLiteral("line1\r\nGO\r\nDELETE T WHERE x = 1\r\nCOMMIT TRANSACTION"),
                             QStringLiteral("IF NOT EXISTS (SELECT 1) INSERT"),
                             QStringLiteral("{d '2024-01-31'} #01/02/2024#"),
                             QStringLiteral("getdate() (nolock) @@IDENTITY"),
                             QStringLiteral("\"'d1'\",\"'d2'\""),
                             QStringLiteral("BEGIN TRANSACTION"),
                             QStringLiteral("20240131"),
                             QStringLiteral("31/12/99 10:00"),
                             QStringLiteral("01/02/2024"),
                             QStringLiteral("2024-02-01 10:00"),
                             QStringLiteral("UPDATE T SET T.c = X.c FROM T INNER JOIN X ON 1=1"),
                             QStringLiteral("  trailing  ")};
    // A fresh database for each value, so key 'K' exists only once and the read-back finds this
    // insert alone.
    for (const QString& value : values) {
        TestDb d;
        ASSERT_TRUE(d.ok());
        CreateFixture(d);
        QString quoted = value;
        // Doubles single quotes, as SQL requires inside a literal, so a value such as the
        // double-quoted 'd1' list stays one literal.
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        const QString sql =
            QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'K', '") +
            quoted + QStringLiteral("')");
        // The whole INSERT must remain a single statement and must not be taken for a procedure
        // call; a ';', GO or transaction word inside the literal must not split it or become a
        // marker.
        const std::vector<Statement> st = Translate(sql);
        ASSERT_EQ(st.size(), 1u) << value.toStdString();
        EXPECT_TRUE(st[0].procedure.isEmpty());
        EXPECT_FALSE(d.Run(sql).startsWith(QLatin1String("ERROR"))) << st[0].sql.toStdString();
        // Reads back through a plain QSqlQuery on the underlying connection, outside the
        // translation. The stored text is therefore compared exactly: '  trailing  ' keeps its
        // blanks, and '01/02/2024' keeps its form in the text column VALOR.
        QSqlQuery q(d.db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'K'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), value);
    }
}

// ---- the text the translation gives, where its shape matters -----------------------------------

struct TextCase {
    // The statement as the system writes it.
    const char* sqlServer;
    // The expected translation after squeeze.
    const char* sqlite;
};

class DialectText : public ::testing::TestWithParam<TextCase> {};

// Checks only the shape of the text, after squeeze, so spacing and line breaks in the translator's
// output don't count; no database is opened.
TEST_P(DialectText, Translates)
{
    EXPECT_EQ(squeeze(TranslateStatement(QString::fromUtf8(GetParam().sqlServer))).toStdString(),
              std::string(GetParam().sqlite));
}

// In these cases TOP n becomes LIMIT n at the end of its own SELECT, subqueries included, and
// WITH(NOLOCK…) and dbo. on tables disappear. A comparison with a text literal gains COLLATE
// SQLSERVER. + between texts becomes ||, while numbers or two plain columns keep +. A date-looking
// literal becomes 'YYYY-MM-DD hh:mm:ss' only against FECHA, FechaHora, FN_SOLO_FECHA or through an
// ODBC escape. Against VALOR or F, without a column list, inside DATEDIFF or joined by +, it stays
// as written, and so does '31/02/2024'.
INSTANTIATE_TEST_SUITE_P(
    Forms, DialectText,
    ::testing::Values(
        TextCase{"SELECT TOP 1 * FROM T with(nolock)  WHERE A = 1", "SELECT * FROM T WHERE A = 1 LIMIT 1"},
        TextCase{"select  top 1 * from AUX_ERR  with(nolock) ", "select * from AUX_ERR LIMIT 1"},
        TextCase{"SELECT TOP (5) A FROM T WITH(NOLOCK, ROWLOCK) ORDER BY A",
                 "SELECT A FROM T ORDER BY A LIMIT 5"},
        TextCase{"SELECT DISTINCT TOP 3 A FROM T", "SELECT DISTINCT A FROM T LIMIT 3"},
        TextCase{"SELECT A FROM T WHERE B IN (SELECT TOP 1 B FROM U ORDER BY B) ORDER BY A",
                 "SELECT A FROM T WHERE B IN (SELECT B FROM U ORDER BY B LIMIT 1) ORDER BY A"},
        TextCase{"DELETE Aux_MV_Cpte where Usuario = 'x'",
                 "DELETE FROM Aux_MV_Cpte where Usuario = 'x' COLLATE SQLSERVER"},
        TextCase{"DELETE FROM T WHERE A = 1", "DELETE FROM T WHERE A = 1"},
        TextCase{"SELECT ISNULL(A,0) FROM dbo.T", "SELECT IFNULL(A,0) FROM T"},
        TextCase{"SELECT A FROM T WHERE B = N'D'", "SELECT A FROM T WHERE B = 'D' COLLATE SQLSERVER"},
        TextCase{"SELECT NA FROM T WHERE B = 'with(nolock)'",
                 "SELECT NA FROM T WHERE B = 'with(nolock)' COLLATE SQLSERVER"},
        TextCase{"SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE",
                 "SELECT last_insert_rowid() AS ID FROM AUX_MV_CPTE"},
        TextCase{"SELECT SCOPE_IDENTITY()", "SELECT last_insert_rowid()"},
        TextCase{"SELECT A FROM T WHERE C COLLATE Latin1_General_CI_AI LIKE 'x%'",
                 "SELECT A FROM T WHERE mssql_like_ai('x%', C)"},
        TextCase{"SELECT A FROM T WHERE F >= {d '2024-01-31'}",
                 "SELECT A FROM T WHERE F >= '2024-01-31 00:00:00'"},
        TextCase{"SELECT A FROM T WHERE FECHA < '31/1/2024 9:05'",
                 "SELECT A FROM T WHERE FECHA < '2024-01-31 09:05:00' COLLATE SQLSERVER"},
        TextCase{
            "UPDATE T SET VALOR = '01/02/2024', FECHA = '01/02/2024' WHERE VALOR = '01/02/2024'",
            "UPDATE T SET VALOR = '01/02/2024', FECHA = '2024-02-01 00:00:00' WHERE VALOR = '01/02/2024' "
            "COLLATE SQLSERVER"},
        TextCase{"INSERT INTO T ([Valor], T.FechaHora) VALUES ('2024-02-01', '2024-02-01')",
                 "INSERT INTO T ([Valor], T.FechaHora) VALUES ('2024-02-01', '2024-02-01 00:00:00')"},
        TextCase{"INSERT INTO T VALUES ('01/02/2024')", "INSERT INTO T VALUES ('01/02/2024')"},
        TextCase{"INSERT INTO T (VALOR, FECHA) SELECT '01/02/2024', '01/02/2024' FROM U",
                 "INSERT INTO T (VALOR, FECHA) SELECT '01/02/2024', '2024-02-01 00:00:00' FROM U"},
        TextCase{"INSERT INTO T (FECHA) SELECT '01/02/2024' + X FROM U",
                 "INSERT INTO T (FECHA) SELECT '01/02/2024' || X FROM U"},

        TextCase{"SELECT A FROM T WHERE VALOR IN ('01/02/2024') OR FECHA NOT IN ('01/02/2024', '20240202')",
                 "SELECT A FROM T WHERE VALOR IN ('01/02/2024') OR FECHA NOT IN ('2024-02-01 00:00:00', "
                 "'2024-02-02 00:00:00')"},

        TextCase{"SELECT '01/02/2024' AS DESDE, DATEDIFF(d, '01/02/2024', FECHA) FROM T",
                 "SELECT '01/02/2024' AS DESDE, DATEDIFF('d', '01/02/2024', FECHA) FROM T"},
        TextCase{"SELECT A FROM T WHERE dbo.FN_SOLO_FECHA(X) <= '15/03/2024'",
                 "SELECT A FROM T WHERE FN_SOLO_FECHA(X) <= '2024-03-15 00:00:00' COLLATE SQLSERVER"},
        TextCase{"INSERT INTO T (FECHA) VALUES ('20240131')",
                 "INSERT INTO T (FECHA) VALUES ('2024-01-31 00:00:00')"},
        TextCase{"SELECT CODIGO FROM T WHERE CODIGO = '20240131'",
                 "SELECT CODIGO FROM T WHERE CODIGO = '20240131' COLLATE SQLSERVER"},
        TextCase{"SELECT A FROM T WHERE F = '31/02/2024'",
                 "SELECT A FROM T WHERE F = '31/02/2024' COLLATE SQLSERVER"},
        TextCase{"SELECT 1 + 2, A + B FROM T", "SELECT 1 + 2, A + B FROM T"},
        TextCase{"SELECT LTRIM(A) + B FROM T", "SELECT LTRIM(A) || B FROM T"},
        TextCase{
            "select * from MV_ASIENTOS where tc = 'FC' and SUCURSAL+NUMERO+LETRA = 'x'",
            "select * from MV_ASIENTOS where tc = 'FC' COLLATE SQLSERVER and SUCURSAL||NUMERO||LETRA = 'x' "
            "COLLATE SQLSERVER"},
        TextCase{"SELECT ISNULL(A,'') + B, SALDO + IMPORTE FROM T",
                 "SELECT IFNULL(A,'') || B, SALDO + IMPORTE FROM T"},
        TextCase{"SELECT A FROM T WHERE F BETWEEN '20240101' AND '20240131'",
                 "SELECT A FROM T WHERE F BETWEEN '20240101' AND '20240131'"},
        TextCase{"SELECT A FROM T WHERE FECHA BETWEEN '20240101' AND '20240131'",
                 "SELECT A FROM T WHERE FECHA BETWEEN '2024-01-01 00:00:00' AND '2024-01-31 00:00:00'"},
        TextCase{"SELECT DATEADD(dd, 1, F) FROM T", "SELECT DATEADD('dd', 1, F) FROM T"},
        TextCase{"SELECT CONVERT(VARCHAR(10), F, 112) FROM T",
                 "SELECT CONVERT('VARCHAR(10)', F, 112) FROM T"},
        TextCase{
            "SELECT A FROM T LEFT JOIN U ON T.A = U.A WHERE RIGHT(A, 2) = '01'",
            "SELECT A FROM T LEFT JOIN U ON T.A = U.A WHERE mssql_right(A, 2) = '01' COLLATE SQLSERVER"}),
    testing_support::CaseNames([](const TextCase& c) { return testing_support::CaseText(c.sqlServer); }));

// ---- batches -----------------------------------------------------------------------------------

QStringList describe(const std::vector<Statement>& st)
{
    // Reduces each translated statement to one comparable string. Transaction actions become
    // <begin>, <commit> or <rollback>, and procedure calls become <proc name args> with the
    // arguments joined by '|'. Anything else becomes its squeezed SQL, so a statement with empty
    // SQL shows as an empty string.
    QStringList out;
    for (const Statement& s : st) {
        switch (s.transaction) {
            case TransactionAction::Begin:
                out << QStringLiteral("<begin>");
                // continue inside the switch moves to the next statement of the loop, so a marker
                // never also prints its SQL.
                continue;
            case TransactionAction::Commit:
                out << QStringLiteral("<commit>");
                continue;
            case TransactionAction::Rollback:
                out << QStringLiteral("<rollback>");
                continue;
            // Only None leaves the switch and reaches the procedure or SQL branch below.
            case TransactionAction::None:
                break;
        }
        // The procedure check comes first. With no arguments, join gives "" and the marker ends in
        // "name >" with a blank before '>'.
        if (!s.procedure.isEmpty())
            out << QStringLiteral("<proc ") + s.procedure + QLatin1Char(' ') +
                       s.arguments.join(QLatin1Char('|')) + QLatin1Char('>');
        else
            out << squeeze(s.sql);
    }
    return out;
}

// A bare '\r' separates statements like a line break, and three of them in a row leave no empty
// statement between BEGIN and INSERT. The ';' inside 'x;y' belongs to the literal and does not
// split. UPDATE and DELETE gain COLLATE on their text comparison, and DELETE T gains FROM.
TEST(DialectBatch, TransactionScriptSplitsOnLineBreaks)
{
    const QString script = QStringLiteral(
        "BEGIN TRANSACTION \r\r\rINSERT INTO T (A) VALUES ('x;y')\rUPDATE T SET A = 'z' WHERE A = 'q'\r"
        "DELETE T WHERE A = 'w'\r");
    EXPECT_EQ(describe(Translate(script)).join(QStringLiteral(" ## ")).toStdString(),
              std::string("<begin> ## INSERT INTO T (A) VALUES ('x;y') ## UPDATE T SET A = 'z' WHERE A = 'q' "
                          "COLLATE SQLSERVER ## DELETE FROM T WHERE A = 'w' COLLATE SQLSERVER"));
    // On its own, COMMIT TRANSACTION translates to a single marker with no SQL; ROLLBACK below
    // does the same.
    EXPECT_EQ(describe(Translate(QStringLiteral("COMMIT TRANSACTION"))),
              QStringList{QStringLiteral("<commit>")});
    EXPECT_EQ(describe(Translate(QStringLiteral("ROLLBACK TRANSACTION"))),
              QStringList{QStringLiteral("<rollback>")});
    // The lower-case short forms 'begin tran' and 'commit' give the same markers, and \r\n splits
    // like \r.
    EXPECT_EQ(describe(Translate(QStringLiteral("begin tran\r\nupdate T set A = 1\r\ncommit"))),
              (QStringList{QStringLiteral("<begin>"), QStringLiteral("update T set A = 1"),
                           QStringLiteral("<commit>")}));
}

// ';' splits only outside quotes, and a GO line in any case splits and is dropped. SET NOCOUNT ON
// and OFF remain as statements with empty SQL. IF NOT EXISTS (…) followed by an INSERT on the next
// line merges into one INSERT … SELECT … WHERE NOT EXISTS. Lines that continue an INSERT … SELECT
// or an UPDATE stay with it, while a line starting a new INSERT begins a statement. A GO inside a
// quoted literal stays part of the value, a leading blank line yields nothing, and [dbo]. goes.
TEST(DialectBatch, SeparatorsAndWhatStaysTogether)
{
    struct Case {
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"SELECT 1; SELECT 'a;b'", {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 'a;b'")}},
        {"SET NOCOUNT ON\r\nGO\r\nUPDATE T SET A = 1\r\ngo\r\nSET NOCOUNT OFF",
         {QString(), QStringLiteral("UPDATE T SET A = 1"), QString()}},
        {"IF NOT EXISTS(SELECT * FROM T WHERE A = 1)\r\nINSERT INTO T (A) VALUES (1)",
         {QStringLiteral("INSERT INTO T (A) SELECT 1 WHERE NOT EXISTS (SELECT * FROM T WHERE A = 1)")}},
        {"INSERT INTO T (A)\r\nSELECT B FROM U\r\nWHERE B > 1",
         {QStringLiteral("INSERT INTO T (A) SELECT B FROM U WHERE B > 1")}},
        {"\r\nINSERT INTO [dbo].[V] ( [A]) Values  ( 'x')\r\nINSERT INTO V ([A]) vALUES ('y')",
         {QStringLiteral("INSERT INTO [V] ( [A]) Values ( 'x')"),
          QStringLiteral("INSERT INTO V ([A]) vALUES ('y')")}},
        {"INSERT INTO T (A) VALUES ('x\r\nGO\r\nDELETE y')",
         {QStringLiteral("INSERT INTO T (A) VALUES ('x GO DELETE y')")}},
        {"UPDATE T\r\nSET A = 1\r\nWHERE B = 2", {QStringLiteral("UPDATE T SET A = 1 WHERE B = 2")}},
    };
    // Joining with " ## " turns each case into one string, so a wrong split shows in the message
    // as an extra, missing or moved boundary.
    for (const Case& c : cases) {
        QStringList got = describe(Translate(QString::fromUtf8(c.text)));
        EXPECT_EQ(got.join(QStringLiteral(" ## ")).toStdString(),
                  c.expected.join(QStringLiteral(" ## ")).toStdString())
            << c.text;
    }
}

// Every statement of a batch runs, whatever session options come before it and wherever the
// line breaks fall; one that cannot run makes the batch fail.
TEST(DialectBatch, SessionOptionsKeepTheStatementsThatFollow)
{
    struct Case {
        const char* batch;
        // The "ERROR" value switches the check from rows to the failure prefix.
        const char* rows;  // of T afterwards; "ERROR" when the batch must fail
    };
    // SET options are dropped whether they stand on their own line, share a line with the
    // statement or end with ';'. SELECT then INSERT leaves only 3, and an UPDATE that matches
    // nothing still lets the INSERT run. A join condition continued on the next line keeps one
    // INSERT, which copies U's single 5. An incomplete or unknown SET, SET IDENTITY_INSERT and a
    // stray (nolock) must make Run report ERROR.
    const Case cases[] = {
        {"SET NOCOUNT ON\r\nINSERT INTO T VALUES (1)", "1"},
        {"SET NOCOUNT ON INSERT INTO T VALUES (1)", "1"},
        {"SET XACT_ABORT ON\nINSERT INTO T VALUES (1)\nINSERT INTO T VALUES (2)", "1;2"},
        {"SET QUOTED_IDENTIFIER ON\r\nINSERT INTO T VALUES (1)\r\nSET QUOTED_IDENTIFIER OFF", "1"},
        {"SET ANSI_NULLS, QUOTED_IDENTIFIER ON\r\nINSERT INTO T VALUES (1)", "1"},
        {"SET NOCOUNT ON;\r\nINSERT INTO T VALUES (1)", "1"},
        {"SET NOCOUNT ON\r\nSET XACT_ABORT ON\r\nBEGIN TRAN\r\nINSERT INTO T VALUES (1)\r\nINSERT INTO T "
         "VALUES (2)\r\nCOMMIT TRAN",
         "1;2"},
        {"SET DATEFORMAT dmy\r\nINSERT INTO T VALUES (1)", "1"},
        {"SET LOCK_TIMEOUT -1\r\nINSERT INTO T VALUES (1)", "1"},
        {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED\r\nINSERT INTO T VALUES (1)", "1"},
        {"SET NOCOUNT ON\r\nSELECT A FROM T\r\nINSERT INTO T VALUES (3)", "3"},
        {"SET NOCOUNT ON\r\nUPDATE T SET A = 2 WHERE A = 0\r\nINSERT INTO T VALUES (1)", "1"},
        // A join condition goes on on the next line.
        {"INSERT INTO T SELECT U.B FROM U INNER JOIN U AS V ON\r\nU.B = V.B", "5"},
        // What cannot run is an error, not nothing.
        {"SET NOCOUNT\r\nINSERT INTO T VALUES (1)", "ERROR"},
        {"SET NOCOUNT MAYBE\r\nINSERT INTO T VALUES (1)", "ERROR"},
        {"SET TRANSACTION ISOLATION LEVEL\r\nINSERT INTO T VALUES (1)", "ERROR"},
        {"SET IDENTITY_INSERT T ON\r\nINSERT INTO T VALUES (1)", "ERROR"},
        {"(nolock)", "ERROR"},
    };
    // T and U are rebuilt for each case; U holds the single value 5 that the join case copies.
    for (const Case& c : cases) {
        TestDb d;
        ASSERT_TRUE(d.ok());
        d.Exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        d.Exec(QStringLiteral("CREATE TABLE U (B INTEGER)"));
        d.Exec(QStringLiteral("INSERT INTO U VALUES (5)"));
        const QString batch = QString::fromUtf8(c.batch);
        const QString result = d.Run(batch);
        // For an expected failure only the ERROR prefix is checked; T is not read.
        if (QLatin1String(c.rows) == QLatin1String("ERROR")) {
            EXPECT_TRUE(result.startsWith(QLatin1String("ERROR")))
                << c.batch << " gave " << result.toStdString();
            continue;
        }
        EXPECT_FALSE(result.startsWith(QLatin1String("ERROR")))
            << c.batch << " gave " << result.toStdString();
        // T is read sorted, so the XACT_ABORT case, which inserts 1 then 2, gives "1;2".
        EXPECT_EQ(d.Rows(QStringLiteral("SELECT A FROM T ORDER BY A")), QString::fromUtf8(c.rows)) << c.batch;
    }
}

// The same through the program's connection: a batch whose statement cannot run is a failure
// the caller sees, never a success that did nothing.
TEST(DialectBatch, ConnectionRunsEveryStatementOrFails)
{
    // Creates empresa.db with the sample schema in a folder. The connection string puts the folder
    // after "sqlite:" and names the database without its .db ending.
    ado_testing::DatabaseFolder folder;
    folder.Create(QStringLiteral("empresa.db"), ado_testing::kSampleSchema);
    ado::Connection c;
    ASSERT_TRUE(c.Open(QLatin1String("Server=sqlite:") + folder.path() + QLatin1String(";Database=empresa;")))
        << c.LastError.Description.toStdString();
    // Execute fills affected for the whole batch: the two INSERTs give 2 and the SET lines add
    // nothing.
    qint64 affected = 0;
    ASSERT_TRUE(c.Execute(QStringLiteral("SET NOCOUNT ON\r\nINSERT INTO AUX_ERR VALUES ('a', 1)\r\n"
                                         "SET XACT_ABORT ON\r\nINSERT INTO AUX_ERR VALUES ('b', 2)"),
                          &affected))
        << c.LastError.Description.toStdString();
    EXPECT_EQ(affected, 2);
    // Without a count pointer, Execute returns a record set, read here by the alias N.
    auto rs = c.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM AUX_ERR"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value(QStringLiteral("N")).toInt(), 2);

    // One batch has an incomplete SET before a valid INSERT, the other a valid SET before a line
    // that cannot run. Each must return nullptr and leave at least one entry in Errors, wherever
    // the bad statement sits.
    for (const char* bad :
         {"SET NOCOUNT\r\nINSERT INTO AUX_ERR VALUES ('c', 3)", "SET NOCOUNT ON\r\n(nolock)"}) {
        EXPECT_EQ(c.Execute(QString::fromUtf8(bad)), nullptr) << bad;
        EXPECT_GT(c.Errors.Count(), 0) << bad;
    }
}

// Calls are recognised with or without EXEC or EXECUTE, and arguments lose their quoting. A
// double-quoted argument holding a single-quoted value loses both layers, a doubled '' becomes one
// quote, and a named @param keeps only its value. Blanks inside quotes are kept, and '' stays an
// empty argument. Brackets leave the procedure name, but the dbo. owner stays, unlike on table
// names.
TEST(DialectBatch, ProcedureCallsWithAndWithoutExec)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"KQInsertaRemitosSF \"'01/03/2024'\",\"'31/03/2024'\",\"'PC1'\",0",
         "<proc KQInsertaRemitosSF 01/03/2024|31/03/2024|PC1|0>"},
        {"KQInsertaDetalleArticulos 'PC 1',1", "<proc KQInsertaDetalleArticulos PC 1|1>"},
        {"KQInsertaDetalleCobranzas 'PC1'", "<proc KQInsertaDetalleCobranzas PC1>"},
        {"EXEC KQ_RP_ANALITICOCTACTE 'c1','c9','','31/03/2024','    ','ZZZZ'",
         "<proc KQ_RP_ANALITICOCTACTE c1|c9||31/03/2024|    |ZZZZ>"},
        {"exec dbo.sp1_getCfg @Campo = 'O''Brien'", "<proc dbo.sp1_getCfg O'Brien>"},
        {"EXECUTE [dbo].[sp1_getCfg]", "<proc dbo.sp1_getCfg >"},
    };
    // describe must return exactly one element, so a call never turns into several statements.
    for (const Case& c : cases)
        EXPECT_EQ(describe(Translate(QString::fromUtf8(c.text))), QStringList{QString::fromUtf8(c.expected)})
            << c.text;
    // Ordinary statements are never taken for calls.
    for (const char* s :
         {"SELECT 1", "UPDATE T SET A = 1", "DELETE T WHERE A = 1", "INSERT INTO T VALUES (1)"})
        EXPECT_TRUE(Translate(QString::fromUtf8(s)).at(0).procedure.isEmpty()) << s;
}

// The transaction opened by one Run stays open across later Run calls. The first script deletes
// ana's three rows and inserts one, and the separate ROLLBACK brings back all four fixture rows.
// With COMMIT the delete and insert stay: bob's row keeps id 3, and the new row gets a higher id,
// so it sorts after it.
TEST(DialectBatch, ScriptRunsInOneTransactionOnSqlite)
{
    TestDb d;
    ASSERT_TRUE(d.ok());
    CreateFixture(d);
    d.Run(
        QStringLiteral("BEGIN TRANSACTION \r\r\rDELETE TA_CONFIG_FORM WHERE USUARIO = 'ana'\r"
                       "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,VALOR) VALUES ('f','ana','v')\r"));
    d.Run(QStringLiteral("ROLLBACK TRANSACTION"));
    // "4" shows both statements of the open transaction were undone, the delete as well as the
    // insert.
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM")), QStringLiteral("4"));
    d.Run(
        QStringLiteral("BEGIN TRANSACTION \r\r\rDELETE TA_CONFIG_FORM WHERE USUARIO = 'ana'\r"
                       "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,VALOR) VALUES ('f','ana','v')\r"));
    d.Run(QStringLiteral("COMMIT TRANSACTION"));
    // frmA|bob is the only fixture row not owned by ana; f|ana is the committed insert.
    EXPECT_EQ(d.Rows(QStringLiteral("SELECT FORMULARIO, USUARIO FROM TA_CONFIG_FORM ORDER BY id")),
              QStringLiteral("frmA|bob;f|ana"));
}

}  // namespace
