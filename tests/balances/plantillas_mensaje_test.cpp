// The message templates: choice by days overdue, placeholders, the detail text, and the stored
// values written and read back on a real configuration table.

#include <gtest/gtest.h>

#include <map>

#include <sqlite3.h>

#include "balances/plantillas_mensaje.h"
#include "core/config_store.h"
#include "core/core_test_db.h"
#include "platform/sqlite/sqlite_extensions.h"

using namespace balances;
using namespace core;
using namespace db;

namespace {

// A configuration table in memory: missing keys read " ", as the store answers.
struct Tabla {
    // valor and aux stand for the VALOR and VALORAUX columns. Keys must be stored upper-case,
    // since every lookup upper-cases the key first.
    std::map<QString, QString> valor, aux;
    FuenteConfiguracion fuente() const
    {
        auto leer = [](const std::map<QString, QString>& m, const QString& k) {
            const auto it = m.find(k.toUpper());
            return it == m.end() ? QStringLiteral(" ") : it->second;
        };
        // Both readers capture this, so the Tabla must outlive the source it hands out. Each test
        // keeps it as a local for the whole call.
        return {[this, leer](const QString& k) { return leer(valor, k); },
                [this, leer](const QString& k) { return leer(aux, k); }};
    }
};

// A fixed row with only the days text and the name varying. The blanks around the default name are
// trimmed out of the subject.
FilaCliente Fila(const QString& dias, const QString& nombre = QStringLiteral("  ACME S.A. "))
{
    FilaCliente f;
    f.columnas[kColCuenta] = QStringLiteral("130100001");
    f.columnas[kColRazonSocial] = nombre;
    f.columnas[kColSaldo] = QStringLiteral("       1.234,56");
    f.columnas[kColCantidad] = QStringLiteral("    3");
    f.columnas[kColMasAntigua] = QStringLiteral("01/05/2025");
    f.columnas[kColDiasAtraso] = dias;
    f.columnas[kColUnidadNegocio] = QStringLiteral("   1");
    return f;
}

// Thresholds and subjects go in VALOR and bodies in VALORAUX, and every subject carries a <nombre>
// placeholder.
Tabla TresPlantillas(const QString& umbral1 = QStringLiteral("30"),
                     const QString& umbral2 = QStringLiteral("60"))
{
    Tabla t;
    t.valor[QStringLiteral("EMAIL_DIAHASTA1")] = umbral1;
    t.valor[QStringLiteral("EMAIL_DIAHASTA2")] = umbral2;
    for (int n = 1; n <= 3; ++n) {
        t.valor[QStringLiteral("EMAIL_ASUNTO%1").arg(n)] = QStringLiteral("Asunto %1 <nombre>").arg(n);
        t.aux[QStringLiteral("EMAIL_MENSAJE%1").arg(n)] = QStringLiteral("Cuerpo %1").arg(n);
    }
    return t;
}

TEST(ComponerMensaje, TemplateByDaysOverdue)
{
    struct Caso {
        const char* dias;
        QString umbral1, umbral2;
        int plantilla;
    };
    // The rule the cases trace: below the first threshold gives template 1, below the second gives
    // 2, otherwise 3. A blank threshold counts as 0, so "    5" against " "/60 gives 2, and an
    // empty days text counts as 0, giving 1. "30 dias" reads as 30.
    const Caso casos[] = {
        {"    5", "30", "60", 1},           {"   29", "30", "60", 1}, {"   30", "30", "60", 2},
        {"   45", "30", "60", 2},           {"   59", "30", "60", 2}, {"   60", "30", "60", 3},
        {"  100", "30", "60", 3},           {"    0", " ", " ", 3},   {"   45", "", "", 3},
        {"   45", "30 dias", "60 dias", 2}, {"", "30", "60", 1},      {"    5", " ", "60", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.dias) + " " + c.umbral1.toStdString() + "/" + c.umbral2.toStdString());
        const Tabla t = TresPlantillas(c.umbral1, c.umbral2);
        const MensajeCliente m = ComponerMensaje(Fila(QString::fromLatin1(c.dias)), t.fuente());
        EXPECT_EQ(m.plantilla, c.plantilla);
        EXPECT_EQ(m.cuerpo, QStringLiteral("Cuerpo %1").arg(c.plantilla));
        // The subject comes from the same template as the body.
        EXPECT_EQ(m.asunto, QStringLiteral("Asunto %1 ACME S.A.").arg(c.plantilla));
    }
}

