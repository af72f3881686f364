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

TEST(ReportTemplate, TheDefaultLetterReads)
{
    Template t;
    QString error;
    ASSERT_TRUE(ParseTemplate(report_testing::ReadRepoFile(QStringLiteral("RP_CartaCtaCte.RPT")), &t, &error))
        << error.toStdString();
    EXPECT_EQ(t.source, QStringLiteral("AUX_MAYORES"));
    ASSERT_EQ(t.groups.size(), 1u);
    EXPECT_EQ(t.groups[0].field.field, QStringLiteral("Cuenta"));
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

TEST(ReportTemplate, AccentsCaseAndTheWindowsCodePage)
{
    const QString text = QStringLiteral(
        "; comentario\n[REPORTE]\r\nOrigen=AUX_MAYORES\r\nPapel=Carta\r\nOrientación=Horizontal\r\n"
        "[Encabezado de Página]\r\nAlto=10\r\nTexto=0,0,50,5 | Negrita, Derecha, tam=12 | Razón social: "
        "{Cliente.X}\r\n");
    for (const QByteArray& bytes : {text.toUtf8(), platform::ToAnsi(text)}) {
        Template t;
        QString error;
        ASSERT_TRUE(ParseTemplate(bytes, &t, &error)) << error.toStdString();
        EXPECT_GT(t.paper.width(), t.paper.height());
        EXPECT_NEAR(t.paper.width(), 279.4, 0.5);
        ASSERT_EQ(t.pageHeader.items.size(), 1u);
        const ItemDef& item = t.pageHeader.items[0];
        EXPECT_TRUE(item.bold);
        EXPECT_EQ(item.align, int(Qt::AlignRight));
        EXPECT_EQ(item.size, 12);
        EXPECT_EQ(item.content, QStringLiteral("Razón social: {Cliente.X}"));
    }
}

// The levels of groups: a field of the report or a formula the program passes, the bands of each
// level by its number, and a file on a base keeping the base's bands of the levels it names.
TEST(ReportTemplate, LevelsOfGroups)
{
    Template t;
    QString error;
    const BaseLoader base = [](const QString&, QByteArray* bytes, QString*) {
        *bytes =
            "[Reporte]\nOrigen=T\nGrupo=@Grupo, {T.NRO}\n[Encabezado de grupo]\nAlto=4\n"
            "[Pie de grupo 2]\nAlto=6\n";
        return true;
    };
    ASSERT_TRUE(
        ParseTemplate("[Reporte]\nBase=B.RPT\n[Pie de grupo 1]\nAlto=5\n[Encabezado de grupo 2]\nAlto=3\n",
                      &t, &error, base))
        << error.toStdString();
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[0].formula, QStringLiteral("grupo"));
    EXPECT_TRUE(t.groups[0].field.field.isEmpty());
    EXPECT_EQ(t.groups[1].field.table, QStringLiteral("T"));
    EXPECT_EQ(t.groups[1].field.field, QStringLiteral("NRO"));
    EXPECT_EQ(t.groups[0].header.height, 4);
    EXPECT_EQ(t.groups[0].footer.height, 5);
    EXPECT_EQ(t.groups[1].header.height, 3);
    EXPECT_EQ(t.groups[1].footer.height, 6);
    // A file that names fewer levels leaves the others out, their bands unused.
    ASSERT_TRUE(ParseTemplate("[Reporte]\nBase=B.RPT\nGrupo={@Otra}\n", &t, &error, base))
        << error.toStdString();
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[0].formula, QStringLiteral("otra"));
    EXPECT_FALSE(t.groups[1].used());
}

