// The voucher printing's decisions, read from what a recording print component received: copies
// and captions, electronic vouchers, destinations and printers, the routes that print nothing or
// a ticket, one named form, a print that fails, the order note's reprint per article group, and
// accounting vouchers printed as their entries.

#include "comandera_test_support.h"
#include "core/error_reporter.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "printing/voucher_print/mod_imprime_en_comandera.h"
#include "voucher_print_test_support.h"

using namespace platform;

namespace voucher_print_test {
namespace {

using Rec = testing_support::RecordingImpresion;
// Checks ImprimirComprobante through what a recording print component received. impresora() writes
// the voucher type's row in TA_CONFIG_IMP_CPTE with letter, printer, copies and default
// destination. imprimir() makes the call and returns a Salida with the destination used, whether
// anything printed, and the selection formula. rec() holds each print with its report, printer,
// formulas and destination, plus the closing calls in completadas. impresiones() renders the
// prints as "form caption" text for one comparison. SetUp adds the two FC vouchers, letters A and
// B, that most tests print.
constexpr const char* kFcA = "000100000010A";
constexpr const char* kFcB = "000100000011B";

// Adds both FC vouchers on top of the base fixture; each test then sets its own type row.
class ImprimirComprobanteTest : public VoucherPrintTest {
protected:
    void SetUp() override
    {
        VoucherPrintTest::SetUp();
        if (HasFatalFailure()) return;
        exec(
            QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES "
                           "('FC', '000100000010A', 'C1', '2025-06-30 00:00:00', 1210), "
                           "('FC', '000100000011B', 'C1', '2025-06-30 00:00:00', 121)"));
    }
};

TEST_F(ImprimirComprobanteTest, EachCopyPrintsItsFileWithItsCaption)
{
    // Six copies: F1 to F3 carry ORIGINAL, DUPLICADO and TRIPLICADO. Every copy past the third
    // reuses F4 and stays TRIPLICADO.
    impresora(QStringLiteral("FC"), QStringLiteral("A"), QStringLiteral(" Laser 1 | LPT1 "), 6,
              QStringLiteral("Impresora"));
    const Salida s = imprimir({QStringLiteral("FC"), QString::fromLatin1(kFcA)});
    EXPECT_TRUE(s.impreso);
    EXPECT_EQ(s.destino, ImpresionReportes::DestinoImpresora);
    EXPECT_EQ(
        impresiones().toStdString(),
        "F1.rpt Encabezado = 'ORIGINAL'; F2.rpt Encabezado = 'DUPLICADO'; F3.rpt Encabezado = 'TRIPLICADO'; "
        "F4.rpt Encabezado = 'TRIPLICADO'; F4.rpt Encabezado = 'TRIPLICADO'; F4.rpt Encabezado = "
        "'TRIPLICADO'");
    for (const auto& i : rec().impresiones) {
        // The printer of the type's row, without the blanks around its parts, on every copy.
        EXPECT_EQ(i.impresora.toStdString(), "Laser 1|Laser 1|LPT1");
        EXPECT_EQ(i.destino, ImpresionReportes::DestinoImpresora);
        // The voucher, this workstation's rows (machine and identity as they are) as data.
        EXPECT_EQ(i.formulaSeleccion.toStdString(),
                  " {V_MV_CPTE.TC} = 'FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND "
                  "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = 'pc1|juan'");
        // The list handed to each print ends with an empty entry.
        EXPECT_EQ(i.lista.last(), QString());
    }
    // One closing call, with 30, after all six copies.
    EXPECT_EQ(rec().completadas, std::vector<int>{30});
    // The Salida returns the selection formula of the first print.
    EXPECT_EQ(s.seleccion, rec().impresiones.front().formulaSeleccion);
}

TEST_F(ImprimirComprobanteTest, TheScreenShowsAFormOnceAndAMissingFormIsTold)
{
    // Screen destination: four copies are set, but only F1 is shown.
    impresora(QStringLiteral("FC"), QStringLiteral("B"), QString(), 4, QStringLiteral("Pantalla"));
    Salida s = imprimir({QStringLiteral("FC"), QString::fromLatin1(kFcB)});
    EXPECT_EQ(s.destino, ImpresionReportes::DestinoPantalla);
    EXPECT_EQ(impresiones().toStdString(), "F1.rpt Encabezado = 'ORIGINAL'");
    EXPECT_TRUE(s.impreso);

    // The second copy's form is not there (nor the program folder's form that the report table's
    // check puts in its place): the first and third print, the second is told, and the voucher
    // does not count as printed.
    QFile::remove(programa_.file(QStringLiteral("F2.rpt")));
    rec().impresiones.clear();
    // Printer destination with three copies, so the missing F2 matters.
    exec(QStringLiteral("UPDATE TA_CONFIG_IMP_CPTE SET CantCopias = 3, DestinoDefault = 'Impresora'"));
    // Letter A makes the row apply to kFcA. The form put in place of F2 is then named from type
    // and letter, FC-A.rpt.
    exec(QStringLiteral("UPDATE TA_CONFIG_IMP_CPTE SET LETRA = 'A'"));
    boxes_->clear();
    s = imprimir({QStringLiteral("FC"), QString::fromLatin1(kFcA)});
    EXPECT_FALSE(s.impreso);
    EXPECT_EQ(impresiones().toStdString(),
              "F1.rpt Encabezado = 'ORIGINAL'; F3.rpt Encabezado = 'TRIPLICADO'");
    std::vector<QString> avisos;
    for (const auto& b : boxes_->asked())
        if (b.title == u"Atención") avisos.push_back(b.prompt);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("No se encuentra el Formulario ")))
        << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral("/FC-A.rpt"))) << avisos[0].toStdString();
}

