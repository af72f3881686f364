// What the voucher reports ask of the report engine, on small tables of a real database: a query
// over joined tables with the selection on any of them, detail bands by row kind, pictures kept
// in fields, subreports by name, report files built on a base, footers at the foot of the page,
// names with blanks, the caller's sort fields, and the copies of one print to one file.

#include <gtest/gtest.h>

#include <functional>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/report/impresion_qt.h"
#include "platform/report/report_template.h"
#include "platform/report/rtf_text.h"
#include "platform/runtime/message_box.h"
#include "report_fixture.h"
#include "support/test_support.h"

using namespace platform;
using namespace report;
using namespace report_testing;

namespace {

QByteArray Png(const QColor& color)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// The texts of each page, in the order they were laid out, joined by "|".
QStringList PageTexts(const Document& doc)
{
    QStringList pages;
    for (const Page& p : doc.pages) {
        QStringList texts;
        for (const Element& e : p.elements)
            if (e.type == Element::Type::Text && !e.text.trimmed().isEmpty()) texts << e.text.trimmed();
        pages << texts.join(u'|');
    }
    return pages;
}

class Engine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new ReportDatabase();
        ASSERT_TRUE(db->ok());
        QSqlQuery q(db->cnn().database());
        const QStringList ddl = {
            QStringLiteral(
                "CREATE TABLE CAB (TC TEXT, NRO TEXT, NOMBRE TEXT, LOGO BLOB, [NUMERO ASIENTO] INTEGER)"),
            QStringLiteral(
                "CREATE TABLE LIN (ID INTEGER PRIMARY KEY, TC TEXT, NRO TEXT, TIPO TEXT, TEXTO TEXT, "
                "IMPORTE REAL)"),
            QStringLiteral("CREATE TABLE OBS (ID INTEGER PRIMARY KEY, TC TEXT, NRO TEXT, TEXTO TEXT)"),
            QStringLiteral(
                "INSERT INTO CAB (TC, NRO, NOMBRE, [NUMERO ASIENTO]) VALUES ('FC', '1', 'O''Brien', 7), "
                "('FC', '2', 'Perez', 8), ('NC', '1', 'Gomez', 9)"),
            QStringLiteral("INSERT INTO LIN (TC, NRO, TIPO, TEXTO, IMPORTE) VALUES "
                           "('FC', '1', '', 'cabecera', NULL), ('FC', '1', 'M', 'Insumos', NULL), "
                           "('FC', '1', 'IN', 'tornillo', 10), ('FC', '1', 'IN', 'tuerca', 5.5), "
                           "('FC', '1', 'XX', 'lote L1', NULL), ('FC', '2', 'IN', 'arandela', 99), "
                           "('NC', '1', 'IN', 'devolucion', 7)"),
            QStringLiteral("INSERT INTO OBS (TC, NRO, TEXTO) VALUES ('FC', '1', 'entregar por la tarde'), "
                           "('FC', '2', 'no es de esta factura'), ('FC', '1', 'llamar antes')"),
        };
        for (const QString& s : ddl)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << q.lastError().text().toStdString();
        QSqlQuery logo(db->cnn().database());
        logo.prepare(QStringLiteral("UPDATE CAB SET LOGO = ? WHERE NRO = '1' AND TC = 'FC'"));
        logo.addBindValue(Png(Qt::red));
        ASSERT_TRUE(logo.exec());
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        SetConnectionProvider([] { return &db->cnn(); });
        imp.pPathSistema = program.path() + u'/';
        imp.Destino = ImpresionReportes::DestinoPantalla;
        // An attended run with a preview: the window destination prints.
        testing_support::ScriptBoxes();
        SetPreviewHook([](std::shared_ptr<const Document>) {});
    }
    void TearDown() override
    {
        SetPreviewHook({});
        SetConnectionProvider({});
    }

    void report(const QString& name, const QString& text)
    {
        testing_support::WriteFile(program.file(name), text.toUtf8());
    }
    // Prints on the window destination (a preview that shows nothing) and gives the document,
    // or an empty one with the error in `why`.
    Document print(const QString& name, const QString& selection, const QStringList& second = {},
                   const QStringList& subreports = {})
    {
        const bool ok = imp.ImprimirReporte(name, second, selection, QString(), QString(), QString(),
                                            QString(), QString(), QString(), subreports.value(0),
                                            subreports.value(1), subreports.value(2));
        why = imp.UltimoError.Description;
        return ok && imp.UltimoDocumento() ? *imp.UltimoDocumento() : Document();
    }

    static inline ReportDatabase* db = nullptr;
    testing_support::ProgramFolderScope program;
    ImpresionQt imp;
    QString why;
};

