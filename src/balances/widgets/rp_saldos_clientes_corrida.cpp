// The runs of the main window: the command bar's items, the balance-letter run (a ledger and a
// letter per checked customer, to the window, the printer or the customer's message) and the
// free notification of the tab "Notificaciones Varias".

#include <stdexcept>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeView>

#include "balances/corrida_cartas.h"
#include "balances/modelo_clientes.h"
#include "balances/modo_envio.h"
#include "balances/widgets/cuadro_progreso.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "core/error_reporter.h"
#include "core/file_helpers.h"
#include "core/iniciar_aplicacion.h"
#include "db/db_dll.h"
#include "forms/msg_box_temporal.h"
#include "ledger/genera_auxiliar_cta_cte.h"
#include "messaging/e_mail_aux.h"
#include "messaging/widgets/frm_enviar.h"
#include "platform/ado/ado.h"
#include "platform/report/exportar_reporte.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"

namespace {

constexpr qint32 kAzul = 0xFF0000;  // VB's &HFF0000
constexpr int kAltoCuerpoTwips = 5460;
constexpr int kTwipsPorPixel = 15;

const QString kAtencion = QStringLiteral("ATENCION");
const QString kSinClientes = QStringLiteral("No hay Clientes seleccionados");

// An error of a step, for the run's trap.
struct ErrorDePaso : std::runtime_error {
    explicit ErrorDePaso(const VbError& e) : std::runtime_error(e.Description.toStdString()), error(e) {}
    VbError error;
};

[[noreturn]] void Fallar(const QString& descripcion, qint64 numero = 5)
{
    VbError e;
    e.Number = numero;
    e.Description = descripcion;
    e.Source = QStringLiteral("RP_SaldosClientes");
    throw ErrorDePaso(e);
}

enum class Salida { Hecho, Ignorado, Fin };

// One step under the routine's error trap: Retry repeats it, Ignore goes on with the next one,
// any other answer ends the routine.
Salida Trampa(const QString& rutina, const std::function<void()>& paso)
{
    for (;;) {
        VbError err;
        try {
            paso();
            return Salida::Hecho;
        } catch (const ErrorDePaso& e) {
            err = e.error;
        } catch (const std::exception& e) {
            err.Number = 5;
            err.Description = QString::fromUtf8(e.what());
            err.Source = QStringLiteral("RP_SaldosClientes");
        }
        const int respuesta = gUtilidades->DialogoError(err, -1, rutina);
        if (respuesta == 4) continue;
        return respuesta == 5 ? Salida::Ignorado : Salida::Fin;
    }
}

// A timed notice; nobody reads one in an unattended run, where it goes to the error log at once.
void Aviso(bool desatendido, const QString& mensaje)
{
    if (desatendido)
        platform::MsgBox(mensaje, vb::vbInformation, kAtencion);
    else
        MensajeTemporal(mensaje, kAtencion, 10);
}

// A check box's value as the system reads it: 1 checked, 2 greyed.
int ValorVb(const QCheckBox* caja)
{
    switch (caja->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

bool EsSi(const QString& valor)
{
    return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

void Imprimir(const QString& reporte, const QString& seleccion, const QString& encabezado, const QString& pie)
{
    ImpresionReportes& imp = *gImpresion;
    imp.ModoImpresion = 2;
    if (!imp.ImprimirReporte(reporte, QStringList(), seleccion, gCadenaODBC, encabezado, pie, QString(),
                             QString(), QString(), QString(), QString(), QString())) {
        const VbError e = imp.UltimoError;
        Fallar(e.Description.isEmpty() ? QStringLiteral("No se pudo imprimir la carta") : e.Description,
               e.Number ? e.Number : 5);
    }
    imp.CompletarImpresion(20);
}

}  // namespace

std::vector<int> RP_SaldosClientes::FilasEnOrden() const
{
    std::vector<int> filas;
    const int n = orden->rowCount();
    filas.reserve(size_t(n));
    for (int r = 0; r < n; ++r) filas.push_back(orden->mapToSource(orden->index(r, 0)).row());
    return filas;
}

void RP_SaldosClientes::TBarRep1_ItemClick(QString& BTag)
{
    GrabarConfig();
    EnvioPorMail = false;
    const QString t = BTag.toUpper();
    if (t == QLatin1String("MENSAJE")) {
        gImpresion->Destino = ImpresionReportes::DestinoArchivo;
        QString extension = QStringLiteral(".RPT");
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), ArchivoTemporal(QString(), extension));
        gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 7);
        EnvioPorMail = true;
        if (SSTab1->currentIndex() == 2)
            CmdMensaje_Click();
        else
            Aceptar();
    } else if (t == QLatin1String("PANTALLA")) {
        gImpresion->Destino = ImpresionReportes::DestinoPantalla;
        Aceptar();
    } else if (t == QLatin1String("IMPRESORA")) {
        gImpresion->Destino = ImpresionReportes::DestinoImpresora;
        Aceptar();
    } else if (t == QLatin1String("CONSULTAR")) {
        CmdConsultar();
    } else if (t == QLatin1String("CERRAR")) {
        close();
    }
}

