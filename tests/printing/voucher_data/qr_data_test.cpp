// The tax agency's QR data and images of a voucher: the values read back from the QR image
// (decoded with zbarimg), the agency logo by date, the company logo and its position.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#include "voucher_data_test_support.h"

using namespace db;

namespace voucher_data_test {
namespace {

// In the program folder there are the two agency logos and a company logo, and the config gives
// the image folder, the tax id and the logo settings. It also holds three vouchers, but only
// 000200000123A and the credit invoice have electronic rows, plus three exchange rates.
class QrTest : public VoucherDataTest {
protected:
    void SetUp() override
    {
        VoucherDataTest::SetUp();
        // A fatal failure in the base setup leaves no folder or database to write to, so the rest
        // is skipped.
        if (HasFatalFailure()) return;
        // Each image has its own contents and size, so a stored blob shows which file it came
        // from, and the 1500-byte logo can be checked by length.
        afip_ = "afip-logo";
        arca_ = QByteArray(3000, 'r');
        logo_ = QByteArray(1500, 'l');
        testing_support::WriteFile(programa_.file(QStringLiteral("AFIP.PNG")), afip_);
        testing_support::WriteFile(programa_.file(QStringLiteral("arca.png")), arca_);
        QDir().mkpath(programa_.file(QStringLiteral("Imagenes")));
        testing_support::WriteFile(programa_.file(QStringLiteral("Imagenes/logo.jpg")), logo_);
        // The image folder is relative, and the stored company logo shows it is read from the
        // program folder.
        setConfig(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes/"));
        setConfig(QStringLiteral("CUIT"), QStringLiteral("30-71234567/8"));
        // The padded lower-case " si " still turns the company logo on, and the left-side setting
        // shows up as IZ in muestra_logo.
        setConfig(QStringLiteral("PrintLogo_FC_NC_ND"), QStringLiteral(" si "));
        setConfig(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), QStringLiteral("SI"));
        // The currency code '   2' appears in the QR as DOL. The document number, written with a
        // dash, spaces and a slash, appears as 20123456789 and the tax id as 30712345678, digits
        // only.
        voucher(QStringLiteral("FC"), QStringLiteral("000200000123A"), QStringLiteral("2024-11-30"),
                QStringLiteral("1234.5"),
                QStringLiteral(", MONEDA, documentotipo, DOCUMENTONUMERO, CodCpteAfip"),
                QStringLiteral(", '   2', '80', '20-1234 5678/9', 201"));
        voucher(QStringLiteral("FC"), QStringLiteral("000200000124A"), QStringLiteral("2024-12-01"),
                QStringLiteral("10"));
        voucher(QStringLiteral("FCE"), QStringLiteral("000200000125A"), QStringLiteral("2024-12-01"),
                QStringLiteral("10"));
        exec(
            QStringLiteral("INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, Fecha_CPTE) VALUES "
                           "('FC', '000200000123A', '74123456789012', '2024-11-30 00:00:00'), "
                           "('FCE', '000200000125A', '99999999999999', '2024-12-01 00:00:00')"));
        // Two rates on 2024-11-30: the QR of that day's voucher carries 1050.25, the 15:00 one,
        // not 900.
        exec(
            QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES "
                           "('2024-11-30 09:00:00', 900), ('2024-11-30 15:00:00', 1050.25), "
                           "('2024-12-01 09:00:00', 1100)"));
    }
    // The QR text of the voucher's image row, decoded; empty when zbarimg is not installed.
    QJsonObject datosQR(const QString& id)
    {
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        // An empty object makes the calling test skip, so machines without the decoder still run
        // the database checks that come before it.
        if (zbar.isEmpty()) return QJsonObject();
        QSqlQuery q(gDB->Cnn().database());
        q.exec(QStringLiteral("SELECT QR_AFIP FROM AUX_MV_CPTEQR WHERE IdComprobante = '") + id +
               QStringLiteral("'"));
        if (!q.next()) return QJsonObject();
        const QString png =
            testing_support::WriteFile(dir_.filePath(QStringLiteral("qr.png")), q.value(0).toByteArray());
        QProcess p;
        p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        p.waitForFinished(30000);
        const QString texto = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        // The QR holds an agency URL whose p parameter is base64 JSON. Everything after the first
        // '=' is decoded, which keeps any '=' padding at the end.
        EXPECT_TRUE(texto.startsWith(QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=")))
            << texto.toStdString();
        const QByteArray json =
            QByteArray::fromBase64(texto.mid(texto.indexOf(QLatin1Char('=')) + 1).toLatin1());
        return QJsonDocument::fromJson(json).object();
    }
    // A missing row gives "(no row)" rather than an empty array, so the comparison with the
    // expected image bytes fails and does not pass by chance.
    QByteArray blob(const QString& columna, const QString& id)
    {
        QSqlQuery q(gDB->Cnn().database());
        q.exec(QStringLiteral("SELECT ") + columna +
               QStringLiteral(" FROM AUX_MV_CPTEQR WHERE IdComprobante = '") + id + QStringLiteral("'"));
        return q.next() ? q.value(0).toByteArray() : QByteArray("(no row)");
    }
    QByteArray afip_, arca_, logo_;
};

TEST_F(QrTest, ValuesImagesAndLogos)
{
    QString tipo = QStringLiteral("FC");
    // Both vouchers are chosen through the quoted id list, with empty point of sale, number and
    // letter, and are generated for workstation PC1 user JUAN.
    const QStringList problemas = printing::ModGlobal::GeneraAuxiliarComprobantes(
        tipo, QString(), QString(), QString(), QStringLiteral("0"), 3, QString(), QString(), QString(),
        QString(), QString(), QStringLiteral("'000200000123A','000200000124A'"), QString(), false,
        PuestoUno());
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    // The start date of the new agency's logo was blank: it is stored, and the voucher of the
    // day before gets the old logo.
    EXPECT_ROWS(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CFGFECHAINICIOEFACARCA'"),
                "01/12/2024");
    EXPECT_ROWS(QStringLiteral("SELECT Usuario, TC, IdComprobante, muestra_logo, length(QR_AFIP) > 100 FROM "
                               "AUX_MV_CPTEQR ORDER BY IdComprobante"),
                "PC1|JUAN|FC|000200000123A|IZ|1;PC1|JUAN|FC|000200000124A|IZ|1");
    EXPECT_EQ(blob(QStringLiteral("IMG_AFIP"), QStringLiteral("000200000123A")), afip_);
    EXPECT_EQ(blob(QStringLiteral("IMG_AFIP"), QStringLiteral("000200000124A")), arca_);
    EXPECT_EQ(blob(QStringLiteral("LOGO_EMPRESA"), QStringLiteral("000200000123A")), logo_);
    // No temporary QR image is left in the log folder.
    EXPECT_TRUE(QDir(logDir_).entryList({QStringLiteral("qr_*.png")}, QDir::Files).isEmpty());

    const QJsonObject d = datosQR(QStringLiteral("000200000123A"));
    if (d.isEmpty()) GTEST_SKIP() << "zbarimg is not installed";
    // QJsonObject keeps its keys sorted, so the compact text can be compared as a whole.
    EXPECT_EQ(QString::fromUtf8(QJsonDocument(d).toJson(QJsonDocument::Compact)),
              QStringLiteral("{\"codAut\":\"74123456789012\",\"ctz\":1050.25,\"cuit\":\"30712345678\","
                             "\"fecha\":\"2024-11-30\",\"importe\":1234.5,\"moneda\":\"DOL\","
                             "\"nroCmp\":123,\"nroDocRec\":\"20123456789\",\"ptoVta\":2,\"tipoCmp\":0,"
                             "\"tipoCodAut\":\"A\",\"tipoDocRec\":0,\"ver\":1}"));
    // The voucher without an electronic row is in pesos at rate 1, and its codAut is empty.
    const QJsonObject local = datosQR(QStringLiteral("000200000124A"));
    EXPECT_EQ(local.value(QStringLiteral("moneda")).toString(), QStringLiteral("PES"));
    EXPECT_EQ(local.value(QStringLiteral("ctz")).toInt(), 1);
    EXPECT_EQ(local.value(QStringLiteral("codAut")).toString(), QString());  // no authorisation row
}

TEST_F(QrTest, CreditInvoiceWithoutCodeAndNoCompanyLogo)
{
    // With the company logo file gone, muestra_logo is NO and LOGO_EMPRESA is NULL, even though
    // the logo setting is on.
    QFile::remove(programa_.file(QStringLiteral("Imagenes/logo.jpg")));
    QString tipo = QStringLiteral("FCE");
    EXPECT_TRUE(printing::ModGlobal::GeneraAuxiliarComprobantes(
                    tipo, QStringLiteral("0002"), QStringLiteral("00000125"), QStringLiteral("A"),
                    QStringLiteral("0"), 3, QString(), QString(), QString(), QString(), QString(), QString(),
                    QString(), false, PuestoUno())
                    .isEmpty());
    EXPECT_ROWS(QStringLiteral("SELECT muestra_logo, length(LOGO_EMPRESA) FROM AUX_MV_CPTEQR"), "NO|NULL");
    const QJsonObject d = datosQR(QStringLiteral("000200000125A"));
    if (d.isEmpty()) GTEST_SKIP() << "zbarimg is not installed";
    // The credit invoice's electronic row has a CAE, yet its QR carries no codAut.
    EXPECT_EQ(d.value(QStringLiteral("codAut")).toString(), QString());
}

TEST_F(QrTest, NoQrImageKeepsTheRowAndTheCompanyLogo)
{
    // An authorisation code too long for any QR code: the image cannot be drawn.
    exec(QStringLiteral("UPDATE MV_CPTE_ELECTRONICOS SET CAE = '") + QString(5000, QLatin1Char('9')) +
         QStringLiteral("' WHERE IDCOMPROBANTE = '000200000123A'"));
    QString tipo = QStringLiteral("FC");
    const QStringList problemas = printing::ModGlobal::GeneraAuxiliarComprobantes(
        tipo, QStringLiteral("0002"), QStringLiteral("00000123"), QStringLiteral("A"), QStringLiteral("0"), 3,
        QString(), QString(), QString(), QString(), QString(), QString(), QString(), false, PuestoUno());
    EXPECT_EQ(problemas, QStringList{QStringLiteral("FC 000200000123A - QR: no se genero la imagen QR")});
    EXPECT_ROWS(
        QStringLiteral("SELECT muestra_logo, QR_AFIP IS NULL, IMG_AFIP IS NULL, length(LOGO_EMPRESA) FROM "
                       "AUX_MV_CPTEQR"),
        "IZ|1|1|1500");
    // The rest of the voucher is written as usual.
    EXPECT_ROWS(QStringLiteral("SELECT count(*) FROM AUX_MV_CPTE WHERE IMPORTEENLETRAS LIKE '%Dolares%'"),
                "1");
}

}  // namespace
}  // namespace voucher_data_test
