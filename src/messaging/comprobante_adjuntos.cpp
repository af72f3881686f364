#include "messaging/comprobante_adjuntos.h"

#include <QDateTime>
#include <QStringList>

#include "core/config_store.h"
#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "messaging/carpeta_envios.h"
#include "platform/ado/ado.h"
#include "platform/report/exportar_reporte.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/receipts/imp_recibos.h"
#include "printing/voucher_data/voucher_data.h"
#include "printing/voucher_print/imprimir_comprobante.h"

namespace messaging {

namespace {

constexpr int kTipoPdf = 31;

bool EsUnoDe(const QString& tc, const QStringList& lista)
{
    return platform::gUtilidades->EstaEnLista(vb::Trim(tc), lista);
}

// A whole number of the configuration (a blank or unreadable value is 0).
qint32 Entero(const QString& clave)
{
    return qint32(platform::gUtilidades->TextoANumero(vb::Trim(core::Cfg(clave))).toDouble());
}

// The send folder of the call; its levels are the user's only. False when it could not be made:
// `carpeta` then names it as it would have been, and `error` says why.
bool CarpetaEnvios(QString& carpeta, QString& error, bool& abandonada)
{
    for (;;) {
        const QDateTime ahora = QDateTime::currentDateTime();
        error.clear();
        carpeta = CrearCarpetaEnvios(core::CarpetaLogErrores(), ahora, &error);
        if (!carpeta.isEmpty()) return true;
        carpeta = RutaCarpetaEnvios(core::CarpetaLogErrores(), ahora);
        vb::VbError e;
        e.Number = 75;  // path/file access error
        e.Description = error;
        e.Source = QStringLiteral("FrmEnviar");
        const int respuesta = core::MostrarError(e, -1, QStringLiteral("VerificaeMail"));
        if (respuesta == vb::vbRetry) continue;
        abandonada = respuesta != vb::vbIgnore;
        return false;
    }
}

// One preparation: the print component's file target, the print pairs and what they leave.
class Preparador {
public:
    // `sinCarpeta`: the send folder is not there (or not the user's): the names are made, nothing
    // is printed or exported into it.
    Preparador(const QString& cuenta, const QString& id, const QString& carpeta, bool pantalla,
               bool sinCarpeta)
        : cuenta_(cuenta), id_(id), carpeta_(carpeta), pantalla_(pantalla), sinCarpeta_(sinCarpeta)
    {
    }