void RP_SaldosClientes::Aceptar()
{
    const QString rutina = QStringLiteral("Aceptar");
    bool soloMensaje = false;
    bool sinVistaPrevia = false;
    balances::ReporteCarta reporte;
    QString fechaDesde, fechaHasta, seleccion, carpeta;
    std::vector<int> filas;
    double total = 0;

    // The steps before the walk; false ends the run.
    const std::function<bool()> preparacion[] = {
        [this] {
            Cancelar = false;
            picProgress[0]->Cls();
            return true;
        },
        [this] {
            GrabarConfig();
            return true;
        },
        [&] {
            soloMensaje = EnvioPorMail && EsSi(Cfg(QStringLiteral("EMAIL_SoloMensaje")));
            return true;
        },
        [&] {
            reporte = balances::ResolverReporteCarta(TxtReporte->text(), platform::ProgramFolder());
            // The notice promises the default letter in place of a missing custom one; the run
            // stops only when that one is missing too.
            if (reporte.sustituto || !reporte.existe)
                platform::MsgBox(balances::AvisoReporteFaltante(reporte.nombre), vb::vbOKOnly);
            if (!reporte.existe) {
                gModoEnvio = 2;
                ++EnviosFallidos;
                return false;
            }
            return true;
        },
        [&] {
            if (EnvioPorMail && !Desatendido) {
                const int r =
                    platform::MsgBox(QStringLiteral("Desea una vista previa antes de enviar el e-mail..?"),
                                     vb::vbYesNo | vb::vbQuestion, QStringLiteral("Aviso al operador..."));
                sinVistaPrevia = r != vb::vbYes;
                gModoEnvio = sinVistaPrevia ? 1 : 0;
            }
            return true;
        },
        [&] {
            fechaDesde = balances::FechaDesdeCarta(Campo(QStringLiteral("Fecha_Desde")), FechaDesdeInicial);
            return true;
        },
        [&] {
            fechaHasta =
                balances::FechaHastaCarta(Campo(QStringLiteral("Fecha_Hasta")), QDate::currentDate());
            return true;
        },
        [&] {
            seleccion = balances::FormulaSeleccionCarta(gPuesto, Campo(QStringLiteral("SaldoMayorA")),
                                                        ValorVb(ChkNoMostrarAnuladas));
            return true;
        },
        [this] {
            if (Desatendido) {
                EnvioPorMail = true;
                gFrmEnviar->ChkAutomatico()->setChecked(true);
            }
            return true;
        },
        [] {
            gImpresion->SinDialogoImpresora = true;
            gImpresion->SinVistaPreviaExterna = true;
            return true;
        },
        [&] {
            filas = FilasEnOrden();
            for (int f : filas)
                if (modelo->Fila(f).marcada) ++total;
            if (total == 0) {
                Aviso(Desatendido, kSinClientes);
                return false;
            }
            return true;
        },
        [&] {
            QString error;
            carpeta = balances::CrearCarpetaEnvios(CarpetaLogErrores(), QDateTime::currentDateTime(), &error);
            if (carpeta.isEmpty()) Fallar(error, 75);
            return true;
        },
    };
    for (const auto& paso : preparacion) {
        bool seguir = true;
        if (Trampa(rutina, [&] { seguir = paso(); }) == Salida::Fin) return;
        if (!seguir) return;
    }

    double hechos = 0;
    int tipoArchivo = 0;
    for (int f : filas) {
        QCoreApplication::processEvents();
        if (f >= modelo->rowCount() || !modelo->Fila(f).marcada) continue;
        const balances::FilaCliente fila = modelo->Fila(f);
        ++hechos;
        DibujarProgreso(picProgress[0], hechos * 100.0 / total, kAzul, QString());
        QCoreApplication::processEvents();
        if (Cancelar || platform::EndRequested()) return;

        const QString codigo = vb::Trim(fila.clave().mid(1));
        QString archivoWeb, adjunto;
        QString encabezado, pie;
        bool mayorFallido = false;

        std::vector<std::function<void()>> pasos;
        if (EnvioPorMail) {
            pasos.push_back([&] {
                if (!soloMensaje)
                    archivoWeb = gUtilidades->AgregarBarra(carpeta) + fila.codigo() + QStringLiteral(".htm");
                gImpresion->Destino = ImpresionReportes::DestinoArchivo;
            });
            // A. The attachment file of the letter.
            pasos.push_back([&] {
                if (soloMensaje) return;
                const balances::FormatoAdjunto fmt =
                    balances::FormatoAdjuntoDe(Cfg(QStringLiteral("eMail_formatoadjunto")), tipoArchivo);
                tipoArchivo = fmt.tipo;
                adjunto = balances::NombreAdjunto(carpeta, codigo, fmt.extension);
                gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), adjunto);
                gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), tipoArchivo);
            });
        }
        // B. The ledger and the letter.
        pasos.push_back([&] {
            if (soloMensaje) return;
            QString filtro, vendDesde, vendHasta;
            bool proforma = true;
            bool huboError = false;
            GeneraAuxiliarCtaCte(fechaDesde, fechaHasta, codigo, codigo, filtro, 5,
                                 ChkRemitosPendientes->checkState() != Qt::Unchecked,
                                 ChkDetalle->checkState() != Qt::Unchecked,
                                 ChkImputacion->checkState() != Qt::Unchecked, QStringLiteral("Ventas"), true,
                                 vendDesde, vendHasta, proforma, huboError, 0, true, QString());
            // A ledger that failed leaves rows that are not the customer's account: no letter and
            // no message go out on them.
            mayorFallido = huboError;
        });
        pasos.push_back([&] {
            if (soloMensaje || mayorFallido) return;
            encabezado =
                balances::FormulaTexto(QStringLiteral("Encabezado"), Campo(QStringLiteral("ENCABEZADO")));
            pie = balances::FormulaTexto(QStringLiteral("PieDePagina"), Campo(QStringLiteral("PIEDEPAGINA")));
        });
        pasos.push_back([&] {
            if (soloMensaje || mayorFallido) return;
            // The message form shows the letter's HTML copy to the user who previews it.
            if (EnvioPorMail && gModoEnvio != 1 && !Desatendido && !archivoWeb.isEmpty()) {
                const QVariant nombre = gImpresion->Propiedad(QStringLiteral("PrintFileName"));
                const QVariant tipo = gImpresion->Propiedad(QStringLiteral("PrintFileType"));
                gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), archivoWeb);
                gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 22);
                const bool impresa = gImpresion->ImprimirReporte(reporte.ruta, QStringList(), seleccion,
                                                                 gCadenaODBC, encabezado, pie);
                gImpresion->CompletarImpresion(20);
                gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), nombre);
                gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), tipo);
                if (!impresa) archivoWeb.clear();
            }
            Imprimir(reporte.ruta, seleccion, encabezado, pie);
        });
        if (EnvioPorMail) {
            // C. The PDF of the letter.
            pasos.push_back([&] {
                if (soloMensaje || mayorFallido) return;
                const balances::FormatoAdjunto fmt =
                    balances::FormatoAdjuntoDe(Cfg(QStringLiteral("eMail_formatoadjunto")), tipoArchivo);
                if (!fmt.exportarPdf) return;
                const QString pdf = balances::NombreAdjunto(carpeta, codigo, fmt.extensionPdf);
                ExportarArchivo(adjunto, pdf, 31);
                adjunto = pdf;
            });
            // D. The message.
            pasos.push_back([&] {
                if (mayorFallido) return;
                const balances::MensajeCliente m = balances::ComponerMensaje(fila);
                ChkSoloMensaje->setChecked(m.soloMensaje);
                const bool mostrar = !(Desatendido || sinVistaPrevia);
                const QString web = soloMensaje ? QString() : archivoWeb;
                if (!EnviarMensajeCliente(fila, codigo, m.cuerpo, m.asunto, soloMensaje ? QString() : adjunto,
                                          &web, mostrar))
                    ++EnviosFallidos;
            });
        }
        for (const auto& paso : pasos)
            if (Trampa(rutina, paso) == Salida::Fin) return;
        if (mayorFallido) {
            ++EnviosFallidos;
            platform::MsgBox(QStringLiteral("No se pudo generar la cuenta corriente del cliente ") + codigo +
                                 QStringLiteral(": no se imprime ni se envia su carta"),
                             vb::vbExclamation, QStringLiteral("Aviso al operador..."));
        }
        if (EnvioPorMail && gModoEnvio == 2) return;
    }
}