const char* kVoucher = R"(
[Reporte]
Origen=LIN
Orden=ID
Secciones=TIPO
[Union CAB]
Tipo=Interna
Enlace={CAB.TC} = {LIN.TC} AND {CAB.NRO} = {LIN.NRO}
[Formulas]
Condicion IVA='sin condicion'
[Encabezado de pagina]
Alto=10
Texto=0,0,100,5 | | Cliente: {CAB.NOMBRE} {@Condicion IVA} {CAB.NUMERO ASIENTO}
[Detalle M]
Alto=6
Texto=0,0,100,5 | negrita | == {LIN.TEXTO} ==
[Detalle IN]
Alto=5
Texto=0,0,100,5 | | item {LIN.TEXTO} {LIN.IMPORTE}
[Detalle IN]
Alto=5
Condicion={LIN.IMPORTE} > 6
Texto=0,0,100,5 | | caro {LIN.TEXTO}
[Detalle]
Alto=5
Texto=0,0,100,5 | | otro {LIN.TIPO}:{LIN.TEXTO}
[Pie de reporte]
Alto=5
Texto=0,0,100,5 | | total {Suma(LIN.IMPORTE)}
[Fin]
)";

TEST_F(Engine, SelectionOverJoinedTablesAndBandsByRowKind)
{
    report(QStringLiteral("V.RPT"), QString::fromLatin1(kVoucher));
    const QString fc1 = QStringLiteral("{CAB.TC} = 'FC' AND {CAB.NOMBRE} = 'O''Brien' AND {Lin.NRO} = '1'");
    Document doc = print(QStringLiteral("V"), fc1, {QStringLiteral("Condicion IVA= 'IVA:Responsable'")});
    ASSERT_EQ(doc.pages.size(), 1u) << why.toStdString();
    // Rows of their own kind print their bands (both IN bands where the condition holds); kinds
    // without a band of their own print [Detalle]; the sum counts each printed row once.
    EXPECT_EQ(PageTexts(doc).join(u'#').toStdString(),
              "Cliente: O'Brien IVA:Responsable 7|otro :cabecera|== Insumos ==|item tornillo 10,00|"
              "caro tornillo|item tuerca 5,50|otro XX:lote L1|total 15,50");

    // The caller's sort field comes before the report's own order.
    doc = print(QStringLiteral("V"), fc1, {QStringLiteral("-{LIN.ID}")});
    EXPECT_TRUE(PageTexts(doc).value(0).contains(QStringLiteral("item tuerca 5,50|item tornillo 10,00")))
        << PageTexts(doc).value(0).toStdString();

    // A value is data whatever it holds; a name the query does not have is refused, never read
    // as "every row".
    doc = print(QStringLiteral("V"), QStringLiteral("{CAB.NOMBRE} = 'x'' OR ''1''=''1'"));
    ASSERT_EQ(doc.pages.size(), 1u) << why.toStdString();
    EXPECT_FALSE(PageTexts(doc)[0].contains(QStringLiteral("item"))) << PageTexts(doc)[0].toStdString();
    EXPECT_TRUE(PageTexts(doc)[0].endsWith(QStringLiteral("|total 0,00")));
    for (const QString& bad : {QStringLiteral("{OBS.TC} = 'FC'"), QStringLiteral("{CAB.NOEXISTE} = 1")}) {
        EXPECT_TRUE(print(QStringLiteral("V"), bad).pages.empty()) << bad.toStdString();
        EXPECT_FALSE(why.isEmpty());
    }
}

// A table only the selection reads chooses rows of the source without repeating them.
TEST_F(Engine, TablesOnlyTheSelectionReadsPrintEachRowOnce)
{
    report(QStringLiteral("CABS.RPT"),
           QStringLiteral("[Reporte]\nOrigen=CAB\nOrden=TC,NRO\n"
                          "[Union LIN]\nTipo=Existe\n"
                          "Enlace={LIN.TC} = {CAB.TC} AND {LIN.NRO} = {CAB.NRO}\n"
                          "[Detalle]\nAlto=5\nTexto=0,0,100,5 | | {CAB.TC}{CAB.NRO}\n[Fin]\n"));
    const struct {
        const char* seleccion;
        const char* filas;
    } casos[] = {
        {"", "FC1|FC2|NC1"},
        {"{LIN.TIPO} = 'IN'", "FC1|FC2|NC1"},  // two item lines of FC1, one row
        {"{LIN.TEXTO} = 'tuerca' AND {CAB.TC} = 'FC'", "FC1"},
        {"{CAB.TC} = 'FC' AND ({LIN.IMPORTE} > 50 OR {LIN.TEXTO} LIKE 'tor*')", "FC1|FC2"},
        {"{LIN.TEXTO} = 'nada'", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.seleccion);
        const Document doc = print(QStringLiteral("CABS"), QLatin1String(c.seleccion));
        ASSERT_EQ(doc.pages.size(), 1u) << why.toStdString();
        EXPECT_EQ(PageTexts(doc).value(0), QLatin1String(c.filas));
    }
    // Its fields are not read for the texts.
    report(QStringLiteral("CABS2.RPT"), QStringLiteral("[Reporte]\nOrigen=CAB\n[Union LIN]\nTipo=Existe\n"
                                                       "Enlace={LIN.TC} = {CAB.TC}\n[Detalle]\nAlto=5\n"
                                                       "Texto=0,0,100,5 | | {LIN.TEXTO}\n[Fin]\n"));
    EXPECT_TRUE(print(QStringLiteral("CABS2"), QString()).pages.empty());
}