TEST(ComponerMensaje, BlankBodiesFallBack)
{
    struct Caso {
        const char* nombre;
        QString cuerpo2, cuerpo3, cuerpo1;
        const char* dias;
        int plantilla;
        QString cuerpo;
    };
    // Template 2 with three blanks or only line breaks falls back to template 1, and a
    // single-blank template 3 does the same. When template 1 is empty too, the chosen template
    // stays. A single blank in template 1 counts as text and is kept.
    const Caso casos[] = {
        {"blank template 2 falls back to 1", QStringLiteral("   "), QStringLiteral("C3"),
         QStringLiteral("C1"), "45", 1, QStringLiteral("C1")},
        {"missing template 3 falls back to 1", QStringLiteral("C2"), QStringLiteral(" "),
         QStringLiteral("C1"), "90", 1, QStringLiteral("C1")},
        {"template 1 empty text too: template 3", QStringLiteral(""), QStringLiteral("C3"),
         QStringLiteral(""), "45", 3, QStringLiteral("C3")},
        {"template 1 one blank stays 1", QStringLiteral(""), QStringLiteral("C3"), QStringLiteral(" "), "45",
         1, QStringLiteral(" ")},
        {"line breaks only count as blank", QStringLiteral("\r\n\r\n"), QStringLiteral("C3"),
         QStringLiteral("C1"), "45", 1, QStringLiteral("C1")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Tabla t = TresPlantillas();
        t.aux[QStringLiteral("EMAIL_MENSAJE1")] = c.cuerpo1;
        t.aux[QStringLiteral("EMAIL_MENSAJE2")] = c.cuerpo2;
        t.aux[QStringLiteral("EMAIL_MENSAJE3")] = c.cuerpo3;
        const MensajeCliente m = ComponerMensaje(Fila(QString::fromLatin1(c.dias)), t.fuente());
        EXPECT_EQ(m.plantilla, c.plantilla);
        EXPECT_EQ(m.cuerpo, c.cuerpo);
        EXPECT_EQ(m.asunto, QStringLiteral("Asunto %1 ACME S.A.").arg(c.plantilla));
    }
}

TEST(ComponerMensaje, PlaceholdersAndDetail)
{
    Tabla t = TresPlantillas();
    // <NOMBRE> is matched in any case. A placeholder broken by a line break is left as written.
    t.aux[QStringLiteral("EMAIL_MENSAJE2")] =
        QStringLiteral("Sr. <NOMBRE> (<nombre>):\r\n<Detalle>\r\nPago: <FORMADEPAGO>. <NOM\r\nBRE>");
    // The payment text is keyed by the row's unit with its blanks trimmed, and its own <NOMBRE> is
    // not replaced.
    t.aux[QStringLiteral("FORMADEPAGO_UN_1")] = QStringLiteral("Transferencia <NOMBRE>");
    // A lower-case "si" turns soloMensaje on.
    t.valor[QStringLiteral("EMAIL_SOLOMENSAJE")] = QStringLiteral("si");
    const MensajeCliente m =
        ComponerMensaje(Fila(QStringLiteral("   45"), QStringLiteral("<DETALLE> SRL")), t.fuente());
    const QString detalle = TextoDetalle(Fila(QStringLiteral("   45")));
    // Balance, count and days lose their padding (the balance's leading blanks move to the end).
    // The four lines are joined with CR LF, with none after the last.
    EXPECT_EQ(detalle,
              QStringLiteral("SALDO ACTUAL............................................: 1.234,56       \r\n"
                             "Cantidad de comprobantes pendientes de pago: 3\r\n"
                             "Dias de atraso...............................................: 45\r\n"
                             "Fecha comprobante mas antiguo....................: 01/05/2025"));
    // Values are not searched again: a name holding a placeholder stays as written.
    EXPECT_EQ(m.cuerpo, QStringLiteral("Sr. <DETALLE> SRL (<DETALLE> SRL):\r\n") + detalle +
                            QStringLiteral("\r\nPago: Transferencia <NOMBRE>. <NOM\r\nBRE>"));
    EXPECT_TRUE(m.soloMensaje);
}

// The HTML body's text: the values a customer's data or a stored payment text bring are text,
// never markup; the template's own markup stays as the user wrote it.
TEST(ComponerMensaje, HtmlBodyEscapesTheValuesAndKeepsTheTemplatesMarkup)
{
    Tabla t = TresPlantillas();
    t.aux[QStringLiteral("EMAIL_MENSAJE1")] =
        QStringLiteral("<p>Estimado <b><NOMBRE></b>:</p>\r\n<DETALLE>\r\n<i><FORMADEPAGO></i>");
    // The payment text carries markup characters, quotes and an accented letter.
    t.aux[QStringLiteral("FORMADEPAGO_UN_1")] = QStringLiteral("Banco <Naci\u00F3n> & \"CBU\" 'x'");
    const QString nombre = QStringLiteral("<script>alert(\"x\")</script> & Hijos");
    const MensajeCliente m = ComponerMensaje(Fila(QStringLiteral("5"), nombre), t.fuente());
    const QString detalle = TextoDetalle(Fila(QStringLiteral("5")));
    EXPECT_EQ(m.cuerpo, QStringLiteral("<p>Estimado <b>") + nombre + QStringLiteral("</b>:</p>\r\n") +
                            detalle + QStringLiteral("\r\n<i>Banco <Naci\u00F3n> & \"CBU\" 'x'</i>"));
    // In the HTML body, the name and the payment text have <, >, & and double quotes escaped while
    // single quotes stay. The template's tags and the detail, which holds none of these
    // characters, come through unchanged.
    EXPECT_EQ(
        m.cuerpoHtml,
        QStringLiteral(
            "<p>Estimado <b>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; Hijos</b>:</p>\r\n") +
            detalle + QStringLiteral("\r\n<i>Banco &lt;Naci\u00F3n&gt; &amp; &quot;CBU&quot; 'x'</i>"));
    // The subject is a header, not HTML: the name as it is.
    EXPECT_EQ(m.asunto, QStringLiteral("Asunto 1 ") + nombre);
}

TEST(ComponerMensaje, UnitWithoutPaymentTextGivesOneBlank)
{
    Tabla t = TresPlantillas();
    t.aux[QStringLiteral("EMAIL_MENSAJE1")] = QStringLiteral("[<FORMADEPAGO>]");
    // With no payment text stored for the unit, the store's answer of one blank fills the
    // placeholder. A missing EMAIL_SOLOMENSAJE leaves soloMensaje false.
    const MensajeCliente m = ComponerMensaje(Fila(QStringLiteral("5")), t.fuente());
    EXPECT_EQ(m.cuerpo, QStringLiteral("[ ]"));
    EXPECT_FALSE(m.soloMensaje);
}

class OpcionesDbTest : public core_test::CoreDbTest {};

TEST_F(OpcionesDbTest, FreshDatabaseLoadsBlanksAndFirstSaveWritesTheKeys)
{
    // On a fresh table every key is missing, so each text field loads as the store's single blank.
    OpcionesMensaje o = CargarOpcionesMensaje();
    EXPECT_EQ(o.asunto[0], QStringLiteral(" "));
    EXPECT_EQ(o.mensaje[2], QStringLiteral(" "));
    EXPECT_EQ(o.diasHasta[1], QStringLiteral(" "));
    EXPECT_FALSE(o.soloMensaje);
    // Loaded blanks are saved as empty VALOR. The bodies, header and footer get an empty VALORAUX
    // while the other keys leave it null, and soloMensaje false is written as "NO".
    GrabarOpcionesMensaje(o);
    EXPECT_ROWS(
        "SELECT CLAVE, VALOR, ifnull(VALORAUX,'<null>') FROM TA_CONFIGURACION ORDER BY CLAVE",
        "EMAIL_ASUNTO1||<null>;EMAIL_ASUNTO2||<null>;EMAIL_ASUNTO3||<null>;EMAIL_ASUNTO_VARIOS||<null>;"
        "EMAIL_DIAHASTA1||<null>;EMAIL_DIAHASTA2||<null>;EMAIL_DIAHASTA3||<null>;EMAIL_ENCABEZADO||;"
        "EMAIL_MENSAJE1||;EMAIL_MENSAJE2||;EMAIL_MENSAJE3||;EMAIL_MENSAJE_VARIOS||;EMAIL_PIEDEPAGINA||;"
        "EMAIL_SOLOMENSAJE|NO|<null>;NOTIFICACIONDOC||<null>;RP_CARTACTACTE_PERSONALIZADO||<null>");
}

// Saving the options is one transaction: one commit (one disk sync) for all of their rows, and
// none when no row would change (the unattended run saves them unchanged at every start).
TEST_F(OpcionesDbTest, SavingTheOptionsCommitsOnceAndOnlyWhatChanged)
{
    sqlite3* h = sqlite_ext::NativeHandle(gDB->Cnn().database());
    ASSERT_NE(h, nullptr);
    int commits = 0;
    // The commit hook counts commits on the native handle, and returning 0 lets each commit go
    // ahead.
    sqlite3_commit_hook(
        h,
        [](void* n) {
            ++*static_cast<int*>(n);
            return 0;
        },
        &commits);
    OpcionesMensaje o;
    o.asunto[0] = QStringLiteral("Saldo pendiente");
    o.mensaje[0] = QString();  // an emptied body takes a statement of its own
    o.encabezado = QString(200, QLatin1Char('E'));
    GrabarOpcionesMensaje(o);
    // All option rows go into one commit.
    EXPECT_EQ(commits, 1);
    GrabarOpcionesMensaje(o);  // nothing changed: nothing written
    // Options loaded back compare equal to the stored ones, so saving them writes nothing either.
    GrabarOpcionesMensaje(CargarOpcionesMensaje());
    EXPECT_EQ(commits, 1);
    exec("CREATE TABLE escritas (clave TEXT)");
    // The trigger records each updated key, showing that only changed rows are rewritten.
    exec(
        "CREATE TRIGGER t_upd AFTER UPDATE ON TA_CONFIGURACION BEGIN INSERT INTO escritas VALUES "
        "(NEW.CLAVE); END");
    commits = 0;
    o.asunto[1] = QStringLiteral("Recordatorio");
    o.encabezado = QString(200, QLatin1Char('F'));
    GrabarOpcionesMensaje(o);
    // The hook is cleared while commits is still in scope, so no later commit writes through a
    // dangling pointer.
    sqlite3_commit_hook(h, nullptr, nullptr);
    EXPECT_EQ(commits, 1);
    EXPECT_ROWS("SELECT clave FROM escritas ORDER BY clave", "EMAIL_ASUNTO2;EMAIL_ENCABEZADO");
    const OpcionesMensaje l = CargarOpcionesMensaje();
    EXPECT_EQ(l.asunto[0], QStringLiteral("Saldo pendiente"));
    EXPECT_EQ(l.asunto[1], QStringLiteral("Recordatorio"));
    EXPECT_EQ(l.encabezado, o.encabezado);
}

TEST_F(OpcionesDbTest, SaveAndLoadRoundTripWithLongHeader)
{
    OpcionesMensaje o;
    // The report and document names are trimmed on save.
    o.reporte = QStringLiteral("  MiCarta.RPT ");
    o.documento = QStringLiteral(" doc.pdf ");
    o.asuntoVarios = QStringLiteral("Novedades <NOMBRE>");
    o.mensajeVarios = QStringLiteral("Hola");
    o.encabezado = QString(200, QLatin1Char('E'));
    o.pieDePagina = QStringLiteral("Pie");
    for (int n = 0; n < 3; ++n) {
        o.asunto[n] = QStringLiteral("A%1").arg(n + 1);
        o.mensaje[n] = QStringLiteral("M%1\r\nlinea").arg(n + 1);
        o.diasHasta[n] = QString::number(30 * (n + 1));
    }
    o.soloMensaje = true;
    GrabarOpcionesMensaje(o);
    // A 200-character header keeps its first 150 characters in VALOR and the whole text in
    // VALORAUX, which is what loading reads back.
    EXPECT_ROWS(
        "SELECT length(VALOR), length(VALORAUX) FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_ENCABEZADO'",
        "150|200");
    // In key order, true is stored as "SI" and the two file names without their blanks.
    EXPECT_ROWS(
        "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE IN ('RP_CARTACTACTE_PERSONALIZADO', "
        "'NOTIFICACIONDOC', 'EMAIL_SOLOMENSAJE', 'EMAIL_DIAHASTA2') ORDER BY CLAVE",
        "60;SI;doc.pdf;MiCarta.RPT");
    const OpcionesMensaje l = CargarOpcionesMensaje();
    EXPECT_EQ(l.encabezado, o.encabezado);
    EXPECT_EQ(l.mensaje[1], o.mensaje[1]);
    EXPECT_EQ(l.asunto[2], QStringLiteral("A3"));
    EXPECT_EQ(l.diasHasta[0], QStringLiteral("30"));
    EXPECT_EQ(l.reporte, QStringLiteral("MiCarta.RPT"));
    EXPECT_TRUE(l.soloMensaje);
}

TEST_F(OpcionesDbTest, EmptiedBoxesStayEmpty)
{
    OpcionesMensaje o;
    o.mensaje[0] = QStringLiteral("Cuerpo viejo");
    o.encabezado = QStringLiteral("Encabezado viejo");
    o.pieDePagina = QStringLiteral("Pie viejo");
    o.diasHasta[0] = QStringLiteral("30");
    o.mensajeVarios = QStringLiteral("Varios viejo");
    GrabarOpcionesMensaje(o);
    o.mensaje[0].clear();
    o.encabezado.clear();
    o.pieDePagina.clear();
    o.diasHasta[0].clear();
    o.mensajeVarios.clear();
    GrabarOpcionesMensaje(o);
    const OpcionesMensaje l = CargarOpcionesMensaje();
    // An emptied field loads back empty, not as the single blank a missing key gives.
    EXPECT_EQ(l.mensaje[0], QString());
    EXPECT_EQ(l.encabezado, QString());
    EXPECT_EQ(l.pieDePagina, QString());
    EXPECT_EQ(l.diasHasta[0], QString());
    EXPECT_EQ(l.mensajeVarios, QString());
}

TEST_F(OpcionesDbTest, FocusLossSavesOnlyTemplateBoxes)
{
    // Field names are matched in any case and numbered from 0, so "mensaje1" writes EMAIL_MENSAJE2
    // and "ASUNTO2" writes EMAIL_ASUNTO3.
    EXPECT_TRUE(GrabarCampoPlantilla(QStringLiteral("mensaje1"), QStringLiteral("Cuerpo 2")));
    EXPECT_TRUE(GrabarCampoPlantilla(QStringLiteral("ASUNTO2"), QStringLiteral(" Asunto 3 ")));
    EXPECT_TRUE(GrabarCampoPlantilla(QStringLiteral("PieDePagina"), QString(160, QLatin1Char('p'))));
    // Names outside the template boxes return false and write no row.
    EXPECT_FALSE(GrabarCampoPlantilla(QStringLiteral("ASUNTOVARIOS"), QStringLiteral("x")));
    EXPECT_FALSE(GrabarCampoPlantilla(QStringLiteral("CLIENTE_DESDE"), QStringLiteral("x")));
    // The subject is trimmed into VALOR with a null VALORAUX. The body goes whole into VALORAUX
    // with an empty VALOR, and the 160-character footer keeps 150 of them in VALOR.
    EXPECT_ROWS("SELECT CLAVE, VALOR, length(VALORAUX) FROM TA_CONFIGURACION ORDER BY CLAVE",
                "EMAIL_ASUNTO3|Asunto 3|NULL;EMAIL_MENSAJE2||8;EMAIL_PIEDEPAGINA|" +
                    QString(150, QLatin1Char('p')) + "|160");
    // Emptying a body clears its stored VALORAUX, so it reads back empty.
    GrabarCampoPlantilla(QStringLiteral("MENSAJE1"), QString());
    EXPECT_EQ(CfgAux(QStringLiteral("EMAIL_MENSAJE2")), QString());
}

}  // namespace