TEST_F(ImprimirComprobanteTest, UnattendedAMissingFormAndAMissingPrinterGoToTheErrorLog)
{
    platform::SetMessageBoxAnswerer(std::make_shared<platform::UnattendedAnswerer>());
    impresora(QStringLiteral("FC"), QStringLiteral("A"), QStringLiteral("NoHay|"), 2,
              QStringLiteral("Impresora"));
    QFile::remove(programa_.file(QStringLiteral("F2.rpt")));
    // The first print fails as with an absent printer. Unattended, that failure is logged and not
    // retried. F2 is missing, so the recorder sees a single print.
    rec().fallarPrimeras = 1;
    const Salida s = imprimir({QStringLiteral("FC"), QString::fromLatin1(kFcA)});
    // The recorded answerer is restored before the asserts, so later box checks in the fixture use
    // it.
    platform::SetMessageBoxAnswerer(boxes_);
    EXPECT_FALSE(s.impreso);
    // Nobody is asked: the printer that is not there is passed over, the missing form told.
    EXPECT_EQ(rec().impresiones.size(), 1u);
    const QString log =
        QString::fromUtf8(testing_support::ReadFile(programa_.file(QStringLiteral("KQERR.LOG"))));
    EXPECT_TRUE(log.contains(QStringLiteral("No hay una impresora disponible NoHay"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("No se encuentra el Formulario ")));
}

TEST_F(ImprimirComprobanteTest, ElectronicVouchersPrintTheirCopiesWithTheElectronicFormulas)
{
    // A row in MV_CPTE_ELECTRONICOS makes the voucher electronic, and it then prints with the
    // electronic formula set.
    exec(
        QStringLiteral("INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, Fecha_CPTE) VALUES "
                       "('FC', '000100000010A', '74123456789012', '2025-06-30 00:00:00')"));
    config(QStringLiteral("NROINGRESOSBRUTOS=021-3"));
    config(QStringLiteral("INICIOACTIVIDADES=01/03/2010"));
    impresora(QStringLiteral("FC"), QStringLiteral("A"), QString(), 3, QStringLiteral("Impresora"));
    struct Case {
        const char* copias;
        bool unaCopia;
        std::vector<const char*> leyendas;
    };
    // copias_efactura decides the copies. Empty gives one, "2" with unaCopia gives one, and "6"
    // gives six with the same captions as plain copies.
    const std::vector<Case> cases = {
        {"", false, {"ORIGINAL"}},
        {"2", true, {"ORIGINAL"}},
        {"6", false, {"ORIGINAL", "DUPLICADO", "TRIPLICADO", "TRIPLICADO", "TRIPLICADO", "TRIPLICADO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copias);
        config(QStringLiteral("copias_efactura=") + QLatin1String(c.copias));
        rec().impresiones.clear();
        Llamada l{QStringLiteral("FC"), QString::fromLatin1(kFcA)};
        l.unaCopia = c.unaCopia;
        imprimir(l);
        ASSERT_EQ(rec().impresiones.size(), c.leyendas.size());
        for (std::size_t k = 0; k < c.leyendas.size(); ++k) {
            const QStringList f = rec().impresiones[k].formulasExtra;
            // The electronic set puts other data into the form's fields. Localidad holds the gross
            // income number, Direccion the start date, Encabezado the address, and CodigoPostal
            // the copy's caption followed by a blank.
            EXPECT_EQ(f[0].toStdString(), "NombreEmpresa='Distribuidora O'Higgins'");
            EXPECT_EQ(f[1].toStdString(), "Localidad='Ingresos Brutos: 021-3'");
            EXPECT_EQ(f[2].toStdString(), "Direccion='Inicio de Actividades: 01/03/2010'");
            EXPECT_EQ(f[3].toStdString(),
                      "Encabezado='Mitre 123 (2000) Rosario - Santa Fe Tel:0341-4401234'");
            EXPECT_EQ(f[4].toStdString(),
                      QStringLiteral("CodigoPostal='%1' ").arg(QLatin1String(c.leyendas[k])).toStdString());
        }
    }
    // One named form: no caption, the electronic set with an empty one.
    rec().impresiones.clear();
    Llamada l{QStringLiteral("FC"), QString::fromLatin1(kFcA)};
    l.formulario = QStringLiteral("OTRO.rpt");
    imprimir(l);
    ASSERT_EQ(rec().impresiones.size(), 1u);
    // A named form has no caption, so CodigoPostal is empty and has no trailing blank.
    EXPECT_EQ(rec().impresiones[0].formulasExtra[4].toStdString(), "CodigoPostal=''");
}

TEST_F(ImprimirComprobanteTest, DestinationOfTheTypeAndTheRoutesThatPrintNoReport)
{
    struct Case {
        const char* destinoDefault;
        qint16 pasado;
        qint16 usado;
        int reportes;
    };
    // What is printed where: the default destination of the type's row decides.
    const std::vector<Case> cases = {
        {"Pantalla", -1, ImpresionReportes::DestinoPantalla, 1},
        {"Ninguno", -1, ImpresionReportes::DestinoPantalla, 1},
        {"Impresora", -1, ImpresionReportes::DestinoImpresora, 1},
        {"E-M@ail", -1, ImpresionReportes::DestinoCorreo, 1},
        {"", -1, 0, 1},
        {"Pantalla", ImpresionReportes::DestinoArchivo, ImpresionReportes::DestinoArchivo, 1},
        {"Selectivo", -1, 0, 0},
        {"Controlador Fiscal:", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destinoDefault);
        // Clears the table so each case has only its own row.
        exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
        impresora(QStringLiteral("FC"), QStringLiteral("B"), QString(), 1,
                  QString::fromLatin1(c.destinoDefault));
        rec().impresiones.clear();
        rec().completadas.clear();
        rec().Formulas.clear();
        Llamada l{QStringLiteral("FC"), QString::fromLatin1(kFcB)};
        l.destino = c.pasado;
        const Salida s = imprimir(l);
        EXPECT_EQ(s.destino, c.usado);
        EXPECT_EQ(rec().Destino, c.usado);
        EXPECT_EQ(int(rec().impresiones.size()), c.reportes);
        EXPECT_EQ(s.impreso, c.reportes > 0);
        // The formula list and the destination are set and the closing call is made, whatever
        // the route.
        EXPECT_FALSE(rec().Formulas.isEmpty());
        EXPECT_EQ(rec().completadas, std::vector<int>{30});
    }
    // The fiscal printer's vouchers print in the deferred-printing program.
    platform::SetSettingOverride(QStringLiteral("Impresion/ProgramaImpresionDiferida"), platform::ExeName());
    rec().impresiones.clear();
    EXPECT_TRUE(imprimir({QStringLiteral("FC"), QString::fromLatin1(kFcB)}).impreso);
    EXPECT_EQ(rec().impresiones.size(), 1u);
    // Clears the deferred-program setting so later tests see the default.
    platform::ClearSettingOverrides();
}

TEST_F(ImprimirComprobanteTest, KitchenPrinterDestinationPrintsTheOrderAsATicket)
{
    // The simulated printer answers COM3, the port in the BARRA record.
    comandera_test::PuertoSimulado puerto(3);
    ASSERT_TRUE(puerto.ok());
    comandera_test::Registro r = comandera_test::Registro::De(
        comandera_test::EstePuesto(), QStringLiteral("BARRA"), QStringLiteral("COM3"));
    testing_support::WriteFile(programa_.file(QStringLiteral("Comanderas.cfg")), r.bytes());
    exec(
        QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, talledefault) VALUES "
                       "('CERV', 'Cerveza', 'B'), ('LOMO', 'Lomo', 'C')"));
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, IMPORTE, transporte) VALUES "
                       "('PE', '000100000012X', 'Mesa', 100, '4')"));
    exec(QStringLiteral(
        "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, IMPORTE, "
        "Cantidadpreparada, CANTIDADAFACTURAR) VALUES "
        "('PE', '000100000012X', 'CERV', 'Cerveza', 3, 800, 0, 1), "
        "('PE', '000100000012X', 'LOMO', 'Lomo', 1, 900, 0, 0)"));
    // The destination names the ticket printer by its Comanderas.cfg record, so printing goes out
    // the serial port instead of to a report.
    impresora(QStringLiteral("PEBR"), QStringLiteral("X"), QString(), 1, QStringLiteral("Comandera : BARRA"));
    const Salida s = imprimir({QStringLiteral("PEBR"), QStringLiteral("000100000012X")});
    EXPECT_TRUE(s.impreso);
    // No report reaches the recorder: the ticket is the whole output.
    EXPECT_TRUE(rec().impresiones.empty());
    // The ticket of the voucher type "PE" for the bar: its bar item with the quantity still to
    // serve, and no kitchen item.
    const QByteArray ticket = puerto.leer();
    EXPECT_TRUE(ticket.contains("Cerveza")) << ticket.toStdString();
    EXPECT_FALSE(ticket.contains("Lomo"));
    EXPECT_TRUE(ticket.contains("** BARRA **"));
}

TEST_F(ImprimirComprobanteTest, FormularioTodosRunsTheCopiesAndANamedFormPrintsOnce)
{
    impresora(QStringLiteral("FC"), QStringLiteral("A"), QString(), 2, QStringLiteral("Impresora"));
    Llamada l{QStringLiteral("FC"), QString::fromLatin1(kFcA)};
    l.formulario = QStringLiteral("  tODOS ");
    imprimir(l);
    EXPECT_EQ(impresiones().toStdString(), "F1.rpt Encabezado = 'ORIGINAL'; F2.rpt Encabezado = 'DUPLICADO'");
    rec().impresiones.clear();
    l.formulario = QStringLiteral("OTRO.rpt");
    EXPECT_TRUE(imprimir(l).impreso);
    EXPECT_EQ(impresiones().toStdString(), "OTRO.rpt");
    // A named form prints once, with no extra formulas.
    EXPECT_EQ(rec().impresiones[0].formulasExtra.join(QString()), QString());
    rec().impresiones.clear();
    l.formulario = QStringLiteral("NOESTA.rpt");
    // A named form that doesn't exist prints nothing and counts as not printed.
    EXPECT_FALSE(imprimir(l).impreso);
    EXPECT_TRUE(rec().impresiones.empty());
}

TEST_F(ImprimirComprobanteTest, APrintThatFailsGoesToTheErrorBox)
{
    impresora(QStringLiteral("FC"), QStringLiteral("A"), QStringLiteral("NoHay|"), 2,
              QStringLiteral("Impresora"));
    // Retry prints the copy again; Ignore goes on with the next copy; the voucher is not printed.
    rec().fallarPrimeras = 2;
    boxes_->push(vb::vbRetry);
    boxes_->push(vb::vbIgnore);
    Salida s = imprimir({QStringLiteral("FC"), QString::fromLatin1(kFcA)});
    EXPECT_FALSE(s.impreso);
    EXPECT_EQ(
        impresiones().toStdString(),
        "F1.rpt Encabezado = 'ORIGINAL'; F1.rpt Encabezado = 'ORIGINAL'; F2.rpt Encabezado = 'DUPLICADO'");
    ASSERT_GE(boxes_->asked().size(), 2u);
    EXPECT_TRUE(boxes_->asked()[0].prompt.contains(QStringLiteral("No hay una impresora disponible NoHay")));
    EXPECT_TRUE(boxes_->asked()[0].title.contains(QStringLiteral("ImprimirComprobante")));
    EXPECT_TRUE(logErrores().contains(QStringLiteral("ImprimirComprobante")));
    // After Ignore the closing call is still made once.
    EXPECT_EQ(rec().completadas, std::vector<int>{30});

    // Abort leaves at once, without the closing call.
    rec().impresiones.clear();
    rec().completadas.clear();
    // The first print fails and Abort ends the call: one print and no closing call.
    rec().fallarPrimeras = 1;
    boxes_->clear();
    boxes_->push(vb::vbAbort);
    s = imprimir({QStringLiteral("FC"), QString::fromLatin1(kFcA)});
    EXPECT_FALSE(s.impreso);
    EXPECT_EQ(rec().impresiones.size(), 1u);
    EXPECT_TRUE(rec().completadas.empty());
}