    // The HTML rendering of the voucher (or certificate) named `tcNombre`.
    void ObjetivoHtml(const QString& tcNombre)
    {
        html = NombreRenderizado(carpeta_, cuenta_, tcNombre);
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), html);
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), QStringLiteral("22"));
    }

    // The voucher printed twice, into the HTML rendering and into the attachment file, then the
    // attachment exported to PDF when that is the format.
    void ParImpresion(const QString& tc, const QString& tcNombre, const QString& variante,
                      const QString& formulario, QString& seleccion)
    {
        if (noImpresa || !Imprimir(tc, variante, formulario, seleccion)) {
            noImpresa = true;
            return;
        }
        const FormatoAdjunto formato =
            FormatoAdjuntoDe(core::Cfg(QStringLiteral("eMail_formatoadjunto")), codigo_);
        codigo_ = formato.tipo;
        adjunto = NombreAdjuntoComprobante(carpeta_, cuenta_, tcNombre, formato.extension);
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), adjunto);
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), codigo_);
        if (!Imprimir(tc, variante, formulario, seleccion)) {
            noImpresa = true;
            return;
        }

        const FormatoAdjunto pdf =
            FormatoAdjuntoDe(core::Cfg(QStringLiteral("eMail_formatoadjunto")), codigo_);
        if (!pdf.exportarPdf) return;
        const QString destino = NombreAdjuntoComprobante(carpeta_, cuenta_, tcNombre, pdf.extensionPdf);
        // A print to the screen writes no file: there is nothing to export.
        if (!pantalla_ && !sinCarpeta_) report::ExportarArchivo(adjunto, destino, kTipoPdf);
        adjunto = destino;
    }

    // The retention certificates the payment order's entry carries for its account, each printed
    // after the payment order and attached behind it.
    void Certificados(const QString& tc, QString& seleccion)
    {
        const QString ordenPago = adjunto;
        formulas_ = QStringList{QString()};
        QStringList archivos;
        ado::Recordset rs;
        for (const CertificadoRetencion& c : kCertificadosRetencion) {
            db::gDB->AbrirRecordset(QStringLiteral("select * from MV_ASIENTOS where tc = ") +
                                        db::DB_Dll::SQLValue(tc) +
                                        QStringLiteral(" and SUCURSAL+NUMERO+LETRA = ") +
                                        db::DB_Dll::SQLValue(id_) + QStringLiteral(" and cuenta = ") +
                                        db::DB_Dll::SQLValue(cuenta_) + QLatin1String(c.condicion),
                                    rs);
            const bool hay = rs.State() == ado::adStateOpen && !rs.Eof();
            db::gDB->CierraRecordset(rs);
            if (!hay) continue;
            const QString tipo = QLatin1String(c.tipo);
            ObjetivoHtml(tipo);
            // Only the first certificate carries the payment order's selection on.
            QString propia;
            const bool primera = tipo == QLatin1String(kCertificadosRetencion[0].tipo);
            ParImpresion(tc, tipo, QLatin1String(c.variante), QString(), primera ? seleccion : propia);
            if (noImpresa) {
                queNoSeImprimio = tipo;
                return;
            }
            archivos << adjunto;
        }
        if (!archivos.isEmpty()) adjuntos = QStringList{ordenPago} + archivos;
    }

    QStringList& Formulas() { return formulas_; }

    // The attachment list: the file of the last print pair, or the payment order's file and its
    // certificates'.
    QStringList Adjuntos() const
    {
        if (!adjuntos.isEmpty()) return adjuntos;
        return adjunto.isEmpty() ? QStringList() : QStringList{adjunto};
    }

    QString adjunto;       // the file of the last print pair
    QStringList adjuntos;  // the payment order with its certificates, when it has any
    QString html;
    bool noImpresa = false;   // a print printed nothing: the rest is not printed
    QString queNoSeImprimio;  // the certificate whose print failed

private:
    bool Imprimir(const QString& tc, const QString& variante, const QString& formulario, QString& seleccion)
    {
        // Nothing is printed into a folder that could not be made; the names stay, and the send
        // refuses them.
        if (sinCarpeta_) return true;
        qint16 destino = qint16(platform::gImpresion->Destino);
        bool esAsiento = false;
        return printing::ModGlobal::ImprimirComprobante(tc, id_, QStringLiteral("0"), variante, orden_,
                                                        seleccion, formulas_, destino, false, QString(),
                                                        formulario, esAsiento, true);
    }

    QString cuenta_, id_, carpeta_;
    bool pantalla_;
    bool sinCarpeta_;
    int codigo_ = 0;                   // the attachment's print file type, kept for an unknown format
    QStringList orden_{QString()};     // handed to every print, never reset
    QStringList formulas_{QString()};  // the receipt's formula texts
};

}  // namespace