TEST_F(Engine, PicturesComeFromFieldsAndSubreportsPrintOnlyWhenNamed)
{
    report(QStringLiteral("CON_OBS.RPT"), QStringLiteral(R"(
[Reporte]
Origen=CAB
Orden=NRO
[Detalle]
Alto=20
Texto=0,0,80,5 | | Factura {CAB.NRO}
Imagen=100,0,10,10 | | {CAB.LOGO}
Subreporte=5,6,80,5 | | Observaciones | {OBS.TC} = {CAB.TC} AND {OBS.NRO} = {CAB.NRO}
[Fin]
)"));
    report(QStringLiteral("observaciones.rpt"), QStringLiteral(R"(
[Reporte]
Origen=OBS
Orden=ID
[Detalle]
Alto=5
Texto=0,0,80,5 | | - {OBS.TEXTO} ({CAB.NOMBRE})
[Fin]
)"));
    Document doc = print(QStringLiteral("CON_OBS"), QStringLiteral("{CAB.TC} = 'FC'"), {},
                         {QStringLiteral("OBSERVACIONES")});
    ASSERT_EQ(doc.pages.size(), 1u) << why.toStdString();
    EXPECT_EQ(PageTexts(doc).value(0).toStdString(),
              "Factura 1|- entregar por la tarde (O'Brien)|- llamar antes (O'Brien)|Factura 2|"
              "- no es de esta factura (Perez)");
    // The picture kept in the first voucher's field, stored once as it was (a PNG); the second
    // voucher has none and leaves its place empty.
    ASSERT_EQ(doc.images.size(), 1u);
    EXPECT_EQ(doc.images[0], Png(Qt::red));
    int pictures = 0;
    for (const Element& e : doc.pages[0].elements) pictures += e.type == Element::Type::Image;
    EXPECT_EQ(pictures, 1);

    // Not named by the print: the subreport is left out.
    doc = print(QStringLiteral("CON_OBS"), QStringLiteral("{CAB.TC} = 'FC'"));
    EXPECT_EQ(PageTexts(doc).value(0).toStdString(), "Factura 1|Factura 2");
    // Named but missing, or with a link the subreport cannot read: the print fails and says why.
    report(QStringLiteral("observaciones.rpt"),
           QStringLiteral("[Reporte]\nOrigen=OBS\n[Detalle]\nAlto=5\nTexto=0,0,8,5 | | {OBS.NADA}\n[Fin]\n"));
    EXPECT_TRUE(
        print(QStringLiteral("CON_OBS"), QString(), {}, {QStringLiteral("Observaciones")}).pages.empty());
    EXPECT_TRUE(why.contains(QStringLiteral("Observaciones"))) << why.toStdString();
}

TEST_F(Engine, AReportOnABaseReplacesOnlyWhatItWrites)
{
    report(QStringLiteral("BASE.RPT"), QString::fromLatin1(kVoucher));
    report(QStringLiteral("HIJO.RPT"), QStringLiteral(R"(
; Everything of the base, but the items and the report footer.
[Reporte]
Base=base.rpt
Titulo=Hijo
[Detalle IN]
Alto=5
Texto=0,0,100,5 | | linea {LIN.TEXTO}
[Pie de reporte]
Alto=20
Al pie=Si
Texto=0,0,100,5 | | fin
[Fin]
)"));
    Document doc = print(QStringLiteral("HIJO.RPT"), QStringLiteral("{CAB.TC} = 'FC' AND {LIN.NRO} = '1'"));
    ASSERT_EQ(doc.pages.size(), 1u) << why.toStdString();
    EXPECT_EQ(doc.title, QStringLiteral("Hijo"));
    EXPECT_EQ(PageTexts(doc).value(0).toStdString(),
              "Cliente: O'Brien sin condicion 7|otro :cabecera|== Insumos ==|linea tornillo|linea tuerca|"
              "otro XX:lote L1|fin");
    // The footer stands at the foot of the page's body (A4, 15 mm margins, 20 mm band).
    for (const Element& e : doc.pages[0].elements) {
        if (e.text == u"fin") {
            EXPECT_NEAR(e.rect.top(), 297 - 15 - 20, 0.01);
        }
    }

    struct Case {
        const char* file;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"[Reporte]\nBase=NOESTA.RPT\n[Fin]\n", "NOESTA.RPT"},
        {"[Reporte]\nBase=ciclo.rpt\n[Fin]\n", "demasiados reportes base"},
        {"[Reporte]\nOrigen=LIN\n[Union CAB]\nOrigen=CAB\n[Fin]\n", "necesita su Enlace"},
        {"[Reporte]\nOrigen=LIN\n[Union CAB]\nTipo=Cruzada\n[Fin]\n", "Interna, Izquierda o Existe"},
        {"[Reporte]\nOrigen=LIN\nOrden=+{LIN.ID}, -{\n[Fin]\n", "campo de orden no valido"},
        {"[Reporte]\nOrigen=LIN\n[Detalle]\nSubreporte=0,0,1,1 | | X | {A.B} =\n[Fin]\n",
         "vinculo del subreporte"},
        {"[Reporte]\nOrigen=LIN\n[Detalle]\nImagen=0,0,1,1 | | {LIN.X} + 1\n[Fin]\n",
         "se esperaba un archivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        report(QStringLiteral("CICLO.RPT"), QString::fromLatin1(c.file));
        EXPECT_TRUE(print(QStringLiteral("CICLO.RPT"), QString()).pages.empty());
        EXPECT_TRUE(why.contains(QLatin1String(c.error))) << why.toStdString();
    }
}

TEST_F(Engine, TextFunctionsConditionalValuesAndSumsOfFormulas)
{
    report(QStringLiteral("G.RPT"), QStringLiteral(R"(
[Reporte]
Origen=LIN
Orden=ID
[Formulas]
Corto=Left({LIN.TEXTO}, 3) & '|' & Mid({LIN.TEXTO}, 2, 3) & '|' & Right({LIN.TEXTO}, 2) & '|' & Mid({LIN.TEXTO}, 5)
Caro=IIf({LIN.IMPORTE} > 6, {LIN.IMPORTE}, '')
[Detalle]
Alto=5
Condicion=NOT IsNull({LIN.IMPORTE})
Texto=0,0,100,5 | | {@Corto} [{@Caro}]
[Pie de reporte]
Alto=5
Texto=0,0,100,5 | | caros {Suma(@Caro)} todos {Suma(LIN.IMPORTE)}
[Fin]
)"));
    // The selection may cut a field too: Mid and Left reach the database as SUBSTRING.
    const Document doc = print(
        QStringLiteral("G"), QStringLiteral("Mid({LIN.TEXTO}, 2, 2) = 'or' OR Left({LIN.TEXTO}, 3) = 'ara'"));
    ASSERT_EQ(doc.pages.size(), 1u) << why.toStdString();
    EXPECT_EQ(PageTexts(doc)[0].toStdString(),
              "tor|orn|lo|illo [10,00]|ara|ran|la|dela [99,00]|caros 109,00 todos 109,00");
    EXPECT_TRUE(print(QStringLiteral("G"), QStringLiteral("Right({LIN.TEXTO}, 2) = 'ca'")).pages.empty());
    EXPECT_TRUE(why.contains(QStringLiteral("Right"))) << why.toStdString();
}

// Groups of two levels: the outer one on the field the program names in a formula, the inner
// one on the report's own field, each with its header and its footer's sums.
const char* kGrupos = R"(
[Reporte]
Origen=LIN
Orden=ID
Grupo=@Grupo, NRO
[Formulas]
Grupo=''
[Encabezado de grupo]
Alto=5
Texto=0,0,100,5 | | G {@Grupo}
[Pie de grupo]
Alto=5
Texto=0,0,100,5 | | fin G {Suma(LIN.IMPORTE)}
[Encabezado de grupo 2]
Alto=5
Texto=0,0,100,5 | | N {LIN.NRO}
[Pie de grupo 2]
Alto=5
Texto=0,0,100,5 | | fin N {Suma(LIN.IMPORTE)}
[Detalle]
Alto=5
Condicion=NOT IsNull({LIN.IMPORTE})
Texto=0,0,100,5 | | {LIN.TEXTO}
[Pie de reporte]
Alto=5
Texto=0,0,100,5 | | total {Suma(LIN.IMPORTE)}
[Fin]
)";

TEST_F(Engine, GroupsOnTheFieldTheProgramNames)
{
    report(QStringLiteral("GRUPOS.RPT"), QString::fromLatin1(kGrupos));
    const char* soloNumero =
        "N 1|tornillo|tuerca|devolucion|fin N 22,50|N 2|arandela|fin N 99,00|total 121,50";
    const struct {
        const char* formula;
        const char* textos;
    } casos[] = {
        {"", soloNumero},  // the report's own empty text: no outer level
        {"Grupo=", soloNumero},
        {"Grupo = {LIN.TC}",
         "G FC|N 1|tornillo|tuerca|fin N 15,50|N 2|arandela|fin N 99,00|fin G 114,50|"
         "G NC|N 1|devolucion|fin N 7,00|fin G 7,00|total 121,50"},
        {"Grupo={cab.nombre}",  // a field of a joined table
         "G Gomez|N 1|devolucion|fin N 7,00|fin G 7,00|G O'Brien|N 1|tornillo|tuerca|fin N 15,50|fin G 15,50|"
         "G Perez|N 2|arandela|fin N 99,00|fin G 99,00|total 121,50"},
        {"Grupo = {Lin.Nro}", soloNumero},  // the inner level's field: it prints once
    };
    report(QStringLiteral("GRUPOS_CAB.RPT"),
           QString::fromLatin1(kGrupos).replace(
               QStringLiteral("[Formulas]\n"),
               QStringLiteral(
                   "[Union CAB]\nEnlace={CAB.TC} = {LIN.TC} AND {CAB.NRO} = {LIN.NRO}\n[Formulas]\n")));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        const QStringList formulas = *c.formula ? QStringList{QLatin1String(c.formula)} : QStringList{};
        const Document doc = print(QStringLiteral("GRUPOS_CAB"), QString(), formulas);
        ASSERT_EQ(doc.pages.size(), 1u) << why.toStdString();
        EXPECT_EQ(PageTexts(doc).value(0).toStdString(), c.textos);
    }
    // An inner level without bands still is the group: the outer level on its field prints nothing.
    QString sinBandas = QString::fromLatin1(kGrupos);
    sinBandas.truncate(sinBandas.indexOf(QStringLiteral("[Encabezado de grupo 2]")));
    sinBandas += QStringLiteral(
        "[Detalle]\nAlto=5\nCondicion=NOT IsNull({LIN.IMPORTE})\n"
        "Texto=0,0,100,5 | | {LIN.TEXTO}\n[Fin]\n");
    report(QStringLiteral("GRUPOS_SIN.RPT"), sinBandas);
    for (const auto& [formula, textos] :
         {std::pair{"Grupo = {LIN.TC}",
                    "G FC|tornillo|tuerca|arandela|fin G 114,50|G NC|devolucion|fin G 7,00"},
          std::pair{"Grupo = {LIN.NRO}", "tornillo|tuerca|devolucion|arandela"}}) {
        SCOPED_TRACE(formula);
        const Document doc = print(QStringLiteral("GRUPOS_SIN"), QString(), {QLatin1String(formula)});
        ASSERT_EQ(doc.pages.size(), 1u) << why.toStdString();
        EXPECT_EQ(PageTexts(doc).value(0).toStdString(), textos);
    }

    // Anything but a field of the report's own tables is refused, never evaluated or sorted on.
    for (const char* mala :
         {"Grupo = 'LIN.TC'", "Grupo = {LIN.TC} & 'x'", "Grupo = {@Otra}", "Grupo = {LIN.NOEXISTE}",
          "Grupo = {OBS.TC}", "Grupo = {Configuracion.NOMBRE}", "Grupo = UpperCase({LIN.TC})"}) {
        SCOPED_TRACE(mala);
        EXPECT_TRUE(print(QStringLiteral("GRUPOS"), QString(), {QLatin1String(mala)}).pages.empty());
        EXPECT_TRUE(why.contains(QStringLiteral("Grupo"))) << why.toStdString();
    }
    QSqlQuery q(db->cnn().database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM LIN")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
}

// A group on a date holds the whole day whatever the hour; the headers of every open level repeat
// at the top of a new page.
TEST_F(Engine, GroupsOfADayAndHeadersRepeatedOnEachPage)
{
    QSqlQuery q(db->cnn().database());
    for (const char* sql :
         {"CREATE TABLE MOV (ID INTEGER PRIMARY KEY, FECHA DATETIME, CLASE TEXT, IMPORTE REAL)",
          "INSERT INTO MOV (FECHA, CLASE, IMPORTE) VALUES ('2026-03-01 09:00:00', 'A', 1), "
          "('2026-03-01 12:00:00', 'B', 2), ('2026-03-01 17:30:00', 'A', 4), "
          "('2026-03-02 00:00:00', 'A', 8)"})
        ASSERT_TRUE(q.exec(QLatin1String(sql))) << q.lastError().text().toStdString();
    report(QStringLiteral("DIAS.RPT"), QStringLiteral(R"(
[Reporte]
Origen=MOV
Orden=ID
Grupo=@Encabezado, CLASE
[Formulas]
Encabezado=''
[Encabezado de grupo]
Alto=5
Repetir=Si
Texto=0,0,100,5 | | dia {@Encabezado}
[Pie de grupo]
Alto=5
Texto=0,0,100,5 | | fin dia {Suma(MOV.IMPORTE)}
[Encabezado de grupo 2]
Alto=5
Repetir=Si
Texto=0,0,100,5 | | clase {MOV.CLASE}
[Detalle]
Alto=100
Texto=0,0,100,5 | | {MOV.IMPORTE}
[Fin]
)"));
    const Document doc =
        print(QStringLiteral("DIAS"), QString(), {QStringLiteral("Encabezado = {MOV.FECHA}")});
    // Sorted by the hour, the second day's class A would have split the first day's class A.
    ASSERT_EQ(doc.pages.size(), 2u) << why.toStdString();
    EXPECT_EQ(PageTexts(doc).join(u'#').toStdString(),
              "dia 01/03/2026|clase A|1,00|4,00|clase B#"
              "dia 01/03/2026|clase B|2,00|fin dia 7,00|dia 02/03/2026|clase A|8,00|fin dia 8,00");
}

// A subreport with no row to show prints nothing, not even its heading: no rows at all, or rows
// that none of its detail bands prints.
TEST_F(Engine, AnEmptySubreportPrintsNothing)
{
    report(QStringLiteral("CAB_SUBS.RPT"), QStringLiteral(R"(
[Reporte]
Origen=CAB
Orden=TC,NRO
[Detalle]
Alto=6
Texto=0,0,80,5 | | {CAB.TC} {CAB.NRO}
Subreporte=5,6,80,5 | | Notas | {OBS.TC} = {CAB.TC} AND {OBS.NRO} = {CAB.NRO}
Subreporte=5,6,80,5 | | Caros | {LIN.TC} = {CAB.TC} AND {LIN.NRO} = {CAB.NRO}
[Fin]
)"));
    report(QStringLiteral("Notas.rpt"),
           QStringLiteral("[Reporte]\nOrigen=OBS\nOrden=ID\n"
                          "[Encabezado de reporte]\nAlto=5\nTexto=0,0,80,5 | | Notas:\n"
                          "[Detalle]\nAlto=5\nTexto=0,0,80,5 | | - {OBS.TEXTO}\n[Fin]\n"));
    report(
        QStringLiteral("Caros.rpt"),
        QStringLiteral("[Reporte]\nOrigen=LIN\nOrden=ID\n"
                       "[Encabezado de reporte]\nAlto=5\nTexto=0,0,80,5 | | Caros:\n"
                       "[Detalle]\nAlto=5\nCondicion={LIN.IMPORTE} > 50\nTexto=0,0,80,5 | | * {LIN.TEXTO}\n"
                       "[Pie de reporte]\nAlto=5\nTexto=0,0,80,5 | | fin caros\n[Fin]\n"));
    const Document doc =
        print(QStringLiteral("CAB_SUBS"), QString(), {}, {QStringLiteral("Notas"), QStringLiteral("Caros")});
    ASSERT_EQ(doc.pages.size(), 1u) << why.toStdString();
    EXPECT_EQ(PageTexts(doc).value(0).toStdString(),
              "FC 1|Notas:|- entregar por la tarde|- llamar antes|FC 2|Notas:|- no es de esta factura|Caros:|"
              "* arandela|fin caros|NC 1");
}

TEST(RtfText, FormattedTextsPrintAsTheirPlainText)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("{\\rtf1\\ansi Revisión de frenos}"), QStringLiteral("Revisión de frenos")},
        {QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                        "\\f0\\fs20 Cambio de \\b aceite\\b0\\par Filtro\\'e1 \\{x\\}\\par}"),
         QStringLiteral("Cambio de aceite\nFiltroá {x}")},
        {QStringLiteral("{\\rtf1 a\\u241?o}"), QStringLiteral("año")},
        {QStringLiteral("{\\rtf1 {\\*\\generator Riched20;}texto}"), QStringLiteral("texto")},
        {QStringLiteral("sin formato {\\b}"), QStringLiteral("sin formato {\\b}")},
    };
    for (const auto& [rtf, text] : cases) EXPECT_EQ(RtfToText(rtf), text) << rtf.toStdString();
}

TEST_F(Engine, CopiesPrintedToOneFileUntilTheClosingCall)
{
    report(QStringLiteral("V.RPT"), QString::fromLatin1(kVoucher));
    const QString pdf = program.file(QStringLiteral("copias.pdf"));
    imp.Destino = ImpresionReportes::DestinoArchivo;
    imp.AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), 31);
    // The component's formula list goes with every print; each print's own formulas come after.
    imp.AsignarFormulas({QStringLiteral("Condicion IVA = 'lista'"), QString()}, 0);
    const QString sel = QStringLiteral("{CAB.TC} = 'NC'");
    for (const char* copia : {"ORIGINAL", "DUPLICADO", "TRIPLICADO"})
        ASSERT_TRUE(imp.ImprimirReporte(QStringLiteral("V"), {}, sel, QString(),
                                        QStringLiteral("Condicion IVA = '%1'").arg(QLatin1String(copia))))
            << imp.UltimoError.Description.toStdString();
    QStringList pages = PdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Gomez ORIGINAL")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Gomez TRIPLICADO")));
    imp.CompletarImpresion(30);
    ASSERT_TRUE(imp.ImprimirReporte(QStringLiteral("V"), {}, sel, QString()));
    pages = PdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Gomez lista")));
}

