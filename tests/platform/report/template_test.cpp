// Reading report files: what an office user may write, and the line an error points at.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "platform/report/impresion_qt.h"
#include "platform/report/report_template.h"
#include "platform/runtime/text_codec.h"
#include "report_fixture.h"

using namespace report;

namespace {

// The letter shipped with the program must parse into one group on Cuenta, A4 paper, its three
// named formulas, a repeating group header, a detail condition and one lookup aliased Cliente.
TEST(ReportTemplate, TheDefaultLetterReads)
{
    Template t;
    QString error;
    ASSERT_TRUE(ParseTemplate(report_testing::ReadRepoFile(QStringLiteral("RP_CartaCtaCte.RPT")), &t, &error))
        << error.toStdString();
    EXPECT_EQ(t.source, QStringLiteral("AUX_MAYORES"));
    ASSERT_EQ(t.groups.size(), 1u);
    EXPECT_EQ(t.groups[0].field.field, QStringLiteral("Cuenta"));
    // The tolerance of half a millimetre allows for rounding in the paper size.
    EXPECT_NEAR(t.paper.width(), 210, 0.5);
    EXPECT_NEAR(t.paper.height(), 297, 0.5);
    EXPECT_TRUE(t.formulas.count(QStringLiteral("encabezado")));
    EXPECT_TRUE(t.formulas.count(QStringLiteral("piedepagina")));
    EXPECT_TRUE(t.formulas.count(QStringLiteral("saldo_actual")));
    EXPECT_TRUE(t.groups[0].header.repeat);
    EXPECT_TRUE(t.detail.condition);
    ASSERT_EQ(t.lookups.size(), 1u);
    EXPECT_EQ(t.lookups[0].alias, QStringLiteral("Cliente"));
}

// The same text is parsed once as UTF-8 and once in the Windows code page, and both must give the
// same template, accented keys and section names included.
TEST(ReportTemplate, AccentsCaseAndTheWindowsCodePage)
{
    const QString text = QStringLiteral(
        "; comentario\n[REPORTE]\r\nOrigen=AUX_MAYORES\r\nPapel=Carta\r\nOrientación=Horizontal\r\n"
        "[Encabezado de Página]\r\nAlto=10\r\nTexto=0,0,50,5 | Negrita, Derecha, tam=12 | Razón social: "
        "{Cliente.X}\r\n[FIN]");
    for (const QByteArray& bytes : {text.toUtf8(), platform::ToAnsi(text)}) {
        Template t;
        QString error;
        ASSERT_TRUE(ParseTemplate(bytes, &t, &error)) << error.toStdString();
        // Papel=Carta turned Horizontal gives 279.4 by 215.9 mm, so the width is the larger side.
        EXPECT_GT(t.paper.width(), t.paper.height());
        EXPECT_NEAR(t.paper.width(), 279.4, 0.5);
        ASSERT_EQ(t.pageHeader.items.size(), 1u);
        const ItemDef& item = t.pageHeader.items[0];
        EXPECT_TRUE(item.bold);
        EXPECT_EQ(item.align, int(Qt::AlignRight));
        EXPECT_EQ(item.size, 12);
        // The content after the second '|' is kept as written, braces included.
        EXPECT_EQ(item.content, QStringLiteral("Razón social: {Cliente.X}"));
    }
}

// The levels of groups: a field of the report or a formula the program passes, the bands of each
// level by its number, and a file on a base keeping the base's bands of the levels it names.
TEST(ReportTemplate, LevelsOfGroups)
{
    Template t;
    QString error;
    // The loader ignores the name it is asked for. Its base declares two levels: level 1 the
    // formula @Grupo, level 2 the field T.NRO. Its unnumbered group header counts as level 1.
    const BaseLoader base = [](const QString&, QByteArray* bytes, QString*) {
        *bytes =
            "[Reporte]\nOrigen=T\nGrupo=@Grupo, {T.NRO}\n[Encabezado de grupo]\nAlto=4\n"
            "[Pie de grupo 2]\nAlto=6\n[Fin]\n";
        return true;
    };
    ASSERT_TRUE(ParseTemplate(
        "[Reporte]\nBase=B.RPT\n[Pie de grupo 1]\nAlto=5\n[Encabezado de grupo 2]\nAlto=3\n[Fin]\n", &t,
        &error, base))
        << error.toStdString();
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[0].formula, QStringLiteral("grupo"));
    EXPECT_TRUE(t.groups[0].field.field.isEmpty());
    EXPECT_EQ(t.groups[1].field.table, QStringLiteral("T"));
    EXPECT_EQ(t.groups[1].field.field, QStringLiteral("NRO"));
    // Heights traced: header 1 (4) and footer 2 (6) come from the base, footer 1 (5) and header 2
    // (3) from the file.
    EXPECT_EQ(t.groups[0].header.height, 4);
    EXPECT_EQ(t.groups[0].footer.height, 5);
    EXPECT_EQ(t.groups[1].header.height, 3);
    EXPECT_EQ(t.groups[1].footer.height, 6);
    // A file that names fewer levels leaves the others out, their bands unused.
    ASSERT_TRUE(ParseTemplate("[Reporte]\nBase=B.RPT\nGrupo={@Otra}\n[Fin]\n", &t, &error, base))
        << error.toStdString();
    // Naming one level still leaves two groups, since the base's bands exist for level 2, but that
    // level is left unused.
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[0].formula, QStringLiteral("otra"));
    EXPECT_FALSE(t.groups[1].used());
    // A base cut short is refused as cut, named by the file built on it.
    const BaseLoader cortada = [](const QString&, QByteArray* bytes, QString*) {
        *bytes = "[Reporte]\nOrigen=T\n[Encabezado de grupo]\nAlto=4\n";
        return true;
    };
    EXPECT_FALSE(ParseTemplate("[Reporte]\nBase=B.RPT\n[Fin]\n", &t, &error, cortada));
    // The error nests the file's Base= line (2) around the base's last line (4).
    EXPECT_EQ(error,
              QStringLiteral("linea 2: reporte base B.RPT: linea 4: falta la linea [Fin] con que termina "
                             "todo reporte; el archivo parece cortado"));
}

