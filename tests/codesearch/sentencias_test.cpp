// The box's statements and text rules: search statements with the typed text as a literal,
// list rows and the code read back, the new code of the direct add, the database name of the
// connection text.

#include <gtest/gtest.h>

#include "codesearch/sentencias_busqueda.h"
#include "support/qstring_printer.h"

using namespace codesearch;

namespace {

// Checks the SQL text built from an EstadoCatalogo and the text rules around it. The typed words
// become a quoted like pattern joined by %. Rows are formatted for the list and the code is read
// back from them. The direct add builds duplicate, maximum-code and insert statements, and a new
// motive gets its eight input rows. The database name is read from a connection text and the
// password is masked in messages. Clientes returns the state ResolverNombre builds for
// VT_CLIENTES; the other tests resolve names into a local state, which some of them reuse.
EstadoCatalogo Clientes()
{
    EstadoCatalogo e;
    ResolverNombre(QStringLiteral("VT_CLIENTES"), e, false);
    return e;
}

// "juan per" becomes '%juan%per%', so both words must appear in that order. The description and
// code columns are both searched, the customer filter is appended, and rows are ordered by
// description, at most 100 of them.
TEST(Sentencias, SearchOfTwoWordsMatchesThemInOrderInDescriptionAndCode)
{
    EXPECT_EQ(SentenciaBusqueda(Clientes(), QStringLiteral("juan per")),
              QStringLiteral(
                  "select top 100 Razon_Social,Codigo from VT_CLIENTES where (Razon_Social like "
                  "'%juan%per%' or Codigo like '%juan%per%' )  and Dada_De_Baja = 0 order by Razon_Social"));
}

// Each single quote is doubled, so "D'ANGELO' or 1=1 --" stays inside the literal as
// '%D''ANGELO''%or%1=1%--%'.
TEST(Sentencias, TypedQuotesStayInsideTheLiteral)
{
    const QString s = SentenciaBusqueda(Clientes(), QStringLiteral("D'ANGELO' or 1=1 --"));
    EXPECT_TRUE(s.contains(QStringLiteral("like '%D''ANGELO''%or%1=1%--%'"))) << s.toStdString();
}

TEST(Sentencias, PriceListAndModelsHaveTheirOwnStatements)
{
    EstadoCatalogo e;
    ResolverNombre(QStringLiteral("V_MA_ARTICULOS"), e, false);
    // With a price list "1", the articles search joins v_ma_precios on idlista, writes the list
    // number padded to four characters ('   1') and appends the SUSPENDIDO filter.
    EXPECT_EQ(SentenciaBusqueda(e, QStringLiteral("tor"), QStringLiteral("1")),
              QStringLiteral(
                  "select top 100 DESCRIPCION, v_ma_articulos.IDarticulo from v_ma_articulos inner join "
                  "v_ma_precios on v_ma_articulos.idarticulo = v_ma_precios.idarticulo and idlista = '   "
                  "1'   where (v_ma_articulos.idarticulo like '%tor%' or Descripcion like '%tor%')  and "
                  "SUSPENDIDO = 0 order by DESCRIPCION "));
    // MA_MODELOS searches and groups by NOMBRE alone, which is both its code and its description
    // column.
    ResolverNombre(QStringLiteral("MA_MODELOS"), e, false);
    EXPECT_EQ(
        SentenciaBusqueda(e, QStringLiteral("a b")),
        QStringLiteral("select top 100 NOMBRE from MA_MODELOS where NOMBRE like '%a%b%'  GROUP BY NOMBRE "));
}

TEST(Sentencias, SeveralDescriptionColumnsAreEachSearched)
{
    EstadoCatalogo e;
    // Each column of the description list gets its own like. PATENTE appears twice because it is
    // also the code column.
    ResolverNombre(QStringLiteral("MA_VEHICULOS"), e, false);
    EXPECT_EQ(SentenciaBusqueda(e, QStringLiteral("ab")),
              QStringLiteral(
                  "select top 100 PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO,PATENTE from MA_VEHICULOS where "
                  "(PATENTE like '%ab%' or TIPO_VEHICULO like '%ab%' or MARCA like '%ab%' or MODELO like "
                  "'%ab%' or TIPO like '%ab%' or PATENTE like '%ab%' )   order by PATENTE"));
}

// A name that fails validation makes all three builders return an empty string, so callers must
// test for empty before running a statement.
TEST(Sentencias, AStatementNeedsPlainNames)
{
    EstadoCatalogo e;
    ResolverNombre(QStringLiteral("TA_X (SELECT 1)"), e, false);
    EXPECT_TRUE(SentenciaBusqueda(e, QStringLiteral("a")).isEmpty());
    EXPECT_TRUE(SentenciaDuplicado(e, QStringLiteral("a")).isEmpty());
    EXPECT_TRUE(
        SentenciaAlta(e, QStringLiteral("1"), QStringLiteral("a"), QString(), QDate(2025, 1, 2)).isEmpty());
}

TEST(Sentencias, RowsAndTheCodeReadBack)
{
    // FilaLista puts 50 spaces between the description and the code.
    const QString fila = FilaLista(QStringLiteral("CLIENTE A"), QStringLiteral("  12"));
    EXPECT_EQ(fila, QStringLiteral("CLIENTE A") + QString(50, QLatin1Char(' ')) + QStringLiteral("  12"));
    EXPECT_EQ(CodigoDeFila(fila), QStringLiteral("12"));
    EXPECT_EQ(DescripcionDeFila(fila), QStringLiteral("CLIENTE A"));
    // The code is the last 15 characters of the right-trimmed row, trimmed again: the 20-character
    // "ABCDEFGHIJ1234567890" loses "ABCDE".
    EXPECT_EQ(CodigoDeFila(FilaLista(QStringLiteral("X"), QStringLiteral("ABCDEFGHIJ1234567890"))),
              QStringLiteral("FGHIJ1234567890"));
    // No code: the tail of the description comes back.
    EXPECT_EQ(CodigoDeFila(FilaLista(QStringLiteral("DISTRIBUIDORA DEL SUR S.A."), QString())),
              QStringLiteral("RA DEL SUR S.A."));
}

// A numeric code is right-aligned to the width ("1" to "   1") or cut to its first characters
// ("12345" to "1234"). "A1" comes back unchanged.
TEST(Sentencias, FmtLeerCodigo)
{
    EXPECT_EQ(FmtLeerCodigo(QStringLiteral("1"), 4), QStringLiteral("   1"));
    EXPECT_EQ(FmtLeerCodigo(QStringLiteral("12345"), 4), QStringLiteral("1234"));
    EXPECT_EQ(FmtLeerCodigo(QStringLiteral("A1"), 4), QStringLiteral("A1"));
    EXPECT_EQ(FmtLeerCodigo(QStringLiteral(" 7 ")), QStringLiteral("  7"));
}

// Each row holds the current maximum code, the width and the expected new code. A null maximum
// starts at 1. "  99" gives " 100". "9999" gives the five-character "10000", because TextoCodigo
// does not cut a code to its width. "9A" gives "  10". Width 25 pads 8 with 24 spaces.
TEST(Sentencias, NextCodeOfTheDirectAdd)
{
    struct {
        QVariant maximo;
        int largo;
        const char* codigo;
    } casos[] = {
        {QVariant(), 4, "   1"},
        {QVariant(QStringLiteral("  99")), 4, " 100"},
        {QVariant(QStringLiteral("9999")), 4, "10000"},
        {QVariant(QStringLiteral("9A")), 4, "  10"},
        {QVariant(QStringLiteral("7")), 25, "                        8"},
    };
    for (const auto& c : casos) {
        const auto n = SiguienteNumero(c.maximo);
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(TextoCodigo(*n, c.largo), QString::fromUtf8(c.codigo));
    }
    // A maximum of eleven nines gives no value, and no add code can be made from it.
    EXPECT_FALSE(SiguienteNumero(QStringLiteral("99999999999")).has_value());
}

TEST(Sentencias, DirectAddStatements)
{
    EstadoCatalogo e;
    ResolverNombre(QStringLiteral("TA_PAISES"), e, false);
    // The duplicate check compares the trimmed DESCRIPCION with the typed text, quotes doubled.
    EXPECT_EQ(
        SentenciaDuplicado(e, QStringLiteral("O'HARA")),
        QStringLiteral("SELECT DESCRIPCION FROM TA_PAISES where ltrim(rtrim(DESCRIPCION)) = 'O''HARA' "));
    // The maximum is taken only over codes starting with a space or '9'.
    EXPECT_EQ(SentenciaMaximoCodigo(e),
              QStringLiteral("SELECT MAX(CODIGO) as CODIGO FROM TA_PAISES where (left(CODIGO,1) = ' ' or "
                             "left(CODIGO,1) = '9') "));
    // DescripcionAlta removes commas and quotes but keeps spaces: "A, B'C" gives "A BC".
    EXPECT_EQ(DescripcionAlta(QStringLiteral("A, B'C")), QStringLiteral("A BC"));
    EXPECT_EQ(
        SentenciaAlta(e, QStringLiteral("   5"), QStringLiteral("URUGUAY"), QString(), QDate(2025, 1, 2)),
        QStringLiteral("INSERT INTO TA_PAISES(CODIGO,DESCRIPCION) VALUES ('   5','URUGUAY')"));
    ResolverNombre(QStringLiteral("V_MA_MANTENIMIENTOS"), e, false);
    // V_MA_MANTENIMIENTOS adds a CUENTA column; the account " 1.1'2 " is trimmed and its quote
    // doubled.
    EXPECT_EQ(SentenciaAlta(e, QStringLiteral("1"), QStringLiteral("X"), QStringLiteral(" 1.1'2 "),
                            QDate(2025, 1, 2)),
              QStringLiteral(
                  "INSERT INTO V_MA_MANTENIMIENTOS(CODIGO,DESCRIPCION, CUENTA) VALUES ('1','X','1.1''2')"));
    ResolverNombre(QStringLiteral("V_TA_CPRA_VTA"), e, false);
    // The table name is lowered after resolving. The extra columns, fixed values and {d
    // 'yyyy-MM-dd'} date are still written, with the lowercase name in the insert.
    e.Tabla = QStringLiteral("v_ta_cpra_vta");
    EXPECT_EQ(
        SentenciaAlta(e, QStringLiteral("   1"), QStringLiteral("CONTADO"), QString(), QDate(2025, 1, 2)),
        QStringLiteral(
            "INSERT INTO v_ta_cpra_vta(IDCOND_CPRA_VTA,DESCRIPCION,CantidadDias,HabilitadoPara,"
            "DtoMaximo,FechaHora_Grabacion) VALUES ('   1','CONTADO',1,'VC',100,{d '2025-01-02'})"));
}

TEST(Sentencias, EightInputRowsOfANewMotive)
{
    QVariantList valores;
    for (int i = 0; i < 30; ++i) valores << QVariant(QStringLiteral("v%1").arg(i));
    // 30 numbered values go in; the code '   7' and the values are repeated across eight inserts
    // whose CondIva runs '   1' to '   8'.
    const QString s = SentenciasInputMotivo(TipoMotivo::Compras, QStringLiteral("   7"), valores);
    EXPECT_EQ(s.count(QStringLiteral(
                  "\r\nINSERT INTO V_TA_Input_Compras                   ([IdMotivoCpra]  ,[CondIva]")),
              8);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(s.contains(QStringLiteral("'   7'  ,'   %1'  ,'v0'").arg(i)));
    EXPECT_TRUE(s.contains(QStringLiteral("  ,[CFI_IVARI2]) vALUES           (")));
    const QString v = SentenciasInputMotivo(TipoMotivo::Ventas, QStringLiteral("   7"), valores);
    EXPECT_EQ(v.count(QStringLiteral(
                  "INSERT INTO [dbo].[V_TA_Input_Ventas] ( [IdMotivoVta] , [CondIva] , [Repuestos]")),
              8);
    EXPECT_TRUE(v.contains(QStringLiteral(" ,[V_DFI_IMPITC]) Values  ( '   7' ,'   1' ,'v0'")));
    // The sales rows end with 'v28', so values up to index 28 are used.
    EXPECT_TRUE(v.endsWith(QStringLiteral(" ,'v28')")));
}

TEST(Sentencias, DatabaseNameOfTheConnectionText)
{
    // The value after "Database", with a space allowed before '=', is returned. A text without a
    // Provider gives an empty name, while an Oracle provider gives no value at all.
    EXPECT_EQ(NombreBaseDatos(QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =EMPRESA;UId=u;Pwd=p;")),
              QStringLiteral("EMPRESA"));
    EXPECT_EQ(NombreBaseDatos(
                  QStringLiteral("Provider=SQLOLEDB;Server=sqlite:/tmp/database/DEMO.db;Database=DEMO;")),
              QStringLiteral("DEMO"));
    EXPECT_EQ(NombreBaseDatos(QStringLiteral("Server=S;Database=EMPRESA")), QString());
    EXPECT_FALSE(NombreBaseDatos(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;")).has_value());
    // OcultarClave replaces the Pwd value of the connection text wherever it appears in the
    // message with ****.
    EXPECT_EQ(OcultarClave(QStringLiteral("login failed: secreto1 rejected"),
                           QStringLiteral("Server=S;Database=E;UId=u;Pwd=secreto1;")),
              QStringLiteral("login failed: **** rejected"));
}

}  // namespace