// A number compared with a column that holds texts compares as the suite's database does: the
// text taken as a number. A whole number is never "1.0" (SQLite compared '1' with '1.0').
TEST_F(Engine, ANumberComparedWithATextColumnComparesAsNumbers)
{
    QSqlQuery q(db->cnn().database());
    for (const char* sql :
         {"CREATE TABLE SUCS (ID INTEGER PRIMARY KEY, SUC VARCHAR(6), CANT INTEGER, ETIQ TEXT, MARCA BIT)",
          "CREATE VIEW V_SUCS AS SELECT ID, SUC, CANT, ETIQ, MARCA, SUC || '' AS CALC FROM SUCS",
          "INSERT INTO SUCS (ID, SUC, CANT, ETIQ, MARCA) VALUES (1, '1', 1, 'N1', 1), (2, '01', 2, 'x', 0), "
          "(3, ' 1', 3, 'x', 1), (4, '2', 10, 'x', 0), (5, '10', NULL, 'x', 0), (6, '', 0, 'x', 0), "
          "(7, NULL, NULL, NULL, 0)"})
        ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql << q.lastError().text().toStdString();
    report(QStringLiteral("SUCS.RPT"),
           QStringLiteral("[Reporte]\nOrigen=V_SUCS\nOrden=ID\n[Formulas]\nUno=1\n"
                          "[Detalle]\nAlto=5\nTexto=0,0,20,5 | | {V_SUCS.ID}\n[Fin]\n"));
    const struct {
        const char* seleccion;
        const char* ids;
    } casos[] = {
        {"{V_SUCS.SUC} >= 1 AND {V_SUCS.SUC} <= 1", "1|2|3"},  // the branch office 1 to 1
        {"{V_SUCS.SUC} >= 1", "1|2|3|4|5"},
        {"{V_SUCS.SUC} = 10", "5"},
        {"{V_SUCS.SUC} < 2 AND {V_SUCS.SUC} > -1", "1|2|3|6"},  // a blank text is 0
        {"1 <= {V_SUCS.SUC} AND 2 > {V_SUCS.SUC}", "1|2|3"},
        {"{V_SUCS.SUC} = {@Uno}", "1|2|3"},
        {"{V_SUCS.SUC} >= 1.5", "4|5"},
        {"{V_SUCS.CALC} = 1", "1|2|3"},  // a view's computed column, of no declared type
        {"{V_SUCS.SUC} = '01'", "2"},    // a text still compares as a text
        // Number columns compare as before.
        {"{V_SUCS.CANT} >= 2 AND {V_SUCS.CANT} <= 3", "2|3"},
        {"{V_SUCS.MARCA} = 1", "1|3"},
        // A whole number joined to a text.
        {"{V_SUCS.ETIQ} = 'N' & 1", "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.seleccion);
        const Document doc = print(QStringLiteral("SUCS"), QLatin1String(c.seleccion));
        ASSERT_FALSE(doc.pages.empty()) << why.toStdString();
        EXPECT_EQ(PageTexts(doc).join(u'#'), QLatin1String(c.ids));
    }

    // A formula worked out row by row reads a text as a number the same way.
    report(QStringLiteral("SUCB.RPT"),
           QStringLiteral("[Reporte]\nOrigen=V_SUCS\nOrden=ID\n[Formulas]\n"
                          "Es=IIf({V_SUCS.SUC} = 1, 'uno', IIf({V_SUCS.SUC} = 0, 'cero', ''))\n"
                          "[Detalle]\nAlto=5\nTexto=0,0,20,5 | | {V_SUCS.ID} {@Es}\n[Fin]\n"));
    EXPECT_EQ(PageTexts(print(QStringLiteral("SUCB"), QString())).join(u'#').toStdString(),
              "1 uno|2 uno|3 uno|4|5|6 cero|7");
}

// A print that is abandoned (its caller returns without the closing call) leaves nothing: the
// file it was writing goes, and whatever the next call is, no page of it reaches a later print.
TEST_F(Engine, AnAbandonedPrintLeavesNothingBehind)
{
    report(QStringLiteral("V.RPT"), QString::fromLatin1(kVoucher));
    const QString pdf = program.file(QStringLiteral("abandonado.pdf"));
    const QString otro = program.file(QStringLiteral("otro.pdf"));
    const QString nc = QStringLiteral("{CAB.TC} = 'NC'");
    const QString fc2 = QStringLiteral("{CAB.TC} = 'FC' AND {CAB.NRO} = '2'");
    const struct {
        const char* siguiente;
        std::function<void()> llamada;
        const char* paginas;  // what the file holds after the next call
    } casos[] = {
        {"nothing", [] {}, nullptr},
        {"the next voucher to the same file",
         [&] { ASSERT_TRUE(imp.ImprimirReporte(QStringLiteral("V"), {}, fc2, QString())); }, "Perez"},
        {"a closing call, then the next voucher",
         [&] {
             imp.CompletarImpresion(30);
             ASSERT_TRUE(imp.ImprimirReporte(QStringLiteral("V"), {}, fc2, QString()));
         },
         "Perez"},
        {"a print to another file, then back to this one",
         [&] {
             imp.AsignarPropiedad(QStringLiteral("PrintFileName"), otro);
             ASSERT_TRUE(imp.ImprimirReporte(QStringLiteral("V"), {}, fc2, QString()));
             imp.AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
             ASSERT_TRUE(imp.ImprimirReporte(QStringLiteral("V"), {}, fc2, QString()));
         },
         "Perez"},
    };
    imp.Destino = ImpresionReportes::DestinoArchivo;
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), 31);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.siguiente);
        imp.AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
        // The ORIGINAL of a credit note printed, the caller abandons at its DUPLICADO.
        ASSERT_TRUE(imp.ImprimirReporte(QStringLiteral("V"), {}, nc, QString()));
        ASSERT_TRUE(QFile::exists(pdf));
        imp.DescartarImpresion();
        EXPECT_FALSE(QFile::exists(pdf));
        c.llamada();
        if (!c.paginas) {
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        QStringList nombres;
        for (const QString& page : PdfText(pdf).split(u'\f', Qt::SkipEmptyParts))
            nombres << (page.contains(QStringLiteral("Gomez")) ? QStringLiteral("Gomez")
                                                               : QStringLiteral("Perez"));
        EXPECT_EQ(nombres.join(u'#'), QLatin1String(c.paginas));
        imp.CompletarImpresion(30);
        QFile::remove(pdf);
    }
}

