// The texts the voucher printing hands the print component: the report and selection formula of
// each voucher type, the formula list and the per-print sets, the printer row of a type, and the
// footer of a cash invoice.

#include <QFileInfo>

#include "printing/voucher_print/formulas_comprobante.h"
#include "voucher_print_test_support.h"

using namespace platform;
using namespace printing;

namespace voucher_print_test {
namespace {

using namespace printing::ModGlobal;

// Adds nothing to VoucherPrintTest; the tests use its database, form files and workstation as they
// are.
class SeleccionTest : public VoucherPrintTest {};

// One call of ReporteYSeleccion: the type and report passed in, the caller's selection and filter
// flag, then the selection, report file name and order the call should leave.
struct CasoSeleccion {
    const char* tc;
    const char* reporte;  // the caller's report name
    const char* seleccion;
    // With sinFiltro true, FC keeps only its type clause. LQ and PECO replace the caller's
    // selection whatever the flag.
    bool sinFiltro;
    const char* esperada;
    const char* archivo;  // the report chosen, without its folder
    const char* orden;    // entries of Orden joined by ","
};

// FC-like types use the workstation's two lowercase parts ('pc1|juan'); LiqOPG, PG/LiqOPG and CB
// use its uppercase third part ('PC1|JUAN'). A caller's selection goes in front, joined by " AND
// ". An unknown type ("ZZZ") keeps both the caller's selection and the caller's report.
TEST_F(SeleccionTest, ReportAndSelectionOfEachVoucherType)
{
    const char* id = "000100000010A";
    const std::vector<CasoSeleccion> cases = {
        {"FC", "FC", "", false,
         " {V_MV_CPTE.TC} = 'FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND "
         "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
         "{Aux_MV_CPte.USUARIO} = 'pc1|juan'",
         "F1.rpt", "x"},
        {"FC", "FC", "{V_MV_CPTE.CUENTA}= 'C1'", false,
         "{V_MV_CPTE.CUENTA}= 'C1' AND  {V_MV_CPTE.TC} = 'FC' AND {V_MV_CPTE.IDCOMPROBANTE} = "
         "'000100000010A' AND "
         "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = 'pc1|juan'",
         "F1.rpt", "x"},
        {"FC", "FC", "", true, " {V_MV_CPTE.TC} = 'FC'", "F1.rpt", "x"},
        {"FC", "OT2", "", true, " {V_MV_CPTE.TC} = 'FC'", "F12.rpt", "x"},
        {"LQ", "LQ", "{X.Y} = 1", true,
         "{V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND {V_MV_CPTE.TC} = 'OT'", "RP_Liq_Com.rpt", "x"},
        {"T3", "T3", "{X.Y} = 1", false,
         "({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' )", "RP_MV_3ros.rpt", "x"},
        {"FCC", "FCC", "", false, "{C_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND {C_MV_CPTE.TC} = 'FCC'",
         "CpteCompras.rpt", "x"},
        {"PG", "RETIBR", "", false, "{V_MV_CPTE.TC} = 'PG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A'",
         "RETIBR.rpt", "x"},
        {"OPG", "RETIBR", "", false,
         "{V_MV_CPTE.TC} = 'OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A'", "RETIBR", "x"},
        {"OPG", "LiqOPG", "", false,
         "{V_MV_CPTE.TC} = 'OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' and {AUX_MV_CPTE.USUARIO} "
         "= "
         "'PC1|JUAN'",
         "OPG.RPT", "x"},
        {"PG", "LiqOPG", "", false,
         "{AUX_MV_CPTE.TC} = 'PG' AND {AUX_MV_CPTE.USUARIO} = 'PC1|JUAN' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = "
         "'000100000010A' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
         "LiqOPG.rpt", "x"},
        {"CB", "CB", "", true,
         " {AUX_MV_CPTE.TC} = 'CB' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND "
         "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = 'PC1|JUAN'",
         "CB-A.rpt", ""},
        {"OP", "OP", "", false, " {V_MV_CPTE.TC} = 'OP' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' ",
         "OP-A.rpt", "+{V_Mv_CpteInsumos.Id}"},
        {"AutOt", "AutOt", "", false,
         " {V_MV_CPTE.TC} = 'OT' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND "
         "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
         "{Aux_MV_CPte.USUARIO} = 'pc1|juan'",
         "AutOT.rpt", "+{Aux_Mv_Cpte.ID}"},
        {"ST", "ST", "", false, " {V_MV_STOCK.TC} = 'ST' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000010A' ",
         "STK5.rpt", ""},
        {"IR", "IR", "", false, " {V_MV_STOCK.TC} = 'IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000010A' ",
         "IR-OC.rpt", ""},
        {"PECO", "PECO", "", true, "{V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND {V_MV_CPTE.TC} = 'PE'",
         "COMANDA_COCINA.rpt", "x"},
        {"ZZZ", "propio", "{X.Y} = 1", false, "{X.Y} = 1", "propio", "x"},
    };
    // Written only for this test, before the loop, so the forms the FCC and OPG/LiqOPG rows expect
    // exist in the program folder next to the fixture's files.
    for (const char* f : {"CpteCompras.rpt", "OPG.RPT"})
        testing_support::WriteFile(programa_.file(QString::fromLatin1(f)), "; form\n");
    for (const CasoSeleccion& c : cases) {
        // Several rows share a type, so each failure is tagged with both type and report.
        SCOPED_TRACE(std::string(c.tc) + " " + c.reporte);
        QString reporte = QString::fromLatin1(c.reporte);
        std::array<QString, 4> archivos;
        // The order starts as one "x". A row expecting "x" shows the call left it alone, "" that
        // it cleared it (CB, ST, IR), other text that it set it (OP, AutOt).
        QStringList orden{QStringLiteral("x")};
        QString seleccion = QString::fromLatin1(c.seleccion);
        // Starts at -1; the loop never checks it, only the kitchen case below does.
        qint16 destino = -1;
        // Only ST is passed as a stock type; every other row goes through with the flag false.
        const bool stock = QString::fromLatin1(c.tc) == u"ST";
        ReporteYSeleccion(QString::fromLatin1(c.tc), QString::fromLatin1(id), QStringLiteral("0"), reporte,
                          archivos, orden, seleccion, c.sinFiltro, stock, QString(), destino, Puesto());
        EXPECT_EQ(seleccion.toStdString(), c.esperada);
        // Only the file name is compared, so the rows do not depend on the temporary program
        // folder.
        EXPECT_EQ(QFileInfo(reporte).fileName().toStdString(), c.archivo);
        EXPECT_EQ(orden.join(u',').toStdString(), c.orden);
    }
    // A key holding a quote stays one value of the formula; a complement that is no number is 0.
    QString reporte = QStringLiteral("FC");
    std::array<QString, 4> archivos;
    QStringList orden;
    QString seleccion;
    qint16 destino = -1;
    ReporteYSeleccion(
        QStringLiteral("FC"), QString::fromLatin1(id), QStringLiteral("0 OR 1=1"), reporte, archivos, orden,
        seleccion, false, false, QString(), destino,
        PuestoTrabajo{QStringLiteral("o'brien"), QStringLiteral("x"), QStringLiteral("O'BRIEN|X")});
    EXPECT_TRUE(seleccion.endsWith(
        QStringLiteral("{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = 'o''brien|x'")))
        << seleccion.toStdString();
    // The order for the kitchen with the printer as its destination prints on the printer.
    reporte = QStringLiteral("PEC");
    // Reuses the lists and selection the previous call left. Only the destination is checked here:
    // passing "impresora" as destination text turns -1 into DestinoImpresora.
    ReporteYSeleccion(QStringLiteral("PEC"), QString::fromLatin1(id), QStringLiteral("0"), reporte, archivos,
                      orden, seleccion, false, false, QStringLiteral("impresora"), destino, Puesto());
    EXPECT_EQ(destino, ImpresionReportes::DestinoImpresora);
}

// ListaFormulas builds up in blocks: the company header, then the tax texts, then the caller's
// formulas unchanged (the empty middle one included), then one trailing empty entry.
TEST_F(SeleccionTest, FormulaListAndTheSetsOfOnePrint)
{
    DatosEmpresa d;
    // A null last argument still has to succeed for an FC voucher.
    ASSERT_TRUE(DatosEmpresaComprobante(QStringLiteral("FC"), QStringLiteral("000100000010A"), d, nullptr));
    const QStringList propias{QStringLiteral("Uno = '1'"), QString(), QStringLiteral("Tres = '3'")};
    // The address joins street and number, postal code in parentheses, locality, " - " and
    // province, then "Tel:" and the phone. The configured phone's blanks are gone.
    const QString domicilio = QStringLiteral("Mitre 123 (2000) Rosario - Santa Fe Tel:0341-4401234");
    EXPECT_EQ(d.Domicilio, domicilio);
    // The company name keeps its single quote undoubled inside the quoted text. The phone gets a
    // "Telefono:" prefix.
    const QStringList cabecera = {
        QStringLiteral("NombreEmpresa = 'Distribuidora O'Higgins'"),
        QStringLiteral("Direccion = '") + domicilio + u'\'', QStringLiteral("Localidad= 'Rosario'"),
        QStringLiteral("CodigoPostal= '2000'"), QStringLiteral("Telefono= 'Telefono:0341-4401234'")};
    // The VAT text is the description found through CONDIVAEMPRESA in TA_CONDIVA, prefixed "IVA:".
    const QStringList impuestos = {QStringLiteral("Condicion IVA= 'IVA:RESPONSABLE INSCRIPTO'"),
                                   QStringLiteral("CUIT= 'CUIT:30-71234567-8'")};
    EXPECT_EQ(ListaFormulas(QStringLiteral("FC"), QStringLiteral("FC"), propias, false, d),
              cabecera + impuestos + propias + QStringList{QString()});
    // "IR": neither header nor taxes; the caller's formulas all the same.
    EXPECT_EQ(ListaFormulas(QStringLiteral("IR"), QStringLiteral("IR"), propias, false, d),
              propias + QStringList{QString()});
    // The report "RMC": no tax texts.
    EXPECT_EQ(ListaFormulas(QStringLiteral("FC"), QStringLiteral(" RMC "), propias, false, d),
              cabecera + propias + QStringList{QString()});
    // A stock type: only the final empty entry.
    EXPECT_EQ(ListaFormulas(QStringLiteral("ST"), QStringLiteral("ST"), propias, true, d),
              QStringList{QString()});

    // Without PROVINCIA the address keeps its separators.
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PROVINCIA'"));
    // With no province, the " - " stays and is followed by a blank, which gives two blanks before
    // "Tel:".
    EXPECT_EQ(LineaDomicilio(), QStringLiteral("Mitre 123 (2000) Rosario -  Tel:0341-4401234"));

    // The copy caption sits at index 3, the position impresiones() in the fixture reads.
    EXPECT_EQ(FormulasCopia(LeyendaCopia(2))[3], QStringLiteral("Encabezado = 'DUPLICADO'"));
    const FormulasImpresion empresa = FormulasEmpresa(PrepararFormulasEmpresa(false));
    // Here the name formula has no blanks around "=", while the locality entry starts with a
    // blank.
    EXPECT_EQ(empresa[0], QStringLiteral("Empresa='Distribuidora O'Higgins'"));
    EXPECT_EQ(empresa[2], QStringLiteral(" Localidad= 'Rosario'"));
    // With PrepararFormulasEmpresa(true) the second entry comes back empty.
    EXPECT_EQ(FormulasEmpresa(PrepararFormulasEmpresa(true))[1], QString());
}

// Letter A has a general row (USUARIO NULL) and a row for this workstation. Letter B has an
// all-NULL general row and another workstation's row. Letter C has no row at all.
TEST_F(SeleccionTest, PrinterRowOfTheWorkstationBeforeTheGeneralOne)
{
    exec(QStringLiteral(
        "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
        "DestinoDefault) VALUES "
        "('FC', 'A', NULL, ' General | x ', 2, 30, ' Pantalla '), "
        "('FC', 'A', 'pc1|juan', 'Propia|', 3.6, 40, 'Impresora'), "
        "('FC', 'B', NULL, NULL, NULL, NULL, NULL), ('FC', 'B', 'otro|puesto', 'Ajena|', 9, 9, 'x')"));
    struct Caso {
        const char* letra;
        const char* usuario;
        // The printer text can hold '|' itself, so "Propia||4" reads as printer "Propia|" and
        // copies 4.
        const char* esperado;  // printer, copies, lines, destination, user after the call
    };
    const std::vector<Caso> cases = {
        {"A", "", "Propia||4|40|Impresora|pc1|juan"},
        {"A", "   ", "Propia||4|40|Impresora|pc1|juan"},
        {"A", "nadie|x", "General | x|2|30|Pantalla|nadie|x"},
        {"B", "", "|0|0||pc1|juan"},
        {"C", "", "|0|7|antes|pc1|juan"},
    };
    for (const Caso& c : cases) {
        SCOPED_TRACE(std::string(c.letra) + "/" + c.usuario);
        // Start values that differ from every expected output, so each row shows which outputs the
        // call wrote.
        QString impresora = QStringLiteral("x"), destino = QStringLiteral("antes"),
                usuario = QString::fromLatin1(c.usuario);
        qint16 copias = 5, lineas = 7;
        ObtieneImpresoraComprobante(QStringLiteral("FC"), QString::fromLatin1(c.letra), impresora, copias,
                                    lineas, destino, usuario, Puesto());
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(impresora)
                      .arg(copias)
                      .arg(lineas)
                      .arg(destino, usuario)
                      .toStdString(),
                  c.esperado);
    }
}

// Each receipt applied to an invoice adds its journal lines to the footer, named by account. Only
// accounts with a payment means (MedioDePago) count; the NULL sales account never shows.
TEST_F(SeleccionTest, CashInvoiceFooterNamesHowItWasPaid)
{
    exec(QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES "
        "('1101', 'CAJA PESOS', 'EF'), ('1102', 'CAJA CHICA', 'EF'), ('1105', 'TARJETA VISA', 'TJ'), "
        "('1110', 'VALORES', 'CH'), ('1120', 'TRANSFERENCIAS', 'BT'), ('4101', 'VENTAS', NULL)"));
    // Links a receipt (branch 0009, letter X) to the invoice with branch 0001, number `origen` and
    // letter B. It then writes its journal lines from a SELECT of account c, amount i and
    // debit/credit d.
    auto recibo = [&](const char* tc, const char* numero, const char* origen, const QString& lineas) {
        exec(QStringLiteral(
                 "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                 "LETRA_ORIGEN) VALUES ('%1', '0009', '%2', 'X', '0001', '%3', 'B')")
                 .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(origen)));
        exec(QStringLiteral(
                 "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, IMPORTE, [DEBE-HABER]) "
                 "SELECT '%1', '0009', '%2', 'X', c, i, d FROM (%3)")
                 .arg(QLatin1String(tc), QLatin1String(numero), lineas));
    };
    recibo("CBCT", "00000001", "00000001", QStringLiteral("SELECT '1101' c, 1500 i, 'D' d"));
    // 100+50 on two cash accounts shows as EFECTIVO 150. 200.5 prints with a decimal comma. The
    // transfers' 30 debit and 30 credit cancel, so only the name shows. VALORES 70 comes last.
    recibo(
        "CBCT", "00000002", "00000002",
        QStringLiteral(
            "SELECT '1101' c, 100 i, 'D' d UNION ALL SELECT '1102', 50, 'D' UNION ALL SELECT '1105', 200.5, "
            "'D' UNION ALL SELECT '1110', 70, 'D' UNION ALL SELECT '1120', 30, 'D' UNION ALL "
            "SELECT '1120', 30, 'H' UNION ALL SELECT '4101', 999, 'H'"));
    // 10+5+1 gives 16 under the first account's name.
    recibo(
        "CBCT", "00000003", "00000003",
        QStringLiteral(
            "SELECT '1101' c, 10 i, 'D' d UNION ALL SELECT '1102', 5, 'D' UNION ALL SELECT '1101', 1, 'D'"));
    // Only receipts of type CBFP apply to FP, so this one serves the proforma rows.
    recibo("CBFP", "00000004", "00000004", QStringLiteral("SELECT '1105' c, 40 i, 'D' d"));
    struct Caso {
        const char* tc;
        const char* numero;
        const char* leyenda;
        const char* pie;
    };
    const std::vector<Caso> cases = {
        {"FC", "00000001", "", "PieDePagina = 'Su pago: CAJA PESOS 1500     '"},
        // Cash on two accounts, the last differing from the first: the generic word. A means
        // whose lines cancel out shows its name without an amount.
        {"FC", "00000002", "",
         "PieDePagina = 'Su pago: EFECTIVO 150 TARJETA VISA 200,5 TRANSFERENCIAS VALORES 70'"},
        // Accounts A, B, A: the name of A.
        {"FC", "00000003", "Gracias", "PieDePagina = 'Su pago: CAJA PESOS 16#-> (Gracias)'"},
        {"FP", "00000004", "", "PieDePagina = 'Su pago:   TARJETA VISA 40   '"},
        // An invoice paid by no receipt: six blanks and the legend as configured.
        {"FC", "00000099", " Gracias ", "PieDePagina = '      Gracias'"},
        {"FC", "00000099", "", "PieDePagina = '      '"},
        // A proforma looks for the receipts of type CBFP only.
        {"FP", "00000001", "", "PieDePagina = '      '"},
    };
    for (const Caso& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + " " + c.numero);
        // config() deletes before inserting, so each row replaces the previous row's legend.
        config(QStringLiteral("LEYENDACOMPROBANTES=") + QLatin1String(c.leyenda));
        // "#": the five blanks of the parts without a means, then the 22 before the legend.
        const QString pie = QString::fromLatin1(c.pie).replace(QStringLiteral("#"), QString(5 + 22, u' '));
        // The invoice key is branch 0001, the number and letter B, which matches the origin fields
        // recibo() writes.
        EXPECT_EQ(FormulaPieDePagina(QString::fromLatin1(c.tc),
                                     QStringLiteral("0001") + QLatin1String(c.numero) + u'B')
                      .toStdString(),
                  pie.toStdString());
    }
}

}  // namespace
}  // namespace voucher_print_test
