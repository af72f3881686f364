// The voucher print rows: the QR data of an electronic voucher, its image, and the agency's and
// the company's logos beside it (AUX_MV_CPTEQR).
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "core/amount_text.h"
#include "core/config_store.h"
#include "core/file_helpers.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_data/genera_auxiliar_impl.h"
#include "printing/voucher_data/py_qr.h"

namespace printing::ModGlobal::auxiliar_comprobantes {

// The list sent to GenerarImagen is positional, so the order of the appends below must be kept;
// the image lands in the file crearArchivo returned, which is read into the row and then deleted.
void Constructor::GenerarDatosQR()
{
    const QString paso = QStringLiteral("QR");
    QString resultado;
    PyQR qr;
    const QString archivoQR = qr.crearArchivo();
    const std::optional<QDate> fecha = Fecha(cpte_.Value(QStringLiteral("fecha")));
    {
        QVariantList v;
        // A leading 1, then the voucher date (empty when it has none) and the configured CUIT with
        // dashes, spaces and slashes removed.
        v << qint16(1);
        v << (fecha ? fecha->toString(QStringLiteral("yyyy-MM-dd")) : QString());
        v << platform::gUtilidades->QuitarCaracteres(vb::Trim(core::Cfg(QStringLiteral("CUIT"))),
                                                     QStringLiteral("-"), QStringLiteral(" "),
                                                     QStringLiteral("/"));
        v << qint32(Entero(sucursal_));
        v << qint32(Stuff10::TipoCpteAfip(tc_, letra_, facturaCredito_));
        v << qint32(Entero(numero_));
        // The amount is formatted as 13 digits with 2 decimals; the rate later uses 6 decimals.
        v << FmtNroAS400(platform::TextoCampo(cpte_.Value(QStringLiteral("Importe"))), 13, 2);
        QString moneda = vb::Trim(moneda_);
        // A blank or "0" currency counts as "1", which keeps code "PES" and rate 1.
        if (moneda.isEmpty() || moneda == QStringLiteral("0")) moneda = QStringLiteral("1");
        QVariant cotizacion = qint16(1);
        QString codigoMoneda = QStringLiteral("PES");
        // Any other currency gets code "DOL" and the rate of the last TA_COTIZACION entry of the
        // voucher's day, from column MONEDA<n> (e.g. currency "2" reads MONEDA2); with no date or
        // no entry the rate stays 1.
        if (moneda != QStringLiteral("1")) {
            codigoMoneda = QStringLiteral("DOL");
            if (fecha) {
                const QString d = Q(fecha->toString(QStringLiteral("dd/MM/yyyy")));
                ado::Recordset rs;
                if (Abrir(QStringLiteral("SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE "
                                         "DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
                              d +
                              QStringLiteral(" AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE "
                                             "DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
                              d + QStringLiteral(" )"),
                          rs, paso) &&
                    !rs.Eof()) {
                    const QString columna = QStringLiteral("MONEDA") + moneda;
                    if (rs.HasField(columna))
                        cotizacion = FmtNroAS400(platform::TextoCampo(rs.Value(columna)), 13, 6);
                    else
                        Problema(paso, QStringLiteral("sin columna de cotizacion ") + columna);
                }
            }
        }
        v << codigoMoneda << cotizacion;
        v << qint16(Stuff10::TipoDocAfip(platform::TextoCampo(cpte_.Value(QStringLiteral("documentotipo")))));
        v << platform::gUtilidades->QuitarCaracteres(
            platform::TextoCampo(cpte_.Value(QStringLiteral("DOCUMENTONUMERO"))), QStringLiteral("-"),
            QStringLiteral(" "), QStringLiteral("/"));
        v << QStringLiteral("A") << cae_;
        resultado = qr.GenerarImagen(v);
        // With no image, the row below is written without the QR and agency images.
        if (vb::Trim(resultado).isEmpty()) Problema(paso, QStringLiteral("no se genero la imagen QR"));
    }

    const QString carpeta = platform::gUtilidades->AgregarBarra(platform::ProgramFolder());
    // An unset start date is given a default and saved back to the configuration.
    QString inicio = vb::Trim(core::Cfg(QStringLiteral("cfgFechaInicioeFacARCA")));
    if (inicio.isEmpty()) {
        inicio = QStringLiteral("01/12/2024");
        core::GrabaCfg(QStringLiteral("cfgFechaInicioeFacARCA"), inicio, QString(), false,
                       QStringLiteral("DATOS"), true, false);
    }
    const std::optional<QDateTime> desde = vb::ParseDate(inicio);
    // A start date that is not a date counts as passed, as does a voucher without a date.
    const bool arca = !desde || !fecha || desde->date() <= *fecha;
    // The agency logo is looked up without regard to case in the program folder, whose trailing
    // slash is dropped first.
    const QString logoAgencia =
        platform::FindFileIgnoringCase(vb::Left(carpeta, carpeta.size() - 1),
                                       arca ? QStringLiteral("ARCA.PNG") : QStringLiteral("AFIP.PNG"));
    // The company logo is matched without regard to case in its folder and left out when the file
    // does not exist.
    QString logoEmpresa =
        CompletarRuta(core::Cfg(QStringLiteral("RutaImagenes")) + QStringLiteral("logo.jpg"));
    if (!logoEmpresa.isEmpty()) {
        const int barra = int(logoEmpresa.lastIndexOf(QLatin1Char('/')));
        if (barra >= 0)
            logoEmpresa = platform::FindFileIgnoringCase(logoEmpresa.left(barra), logoEmpresa.mid(barra + 1));
    }
    if (!core::ArchivoExiste(logoEmpresa)) logoEmpresa.clear();

    // Any earlier QR row of this voucher is deleted, whatever workstation wrote it.
    Sql(QStringLiteral("DELETE AUX_MV_CPTEQR WHERE TC = ") + Q(tc_) +
            QStringLiteral(" AND IDCOMPROBANTE = ") + Q(id_),
        paso);
    QByteArray imagenQR, imagenAgencia, imagenEmpresa;
    if (!vb::Trim(resultado).isEmpty()) {
        imagenQR = ArchivoACampo(archivoQR);
        imagenAgencia = ArchivoACampoPorBloques(logoAgencia);
    }
    // The company image is read only when logo_ is not "NO"; without a company logo the row
    // records "NO".
    QString muestra = logo_;
    if (!logoEmpresa.isEmpty()) {
        if (vb::Trim(muestra) != QStringLiteral("NO")) imagenEmpresa = ArchivoACampoPorBloques(logoEmpresa);
    } else {
        muestra = QStringLiteral("NO");
    }
    QFile::remove(archivoQR);

    // A prepared statement carries the images as bound binary values; the user column takes the
    // workstation's session.
    QSqlQuery q(db::gDB->Cnn().database());
    q.prepare(QStringLiteral(
        "INSERT INTO AUX_MV_CPTEQR (Usuario, TC, IdComprobante, muestra_logo, QR_AFIP, IMG_AFIP, "
        "LOGO_EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(puesto_.sesion);
    q.addBindValue(tc_);
    q.addBindValue(id_);
    q.addBindValue(muestra);
    q.addBindValue(imagenQR);
    q.addBindValue(imagenAgencia);
    q.addBindValue(imagenEmpresa);
    // A failed insert is only recorded as a problem.
    if (!q.exec()) Problema(paso, q.lastError().text());
}
}  // namespace printing::ModGlobal::auxiliar_comprobantes