FamiliaComprobante FamiliaDe(const QString& TC)
{
    if (EsUnoDe(TC, {QStringLiteral("FCC"), QStringLiteral("NCC"), QStringLiteral("LNCC"),
                     QStringLiteral("NDC"), QStringLiteral("LNDC"), QStringLiteral("RMC"),
                     QStringLiteral("FPC"), QStringLiteral("NCCP")}))
        return FamiliaComprobante::Compras;
    if (EsUnoDe(TC, {QStringLiteral("@CJA")})) return FamiliaComprobante::CierreCaja;
    if (EsUnoDe(TC, {QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP")}))
        return FamiliaComprobante::Recibo;
    if (EsUnoDe(TC, {QStringLiteral("PG"), QStringLiteral("PGFP"), QStringLiteral("OPG"),
                     QStringLiteral("IBR"), QStringLiteral("IVA"), QStringLiteral("GAN")}))
        return FamiliaComprobante::OrdenPago;
    return FamiliaComprobante::Otro;
}

QString NombreRenderizado(const QString& carpeta, const QString& cuenta, const QString& TC)
{
    return platform::gUtilidades->AgregarBarra(carpeta) + ParteNombreArchivo(cuenta) + QLatin1Char('_') +
           ParteNombreArchivo(vb::Trim(TC)) + QStringLiteral(".htm");
}

QString NombreAdjuntoComprobante(const QString& carpeta, const QString& cuenta, const QString& TC,
                                 const QString& extension)
{
    return NombreAdjunto(carpeta, cuenta + QLatin1Char('_') + vb::Trim(TC), vb::Trim(extension));
}

PreparacionComprobante PrepararComprobante(QString& Cuenta, const QString& TC, const QString& IdComprobante,
                                           bool PorPantalla)
{
    PreparacionComprobante p;
    if (vb::Trim(Cuenta).isEmpty()) Cuenta = IdComprobante;
    const bool hecha = CarpetaEnvios(p.carpeta, p.error, p.abandonada);
    if (p.abandonada) return p;
    if (hecha) p.error.clear();

    const QString suc = IdComprobante.left(4), nro = IdComprobante.mid(4, 8),
                  letra = IdComprobante.mid(12, 1);
    Preparador prep(Cuenta, IdComprobante, p.carpeta, PorPantalla, !hecha);
    prep.ObjetivoHtml(TC);
    platform::gImpresion->Destino = PorPantalla ? platform::ImpresionReportes::DestinoPantalla
                                                : platform::ImpresionReportes::DestinoArchivo;

    QString seleccion;
    const FamiliaComprobante familia = FamiliaDe(TC);
    if (familia == FamiliaComprobante::Compras)
        seleccion = QStringLiteral("{C_MV_CPTE.CUENTA}= ") +
                    platform::ImpresionReportes::TextoFormula(vb::Trim(Cuenta));
    switch (familia) {
        case FamiliaComprobante::CierreCaja:
            break;
        case FamiliaComprobante::Recibo:
        case FamiliaComprobante::OrdenPago: {
            const bool pago = familia == FamiliaComprobante::OrdenPago;
            const qint32 copias = Entero(QStringLiteral("CobranzasCopiasPorPagina"));
            const qint32 lineas = Entero(QStringLiteral("CobranzasItems"));
            if (pago) prep.ObjetivoHtml(TC);
            printing::IMP_Recibos::GeneraAuxiliarRecibo_PagoCobranza(
                TC, suc, nro, letra, pago ? Cuenta : QString(), prep.Formulas(), copias, lineas);
            prep.ParImpresion(TC, TC, pago ? QStringLiteral("LiqOPG") : TC, QString(), seleccion);
            if (pago && !prep.noImpresa) prep.Certificados(TC, seleccion);
            break;
        }
        case FamiliaComprobante::Compras:
        case FamiliaComprobante::Otro: {
            QString tipo = TC;
            printing::ModGlobal::GeneraAuxiliarComprobantes(tipo, suc, nro, letra, QStringLiteral("0"), 3,
                                                            QString(), QString(), QString(), QString(),
                                                            QString(), QString(), QString(), false);
            prep.ParImpresion(TC, TC, TC, QStringLiteral("Todos"), seleccion);
            break;
        }
    }
    p.adjuntos = prep.Adjuntos();
    p.noImpresa = prep.noImpresa;
    p.queNoSeImprimio = prep.queNoSeImprimio;
    // Nothing was rendered into a folder that is not there: nothing to show or delete.
    if (hecha) p.html = prep.html;
    return p;
}

}  // namespace messaging