// Asked to (the voucher printing asks), a print whose selection picks no row prints nothing
// and says so; a list of no rows still prints when not asked.
TEST_F(Engine, ASelectionThatPicksNoRowPrintsNothingWhenAsked)
{
    report(QStringLiteral("V.RPT"), QString::fromLatin1(kVoucher));
    const QString pdf = program.file(QStringLiteral("nada.pdf"));
    imp.Destino = ImpresionReportes::DestinoArchivo;
    imp.AsignarPropiedad(QStringLiteral("PrintFileName"), pdf);
    imp.AsignarPropiedad(QStringLiteral("PrintFileType"), 31);
    const struct {
        bool soloConFilas;
        const char* seleccion;
        bool impreso;
    } casos[] = {
        {false, "{CAB.TC} = 'FC' AND {CAB.NRO} = '99999999'", true},
        {true, "{CAB.TC} = 'FC' AND {CAB.NRO} = '99999999'", false},
        {true, "{CAB.TC} = 'NC'", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.seleccion) + (c.soloConFilas ? " only with rows" : ""));
        imp.SoloConFilas = c.soloConFilas;
        EXPECT_EQ(imp.ImprimirReporte(QStringLiteral("V"), {}, QLatin1String(c.seleccion), QString()),
                  c.impreso);
        EXPECT_EQ(QFile::exists(pdf), c.impreso);
        EXPECT_EQ(imp.UltimoError.Number, c.impreso ? 0 : ImpresionReportes::ErrorSinFilas);
        imp.CompletarImpresion(30);
        QFile::remove(pdf);
    }
    imp.SoloConFilas = false;
}

// The window destination with no window to show the report in prints nothing and says so.
TEST_F(Engine, TheScreenWithoutAWindowIsNotPrinted)
{
    report(QStringLiteral("V.RPT"), QString::fromLatin1(kVoucher));
    const QString nc = QStringLiteral("{CAB.TC} = 'NC'");
    int mostrados = 0;
    const struct {
        const char* caso;
        bool vista;        // a preview is installed
        bool desatendido;  // the unattended run's answerer is installed
        bool impreso;
    } casos[] = {
        {"a preview", true, false, true},
        {"no preview", false, false, false},
        {"an unattended run", true, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mostrados = 0;
        if (c.vista)
            SetPreviewHook([&](std::shared_ptr<const Document>) { ++mostrados; });
        else
            SetPreviewHook({});
        if (c.desatendido) SetMessageBoxAnswerer(std::make_shared<UnattendedAnswerer>());
        EXPECT_EQ(imp.ImprimirReporte(QStringLiteral("V"), {}, nc, QString()), c.impreso);
        EXPECT_EQ(mostrados, c.impreso ? 1 : 0);
        if (!c.impreso) {
            EXPECT_FALSE(imp.UltimoError.Description.isEmpty());
        }
        testing_support::ScriptBoxes();
    }
}

}  // namespace
