// The lookup-definition file: the default records byte for byte, appending and finding records.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "lookup/lib_cls_cons3.h"
#include "lookup/mascara_consulta.h"
#include "support/test_support.h"

using namespace lookup;

namespace {

// Tests for the lookup-definition file: CrearMascarasConsultas writes the default file at the path
// held in gConsultas, BuscarMascara finds a record by table name, AgregarMascaras appends records,
// and LeerRegistroMascara splits one record into its fields. The helpers rebuild the expected
// layout by hand. Each record is the name padded to 100 bytes, the table to 100, the fields to
// 500, an empty 500-byte part, then CRLF, so every record is 1202 bytes long. Each test gets a
// fresh temporary folder, so the path in gConsultas has to be set before each create call.
QByteArray Relleno(const QByteArray& valor, int ancho)
{
    return valor + QByteArray(ancho - valor.size(), ' ');
}

// The parts add up to 100 + 100 + 500 + 500 + 2 = 1202 bytes, the stride the offsets below rely
// on.
QByteArray Registro(const QByteArray& nombre, const QByteArray& tabla, const QByteArray& campos)
{
    return Relleno(nombre, 100) + Relleno(tabla, 100) + Relleno(campos, 500) + Relleno("", 500) + "\r\n";
}

class MascaraConsultaTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    // This line needs dir_ to exist first, and it does because dir_ is declared above it.
    QString ruta_ = dir_.filePath(QStringLiteral("consultas.qvt"));
};

TEST_F(MascaraConsultaTest, DefaultFileMatchesTheRecordLayoutByteForByte)
{
    gConsultas->gRutaMascaraConsultas = ruta_;
    QString error;
    ASSERT_TRUE(CrearMascarasConsultas(&error)) << error.toStdString();

    QByteArray esperado;
    esperado += Registro("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|");
    esperado += Registro("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|");
    esperado += Registro("PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|");
    esperado += Registro("CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|");
    esperado += Registro("VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|");
    esperado += Registro("TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|");
    esperado += Registro("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|");
    esperado += Registro("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|");
    esperado += Registro("TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|");
    esperado += Registro("UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|");
    esperado += Registro("DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|");

    const QByteArray escrito = testing_support::ReadFile(ruta_);
    // Eleven default records at 1202 bytes each give 11 × 1202 = 13222 bytes.
    ASSERT_EQ(escrito.size(), 13222);
    EXPECT_EQ(escrito, esperado);
    // Record 2 starts at byte 1202: its fields at their offsets.
    EXPECT_EQ(escrito.mid(1202, 8), QByteArray("CLIENTES"));
    EXPECT_EQ(escrito.mid(1202 + 100, 11), QByteArray("VT_CLIENTES"));
    EXPECT_EQ(escrito.mid(1202 + 200, 30), QByteArray("|RAZON_SOCIAL|CODIGO|CONTACTO|"));
    // The CRLF sits at offset 1200 of a record, right after the four parts of 100 + 100 + 500 +
    // 500 bytes.
    EXPECT_EQ(escrito.mid(1202 + 1200, 2), QByteArray("\r\n"));
}

TEST_F(MascaraConsultaTest, LookupIgnoresPaddingCaseAndControlBytes)
{
    gConsultas->gRutaMascaraConsultas = ruta_;
    ASSERT_TRUE(CrearMascarasConsultas());
    // The key has spaces around it and is lower case, yet it still finds the record stored as
    // V_TA_Tareas.
    const auto tareas = BuscarMascara(ruta_, QStringLiteral(" v_ta_tareas "));
    ASSERT_TRUE(tareas.has_value());
    EXPECT_EQ(tareas->Nombre.trimmed(), QStringLiteral("TAREAS"));
    EXPECT_EQ(tareas->Campos.trimmed(), QStringLiteral("|Descripcion|IdTarea|"));
    // A table that is in no record, and a file that does not exist, both give an empty optional
    // rather than an error.
    EXPECT_FALSE(BuscarMascara(ruta_, QStringLiteral("V_MV_TROPA")).has_value());
    EXPECT_FALSE(BuscarMascara(dir_.filePath(QStringLiteral("missing.qvt")), QStringLiteral("VT_CLIENTES"))
                     .has_value());

    // A table name padded with NUL and 0xFF bytes still matches; the first record wins.
    MascaraConsulta raro{
        QStringLiteral("X"), QStringLiteral("VT_RARO") + QChar(0) + QChar(255), QStringLiteral("|A|"), {}};
    MascaraConsulta segundo{QStringLiteral("Y"), QStringLiteral("VT_RARO"), QStringLiteral("|B|"), {}};
    // Both records are appended after the eleven defaults, and both table names reduce to vt_raro
    // once the padding and control bytes are stripped.
    ASSERT_TRUE(AgregarMascaras(ruta_, {raro, segundo}));
    const auto encontrado = BuscarMascara(ruta_, QStringLiteral("vt_raro"));
    ASSERT_TRUE(encontrado.has_value());
    EXPECT_EQ(encontrado->Campos.trimmed(), QStringLiteral("|A|"));
}

TEST_F(MascaraConsultaTest, AppendOverwritesAPartialRecordAndCutsLongValues)
{
    // One full record followed by 300 stray bytes. The append starts at the 1202-byte boundary, so
    // it overwrites the partial record instead of writing after it.
    testing_support::WriteFile(ruta_, QByteArray(1202, 'a') + QByteArray(300, 'b'));
    MascaraConsulta largo{
        QStringLiteral("LARGO"), QStringLiteral("T_LARGO"), QString(600, QLatin1Char('c')), {}};
    // The 600-character fields value is longer than its 500-byte slot.
    ASSERT_TRUE(AgregarMascaras(ruta_, {largo}));
    const QByteArray bytes = testing_support::ReadFile(ruta_);
    // The file ends with exactly two records, so none of the 300 stray bytes remain.
    ASSERT_EQ(bytes.size(), 2 * 1202);
    const MascaraConsulta leido = LeerRegistroMascara(bytes.mid(1202, 1202));
    // The value is cut to the 500 bytes of the fields slot.
    EXPECT_EQ(leido.Campos, QString(500, QLatin1Char('c')));
    // The Filtro value was left empty, so its slot is written as 500 spaces.
    EXPECT_EQ(leido.Filtro, QString(500, QLatin1Char(' ')));
    EXPECT_EQ(bytes.right(2), QByteArray("\r\n"));
}

TEST_F(MascaraConsultaTest, UnwritableFolderFails)
{
    // The parent folders do not exist, so the create fails and fills in the error text instead of
    // leaving it blank.
    gConsultas->gRutaMascaraConsultas = dir_.filePath(QStringLiteral("no/such/folder/consultas.qvt"));
    QString error;
    EXPECT_FALSE(CrearMascarasConsultas(&error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
