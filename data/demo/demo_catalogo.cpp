// The demo's catalogues: business units, cash registers, deposits, voucher types, banks,
// sellers, the company's own accounts, users and their tasks, configuration and mail rules.

#include <QVariant>

#include "demo_internal.h"
#include "demo_writer.h"
#include "platform/suite/utilidades_suite.h"

namespace demo {

namespace {

// Line break placed between the paragraphs of the mail templates. Two in a row leave an empty
// line.
const QString kCrLf = QStringLiteral("\r\n");

// Every key goes to group DATOS with PoliticaNegocio 0. Short settings go in VALOR; the long
// templates and payment texts go in VALORAUX.
void WriteConfiguration(QSqlDatabase& db, RowSink& sink)
{
    RowWriter cfg(db, QStringLiteral("TA_CONFIGURACION"),
                  {QStringLiteral("GRUPO"), QStringLiteral("CLAVE"), QStringLiteral("VALOR"),
                   QStringLiteral("VALORAUX"), QStringLiteral("PoliticaNegocio")});
    // Keys are stored trimmed and in capitals, as the configuration store writes them.
    auto put = [&](const QString& key, const QString& valor, const QString& valorAux = QString()) {
        // Because of the normalisation, "TituloClientes" is stored as "TITULOCLIENTES" and
        // "eMail_formatoadjunto" as "EMAIL_FORMATOADJUNTO". Two keys differing only in case would
        // produce two rows with the same CLAVE. When no third argument is given, VALORAUX gets a
        // null QString.
        sink.Put(cfg, {QStringLiteral("DATOS"), key.trimmed().toUpper(), valor, valorAux, 0});
    };
    put(QStringLiteral("NOMBRE"), QStringLiteral("DISTRIBUIDORA DEMO S.A."));
    put(QStringLiteral("CUIT"), QStringLiteral("30-71234567-8"));
    put(QStringLiteral("CALLE"), QStringLiteral("Av. Belgrano"));
    put(QStringLiteral("NUMERO"), QStringLiteral("1250"));
    put(QStringLiteral("LOCALIDAD"), QStringLiteral("Rosario"));
    put(QStringLiteral("PROVINCIA"), QStringLiteral("Santa Fe"));
    put(QStringLiteral("TELEFONO"), QStringLiteral("0341-4401234"));
    put(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("1"));
    // 1301 and 2101 are the codes of the two title accounts that WriteTables writes into
    // MA_CUENTAS.
    put(QStringLiteral("TituloClientes"), QStringLiteral("1301"));
    put(QStringLiteral("TituloProveedores"), QStringLiteral("2101"));
    put(QStringLiteral("CantidadDecimales"), QStringLiteral("2"));
    put(QStringLiteral("CantidadDecimalesVentas"), QStringLiteral("2"));
    put(QStringLiteral("SS_CONFIDENCIALIDAD"), QStringLiteral("NO"));
    put(QStringLiteral("Top_Default"), QStringLiteral("500"));

    // Message templates, chosen by days overdue: up to 30, up to 60, beyond.
    put(QStringLiteral("EMAIL_ASUNTO1"), QStringLiteral("Estado de cuenta - <NOMBRE>"));
    // The message body goes in VALORAUX with VALOR left empty. The <NOMBRE>, <DETALLE> and
    // <FORMADEPAGO> placeholders are stored as literal text.
    put(QStringLiteral("EMAIL_MENSAJE1"), QString(),
        QStringLiteral("Estimado/a <NOMBRE>:") + kCrLf + kCrLf +
            QStringLiteral("Le acercamos el estado de su cuenta corriente.") + kCrLf +
            QStringLiteral("<DETALLE>") + kCrLf + kCrLf + QStringLiteral("<FORMADEPAGO>") + kCrLf + kCrLf +
            QStringLiteral("Saludos cordiales."));
    // The day limits of the three templates are 30, 60 and 90. An account 45 days overdue falls
    // under the second template.
    put(QStringLiteral("EMAIL_DiaHasta1"), QStringLiteral("30"));
    put(QStringLiteral("EMAIL_ASUNTO2"), QStringLiteral("Recordatorio de saldo vencido - <NOMBRE>"));
    put(QStringLiteral("EMAIL_MENSAJE2"), QString(),
        QStringLiteral("Estimado/a <NOMBRE>:") + kCrLf + kCrLf +
            QStringLiteral("Le recordamos que su cuenta registra un saldo vencido.") + kCrLf +
            QStringLiteral("<DETALLE>") + kCrLf + kCrLf + QStringLiteral("<FORMADEPAGO>") + kCrLf + kCrLf +
            QStringLiteral("Si ya realizo el pago, por favor desestime este mensaje."));
    put(QStringLiteral("EMAIL_DiaHasta2"), QStringLiteral("60"));
    put(QStringLiteral("EMAIL_ASUNTO3"), QStringLiteral("Aviso de deuda vencida - <NOMBRE>"));
    put(QStringLiteral("EMAIL_MENSAJE3"), QString(),
        QStringLiteral("Estimado/a <NOMBRE>:") + kCrLf + kCrLf +
            QStringLiteral("Su cuenta registra una deuda con mas de 60 dias de atraso.") + kCrLf +
            QStringLiteral("<DETALLE>") + kCrLf + kCrLf + QStringLiteral("<FORMADEPAGO>") + kCrLf + kCrLf +
            QStringLiteral("Le solicitamos regularizar la situacion a la brevedad."));
    put(QStringLiteral("EMAIL_DiaHasta3"), QStringLiteral("90"));
    // The header and the footer (below) carry the same text in both VALOR and VALORAUX.
    put(QStringLiteral("EMAIL_ENCABEZADO"), QStringLiteral("Resumen de cuenta corriente"),
        QStringLiteral("Resumen de cuenta corriente"));
    put(QStringLiteral("EMAIL_PIEDEPAGINA"),
        QStringLiteral("Ante cualquier consulta comuniquese con Cobranzas."),
        QStringLiteral("Ante cualquier consulta comuniquese con Cobranzas."));
    put(QStringLiteral("EMAIL_ASUNTO_VARIOS"), QStringLiteral("Novedades - <NOMBRE>"));
    put(QStringLiteral("EMAIL_MENSAJE_VARIOS"), QString(),
        QStringLiteral("Estimado/a <NOMBRE>:") + kCrLf + kCrLf +
            QStringLiteral("Le informamos nuestras novedades."));
    put(QStringLiteral("EMAIL_SoloMensaje"), QStringLiteral("NO"));
    put(QStringLiteral("eMail_formatoadjunto"), QStringLiteral("PDF"));
    put(QStringLiteral("NotificacionDoc"), QString());
    put(QStringLiteral("RP_CARTACTACTE_PERSONALIZADO"), QString());
    // There is one payment text per business unit, with keys built from the same UnitCode values
    // that WriteTables uses for TA_UNIDADNEGOCIO. A unit without a matching key has no payment
    // text here.
    put(QStringLiteral("FormaDePago_UN_") + UnitCode(1), QString(),
        QStringLiteral(
            "Puede abonar por transferencia al CBU 0720000720000001234567 o en nuestra casa central."));
    put(QStringLiteral("FormaDePago_UN_") + UnitCode(2), QString(),
        QStringLiteral(
            "Puede abonar por transferencia al CBU 0720000720000007654321 o en la sucursal Norte."));

    // Mail account of the company (the password stays empty: no secret ships with the demo).
    put(QStringLiteral("email_server"), QStringLiteral("OTRO"));
    // Server localhost on port 25. With email_server set to OTRO, this is the server named by the
    // configuration.
    put(QStringLiteral("eMail_OtroServer"), QStringLiteral("localhost"));
    put(QStringLiteral("email_puerto"), QStringLiteral("25"));
    put(QStringLiteral("email_usuario"), QStringLiteral("cobranzas@demo.example"));
    put(QStringLiteral("email_nombre"), QStringLiteral("Cobranzas Demo"));
    put(QStringLiteral("email_de"), QStringLiteral("cobranzas@demo.example"));
    put(QStringLiteral("eMail_Outlook"), QStringLiteral("NO"));
    // Filters of the unattended run.
    put(QStringLiteral("TP_NS_DiasMenor"), QStringLiteral("0"));
    put(QStringLiteral("TP_NS_SaldoMenor"), QStringLiteral("0"));
    put(QStringLiteral("TP_NS_ChkDeudaVencida"), QStringLiteral("0"));
}

// Both users belong to system ZELT and unit UnitCode(1). Their passwords are stored as
// TransformarClave returns them, not as the literal text.
void WriteUsers(QSqlDatabase& db, RowSink& sink)
{
    RowWriter users(db, QStringLiteral("TA_USUARIOS"),
                    {QStringLiteral("NOMBRE"), QStringLiteral("SISTEMA"), QStringLiteral("PassWord"),
                     QStringLiteral("Administrador"), QStringLiteral("UNegocio"),
                     QStringLiteral("verproforma"), QStringLiteral("clasepusa"), QStringLiteral("IdVendedor"),
                     QStringLiteral("Email_Nombre"), QStringLiteral("email_usuario")});
    // The administrator is the demo session's user (neither name nor password may equal the
    // database's name: the start-up reads those as the scheduled task's shortcut); the second
    // one sees through the security views and carries a seller.
    sink.Put(users, {QStringLiteral("ADMIN"), QStringLiteral("ZELT"),
                     platform::gUtilidades->TransformarClave(QStringLiteral("admin")), 1, UnitCode(1), 1,
                     QStringLiteral("1"), QVariant(), QStringLiteral("Administracion Demo"),
                     QStringLiteral("administracion@demo.example")});
    // This user is not an administrator and has verproforma 0. It is tied to SellerCode(1), while
    // the administrator's IdVendedor is null. Its two mail columns are empty strings rather than
    // null.
    sink.Put(users, {QStringLiteral("VENTAS"), QStringLiteral("ZELT"),
                     platform::gUtilidades->TransformarClave(QStringLiteral("ventas")), 0, UnitCode(1), 0,
                     QStringLiteral("1"), SellerCode(1), QString(), QString()});

    // Three of the menu entries share the process name qv215tz. Each is told apart by its Clave.
    RowWriter menu(db, QStringLiteral("TA_MENU"),
                   {QStringLiteral("Clave"), QStringLiteral("Nombre"), QStringLiteral("Proceso")});
    sink.Put(menu, {QStringLiteral("E040101"), QStringLiteral("Saldos de Clientes"),
                    QStringLiteral("saldos_clientes")});
    sink.Put(menu, {QStringLiteral("D010301"), QStringLiteral("Consultas"), QStringLiteral("qv215tz")});
    sink.Put(menu, {QStringLiteral("D010160"), QStringLiteral("Vendedores"), QStringLiteral("qv215tz")});
    sink.Put(menu, {QStringLiteral("D010180"), QStringLiteral("Mantenimientos"), QStringLiteral("qv215tz")});
    RowWriter tareas(db, QStringLiteral("TA_TAREAS"), {QStringLiteral("USUARIO"), QStringLiteral("TAREA")});
    // The administrator gets a TA_TAREAS row for each of the four menu keys written above.
    for (const char* tarea : {"E040101", "D010301", "D010160", "D010180"})
        sink.Put(tareas, {QStringLiteral("ADMIN"), QString::fromLatin1(tarea)});
    // The second user gets only the customer balances entry.
    sink.Put(tareas, {QStringLiteral("VENTAS"), QStringLiteral("E040101")});
}

// Writes the lookup tables the other writers refer to: units, cash registers, deposits, families,
// currencies, banks, voucher types, sellers, accounts and mail rules. All go through the caller's
// sink.
void WriteTables(QSqlDatabase& db, RowSink& sink)
{
    RowWriter units(db, QStringLiteral("TA_UNIDADNEGOCIO"),
                    {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("razon_social"),
                     QStringLiteral("Cuit"), QStringLiteral("PDV")});
    // Both units share the company name and CUIT. They differ only in code, description and PDV
    // (0001, 0002).
    sink.Put(units, {UnitCode(1), QStringLiteral("CASA CENTRAL"), QStringLiteral("DISTRIBUIDORA DEMO S.A."),
                     QStringLiteral("30712345678"), QStringLiteral("0001")});
    sink.Put(units, {UnitCode(2), QStringLiteral("SUCURSAL NORTE"), QStringLiteral("DISTRIBUIDORA DEMO S.A."),
                     QStringLiteral("30712345678"), QStringLiteral("0002")});

    RowWriter cajas(db, QStringLiteral("TA_CAJAS"),
                    {QStringLiteral("IDCAJAS"), QStringLiteral("DESCRIPCION")});
    sink.Put(cajas, {Code4(1), QStringLiteral("CAJA 1")});
    sink.Put(cajas, {Code4(2), QStringLiteral("CAJA 2")});
    RowWriter depositos(db, QStringLiteral("TA_DEPOSITO"),
                        {QStringLiteral("IDDEPOSITO"), QStringLiteral("DESCRIPCION")});
    sink.Put(depositos, {Code4(1), QStringLiteral("DEPOSITO CENTRAL")});
    sink.Put(depositos, {Code4(2), QStringLiteral("DEPOSITO NORTE")});
    RowWriter familias(db, QStringLiteral("TA_FAMILIAS"),
                       {QStringLiteral("IDFAMILIA"), QStringLiteral("DESCRIPCION")});
    sink.Put(familias, {QStringLiteral("01"), QStringLiteral("ALIMENTOS")});
    sink.Put(familias, {QStringLiteral("0101"), QStringLiteral("CONSERVAS")});
    sink.Put(familias, {QStringLiteral("02"), QStringLiteral("LIMPIEZA")});
    RowWriter monedas(db, QStringLiteral("TA_MONEDAS"),
                      {QStringLiteral("CODIGO"), QStringLiteral("Descripcion")});
    sink.Put(monedas, {Code4(1), QStringLiteral("PESOS")});
    sink.Put(monedas, {Code4(2), QStringLiteral("DOLARES")});
    RowWriter bancos(db, QStringLiteral("TA_BANCOS"),
                     {QStringLiteral("IDBANCO"), QStringLiteral("DESCRIPCION")});
    // Bank codes carry a leading blank, so " 007" is four characters long.
    sink.Put(bancos, {QStringLiteral(" 007"), QStringLiteral("BANCO DE GALICIA")});
    sink.Put(bancos, {QStringLiteral(" 011"), QStringLiteral("BANCO DE LA NACION ARGENTINA")});
    sink.Put(bancos, {QStringLiteral(" 072"), QStringLiteral("BANCO SANTANDER")});
    RowWriter agenda(
        db, QStringLiteral("TA_TAREASAGENDA"),
        {QStringLiteral("IDTAREA"), QStringLiteral("DESCRIPCION"), QStringLiteral("HABILITARPARA")});
    sink.Put(agenda, {Code4(1), QStringLiteral("ENVIO CARTA DE SALDO"), QStringLiteral("V")});

    // DEBEHABER holds D or H. The delivery notes (RM, RMC) have an empty value. Sales invoices are
    // D and purchase invoices H.
    RowWriter tipos(db, QStringLiteral("TA_CPTE"),
                    {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("SISTEMA"),
                     QStringLiteral("DEBEHABER")});
    const char* rows[][4] = {
        {"FC", "FACTURA", "VENTAS", "D"},
        {"ND", "NOTA DE DEBITO", "VENTAS", "D"},
        {"SI", "SALDO INICIAL", "VENTAS", "D"},
        {"NC", "NOTA DE CREDITO", "VENTAS", "H"},
        {"CB", "RECIBO DE COBRANZA", "VENTAS", "H"},
        {"RM", "REMITO", "VENTAS", ""},
        {"FCC", "FACTURA DE COMPRA", "COMPRAS", "H"},
        {"NCC", "NOTA DE CREDITO COMPRA", "COMPRAS", "D"},
        {"OPG", "ORDEN DE PAGO", "COMPRAS", "D"},
        {"RMC", "REMITO DE COMPRA", "COMPRAS", ""},
    };
    for (const auto& r : rows)
        sink.Put(tipos, {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                         QString::fromLatin1(r[3])});

    RowWriter vendedores(db, QStringLiteral("TA_VENDEDORES"),
                         {QStringLiteral("IDVENDEDOR"), QStringLiteral("NOMBRE"), QStringLiteral("EMAIL")});
    const QStringList sellers = {QStringLiteral("GOMEZ, MARTIN"),  QStringLiteral("FERNANDEZ, LAURA"),
                                 QStringLiteral("ROMERO, DIEGO"),  QStringLiteral("SOSA, CAROLINA"),
                                 QStringLiteral("BENITEZ, PABLO"), QStringLiteral("ACOSTA, VALERIA")};
    // sellers.at(i) needs kSellerCount to be at most the six names listed. Only even indices get a
    // mail address: i = 0, 2, 4 give vendedor1, vendedor3 and vendedor5. Sellers 2, 4 and 6 get a
    // null EMAIL.
    for (int i = 0; i < kSellerCount; ++i)
        sink.Put(vendedores,
                 {SellerCode(i + 1), sellers.at(i),
                  i % 2 == 0 ? QVariant(QStringLiteral("vendedor%1@demo.example").arg(i + 1)) : QVariant()});

    // TITULO is 1 only for the two header accounts. CAJAYBANCO is 1 only for the cash account
    // (means of payment EF) and the values account (CH). Code-named accounts take their codes from
    // the kCuenta constants.
    RowWriter cuentas(
        db, QStringLiteral("MA_CUENTAS"),
        {QStringLiteral("CODIGO"), QStringLiteral("CodigoOpcional"), QStringLiteral("DESCRIPCION"),
         QStringLiteral("TITULO"), QStringLiteral("MedioDePago"), QStringLiteral("CAJAYBANCO")});
    sink.Put(cuentas,
             {QStringLiteral("1301"), QString(), QStringLiteral("DEUDORES POR VENTAS"), 1, QString(), 0});
    sink.Put(cuentas, {QStringLiteral("2101"), QString(), QStringLiteral("PROVEEDORES"), 1, QString(), 0});
    sink.Put(cuentas, {QString::fromLatin1(kCuentaCaja), QStringLiteral("CAJA"), QStringLiteral("CAJA"), 0,
                       QStringLiteral("EF"), 1});
    sink.Put(cuentas, {QString::fromLatin1(kCuentaValores), QStringLiteral("VALORES"),
                       QStringLiteral("VALORES A DEPOSITAR"), 0, QStringLiteral("CH"), 1});
    sink.Put(cuentas, {QString::fromLatin1(kCuentaVentas), QStringLiteral("VENTAS"), QStringLiteral("VENTAS"),
                       0, QString(), 0});
    sink.Put(cuentas, {QString::fromLatin1(kCuentaCompras), QStringLiteral("COMPRAS"),
                       QStringLiteral("COMPRAS"), 0, QString(), 0});

    RowWriter reglas(db, QStringLiteral("MA_EMAIL"),
                     {QStringLiteral("codigoactivador"), QStringLiteral("Evento"), QStringLiteral("De"),
                      QStringLiteral("Para"), QStringLiteral("Asunto"), QStringLiteral("Mensaje"),
                      QStringLiteral("SinConfirmacion"), QStringLiteral("baja")});
    sink.Put(reglas,
             {QStringLiteral("FC"), QStringLiteral("GRABAR"), QStringLiteral("cobranzas@demo.example"),
              QString(), QStringLiteral("Su factura"), QStringLiteral("Adjuntamos su factura."), 0, 0});
    // SinConfirmacion is null here, whereas the other rules write 0 or 1.
    sink.Put(reglas, {QStringLiteral("CB"), QStringLiteral("GRABAR"),
                      QStringLiteral("cobranzas@demo.example"), QString(), QStringLiteral("Su recibo"),
                      QStringLiteral("Adjuntamos su recibo."), QVariant(), 0});
    // Credit and debit notes share a rule; payment orders go to the supplier without asking; the
    // delivery notes' rule is no longer in use.
    sink.Put(reglas,
             {QStringLiteral("NC,ND"), QStringLiteral("GRABAR"), QStringLiteral("cobranzas@demo.example"),
              QString(), QStringLiteral("Nota de su cuenta"),
              QStringLiteral("Adjuntamos la nota emitida a su cuenta."), 0, 0});
    // This is the only rule with SinConfirmacion set to 1 and the only one sent from the payments
    // address.
    sink.Put(reglas,
             {QStringLiteral("OPG"), QStringLiteral("GRABAR"), QStringLiteral("pagos@demo.example"),
              QString(), QStringLiteral("Orden de pago"),
              QStringLiteral("Adjuntamos la orden de pago con sus certificados de retencion."), 1, 0});
    sink.Put(reglas, {QStringLiteral("PR"), QStringLiteral("GRABAR"), QStringLiteral("ventas@demo.example"),
                      QString(), QStringLiteral("Presupuesto"),
                      QStringLiteral("Adjuntamos el presupuesto solicitado."), 0, 0});
    sink.Put(reglas,
             {QStringLiteral("RM"), QStringLiteral("GRABAR"), QStringLiteral("cobranzas@demo.example"),
              QString(), QStringLiteral("Remito"), QStringLiteral("Adjuntamos el remito."), 0, 1});
}

}  // namespace

// The order is tables, then users, then configuration, all into one sink, so a single Done reports
// every failure. The options argument is not used.
bool WriteCatalogs(QSqlDatabase& db, const DemoOptions& /*options*/, QString* error)
{
    RowSink sink;
    WriteTables(db, sink);
    WriteUsers(db, sink);
    WriteConfiguration(db, sink);
    return sink.Done(error);
}

// GenerateDemo runs this against the statistics database in its own transaction, after the main
// one has committed. The keys are written as given here, without the trimming and capitalising
// done in WriteConfiguration.
bool WriteStatistics(QSqlDatabase& db, QString* error)
{
    RowSink sink;
    RowWriter cfg(db, QStringLiteral("TA_CONFIGURACION"),
                  {QStringLiteral("GRUPO"), QStringLiteral("CLAVE"), QStringLiteral("VALOR"),
                   QStringLiteral("VALORAUX")});
    // The BaseDeDatos group is used only here; every other key goes to DATOS.
    sink.Put(cfg, {QStringLiteral("BaseDeDatos"), QStringLiteral("TIMEOUT"), QStringLiteral("0"), QString()});
    sink.Put(cfg, {QStringLiteral("DATOS"), QStringLiteral("FTP_CODIGOCTA"), QStringLiteral("DEMO0001"),
                   QString()});
    return sink.Done(error);
}

}  // namespace demo
