// The embedded database's schema: it applies on a fresh file, every object the programs name is
// there with the columns they read, the views select, the views the programs write to take
// rows through their triggers, texts compare as SQL Server's default collation does, widths
// are enforced, and the balance views add up ledger entries and applications.

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include "demo_schema.h"
#include "platform/ado/ado.h"
#include "support/test_support.h"

namespace {

// Gives each test a new file with the full schema applied. dir_ is a member, so every test gets
// its own temporary folder and starts with empty tables.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        name_ = QUuid::createUuid().toString();
        QString error;
        db_ = demo::OpenSqliteFile(dir_.filePath(QStringLiteral("main.db")), name_, &error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
        // Applies every script under SchemaFolder; a failure prints ApplySchema's reason.
        ASSERT_TRUE(demo::ApplySchema(db_, demo::SchemaFolder(), &error)) << error.toStdString();
    }
    void TearDown() override
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }

    // Runs a statement; fails the test with SQLite's message when it does not run.
    void Exec(const QString& sql)
    {
        QSqlQuery q(db_);
        // An ASSERT here returns only from Exec, so the calling test goes on after the failure is
        // recorded.
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Reports whether the statement ran without failing the test, for statements that must be
    // refused.
    bool Runs(const QString& sql)
    {
        QSqlQuery q(db_);
        return q.exec(sql);
    }
    QVariant Scalar(const QString& sql)
    {
        QSqlQuery q(db_);
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }
    // Lists an object's column names upper-cased, using LIMIT 0 so that no rows are read. An
    // object that does not exist gives an empty list.
    QStringList Columns(const QString& object)
    {
        QSqlQuery q(db_);
        QStringList names;
        if (!q.exec(QStringLiteral("SELECT * FROM ") + object + QStringLiteral(" LIMIT 0"))) return names;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) names << record.fieldName(i).toUpper();
        return names;
    }

    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase db_;
};

// One table or view together with the column names expected on it.
struct ObjectColumns {
    const char* object;
    std::vector<const char*> columns;
};