TEST_F(ImprimirComprobanteTest, OrderNotesPrintAgainPerArticleGroupOnItsPrinter)
{
    exec(
        QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES "
                       "('A1', 'Harina', '  10'), ('A2', 'Azucar', '  10'), ('A3', 'Detergente', '  20')"));
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, IMPORTE, UNEGOCIO) VALUES "
                       "('NP', '000100000020X', 10, '   1')"));
    exec(QStringLiteral(
        "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES "
        "('NP', '000100000020X', 'A1', 'Harina', 1), ('NP', '000100000020X', 'A3', 'Detergente', 2), "
        "('NP', '000100000020X', 'A2', 'Azucar', 1)"));
    // Each NPS_IMPRESION row is a printer in VALOR ("name|port") and rubros in VALORAUX before the
    // bar. '  10' articles match '10|'. ' 20 , 30 | 1' takes rubro 20. Rubro 99 has no items, and
    // the last row has no bar; neither produces a print.
    exec(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
        "('DATOS', 'NPS_IMPRESION_1', ' Deposito | x ', '10|'), "
        "('DATOS', 'NPS_IMPRESION_2', 'Limpieza|', ' 20 , 30 | 1'), "
        "('DATOS', 'NPS_IMPRESION_3', 'Nada|', '99|'), ('DATOS', 'NPS_IMPRESION_4', 'Mal', 'sin barra')"));
    impresora(QStringLiteral("NP"), QStringLiteral("X"), QStringLiteral("Mostrador|"), 1,
              QStringLiteral("Impresora"));
    imprimir({QStringLiteral("NP"), QStringLiteral("000100000020X")});
    ASSERT_EQ(rec().impresiones.size(), 3u) << impresiones().toStdString();
    // The order note on the type's printer, then the items of each group on the group's printer.
    EXPECT_EQ(rec().impresiones[0].impresora.toStdString(), "Mostrador|Mostrador|");
    EXPECT_EQ(rec().impresiones[1].impresora.toStdString(), "Deposito|Deposito|x");
    // A group's print adds to the voucher's formula its 'IN' lines, filtered to that group's
    // article codes.
    EXPECT_TRUE(rec().impresiones[1].formulaSeleccion.endsWith(
        QStringLiteral(" AND {AUX_MV_CPTE.Tipo} = 'IN' AND ({AUX_MV_CPTE.Columna1} = 'A1' OR "
                       "{AUX_MV_CPTE.Columna1} = 'A2')")))
        << rec().impresiones[1].formulaSeleccion.toStdString();
    EXPECT_EQ(rec().impresiones[2].impresora.toStdString(), "Limpieza|Limpieza|");
    EXPECT_TRUE(
        rec().impresiones[2].formulaSeleccion.endsWith(QStringLiteral("({AUX_MV_CPTE.Columna1} = 'A3')")));
    for (const auto& i : rec().impresiones)
        EXPECT_EQ(i.formulasExtra[3], QStringLiteral("Encabezado = 'ORIGINAL'"));
}