TEST(ReportTemplate, MistakesAreReportedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines count from 1, one per '\n'. A [Reporte] without Origen is refused as missing, more
    // than nine Grupo levels are refused, a comment after [Fin] is refused as a cut, and a blank
    // tail is reported at the last line that holds something.
    const std::vector<Case> cases = {
        {"[Detalle]\nAlto=5\n[Fin]\n", "falta la seccion [Reporte]"},
        {"[Reporte]\nTitulo=x\n[Fin]\n", "falta la seccion [Reporte]"},
        {"[Reporte]\nOrigen=T\n[Detalles]\n[Fin]\n", "linea 3: seccion desconocida"},
        {"[Reporte]\nOrigen=T\nPapel=A5\n[Fin]\n", "linea 3: papel desconocido"},
        {"[Reporte]\nOrigen=T\nMargenes=1,2,3\n[Fin]\n", "linea 3: Margenes"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nTexto=1,2,3 | | x\n[Fin]\n",
         "linea 4: se esperaban cuatro numeros"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nTexto=1,2,3,4 | subrayado | x\n[Fin]\n",
         "linea 4: opcion desconocida"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nTexto=1,2,3,4 | color=azulado | x\n[Fin]\n",
         "linea 4: valor no valido"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nFlecha=1,2,3,4\n[Fin]\n", "linea 4: clave desconocida"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nCondicion={T.A} = 'x\n[Fin]\n", "linea 4: texto sin cerrar"},
        {"[Reporte]\nOrigen=T\n[Formulas]\nX={T.A\n[Fin]\n", "linea 4: formula X"},
        {"[Reporte]\nOrigen=T\n[Tabla C]\nOrigen=U\n[Fin]\n", "necesita Origen, Clave y Valor"},
        {"Origen=T\n[Fin]\n", "linea 1: linea fuera de toda seccion"},
        {"[Reporte\n[Fin]\n", "linea 1: falta ']'"},
        {"[Reporte]\nOrigen=T\n[Detalle\nAlto=5\n[Fin]\n", "linea 3: falta ']'"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nAlto=5\nCompro\n[Fin]\n", "linea 5: se esperaba Clave=valor"},
        {"[Reporte]\nOrigen=T\nGrupo=-CUENTA\n[Fin]\n", "linea 3: campo de grupo no valido"},
        {"[Reporte]\nOrigen=T\nGrupo=@, ID\n[Fin]\n", "linea 3: campo de grupo no valido \"@\""},
        {"[Reporte]\nOrigen=T\nGrupo=A,B,C,D,E,F,G,H,I,J\n[Fin]\n", "linea 3: Grupo admite hasta 9 niveles"},
        {"[Reporte]\nOrigen=T\n[Pie de grupo 10]\n[Fin]\n", "linea 3: seccion desconocida"},
        // The end line: a file without it, at a line's end or not, was cut short; nothing follows it.
        {"[Reporte]\nOrigen=T",
         "linea 2: falta la linea [Fin] con que termina todo reporte; el archivo parece cortado"},
        {"[Reporte]\nOrigen=T\n\n  \n", "linea 2: falta la linea [Fin]"},
        {"[Reporte]\nOrigen=T\n[Fi", "linea 3: falta la linea [Fin]"},
        {"[Reporte]\nOrigen=T\n[Fin]\n; nota\n", "linea 4: falta la linea [Fin]"},
        {"[Reporte]\nOrigen=T\n[Fin]\n[Detalle]\nAlto=5\n[Fin]\n",
         "linea 3: [Fin] termina el reporte y le siguen otras lineas"},
        {"", "el archivo esta vacio; el archivo parece cortado"},
        {" \r\n\n", "el archivo esta vacio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Template t;
        QString error;
        // A case's text ends at its terminating NUL, so "" gives an empty array.
        EXPECT_FALSE(ParseTemplate(QByteArray(c.text), &t, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

// The letter cut short at any byte (a copy or a save that stopped halfway) is refused as cut,
// with the file and its last line left: a cut at a line's end too, which leaves whole lines, and
// one inside a line that still reads as a whole one ("Texto=... | Compro"). Only a cut after its
// whole end line leaves the letter as it is.
TEST(ReportTemplate, ALetterCutAnywhereIsRefusedWithItsLastLine)
{
    const QByteArray carta = report_testing::ReadRepoFile(QStringLiteral("RP_CartaCtaCte.RPT"));
    // The length check makes sure there are many cut points to try; the trimmed tail check makes
    // sure nothing but whitespace follows the end line.
    const qsizetype fin = carta.lastIndexOf("[Fin]");
    ASSERT_GT(fin, 2000);
    ASSERT_EQ(carta.mid(fin).trimmed(), QByteArray("[Fin]"));
    QTemporaryDir dir;
    // The file keeps the letter's name because the expected message names it.
    const QString archivo = dir.filePath(QStringLiteral("RP_CartaCtaCte.RPT"));
    int cortesEnFinDeLinea = 0;
    // Every prefix length from 1 byte to one byte short of the whole file is tried.
    for (qsizetype n = 1; n < carta.size(); ++n) {
        const QByteArray cortada = carta.left(n);
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cortada);
        f.close();
        Template t;
        QString error;
        // "[Fin]" is five bytes long, so from fin + 5 onward the whole end line is present and the
        // letter must load.
        if (n >= fin + 5) {
            EXPECT_TRUE(LoadTemplate(archivo, &t, &error)) << n << ": " << error.toStdString();
            continue;
        }
        // The last line that holds something.
        const QList<QByteArray> lineas = cortada.split('\n');
        qsizetype linea = lineas.size();
        while (linea > 0 && lineas[linea - 1].trimmed().isEmpty()) --linea;
        EXPECT_FALSE(LoadTemplate(archivo, &t, &error)) << n;
        EXPECT_EQ(error,
                  QStringLiteral("El reporte RP_CartaCtaCte.RPT no se puede leer: linea %1: falta la linea "
                                 "[Fin] con que termina todo reporte; el archivo parece cortado")
                      .arg(linea))
            << n;
        if (cortada.endsWith('\n')) ++cortesEnFinDeLinea;
    }
    // The threshold proves that cuts ending exactly at a line's end, the case that leaves only
    // whole lines, were tried many times.
    EXPECT_GT(cortesEnFinDeLinea, 90);
}

TEST(ReportTemplate, EveryReportFileOfTheProgramReads)
{
    int count = 0;
    const QString folder = QStringLiteral(SALDOS_SOURCE_DIR "/reports");
    for (QDirIterator it(folder, {QStringLiteral("*.RPT"), QStringLiteral("*.rpt")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        SCOPED_TRACE(file.toStdString());
        Template t;
        QString error;
        EXPECT_TRUE(LoadTemplate(file, &t, &error)) << error.toStdString();
        EXPECT_FALSE(t.source.isEmpty());
        ++count;
    }
    // A minimum count keeps a wrong or empty folder from passing with no files checked.
    EXPECT_GE(count, 40);
}

TEST(ReportTemplate, FormulaCheckOfTheVoucherPrinting)
{
    ImpresionQt imp;
    // An empty list, an empty entry and a doubled quote inside quotes are accepted; an entry
    // without '=' or an expression ending in an operator fails the whole list.
    EXPECT_TRUE(imp.VerificarFormulas({}));
    EXPECT_TRUE(imp.VerificarFormulas(
        {QStringLiteral("Empresa = 'A''s'"), QString(), QStringLiteral("Fecha={V.F}")}));
    EXPECT_FALSE(imp.VerificarFormulas({QStringLiteral("Empresa = 'x'"), QStringLiteral("sin igual")}));
    EXPECT_FALSE(imp.VerificarFormulas({QStringLiteral("Total = {V.F} +")}));
}

}  // namespace