// The columns the programs read or write, as the statements spell them.
const std::vector<ObjectColumns> kObjects = {
    {"TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}},
    {"TA_USUARIOS",
     {"NOMBRE", "SISTEMA", "PassWord", "Administrador", "UNegocio", "verproforma", "clasepusa", "IdVendedor",
      "Email_Nombre", "email_usuario", "email_Password", "eMail_Server", "email_ServerOtro", "email_de"}},
    {"TA_TAREAS", {"USUARIO", "TAREA"}},
    {"TA_MENU", {"Clave", "Proceso", "Nombre"}},
    {"Control_Acceso",
     {"id", "Maquina", "Usuario", "Formulario", "Tarea", "Ingreso", "EGRESO", "NombreUsuario"}},
    {"AUX_ERR", {"Proceso", "fecha", "Error", "Descripcion", "sql", "PC", "Usuario"}},
    {"TA_CONFIG_FORM",
     {"id", "FORMULARIO", "USUARIO", "TIPOOBJETO", "NOMBRE", "PROPIEDAD", "DATAFIELD", "VALOR"}},
    {"V_MV_CPTEACCIONES",
     {"TC", "IdComprobante", "IdComplemento", "Tipo_accion", "FECHAHORA", "Usuario", "PC", "SYSTEMUSER",
      "Proceso", "ProcesoLote", "Cuenta"}},
    {"v_ta_unidadNegocio",
     {"codigo", "razon_social", "Cuit", "PDV", "usaefc", "ruta_reporte", "DESCRIPCION"}},
    {"V_TA_Cajas", {"IdCajas", "Descripcion"}},
    {"MA_CUENTAS",
     {"Codigo", "CodigoOpcional", "TITULO", "DESCRIPCION", "MedioDePago", "TIPOVISTA", "CAJAYBANCO",
      "Dada_De_Baja"}},
    {"VT_CLIENTES",
     {"CODIGO", "RAZON_SOCIAL", "CONTACTO", "CALLE", "NUMERO", "PISO", "LOCALIDAD", "TELEFONO", "IVA",
      "DOCUMENTO_TIPO", "NUMERO_DOCUMENTO", "idVENDEDOR", "MAIL", "Dada_de_Baja", "fax"}},
    {"VT_PROVEEDORES", {"CODIGO", "RAZON_SOCIAL", "Dada_De_Baja", "IDVENDEDOR"}},
    {"ve_saldoscta", {"cuenta", "saldo"}},
    {"VE_SALDOSCTA_UNEG", {"CUENTA", "SALDO", "UNEGOCIO"}},
    {"ve_cptes_impagos", {"cuenta", "fecha"}},
    {"ma_contactos",
     {"IdContacto", "Nombre_y_Apellido", "Cargo", "CELULAR", "Telefono", "Domicilio", "Localidad", "email",
      "mailPGCB", "CuentaRel", "MAILOT", "MAILOC"}},
    {"ma_contactos_cuentas", {"idcontacto", "Cuenta"}},
    {"v_ma_emailmov",
     {"id", "De", "Para", "Asunto", "Mensaje", "Adjunto", "CodigoActivador", "FechaHora", "Usuario", "TC",
      "IdComprobante", "Cuenta", "Status", "CuentaEmail", "Tipo", "uidl", "contestadopor"}},
    {"v_ma_email",
     {"codigoactivador", "baja", "SinConfirmacion", "De", "Para", "Asunto", "Mensaje", "Evento"}},
    {"MA_CUENTAS_AUTOCPTES", {"CUENTA", "UNegocio"}},
    {"vt_e_mail", {"Contacto", "Cargo", "Telefono", "email", "razonsocial"}},
    {"vt_ma_cuentas_contactos", {"nombre_y_apellido", "celular", "telefono", "cuenta"}},
    {"V_TA_VENDEDORES", {"IDVENDEDOR", "NOMBRE"}},
    {"V_TA_TAREAS", {"IDTAREA", "DESCRIPCION", "HABILITARPARA"}},
    {"MV_AGENDANOVEDADES",
     {"FECHAHORA", "USUARIO", "IDTAREA", "CUENTA", "DETALLE", "PRIORIDAD", "NUMERO", "unegocio"}},
    {"MA_CUENTASADIC", {"CODIGO", "IdVendedor", "mail", "zona"}},
    {"MV_ASIENTOS",
     {"CUENTA",
      "FECHA",
      "TC",
      "SUCURSAL",
      "NUMERO",
      "LETRA",
      "IMPORTE",
      "IdVendedor",
      "VENCIMIENTO",
      "DETALLE",
      "UNEGOCIO",
      "DEBE-HABER",
      "EsResumen",
      "ES_SALDO_APERTURA",
      "EsCierre",
      "CabImporte",
      "LIVA_TIPO",
      "LIVA_ImpNetoGrav",
      "LIVA_ImpIVA",
      "LIVA_ImpIVAREC",
      "LIVA_ImpIVA2",
      "LIVA_ImpIVA3",
      "LIVA_ImpIVA4",
      "LIVA_TOTAL",
      "LIVA_Ret_IBtos",
      "LIVA_Ret_Ganancias",
      "LIVA_Ret_Perc",
      "NUMERO ASIENTO",
      "FECHASUBDIARIO"}},
    {"AUX_MAYORES",
     {"Cuenta", "Fecha", "TC", "Sucursal", "Numero", "Letra", "IMPORTE-DEBE", "IMPORTE-HABER",
      "SALDO_PARCIAL", "IdVendedor", "Vencimiento", "Detalle", "USUARIO", "UNEGOCIO", "SALDO_ACTUAL",
      "SALDO_ANTERIOR", "idcomprobante", "Adicional6"}},
    {"AUX_TMP", {"USUARIO", "Cuenta"}},
    {"V_ChequesRecibidos", {"CuentaOrigen", "Importe", "Vencimiento", "UNEGOCIO"}},
    {"V_ChequesEntregados", {"CuentaOrigen", "Importe", "Vencimiento", "UNEGOCIO"}},
    {"VE_CPTES_SALDOS_UNEG",
     {"CUENTA", "FECHA", "TC", "SUCURSAL", "NUMERO", "LETRA", "IMPORTE", "PAGO", "SALDO", "Vencimiento",
      "IDVENDEDOR", "UNEGOCIO"}},
    {"CO_CPTES_SALDOS_UNEG",
     {"CUENTA", "FECHA", "TC", "SUCURSAL", "NUMERO", "LETRA", "IMPORTE", "PAGO", "SALDO", "Vencimiento",
      "UNEGOCIO"}},
    {"VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS",
     {"CUENTA", "FECHA", "TC", "SUCURSAL", "NUMERO", "LETRA", "SALDO", "IDVENDEDOR", "UNEGOCIO"}},
    {"CO_CPTES_CREDITOS_PENDIENTES",
     {"CUENTA", "FECHA", "TC", "SUCURSAL", "NUMERO", "LETRA", "SALDO", "UNEGOCIO"}},
    {"Mv_Aplicacion",
     {"TC", "SUCURSAL", "NUMERO", "LETRA", "Tco_Origen", "IdComprobante_origen", "Sucursal_Origen",
      "Numero_Origen", "Letra_Origen", "Cuenta", "IMPORTE", "TC_PRINT", "IDCOMPROBANTE_PRINT"}},
    {"V_REMITOSPENDIENTES2",
     {"Cuenta", "Fecha", "TC", "IdComprobante", "NetoGravado", "ImporteIVA", "ImporteIVAREC", "Liva_ImpIva2",
      "Liva_ImpIva3", "Liva_ImpIva4", "Importe", "IdVendedor"}},
    {"C_RemitosPendientes", {"Cuenta", "Fecha", "TC", "IdComprobante", "Importe", "IdVendedor"}},
    {"VE_SALDOAPLICACION",
     {"TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN", "CUENTA", "SALDO"}},
    {"V_MV_CPTE",
     {"ID", "TC", "IdComprobante", "IdComplemento", "Moneda", "Importe", "fecha", "UNegocio", "CondicionIva",
      "IdVendedor", "Nombre", "Cuenta"}},
    {"C_MV_CPTE", {"TC", "IDCOMPROBANTE", "FECHA", "IMPORTE"}},
    {"V_TA_CPTE", {"Codigo", "SISTEMA"}},
    {"MA_CUENTAS_ARCHIVOS_RELACIONADOS",
     {"CUENTA", "RUTA_ARCHIVO", "OBSERVACIONES", "EsPresupuesto", "NroPresupuesto"}},
    {"ta_clasificaciones", {"Codigo", "Color"}},
    {"AUX_MV_CPTE",
     {"TC", "Usuario", "Tipo", "Seccion", "IdComprobante", "IdComplemento", "Columna1", "Columna17",
      "Encabezado", "PieDePagina", "ID", "FormaDePago", "IMPORTEENLETRAS", "CANTIDAD_ORIGEN"}},
    {"AUX_MV_CPTEQR",
     {"Usuario", "TC", "IdComprobante", "muestra_logo", "QR_AFIP", "IMG_AFIP", "LOGO_EMPRESA"}},
    {"V_TA_DEPOSITO", {"IdDeposito", "Descripcion"}},
    {"V_TA_FAMILIAS", {"IdFamilia", "Descripcion"}},
    {"V_TA_BANCOS", {"IDBANCO", "DESCRIPCION"}},
    {"V_MA_ARTICULOS", {"idarticulo", "DESCRIPCION", "SUSPENDIDO"}},
    {"TA_MONEDAS", {"CODIGO", "Descripcion"}},
    {"TA_REPORTES", {"NOMBRE", "Archivo", "Archivo2", "Archivo3", "Archivo4"}},
    {"MA_CUENTASSUC", {"SUCURSAL", "RAZON_SOCIAL", "CONTACTO", "LOCALIDAD", "CODIGO", "DADA_DE_BAJA"}},
    {"SS_MA_CUENTAS", {"Codigo", "CodigoOpcional"}},
    {"SS_V_TA_DEPOSITO", {"IdDeposito"}},
    {"SS_MV_ASIENTOS", {"CUENTA", "DEBE-HABER"}},
    {"SS_V_TA_FAMILIAS", {"IdFamilia"}},
    {"SS_V_TA_CAJAS", {"IdCajas", "Descripcion"}},
    {"SS_AC_CUENTASDIARIO", {"CUENTA"}},
    {"SS_AC_CUENTAS_DIARIO_CCOSTO", {"CUENTA"}},
};

// Both sides are compared upper-cased, so spelling case does not matter. The ASSERT stops the test
// at the first missing object, and later objects go unchecked until it exists.
TEST_F(SchemaTest, EveryObjectHasTheColumnsTheProgramsName)
{
    for (const ObjectColumns& o : kObjects) {
        const QStringList columns = Columns(QString::fromLatin1(o.object));
        ASSERT_FALSE(columns.isEmpty()) << o.object << " is missing";
        for (const char* c : o.columns)
            EXPECT_TRUE(columns.contains(QString::fromLatin1(c).toUpper())) << o.object << "." << c;
    }
}

TEST_F(SchemaTest, EveryViewSelects)
{
    QSqlQuery views(db_);
    ASSERT_TRUE(
        views.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name")));
    int count = 0;
    while (views.next()) {
        const QString view = views.value(0).toString();
        QSqlQuery q(db_);
        // The view name is bracket-quoted, and every view must run a plain SELECT * without error.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM [") + view + QStringLiteral("]")))
            << view.toStdString() << ": " << q.lastError().text().toStdString();
        ++count;
    }
    // The floor of 35 keeps an empty or half-applied schema from passing with nothing checked.
    EXPECT_GE(count, 35);
}

// The customer list joins on unqualified names: the balance view must carry only its two.
TEST_F(SchemaTest, CustomerListStatementRunsAgainstTheBalanceView)
{
    // Only columns that appear in one of the two objects can stay unqualified here. idVendedor is
    // compared with a four-character padded code.
    Exec(
        QStringLiteral("SELECT CODIGO, RAZON_SOCIAL, CONTACTO, CALLE, NUMERO, PISO, LOCALIDAD, TELEFONO, "
                       "IVA,DOCUMENTO_TIPO, "
                       "NUMERO_DOCUMENTO,idVENDEDOR, SALDO , MAIL FROM VT_CLIENTES inner join ve_saldoscta "
                       "on vt_clientes.codigo = "
                       "ve_saldoscta.cuenta WHERE Dada_de_Baja = 0 AND idVendedor = '   1' ORDER BY CODIGO"));
}

TEST_F(SchemaTest, AuditViewTakesTheAuditStatement)
{
    // The row inserted through the view must land in MV_CPTEACCIONES and read back through the
    // view unchanged.
    Exec(QStringLiteral(
        " INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA,Usuario,"
        "PC,SYSTEMUSER,Proceso,ProcesoLote,Cuenta) VALUES ('  FC','000100000001A',0,'ER',"
        "'2025-06-01 10:00:00','DEMO','PC1','Clave erronea','saldos_clientes ','','130100001')"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MV_CPTEACCIONES WHERE Tipo_accion = 'ER'")).toInt(),
              1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SYSTEMUSER FROM V_MV_CPTEACCIONES")).toString(),
              QStringLiteral("Clave erronea"));
}

TEST_F(SchemaTest, CashRegisterViewsTakeRowsForAdministratorsAndOthers)
{
    // Inserts one row through each view. SS_V_TA_CAJAS then counts 2, so it also shows the row
    // added through V_TA_Cajas.
    Exec(QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   7','CAJA 7')"));
    Exec(QStringLiteral("INSERT INTO SS_V_TA_CAJAS (IDCAJAS,DESCRIPCION) VALUES('   8','CAJA 8')"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '   7'")).toString(),
              QStringLiteral("CAJA 7"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SS_V_TA_CAJAS")).toInt(), 2);
    // A second row with the same code is a duplicate key, as on the server.
    EXPECT_FALSE(Runs(QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   7','OTRA')")));
}

TEST_F(SchemaTest, SendLogTakesInsertsUpdatesAndDeletesThroughItsView)
{
    // The first row sets uidl, and the second sets only four columns. MAX(id) of 2 shows ids are
    // assigned 1 and 2 in insertion order.
    Exec(QStringLiteral(
        "INSERT INTO v_ma_emailmov (De,Para,Asunto,Mensaje,Adjunto,CodigoActivador,FechaHora,Usuario,TC,"
        "IdComprobante,Status,Cuenta,CuentaEmail,Tipo,uidl) VALUES ('a@x','b@y','Asunto','Cuerpo','',"
        "'','2025-06-01 10:00:00','DEMO','','','OK','130100001','a@x','E','u-1')"));
    Exec(QStringLiteral(
        "INSERT INTO v_ma_emailmov (Para,Status,Cuenta,TC) VALUES ('c@y','OK','130100001','')"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MAX(id) FROM v_ma_emailmov")).toInt(), 2);
    // An upper-case view name reaches the same object. The update is keyed by uidl, so only row 1
    // changes.
    Exec(QStringLiteral("Update V_MA_EMAILMOV set STATUS='HTML',contestadopor='DEMO' where uidl='u-1'"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Status || '|' || contestadopor FROM MA_EMAILMOV WHERE id = 1"))
                  .toString(),
              QStringLiteral("HTML|DEMO"));
    // Row 2 keeps the recipient it was inserted with.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Para FROM MA_EMAILMOV WHERE id = 2")).toString(),
              QStringLiteral("c@y"));
    // Deleting through the view removes the row from MA_EMAILMOV, leaving only row 1.
    Exec(QStringLiteral("DELETE FROM v_ma_emailmov WHERE id = 2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV")).toInt(), 1);
}

TEST_F(SchemaTest, TextsCompareIgnoringCaseAndTrailingBlanks)
{
    // Seeds one row in each object so that the comparisons below have something to match.
    Exec(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO,CLAVE,VALOR) VALUES ('DATOS','EMAIL_DE','x@y')"));
    Exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE,SISTEMA,Administrador) VALUES ('DEMO','ZELT',1)"));
    Exec(QStringLiteral("INSERT INTO MA_EMAILMOV (Status,Cuenta,TC) VALUES ('OK','130100001','')"));
    // Case and trailing blanks are ignored, while a leading blank or an extra trailing letter
    // makes the text differ.
    const struct {
        const char* sql;
        int expected;
    } cases[] = {
        {"SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'email_de'", 1},
        {"SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'Email_De  '", 1},
        {"SELECT COUNT(*) FROM TA_USUARIOS WHERE NOMBRE = 'demo '", 1},
        {"SELECT COUNT(*) FROM TA_USUARIOS WHERE SISTEMA = 'zelt' OR SISTEMA = 'qv215tz'", 1},
        {"SELECT COUNT(*) FROM v_ma_emailmov WHERE cuenta = '130100001' and tc = ''  and status = 'ok'", 1},
        {"SELECT COUNT(*) FROM TA_USUARIOS WHERE NOMBRE = ' demo'", 0},
        {"SELECT COUNT(*) FROM TA_USUARIOS WHERE NOMBRE = 'demos'", 0},
    };
    // The SQL is streamed so that a failing case names its statement.
    for (const auto& c : cases) EXPECT_EQ(Scalar(QString::fromLatin1(c.sql)).toInt(), c.expected) << c.sql;
    // Keys that differ only in case or trailing blanks are one key.
    EXPECT_FALSE(Runs(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO,CLAVE,VALOR) VALUES ('datos','email_de ','z')")));
    // Demo differs from the existing DEMO only in case, and the insert must be refused.
    EXPECT_FALSE(Runs(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('Demo')")));
}

// Widths the programs write into: a longer value is refused, as SQL Server's truncation error.
TEST_F(SchemaTest, LongerValuesThanTheColumnAreRefused)
{
    // Fifty characters fit in USUARIO, and the next case adds one more to exceed it.
    const QString fifty(50, QLatin1Char('u'));
    // Pairs each statement with whether it must run. 50 characters in USUARIO run and 51 do not.
    // 101 in FORMULARIO, 26 in ProcesoLote, 16 in Cuenta, 5 in TC and 251 in Descripcion are each
    // refused. A padded UNEGOCIO fits at four characters and fails at five.
    const struct {
        QString sql;
        bool runs;
    } cases[] = {
        {QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO) VALUES ('f','") + fifty +
             QStringLiteral("')"),
         true},
        {QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO) VALUES ('f','") + fifty +
             QStringLiteral("x')"),
         false},
        {QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO) VALUES ('") +
             QString(101, QLatin1Char('f')) + QStringLiteral("','u')"),
         false},
        {QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC,ProcesoLote) VALUES ('FC','") +
             QString(26, QLatin1Char('p')) + QStringLiteral("')"),
         false},
        {QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC,Cuenta) VALUES ('FC','1234567890123456')"), false},
        {QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC,Cuenta) VALUES ('FACTU','1')"), false},
        {QStringLiteral("INSERT INTO AUX_ERR (Descripcion) VALUES ('") + QString(251, QLatin1Char('d')) +
             QStringLiteral("')"),
         false},
        {QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO,UNEGOCIO) VALUES ('PC|1','    1')"), false},
        {QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO,UNEGOCIO) VALUES ('PC|1','   1')"), true},
    };
    // Only the first 120 characters are printed, since some statements carry hundreds of repeated
    // letters.
    for (const auto& c : cases) EXPECT_EQ(Runs(c.sql), c.runs) << c.sql.left(120).toStdString();
}

// One customer: an invoice of 1000 with 400 received, a paid invoice of 250, and a receipt of
// 100 left unapplied. Balance 600 - 100 = 500; one unpaid voucher with 600 left.
TEST_F(SchemaTest, BalanceViewsAddUpLedgerAndApplications)
{
    // FC posts on the debit side and CB on the credit side, through DEBEHABER D and H.
    Exec(QStringLiteral(
        "INSERT INTO TA_CPTE (CODIGO,DESCRIPCION,SISTEMA,DEBEHABER) VALUES ('FC','FACTURA','VENTAS','D'),"
        "('CB','RECIBO','VENTAS','H')"));
    // IDCOMPROBANTE joins branch, number and letter: 0001, 00000001 and A give 000100000001A. The
    // ledger rows below hold these parts in separate columns.
    Exec(QStringLiteral(
        "INSERT INTO MV_CPTE (TC,IDCOMPROBANTE,CUENTA,FECHA,IMPORTE,UNEGOCIO,IDVENDEDOR) VALUES "
        "('FC','000100000001A','C1','2025-01-10 00:00:00',1000,'   1','   2'),"
        "('FC','000100000002A','C1','2025-02-10 00:00:00',250,'   1','   2'),"
        "('CB','000100000001X','C1','2025-03-01 00:00:00',750,'   1','   2')"));
    // The 750 receipt applies 400 to the first invoice and 250 to the second, leaving 100
    // unapplied.
    Exec(QStringLiteral(
        "INSERT INTO MV_APLICACION (CUENTA,TC,IDCOMPROBANTE,TCO_ORIGEN,IDCOMPROBANTE_ORIGEN,IMPORTE) VALUES "
        "('C1','CB','000100000001X','FC','000100000001A',400),"
        "('C1','CB','000100000001X','FC','000100000002A',250)"));
    // C1's ledger is 1000 + 250 in debits less 750 in credits, which is 500. C2's 80 debit and 80
    // credit net to zero.
    Exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS "
                       "(CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,IMPORTE,[DEBE-HABER],UNEGOCIO) VALUES "
                       "('C1','2025-01-10 00:00:00','FC','0001','00000001','A',1000,'D','   1'),"
                       "('C1','2025-02-10 00:00:00','FC','0001','00000002','A',250,'D','   1'),"
                       "('C1','2025-03-01 00:00:00','CB','0001','00000001','X',750,'H','   1'),"
                       "('C2','2025-03-01 00:00:00','FC','0001','00000003','A',80,'D','   2'),"
                       "('C2','2025-03-02 00:00:00','CB','0001','00000002','X',80,'H','   2')"));
    // The lower-case c1 still matches C1.
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT saldo FROM ve_saldoscta WHERE cuenta = 'c1'")).toDouble(),
                     500.0);
    // A customer whose balance nets to zero has no row in ve_saldoscta at all.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ve_saldoscta WHERE cuenta = 'C2'")).toInt(), 0);
    EXPECT_DOUBLE_EQ(
        Scalar(
            QStringLiteral("SELECT SALDO FROM VE_SALDOSCTA_UNEG WHERE CUENTA = 'C1' AND UNEGOCIO = '   1'"))
            .toDouble(),
        500.0);
    // Only the first invoice is still unpaid, with 1000 - 400 = 600 left, so its date is also the
    // earliest.
    EXPECT_EQ(Scalar(QStringLiteral(
                         "SELECT COUNT(*) || '|' || MIN(fecha) FROM ve_cptes_impagos WHERE cuenta = 'C1'"))
                  .toString(),
              QStringLiteral("1|2025-01-10 00:00:00"));
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("SELECT SALDO FROM VE_CPTES_SALDOS_UNEG WHERE NUMERO = '00000001'")).toDouble(),
        600.0);
    // 750 received less 400 + 250 applied leaves 100 as a pending credit.
    EXPECT_DOUBLE_EQ(
        Scalar(
            QStringLiteral("SELECT SALDO FROM VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS WHERE CUENTA = 'C1'"))
            .toDouble(),
        100.0);
    // The second invoice is fully applied (250 - 250), so its application balance is 0.
    EXPECT_DOUBLE_EQ(
        Scalar(
            QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = 'FC' AND "
                           "SUCURSAL_ORIGEN = '0001' AND NUMERO_ORIGEN = '00000002' AND LETRA_ORIGEN = 'A'"))
            .toDouble(),
        0.0);
}

TEST_F(SchemaTest, AFailingScriptLeavesTheDatabaseAsItWas)
{
    // Scripts run in file-name order, so 01_a.sql creates NUEVA before 02_b.sql fails to parse.
    QTemporaryDir folder;
    testing_support::WriteFile(folder.filePath(QStringLiteral("01_a.sql")),
                               "CREATE TABLE NUEVA (C VARCHAR(5) COLLATE SQLSERVER);");
    testing_support::WriteFile(folder.filePath(QStringLiteral("02_b.sql")), "CREATE TABLE ROTA (;");
    QString error;
    EXPECT_FALSE(demo::ApplySchema(db_, folder.path(), &error));
    // The error names the script that failed.
    EXPECT_TRUE(error.contains(QStringLiteral("02_b.sql"))) << error.toStdString();
    // NUEVA is absent, so the whole application is undone, not only the failing script.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'NUEVA'")).toInt(), 0);
    // Applying the schema twice fails on the first table and changes nothing either.
    EXPECT_FALSE(demo::ApplySchema(db_, demo::SchemaFolder(), &error));
}

// The send log and the audit are written as the programs write them: through the database
// objects, with an updatable recordset over the view and with a plain INSERT.
TEST_F(SchemaTest, ProgramsWriteTheViewsThroughTheDatabaseObjects)
{
    // Opens the same main.db through the ado layer, where Server=sqlite: names the file.
    ado::Connection cnn;
    ASSERT_TRUE(cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:") +
                         dir_.filePath(QStringLiteral("main.db")) +
                         QStringLiteral(";Database =main;UId=DEMO;Pwd=x;")))
        << cnn.LastError.Description.toStdString();
    ado::Recordset rs;
    // SQLite has no TOP, so this statement must be translated. The dynamic cursor with optimistic
    // locking gives a recordset that can add rows to the view.
    ASSERT_TRUE(rs.Open(QStringLiteral("select top 1 * from v_ma_emailmov"), &cnn, ado::adOpenDynamic,
                        ado::adLockOptimistic))
        << rs.LastError.Description.toStdString();
    // AddNew starts a new row, its fields are set from the table below, and Update then writes it.
    ASSERT_TRUE(rs.AddNew());
    const struct {
        const char* field;
        const char* value;
    } values[] = {{"De", "cobranzas@x"},
                  {"Para", "cliente@y"},
                  {"Asunto", "Estado de cuenta"},
                  {"Mensaje", "Cuerpo"},
                  {"Adjunto", ""},
                  {"CodigoActivador", ""},
                  {"FechaHora", "2025-06-30 10:00:00"},
                  {"Usuario", "DEMO"},
                  {"TC", ""},
                  {"IdComprobante", ""},
                  {"Status", "OK"},
                  {"Cuenta", "130100001"},
                  {"CuentaEmail", "cobranzas@x"},
                  {"Tipo", "E"}};
    for (const auto& v : values)
        rs.Fields(QString::fromLatin1(v.field)).setValue(QString::fromLatin1(v.value));
    // Update must pass the new row through the view into MA_EMAILMOV.
    ASSERT_TRUE(rs.Update()) << rs.LastError.Description.toStdString();
    rs.Close();
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Para || '|' || Status || '|' || Tipo FROM MA_EMAILMOV")).toString(),
        QStringLiteral("cliente@y|OK|E"));

    ado::Recordset last;
    // Finds the last message sent the way the demo data check does: tc equals the empty text, and
    // 'ok' matches the stored OK.
    ASSERT_TRUE(last.Open(
        QStringLiteral("select top 1 * from v_ma_emailmov where cuenta = '130100001' and tc = ''  and "
                       "status = 'ok' order by id desc "),
        &cnn));
    EXPECT_EQ(last.RecordCount(), 1);
    last.Close();

    // Execute's outcome is checked through cnn.Errors rather than a return value.
    cnn.Execute(
        QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA,"
                       "Usuario,PC,SYSTEMUSER,Proceso,ProcesoLote,Cuenta) VALUES ('','',0,'ER',"
                       "'2025-06-30 10:00:00','DEMO','PC1','Error de clave','saldos_clientes ','','')"));
    EXPECT_EQ(cnn.Errors.Count(), 0);
    // The audit row must reach the underlying table through the view.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MV_CPTEACCIONES")).toInt(), 1);
    cnn.Close();
}

// The statistics schema is applied to its own file. Its configuration table matches key and group
// ignoring case, so TIMEOUT and BaseDeDatos are found as TimeOut and basededatos, and VALORAUX
// stays null when it is not given.
TEST(StatisticsSchema, HoldsItsConfigurationTable)
{
    QTemporaryDir dir;
    const QString name = QUuid::createUuid().toString();
    {
        QString error;
        QSqlDatabase db =
            demo::OpenSqliteFile(dir.filePath(QStringLiteral("JGP_CPTCHQFTSMH.db")), name, &error);
        ASSERT_TRUE(demo::ApplySchema(db, demo::StatisticsSchemaFolder(), &error)) << error.toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (GRUPO,CLAVE,VALOR) VALUES ('BaseDeDatos','TIMEOUT','0')")));
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut' AND "
                                  "GRUPO = 'basededatos'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("0"));
        EXPECT_TRUE(q.value(1).isNull());
        // The database and query objects go out of scope before removeDatabase runs.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace
