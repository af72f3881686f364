// The parts of the letter run and the free notification that need no window: the letter's
// report with its fallback, the selection formula, header and footer as data, the dates, the
// attachment formats and names, the private send folder, the free notification's texts and the
// agenda entry.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "balances/corrida_cartas.h"
#include "balances_test_db.h"
#include "core/cargar_configuracion.h"
#include "ledger/genera_auxiliar_cta_cte.h"
#include "platform/report/formula.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/report_document.h"
#include "support/test_support.h"

using namespace balances;
using namespace core;
using namespace db;

namespace {

// The cases pin how FormulaSeleccionCarta builds the letter's selection. The workstation filter
// always comes first. A minimum is added only when its text yields a nonzero number: "1500 pesos"
// gives 1500, while "0" and "sin numero" add nothing. The annulled-row clause is added only when
// the box is checked (1); the greyed state (2) adds nothing.
TEST(FormulaSeleccionCarta, MinimumAsAPlainNumberAndAnnulledRowsOnlyWhenChecked)
{
    // The base text ends with a blank, and each clause starts with " AND", so every longer formula
    // holds two blanks before its first AND.
    const QString base = QStringLiteral("{AUX_MAYORES.USUARIO} = 'PC1|7' ");
    const struct {
        const char* minimo;
        int anuladas;
        QString esperado;
    } casos[] = {
        {"", 1, base + QStringLiteral(" AND ({Aux_Mayores.SALDO_PARCIAL} <> 0 OR IsNull({Aux_Mayores.TC}))")},
        {"0", 0, base},
        {"sin numero", 0, base},
        {"1500 pesos", 0, base + QStringLiteral(" AND {@SALDO_ACTUAL} >= 1500")},
        {"1500", 1,
         base + QStringLiteral(" AND {@SALDO_ACTUAL} >= 1500 AND ({Aux_Mayores.SALDO_PARCIAL} <> 0 OR "
                               "IsNull({Aux_Mayores.TC}))")},
        // Whatever the workstation writes, the formula holds a decimal point.
        {"12.5", 0, base + QStringLiteral(" AND {@SALDO_ACTUAL} >= 12.5")},
        {"-3", 0, base + QStringLiteral(" AND {@SALDO_ACTUAL} >= -3")},
        // The greyed box (2) adds nothing.
        {"", 2, base},
    };
    // Each expected text is also fed to report::ParseFormula, so a formula that matches the text
    // but that the report parser rejects still fails.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.minimo);
        const QString f =
            FormulaSeleccionCarta(QStringLiteral("PC1|7"), QString::fromLatin1(c.minimo), c.anuladas);
        EXPECT_EQ(f, c.esperado);
        // ParseFormula runs a second time only to supply the parser's error as the failure
        // message.
        EXPECT_TRUE(report::ParseFormula(f).ok()) << report::ParseFormula(f).error.toStdString();
    }
    // A quote in the workstation key stays inside its text.
    const QString conComilla = FormulaSeleccionCarta(QStringLiteral("O'NEIL|1"), QString(), 0);
    // The quote comes back doubled ('O''NEIL|1'), so the workstation key stays one text literal
    // and the whole formula still parses.
    EXPECT_EQ(conComilla, QStringLiteral("{AUX_MAYORES.USUARIO} = 'O''NEIL|1' "));
    EXPECT_TRUE(report::ParseFormula(conComilla).ok());
}

// FormulaTexto turns typed text into a text-literal assignment. Parsing it back must give the same
// name, and the text with its CR LF pairs dropped ("Estimado cliente:\r\nle..." reads "Estimado
// cliente:le..."); quotes, braces and ampersands come back unchanged.
TEST(FormulaTexto, HeaderAndFooterReachTheLetterAsTyped)
{
    const struct {
        const char* texto;
        const char* leido;
    } casos[] = {
        {"Resumen de cuenta", "Resumen de cuenta"},
        {"Estimado cliente:\r\nle enviamos su saldo", "Estimado cliente:le enviamos su saldo"},
        {"D'Angelo & Cia. 'al dia'", "D'Angelo & Cia. 'al dia'"},
        {"'", "'"},
        {"{AUX_MAYORES.Cuenta} ''", "{AUX_MAYORES.Cuenta} ''"},
        {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString f = FormulaTexto(QStringLiteral("Encabezado"), QString::fromUtf8(c.texto));
        // For every case the assignment keeps the form "name = '...'", whatever quotes the text
        // holds.
        EXPECT_TRUE(f.startsWith(QStringLiteral("Encabezado = '")));
        const report::FormulaAssignment a = report::ParseAssignment(f);
        ASSERT_TRUE(a.error.isEmpty()) << a.error.toStdString();
        EXPECT_EQ(a.name, QStringLiteral("Encabezado"));
        ASSERT_TRUE(a.expr);
        // Kind::Text shows that "{AUX_MAYORES.Cuenta}" stays plain text and is not read as a
        // field.
        EXPECT_EQ(a.expr->kind, report::Expr::Kind::Text);
        EXPECT_EQ(a.expr->value.toString(), QString::fromUtf8(c.leido));
    }
}

// FechaDesdeCarta returns its text only when it is a real dd/MM/yyyy date, and otherwise returns
// the fallback. FechaHastaCarta falls back to the given day, formatted as 09/03/2026, when its
// text is empty or not a date.
TEST(FechasCarta, UnusableDatesGiveWayToTheDefaults)
{
    const QDate hoy(2026, 3, 9);
    EXPECT_EQ(FechaDesdeCarta(QStringLiteral("01/01/2026"), QString()), QStringLiteral("01/01/2026"));
    // 31/02 is not a date, so the empty fallback is what comes back.
    EXPECT_EQ(FechaDesdeCarta(QStringLiteral("31/02/2026"), QString()), QString());
    EXPECT_EQ(FechaDesdeCarta(QStringLiteral("   "), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(FechaHastaCarta(QString(), hoy), QStringLiteral("09/03/2026"));
    EXPECT_EQ(FechaHastaCarta(QStringLiteral("hoy"), hoy), QStringLiteral("09/03/2026"));
    EXPECT_EQ(FechaHastaCarta(QStringLiteral("28/02/2026"), hoy), QStringLiteral("28/02/2026"));
}

// ResolverReporteCarta looks the configured report up in the folder. A blank name means
// kReporteCarta. A missing named report is replaced by the default file, marked sustituto with the
// configured name kept, but only when that default file exists.
TEST(ReporteCarta, AMissingCustomReportFallsBackToTheDefaultOne)
{
    QTemporaryDir dir;
    const QString carpeta = dir.path();
    const QString defecto = carpeta + QStringLiteral("/RP_CartaCtaCte.RPT");
    testing_support::WriteFile(carpeta + QStringLiteral("/MiCarta.RPT"),
                               "[Reporte]\nOrigen=AUX_MAYORES\n[Fin]\n");

    // No default file yet.
    ReporteCarta r = ResolverReporteCarta(QStringLiteral("  "), carpeta);
    EXPECT_FALSE(r.existe);
    EXPECT_EQ(r.nombre, kReporteCarta);
    r = ResolverReporteCarta(QStringLiteral("NoEsta.RPT"), carpeta);
    EXPECT_FALSE(r.existe);
    EXPECT_FALSE(r.sustituto);
    // Nothing takes its place: the notice is followed by what the run does, and why.
    EXPECT_EQ(AvisoReporteFaltante(r),
              QStringLiteral("No existe el reporte configurado NoEsta.RPT\r\n-Se tomara en su lugar el "
                             "RP_CARTACTACTE\r\nNo se imprime ni se env\u00EDa ninguna carta: no existe el "
                             "archivo ") +
                  carpeta + QStringLiteral("/NoEsta.RPT, no existe el archivo ") + defecto + u'.');

    // Writing the default file changes what the same missing name "NoEsta.RPT" resolves to below.
    testing_support::WriteFile(defecto, "[Reporte]\nOrigen=AUX_MAYORES\n[Fin]\n");
    r = ResolverReporteCarta(QString(), carpeta);
    EXPECT_TRUE(r.existe);
    EXPECT_FALSE(r.sustituto);
    EXPECT_EQ(r.ruta, defecto);
    r = ResolverReporteCarta(QStringLiteral("MiCarta.RPT"), carpeta);
    EXPECT_TRUE(r.existe);
    EXPECT_EQ(r.ruta, carpeta + QStringLiteral("/MiCarta.RPT"));
    r = ResolverReporteCarta(QStringLiteral("NoEsta.RPT"), carpeta);
    EXPECT_TRUE(r.existe);
    EXPECT_TRUE(r.sustituto);
    EXPECT_EQ(r.nombre, QStringLiteral("NoEsta.RPT"));
    EXPECT_EQ(r.ruta, defecto);
    // Once a substitute exists, the notice stops after its first two lines.
    EXPECT_EQ(AvisoReporteFaltante(r),
              QStringLiteral(
                  "No existe el reporte configurado NoEsta.RPT\r\n-Se tomara en su lugar el RP_CARTACTACTE"));
}

// FormatoAdjuntoDe reads the stored format trimmed and in any case. Empty text or PDF keeps the
// RPT file (type 7) and asks for a PDF export whose extension keeps the stored case ("pdf" stays
// "pdf"). HTML and HTM give type 22, RTF gives 15 and XLS gives 25.
TEST(FormatoAdjunto, StoredTextChoosesTheFileTypeAndTheExtension)
{
    const struct {
        const char* guardado;
        const char* extension;
        int tipo;
        bool pdf;
        const char* extensionPdf;
    } casos[] = {
        {"", "RPT", 7, true, "PDF"},
        {"  PDF ", "RPT", 7, true, "PDF"},
        {"pdf", "RPT", 7, true, "pdf"},
        {"RPT", "RPT", 7, false, "RPT"},
        {"html", "html", 22, false, "html"},
        {"HTM", "HTM", 22, false, "HTM"},
        {"RTF", "RTF", 15, false, "RTF"},
        {"xls", "xls", 25, false, "xls"},
        // Outside the table: the type chosen last stays.
        {"DOC", "DOC", 15, false, "DOC"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        // The second argument is the type chosen last. "DOC" is outside the table and keeps it: 15
        // here, 0 two lines down.
        const FormatoAdjunto f = FormatoAdjuntoDe(QString::fromLatin1(c.guardado), 15);
        EXPECT_EQ(f.extension, QString::fromLatin1(c.extension));
        EXPECT_EQ(f.tipo, c.tipo);
        EXPECT_EQ(f.exportarPdf, c.pdf);
        EXPECT_EQ(f.extensionPdf, QString::fromLatin1(c.extensionPdf));
    }
    EXPECT_EQ(FormatoAdjuntoDe(QStringLiteral("DOC"), 0).tipo, 0);
    // NombreAdjunto joins folder, code, "1" and extension: "000123" becomes "0001231.PDF". Below,
    // a folder's trailing slash is not doubled, and the "/" inside "../x" becomes "_".
    EXPECT_EQ(NombreAdjunto(QStringLiteral("/t/E"), QStringLiteral("000123"), QStringLiteral("PDF")),
              QStringLiteral("/t/E/0001231.PDF"));
    // A code never names another folder.
    EXPECT_EQ(NombreAdjunto(QStringLiteral("/t/E/"), QStringLiteral("../x"), QStringLiteral("RPT")),
              QStringLiteral("/t/E/.._x1.RPT"));
}

// CrearCarpetaEnvios builds E-MAILS/ENVIOS/dd-MM-yyyy/hh.mm.ss under the base, every level open to
// its owner only. The same second gives the same folder again. A symbolic link at a level, or a
// base that does not exist, gives an empty result.
TEST(CarpetaEnvios, PrivateFoldersByDateAndTime)
{
    QTemporaryDir dir;
    const QDateTime ahora(QDate(2026, 12, 10), QTime(14, 5, 9));
    QString error;
    // The base is given here with a trailing slash and without one further down; both yield the
    // same path.
    const QString carpeta = CrearCarpetaEnvios(dir.path() + QStringLiteral("/"), ahora, &error);
    ASSERT_EQ(carpeta, dir.path() + QStringLiteral("/E-MAILS/ENVIOS/10-12-2026/14.05.09"))
        << error.toStdString();
    const QFile::Permissions soloDueno = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Walks up from the leaf to the temporary directory, so every level the call created is
    // checked.
    for (QString c = carpeta; c != dir.path(); c = QFileInfo(c).absolutePath()) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_TRUE(QFileInfo(c).isDir());
        // The ...User bits report the running user's own access rather than the file's mode, so
        // they are masked out. What remains must be exactly the owner's read, write and execute,
        // with nothing for group or others.
        EXPECT_EQ(QFileInfo(c).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  soloDueno);
    }
    // The same second again: the same folder, still usable.
    EXPECT_EQ(CrearCarpetaEnvios(dir.path(), ahora, &error), carpeta);
    EXPECT_TRUE(QFile(carpeta + QStringLiteral("/x")).open(QIODevice::WriteOnly));

    // A link planted in the place of a level is not followed.
    QTemporaryDir otro, ajeno;
    // Puts a symbolic link to another directory where the first level, E-MAILS, would be made.
    ASSERT_TRUE(QFile::link(ajeno.path(), otro.path() + QStringLiteral("/E-MAILS")));
    EXPECT_TRUE(CrearCarpetaEnvios(otro.path(), ahora, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // The link's target stays empty: nothing was created through the link.
    EXPECT_TRUE(QDir(ajeno.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(CrearCarpetaEnvios(dir.path() + QStringLiteral("/no-existe"), ahora, &error).isEmpty());
}

// The name and balance are padded with blanks, so the tests show which columns the notification
// trims.
FilaCliente Fila()
{
    FilaCliente f;
    f.columnas[kColCuenta] = QStringLiteral("000123");
    f.columnas[kColRazonSocial] = QStringLiteral(" Perez Hnos. S.A. ");
    f.columnas[kColSaldo] = QStringLiteral(" 1.500,00 ");
    f.columnas[kColCantidad] = QStringLiteral("3");
    f.columnas[kColMasAntigua] = QStringLiteral("01/05/2025");
    f.columnas[kColDiasAtraso] = QStringLiteral("45");
    return f;
}

TEST(Notificacion, DetailNameAndSubject)
{
    // Each figure goes under its label after a CR LF. The balance is trimmed and left-aligned in
    // 15 characters ("1.500,00" plus 7 blanks), the count in 5, and the days right-aligned in 4 ("
    // 45"); the date is copied as is.
    const QString detalle = DetalleNotificacion(Fila());
    EXPECT_EQ(detalle,
              QStringLiteral("SALDO ACTUAL: \r\n1.500,00       \r\nCantidad de comprobantes pendientes de "
                             "pago: \r\n3    \r\nDias de atraso: \r\n  45\r\nFecha comprobante mas "
                             "antiguo: \r\n01/05/2025"));
    // <NOMBRE> and <DETALLE> match in any case, and the name is trimmed. A blank right after
    // <DETALLE> is dropped: "<DETALLE> Saludos" becomes the detail followed by "Saludos".
    const struct {
        const char* plantilla;
        QString esperado;
    } casos[] = {
        {"Sr. <NOMBRE>:\n<DETALLE> Saludos",
         QStringLiteral("Sr. Perez Hnos. S.A.:\n") + detalle + QStringLiteral("Saludos")},
        // At the end of a line or of the text the placeholder has no blank after it.
        {"Su cuenta:\n<DETALLE>\nGracias",
         QStringLiteral("Su cuenta:\n") + detalle + QStringLiteral("\nGracias")},
        {"<detalle>", detalle},
        {"<nombre> <NOMBRE>", QStringLiteral("Perez Hnos. S.A. Perez Hnos. S.A.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.plantilla);
        EXPECT_EQ(MensajeNotificacion(QString::fromUtf8(c.plantilla), Fila()), c.esperado);
    }
    // Each "." becomes a blank, so "precios. " gives two blanks and "Hnos. S.A." gives "Hnos  S
    // A". A 300-character template still yields at most 150 characters.
    const QString asunto = AsuntoNotificacion(QStringLiteral("Aumento de precios. <NOMBRE>"), Fila());
    EXPECT_FALSE(asunto.contains(QLatin1Char('.')));
    EXPECT_TRUE(asunto.startsWith(QStringLiteral("Aumento de precios  Perez Hnos  S A")))
        << asunto.toStdString();
    EXPECT_LE(AsuntoNotificacion(QString(300, QLatin1Char('x')), Fila()).size(), 150);

    // The HTML body's text: the name is text there, the template's markup stays.
    FilaCliente hostil = Fila();
    hostil.columnas[kColRazonSocial] = QStringLiteral("<img src=x onerror=alert(1)> & Cia");
    // With the third argument true, the name's <, > and & are escaped before it goes in, while the
    // template's own tags stay; without it the name goes in unchanged.
    EXPECT_EQ(MensajeNotificacion(QStringLiteral("<b><NOMBRE></b>"), hostil, true),
              QStringLiteral("<b>&lt;img src=x onerror=alert(1)&gt; &amp; Cia</b>"));
    EXPECT_EQ(MensajeNotificacion(QStringLiteral("<b><NOMBRE></b>"), hostil),
              QStringLiteral("<b><img src=x onerror=alert(1)> & Cia</b>"));
}

class AgendaTest : public balances_test::DemoDbTest {};

// UltimoEvento gives the number the unit's next agenda entry takes: 1 on an empty table, 3 after
// two entries. Each AgendaNotificacion call adds an NTSC entry of priority 4.
TEST_F(AgendaTest, NotificationEntriesNumberedPerBusinessUnit)
{
    gUnidadNegocio = QStringLiteral("   1");
    gDB->gUsuario = QStringLiteral("ADMIN");
    // Emptying the table makes the numbering start from 1.
    exec(QStringLiteral("DELETE FROM MV_AGENDANOVEDADES"));
    EXPECT_EQ(UltimoEvento(gUnidadNegocio), QStringLiteral("1"));
    AgendaNotificacion(QStringLiteral("000123"));
    // A code with a quote is stored as typed, as the rows check below shows.
    AgendaNotificacion(QStringLiteral("O'Brien"));
    EXPECT_EQ(UltimoEvento(gUnidadNegocio), QStringLiteral("3"));
    // A unit text with SQL in it matches no entries and gives 1, so it is compared as a value and
    // not run as a query.
    EXPECT_EQ(UltimoEvento(QStringLiteral("x' OR '1'='1")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT IDTAREA, CUENTA, DETALLE, PRIORIDAD, NUMERO FROM MV_AGENDANOVEDADES ORDER BY "
                  "NUMERO")),
              QStringLiteral(
                  "NTSC|000123|NOTIFICACION SALDO CLIENTE|4|1;NTSC|O'Brien|NOTIFICACION SALDO CLIENTE|4|2"));
    // The NTSC task is listed exactly once in V_TA_TAREAS.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IDTAREA = 'NTSC'")),
              QStringLiteral("1"));
    // Writing the entries asked no message box.
    EXPECT_TRUE(boxes_->asked().empty());
}

class CartaDelMayorTest : public balances_test::DemoDbTest {};

// Letters that list vouchers come out as they did before the account's own row (the one that
// carries the balance) was kept among their rows: for customers with paid and unpaid vouchers, the
// letter with annulled vouchers hidden holds the same texts in the same places, page by page, as
// with the selection that left that row out.
TEST_F(CartaDelMayorTest, ALetterListingVouchersIsAsItWasWithoutTheAccountsOwnRow)
{
    // gPuesto is the workstation key that tags the ledger rows (USUARIO = 'PRUEBA|1') and that the
    // new selection formula filters on.
    gPuesto = QStringLiteral("PRUEBA|1");
    testing_support::ProgramFolderScope programa;
    const QString reporte = programa.file(kReporteCarta);
    ASSERT_TRUE(QFile::copy(QStringLiteral(SALDOS_SOURCE_DIR "/reports/RP_CartaCtaCte.RPT"), reporte));
    // The renderer reads its data through the open demo connection; the provider is cleared at the
    // end.
    report::SetConnectionProvider([] { return gDB->gCnn.get(); });
    const QStringList formulas = {
        FormulaTexto(QStringLiteral("Encabezado"), QStringLiteral("Estimado cliente")),
        FormulaTexto(QStringLiteral("PieDePagina"), QStringLiteral("Atentamente"))};
    // Flattens a document to one "page x,y text" line per element, so two renders are compared by
    // content and position.
    const auto textos = [](const report::Document& d) {
        QStringList t;
        for (std::size_t p = 0; p < d.pages.size(); ++p)
            for (const report::Element& e : d.pages[p].elements)
                t << QStringLiteral("%1 %2,%3 %4").arg(p).arg(e.rect.x()).arg(e.rect.y()).arg(e.text);
        return t;
    };
    int comparadas = 0;
    for (const QString& codigo :
         rows(QStringLiteral("SELECT cuenta FROM ve_saldoscta WHERE saldo > 0 ORDER BY 1 LIMIT 40"))
             .split(u';')) {
        QString filtro, vendDesde, vendHasta;
        bool proforma = true, error = false;
        // Fills AUX_MAYORES for this single customer, up to 30/06/2025, under this workstation.
        GeneraAuxiliarCtaCte(QString(), QStringLiteral("30/06/2025"), codigo, codigo, filtro, 5, false, false,
                             false, QStringLiteral("Ventas"), false, vendDesde, vendHasta, proforma, error, 0,
                             true, QString());
        ASSERT_FALSE(error) << codigo.toStdString();
        // Counts which of three row kinds appear: the account row (TC null), paid rows
        // (SALDO_PARCIAL 0) and unpaid rows. Only customers with all three, a count of 3, are
        // compared.
        const QString clases = rows(QStringLiteral(
            "SELECT COUNT(DISTINCT CASE WHEN TC IS NULL THEN 'cuenta' WHEN SALDO_PARCIAL = 0 THEN 'pagado' "
            "ELSE 'impago' END) FROM AUX_MAYORES WHERE USUARIO = 'PRUEBA|1'"));
        if (clases != QLatin1String("3")) continue;
        SCOPED_TRACE(codigo.toStdString());
        report::Document antes, ahora;
        QString motivo;
        // The selection that left the account row out, given as literal text.
        ASSERT_TRUE(report::RenderFile(
            reporte,
            QStringLiteral("{AUX_MAYORES.USUARIO} = 'PRUEBA|1'  AND ({Aux_Mayores.SALDO_PARCIAL} ) <> 0"),
            formulas, &antes, &motivo))
            << motivo.toStdString();
        // The current formula, with annulled rows hidden (1), which keeps the account row.
        ASSERT_TRUE(report::RenderFile(reporte, FormulaSeleccionCarta(gPuesto, QString(), 1), formulas,
                                       &ahora, &motivo))
            << motivo.toStdString();
        // One more row, the account's own, and yet the same texts in the same places on every
        // page.
        EXPECT_EQ(ahora.rows, antes.rows + 1);
        EXPECT_EQ(textos(ahora), textos(antes));
        // Three customers are enough; the check after the loop makes sure the demo data had three.
        if (++comparadas == 3) break;
    }
    EXPECT_EQ(comparadas, 3);
    report::SetConnectionProvider({});
}

}  // namespace