TEST_F(ImprimirComprobanteTest, AccountingVouchersPrintTheirEntriesInstead)
{
    // Entries 15 and 16 are AS in months 3 and 4, and 17 is NCPE with period 0. Entry 19 is dated
    // 2024-03-06, so the fecha 05/03/2024 passed below leaves it out.
    exec(QStringLiteral(
        "INSERT INTO MV_ASIENTOS ([NUMERO ASIENTO], TC, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, IMPORTE, "
        "[DEBE-HABER], "
        "PERIODO, MES_OPERATIVO) VALUES "
        "(15, 'AS', '0001', '00001234', 'A', '2024-03-05 00:00:00', '1101', 10, 'D', 2024, 3), "
        "(15, 'AS', '0001', '00001234', 'A', '2024-03-05 00:00:00', '4101', 10, 'H', 2024, 3), "
        "(16, 'AS', '0001', '00001234', 'A', '2024-03-05 00:00:00', '1101', 5, 'D', 2024, 4), "
        "(17, 'NCPE', '0001', '00001234', 'A', '2024-03-05 00:00:00', '1101', 5, 'D', 0, 4), "
        "(18, 'FC', '0001', '00001234', 'A', '2024-03-05 00:00:00', '1101', 5, 'D', 2024, 4), "
        "(19, 'AS', '0001', '00001234', 'A', '2024-03-06 00:00:00', '1101', 5, 'D', 2024, 4)"));
    struct Case {
        const char* tc;
        bool esAsiento;
        const char* formulario;
        std::vector<const char*> impresiones;
    };
    // AS prints one report per entry on that date. NCPE has no period or entry number in its
    // formula, and the cost-center form name picks AsientoCCosto with a subreport. FC prints as
    // entries only with esAsiento set.
    const std::vector<Case> cases = {
        {"AS",
         false,
         "",
         {"Asientos|{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'AS' AND {MV_ASIENTOS.SUCURSAL} = "
          "'0001' AND "
          "{MV_ASIENTOS.NUMERO} = '00001234' AND {MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.MES_OPERATIVO} = "
          "3 AND "
          "{MV_ASIENTOS.NUMERO ASIENTO} = 15|",
          "Asientos|{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'AS' AND {MV_ASIENTOS.SUCURSAL} = "
          "'0001' AND "
          "{MV_ASIENTOS.NUMERO} = '00001234' AND {MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.MES_OPERATIVO} = "
          "4 AND "
          "{MV_ASIENTOS.NUMERO ASIENTO} = 16|"}},
        // Period 0: every line of the voucher.
        {"NCPE",
         false,
         " asientos con centro de costo ",
         {"AsientoCCosto|{MV_ASIENTOS.TC} = 'NCPE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
          "{MV_ASIENTOS.NUMERO} = "
          "'00001234' AND {MV_ASIENTOS.LETRA} = 'A'|AsientoSueldosCC"}},
        {"FC",
         true,
         "",
         {"Asientos|{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'FC' AND "
          "{MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00001234' AND "
          "{MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.MES_OPERATIVO} = 4 AND "
          "{MV_ASIENTOS.NUMERO ASIENTO} = 18|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tc);
        rec().impresiones.clear();
        rec().completadas.clear();
        // Set to file before the call. The entries still go to screen, as each print's destination
        // shows.
        rec().Destino = ImpresionReportes::DestinoArchivo;
        Llamada l{QString::fromLatin1(c.tc), QStringLiteral("000100001234A")};
        l.esAsiento = c.esAsiento;
        l.formulario = QString::fromLatin1(c.formulario);
        l.fecha = QStringLiteral("05/03/2024");
        l.seleccion = QStringLiteral("{X.Y} = 1");
        const Salida s = imprimir(l);
        EXPECT_TRUE(s.impreso);
        EXPECT_TRUE(s.esAsiento);
        // The returned destination is -1, and the passed selection comes back unchanged.
        EXPECT_EQ(s.destino, -1);
        EXPECT_EQ(s.seleccion.toStdString(), "{X.Y} = 1");
        std::vector<std::string> hechas;
        for (const auto& i : rec().impresiones) {
            hechas.push_back(
                QString(i.reporte + u'|' + i.formulaSeleccion + u'|' + i.subreportes[0]).toStdString());
            EXPECT_EQ(i.destino, ImpresionReportes::DestinoPantalla);
            EXPECT_EQ(i.formulasExtra[0].toStdString(), "EMPRESA = 'Distribuidora O'Higgins'");
            EXPECT_EQ(i.formulasExtra[1].toStdString(), "ENQUEMONEDA = '1'");
        }
        EXPECT_EQ(hechas, std::vector<std::string>(c.impresiones.begin(), c.impresiones.end()));
        // Each entry print has its own closing call, with 0.
        EXPECT_EQ(rec().completadas, std::vector<int>(c.impresiones.size(), 0));
        // No formula list is handed over for an entry.
        EXPECT_TRUE(rec().Formulas.isEmpty());
    }
}

}  // namespace
}  // namespace voucher_print_test