bool RP_SaldosClientes::EnviarMensajeCliente(const balances::FilaCliente& fila, const QString& codigo,
                                             const QString& cuerpo, const QString& asunto,
                                             const QString& adjunto, const QString* archivoWeb,
                                             bool mostrarAntes)
{
    FrmEnviar& f = *gFrmEnviar;
    // The public values go before the first access to a control, which loads the form.
    f.MostrarAntes = mostrarAntes;
    if (archivoWeb) f.ArchivoWeb = *archivoWeb;
    f.TC.clear();
    f.IdComprobante.clear();
    f.Cuenta = codigo;
    f.setTexto(3, cuerpo);

    f.setTexto(QStringLiteral("De"), vb::Trim(Cfg(QStringLiteral("email_de"))));
    ado::Recordset rs;
    if (gDB->ExisteEnTabla(QStringLiteral("ta_usuarios"), gDB->gUsuario, QStringLiteral("nombre"), &rs, 8,
                           QString(), true)) {
        const QString nombre =
            vb::CStr(gUtilidades->ValorCampo(rs.Fields(QStringLiteral("Email_Nombre")).Value()));
        if (!vb::Trim(nombre).isEmpty()) f.setTexto(0, nombre);
    }
    f.setTexto(QStringLiteral("Para"), fila.columnas[balances::kColMail]);
    f.VerificarContacto();
    f.setTexto(QStringLiteral("Asunto"), asunto);

    f.txtAttach()->setText(adjunto);
    f.WebBrowser1()->setVisible(false);
    f.archAdjunto = adjunto;
    f.Ventana()->setWindowTitle(fila.columnas[balances::kColRazonSocial]);
    if (QWidget* cuerpoBox = f.txtfields(3))
        cuerpoBox->resize(cuerpoBox->width(), kAltoCuerpoTwips / kTwipsPorPixel);
    if (!codigo.isEmpty()) {
        const QVariant fax = gDB->DatosTabla(QStringLiteral("vt_clientes"), codigo, QStringLiteral("fax"),
                                             QStringLiteral("Codigo"), 8, QString(), true, false);
        f.txtParaWhatsapp()->setText(vb::CStr(gUtilidades->ValorCampo(fax)));
        f.LblMailWSapp()->setText(f.txtParaWhatsapp()->text());
    }

    const qint64 anterior = balances::UltimoIdEnvio();
    if (gModoEnvio == 1) {
        f.ChkAutomatico()->setChecked(true);
        f.MostrarAntes = false;
        f.Mostrar(false);
        f.cmdSend_Click();
    } else {
        f.ChkAutomatico()->setChecked(false);
        f.MostrarAntes = true;
        f.Mostrar(true);
    }
    f.Unload();
    const bool salio = balances::EnvioSalioDesde(anterior, codigo);

    modelo->setColumna(fila.clave(), balances::kColUltimoEnvio,
                       eMailAux::UltimoMailEnviado(QString(), QString(), codigo));
    ListView1->viewport()->update();
    return salio;
}

QString RP_SaldosClientes::UltimoEvento()
{
    return balances::UltimoEvento(gUnidadNegocio);
}

void RP_SaldosClientes::AgendaCliente(const QString& clave)
{
    const int f = modelo->BuscarClave(clave);
    if (f < 0) return;
    balances::AgendaNotificacion(modelo->Fila(f).codigo());
}

void RP_SaldosClientes::CmdMensaje_Click()
{
    Cancelar = false;
    GrabarConfig();
    gModoEnvio = 0;
    picProgress[1]->Cls();

    const QString documento = TxtDoc->text();
    if (!vb::Trim(documento).isEmpty() && !ArchivoExiste(documento)) {
        Aviso(
            Desatendido,
            QStringLiteral("El archivo a adjuntar no existe, corrija la informacion y vuelva a intentarlo"));
        return;
    }
    const std::vector<int> filas = FilasEnOrden();
    double total = 0;
    for (int f : filas)
        if (modelo->Fila(f).marcada) ++total;
    if (total == 0) {
        Aviso(Desatendido, kSinClientes);
        return;
    }

    double hechos = 0;
    for (int f : filas) {
        QCoreApplication::processEvents();
        if (f >= modelo->rowCount() || !modelo->Fila(f).marcada) continue;
        const balances::FilaCliente fila = modelo->Fila(f);
        ++hechos;
        DibujarProgreso(picProgress[1], hechos * 100.0 / total, kAzul, QString());
        QCoreApplication::processEvents();
        if (Cancelar || platform::EndRequested()) return;
        const QString codigo = vb::Trim(fila.clave().mid(1));
        if (!EnviarMensajeCliente(fila, codigo,
                                  balances::MensajeNotificacion(Campo(QStringLiteral("MENSAJEVARIOS")), fila),
                                  balances::AsuntoNotificacion(Campo(QStringLiteral("ASUNTOVARIOS")), fila),
                                  documento, nullptr, !Desatendido))
            ++EnviosFallidos;
        if (gModoEnvio == 2) return;
    }
}