TEST(ReportTemplate, MistakesAreReportedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"[Detalle]\nAlto=5\n", "falta la seccion [Reporte]"},
        {"[Reporte]\nTitulo=x\n", "falta la seccion [Reporte]"},
        {"[Reporte]\nOrigen=T\n[Detalles]\n", "linea 3: seccion desconocida"},
        {"[Reporte]\nOrigen=T\nPapel=A5\n", "linea 3: papel desconocido"},
        {"[Reporte]\nOrigen=T\nMargenes=1,2,3\n", "linea 3: Margenes"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nTexto=1,2,3 | | x\n", "linea 4: se esperaban cuatro numeros"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nTexto=1,2,3,4 | subrayado | x\n", "linea 4: opcion desconocida"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nTexto=1,2,3,4 | color=azulado | x\n", "linea 4: valor no valido"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nFlecha=1,2,3,4\n", "linea 4: clave desconocida"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nCondicion={T.A} = 'x\n", "linea 4: texto sin cerrar"},
        {"[Reporte]\nOrigen=T\n[Formulas]\nX={T.A\n", "linea 4: formula X"},
        {"[Reporte]\nOrigen=T\n[Tabla C]\nOrigen=U\n", "necesita Origen, Clave y Valor"},
        {"Origen=T\n", "linea 1: linea fuera de toda seccion"},
        {"[Reporte\n", "linea 1: falta ']'"},
        {"[Reporte]\nOrigen=T\n[Detalle\nAlto=5\n", "linea 3: falta ']'"},
        {"[Reporte]\nOrigen=T\n[Detalle]\nAlto=5\nCompro\n", "linea 5: se esperaba Clave=valor"},
        {"[Reporte]\nOrigen=T", "linea 2: la linea no termina con un salto de linea"},
        {"[Reporte]\nOrigen=T\nGrupo=-CUENTA\n", "linea 3: campo de grupo no valido"},
        {"[Reporte]\nOrigen=T\nGrupo=@, ID\n", "linea 3: campo de grupo no valido \"@\""},
        {"[Reporte]\nOrigen=T\nGrupo=A,B,C,D,E,F,G,H,I,J\n", "linea 3: Grupo admite hasta 9 niveles"},
        {"[Reporte]\nOrigen=T\n[Pie de grupo 10]\n", "linea 3: seccion desconocida"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Template t;
        QString error;
        EXPECT_FALSE(ParseTemplate(QByteArray(c.text), &t, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

// The letter cut short at any byte that is not a line's end (a copy or a save that stopped
// halfway) is refused, with the file and the line of the cut, however whole the cut line reads
// ("Texto=... | Compro"); cut at a line's end, the file is whole lines and is read as it is.
TEST(ReportTemplate, ALetterCutInTheMiddleOfALineIsRefusedWithItsLine)
{
    const QByteArray carta = report_testing::ReadRepoFile(QStringLiteral("RP_CartaCtaCte.RPT"));
    ASSERT_GT(carta.size(), 2000);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("RP_CartaCtaCte.RPT"));
    int cortes = 0;
    for (qsizetype n = 1; n < carta.size(); ++n) {
        if (carta[n - 1] == '\n' || carta[n - 1] == '\r') continue;
        const QByteArray cortada = carta.left(n);
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cortada);
        f.close();
        Template t;
        QString error;
        const int linea = int(cortada.count('\n')) + 1;
        // Blanks after the last line end make no line.
        if (cortada.mid(cortada.lastIndexOf('\n') + 1).trimmed().isEmpty()) continue;
        EXPECT_FALSE(LoadTemplate(archivo, &t, &error)) << n;
        EXPECT_TRUE(error.startsWith(
            QStringLiteral("El reporte RP_CartaCtaCte.RPT no se puede leer: linea %1: ").arg(linea)))
            << n << ": " << error.toStdString();
        ++cortes;
    }
    EXPECT_GT(cortes, 2000);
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
    EXPECT_GE(count, 40);
}

TEST(ReportTemplate, FormulaCheckOfTheVoucherPrinting)
{
    ImpresionQt imp;
    EXPECT_TRUE(imp.VerificarFormulas({}));
    EXPECT_TRUE(imp.VerificarFormulas(
        {QStringLiteral("Empresa = 'A''s'"), QString(), QStringLiteral("Fecha={V.F}")}));
    EXPECT_FALSE(imp.VerificarFormulas({QStringLiteral("Empresa = 'x'"), QStringLiteral("sin igual")}));
    EXPECT_FALSE(imp.VerificarFormulas({QStringLiteral("Total = {V.F} +")}));
}

}  // namespace
