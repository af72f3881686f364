#include "balances/corrida_envio.h"

#include <sqlite3.h>

#include <stdexcept>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

#include "balances/corrida_cartas.h"
#include "balances/modelo_clientes.h"
#include "balances/modo_envio.h"
#include "balances/tarea_programada.h"
#include "core/caja_del_puesto.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "core/error_reporter.h"
#include "core/file_helpers.h"
#include "core/iniciar_aplicacion.h"
#include "core/validar_usuario.h"
#include "db/db_dll.h"
#include "ledger/genera_auxiliar_cta_cte.h"
#include "messaging/registro_envio.h"
#include "platform/ado/ado.h"
#include "platform/report/exportar_reporte.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/sqlite/sqlite_extensions.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"

namespace balances {

namespace {

const QString kAtencion = QStringLiteral("ATENCION");
const QString kSinClientes = QStringLiteral("No hay Clientes seleccionados");

// An error of a step, for the run's trap.
struct ErrorDePaso : std::runtime_error {
    explicit ErrorDePaso(const vb::VbError& e) : std::runtime_error(e.Description.toStdString()), error(e) {}
    vb::VbError error;
};

[[noreturn]] void Fallar(const QString& descripcion, qint64 numero = 5)
{
    vb::VbError e;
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
        vb::VbError err;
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
        const int respuesta = platform::gUtilidades->DialogoError(err, -1, rutina);
        if (respuesta == 4) continue;
        return respuesta == 5 ? Salida::Ignorado : Salida::Fin;
    }
}

void Avisar(const EventosCorrida& ev, const QString& texto)
{
    if (ev.aviso)
        ev.aviso(texto);
    else
        platform::MsgBox(texto, vb::vbInformation, kAtencion);
}

// Prints one letter. False when its selection picked no row: nothing was printed, shown or
// written (the run prints only with rows), and the letter would have named nobody.
bool Imprimir(const QString& reporte, const QString& seleccion, const QString& encabezado, const QString& pie)
{
    platform::ImpresionReportes& imp = *platform::gImpresion;
    imp.ModoImpresion = 2;
    if (!imp.ImprimirReporte(reporte, QStringList(), seleccion, core::gCadenaODBC, encabezado, pie, QString(),
                             QString(), QString(), QString(), QString(), QString())) {
        const vb::VbError e = imp.UltimoError;
        if (e.Number == platform::ImpresionReportes::ErrorSinFilas) {
            imp.CompletarImpresion(20);
            return false;
        }
        Fallar(e.Description.isEmpty() ? QStringLiteral("No se pudo imprimir la carta") : e.Description,
               e.Number ? e.Number : 5);
    }
    imp.CompletarImpresion(20);
    return true;
}

// The notice of a customer whose letter was neither printed nor sent.
void AvisoCliente(const QString& texto)
{
    platform::MsgBox(texto, vb::vbExclamation, QStringLiteral("Aviso al operador..."));
}

// The checked rows of the list, counted once before the walk.
double Marcadas(const FilasCorrida& filas)
{
    double total = 0;
    for (int f : filas.orden)
        if (f < filas.modelo->rowCount() && filas.modelo->Fila(f).marcada) ++total;
    return total;
}

// The writes of one letter of the unattended run up to its send (the ledger, the last message,
// the contact), committed together right before the message leaves: one disk sync in place of
// several, and no lock held while the mail server answers. Nobody answers a box in that run, so
// no box keeps the lock either. The row of the send is written after it, on its own.
class LoteCarta {
public:
    explicit LoteCarta(bool activo) : activo_(activo) {}
    ~LoteCarta() { Confirmar(); }
    LoteCarta(const LoteCarta&) = delete;
    LoteCarta& operator=(const LoteCarta&) = delete;

    void Abrir()
    {
        if (!activo_ || abierto_ || !db::gDB->gCnn || db::gDB->Cnn().provider() != ado::Provider::Sqlite)
            return;
        abierto_ = db::gDB->Cnn().BeginTrans();
    }
    // Commits what is still open (the ledger's own failure may have rolled it back already).
    void Confirmar()
    {
        if (!abierto_) return;
        abierto_ = false;
        if (!sqlite3_get_autocommit(sqlite_ext::NativeHandle(db::gDB->Cnn().database())))
            db::gDB->Cnn().CommitTrans();
    }

private:
    bool activo_;
    bool abierto_ = false;
};

// The line of the unattended run's stop that names the message left without its send-log row:
// the customer (code and name), the subject and the time the send ended.
QString SinRegistro(const MensajeCarta& m, bool enviado, const QDateTime& hora)
{
    const QString cliente = m.codigo + QStringLiteral(" ") + vb::Trim(m.fila.columnas[kColRazonSocial]);
    const QString datos = QStringLiteral(" (asunto \"") + m.asunto + QStringLiteral("\", ") +
                          hora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(")");
    return enviado ? QStringLiteral("El mensaje al cliente ") + cliente + datos +
                         QStringLiteral(" fue enviado sin su registro.")
                   : QStringLiteral("El intento de envio al cliente ") + cliente + datos +
                         QStringLiteral(" no quedo registrado.");
}

// The messages of one run: previewed by the user in the message form (send mode 0) or sent at
// once by the run's sender, whose connection to the mail server serves the whole run.
class Mensajeria {
public:
    Mensajeria(const EventosCorrida& ev, bool desatendido) : ev_(ev), desatendido_(desatendido) {}

    // False when the run must send nothing more. `lote` is committed before the message leaves.
    bool Enviar(const MensajeCarta& m, ResultadoCorrida& r, LoteCarta& lote)
    {
        std::optional<messaging::ResultadoEnvio> salida;
        QDateTime hora;
        enviador_.antesDeEnviar = [&lote] { lote.Confirmar(); };
        if (messaging::gModoEnvio == 1 || !ev_.mostrar) {
            if (!cuenta_) {
                cuenta_.emplace();
                messaging::CargarCuentaMail(*cuenta_);
            }
            // No notice of the send: nobody looks at a message that leaves without its form,
            // and a timed box per mail would hold the run and the user's Cancel two seconds each.
            salida = enviador_.Enviar(MensajeSinFormulario(m, *cuenta_));
            hora = QDateTime::currentDateTime();
        } else {
            lote.Confirmar();
            salida = ev_.mostrar(m);
            hora = QDateTime::currentDateTime();
        }
        enviador_.antesDeEnviar = nullptr;
        lote.Confirmar();
        if (ev_.enviado) ev_.enviado(m.fila);
        // A mail without its row is a failure too: the next run would send it again.
        if (!salida || !salida->enviado() || salida->registroFallido) ++r.fallidos;
        if (salida && salida->registroFallido)
            return SinFila(m, salida->enviado(), hora, salida->motivoRegistro, r);
        return !platform::EndRequested();
    }

    // A message that must not leave (its letter would name nobody): it is not sent, and its row
    // in the send log says why. False when the run must send nothing more.
    bool Rechazar(const MensajeCarta& m, const QString& motivo, ResultadoCorrida& r, LoteCarta& lote)
    {
        lote.Confirmar();
        if (!cuenta_) {
            cuenta_.emplace();
            messaging::CargarCuentaMail(*cuenta_);
        }
        messaging::MensajeEnvio e = MensajeSinFormulario(m, *cuenta_);
        e.Adjuntos.clear();  // the row names what went: nothing
        QString error;
        const bool registrado =
            messaging::RegistrarEnvio(messaging::DatosDeEnvio(e), true, motivo, QString(), 0, &error);
        ++r.fallidos;
        if (ev_.enviado) ev_.enviado(m.fila);
        if (!registrado) return SinFila(m, false, QDateTime::currentDateTime(), error, r);
        return !platform::EndRequested();
    }

private:
    // Whether the run goes on after a customer's message whose send-log row could not be written.
    bool SinFila(const MensajeCarta& m, bool enviado, const QDateTime& hora, const QString& motivoRegistro,
                 ResultadoCorrida& r)
    {
        // Nobody answers the error box of an unattended run: a send log that cannot be written
        // would let every further customer be mailed again by the next run.
        if (desatendido_) {
            r.detenida = true;
            r.motivo = motivoRegistro;
            // The customer whose message has no row is named, so that it can be told apart from
            // the ones the next run would mail again.
            platform::MsgBox(QStringLiteral("No se pudo grabar el registro de envios: ") + r.motivo +
                                 QStringLiteral("\r\n") + SinRegistro(m, enviado, hora) +
                                 QStringLiteral("\r\nNo se envian mas mensajes."),
                             vb::vbCritical, QStringLiteral("Aviso al operador"));
            return false;
        }
        // Asked to end while the letter was made: the sender let it go no further, nor the run.
        return !platform::EndRequested();
    }

    const EventosCorrida& ev_;
    bool desatendido_;
    messaging::EnviadorMensajes enviador_;
    std::optional<messaging::CuentaMail> cuenta_;
};

}  // namespace

QString RemitenteDeCorrida()
{
    QString de = vb::Trim(core::Cfg(QStringLiteral("email_de")));
    ado::Recordset rs;
    if (db::gDB->ExisteEnTabla(QStringLiteral("ta_usuarios"), db::gDB->gUsuario, QStringLiteral("nombre"),
                               &rs, 8, QString(), true)) {
        const QString nombre =
            vb::CStr(platform::gUtilidades->ValorCampo(rs.Fields(QStringLiteral("Email_Nombre")).Value()));
        if (!vb::Trim(nombre).isEmpty()) de = nombre;
    }
    db::gDB->CierraRecordset(rs);
    return de;
}

QStringList AdjuntosDeCarta(const MensajeCarta& m)
{
    // One path, whatever it holds: a folder named "tmp;b" is no list.
    if (vb::Trim(m.adjunto).isEmpty()) return {};
    return {m.adjunto};
}

messaging::MensajeEnvio MensajeSinFormulario(const MensajeCarta& m, const messaging::CuentaMail& cuenta)
{
    messaging::MensajeEnvio e;
    e.cuenta = cuenta;
    e.De = RemitenteDeCorrida();
    e.Para = m.fila.columnas[kColMail];
    e.Asunto = m.asunto;
    // The form's test mode writes its own body when it looks the recipient up.
    const bool prueba =
        vb::Trim(core::gParametroAdicional).compare(messaging::kParametroPrueba, Qt::CaseInsensitive) == 0;
    e.Mensaje = messaging::TextoDeCuerpo(prueba ? messaging::MensajePrueba() : m.cuerpo);
    if (!prueba && m.cuerpoHtml) e.MensajeHtml = messaging::TextoDeCuerpo(*m.cuerpoHtml);
    e.Adjuntos = AdjuntosDeCarta(m);
    e.ErrorAdjuntos = m.errorAdjunto;
    e.Cuenta = m.codigo;
    // The contact panel as the recipient's lookup fills it; what it shows of a known address.
    const messaging::ContactoMostrado contacto = messaging::BuscarContacto(e.Para);
    if (contacto.estado == messaging::ContactoMostrado::Estado::Encontrado)
        e.contacto = messaging::DatosPanelContacto{contacto.Nombre, contacto.Cargo, contacto.Telefono};
    return e;
}

namespace {

const QString kRutinaCorrida = QStringLiteral("Aceptar");

// What the steps before the walk settle for every customer's letter.
struct PreparacionCartas {
    bool envioPorMail = false;  // the unattended run always composes and sends
    bool soloMensaje = false;
    ReporteCarta reporte;
    QString fechaDesde, fechaHasta, seleccion, carpeta;
    // A send folder that could not be made: the folder the letters were to go to and why. No
    // letter is then written anywhere else, and no message leaves without its letter.
    QString carpetaFallida, errorCarpeta;
    double total = 0;
};

// The steps before the walk, each under the run's error trap; false ends the run.
bool PrepararCorrida(const OpcionesCorrida& o, const FilasCorrida& filas, const EventosCorrida& ev,
                     PreparacionCartas& p, ResultadoCorrida& r)
{
    p.envioPorMail = o.destino == DestinoCarta::Mensaje || o.desatendido;
    bool sinVistaPrevia = false;
    const std::function<bool()> preparacion[] = {
        [&] {
            GrabarOpcionesMensaje(o.mensajes);
            return true;
        },
        [&] {
            p.soloMensaje = p.envioPorMail && core::EsSI(core::Cfg(QStringLiteral("EMAIL_SoloMensaje")));
            return true;
        },
        [&] {
            p.reporte = ResolverReporteCarta(o.mensajes.reporte, platform::ProgramFolder());
            // The notice promises the default letter in place of a missing custom one; the run
            // stops only when that one is missing too.
            if (p.reporte.sustituto || !p.reporte.existe)
                platform::MsgBox(AvisoReporteFaltante(p.reporte), vb::vbOKOnly);
            if (!p.reporte.existe) {
                messaging::gModoEnvio = 2;
                ++r.fallidos;
                return false;
            }
            // A report that cannot be read whole (a line the engine cannot read, a file cut
            // short) makes no letter: the run stops before the first customer, saying where.
            QString motivo;
            if (!p.soloMensaje && !platform::gImpresion->ComprobarReporte(p.reporte.ruta, &motivo)) {
                platform::MsgBox(motivo + QStringLiteral("\r\nNo se imprime ni se env\u00EDa ninguna carta."),
                                 vb::vbCritical);
                messaging::gModoEnvio = 2;
                ++r.fallidos;
                return false;
            }
            return true;
        },
        [&] {
            if (p.envioPorMail && !o.desatendido) {
                const int respuesta =
                    platform::MsgBox(QStringLiteral("Desea una vista previa antes de enviar el e-mail..?"),
                                     vb::vbYesNo | vb::vbQuestion, QStringLiteral("Aviso al operador..."));
                sinVistaPrevia = respuesta != vb::vbYes;
                messaging::gModoEnvio = sinVistaPrevia ? 1 : 0;
            }
            return true;
        },
        [&] {
            p.fechaDesde = FechaDesdeCarta(o.fechaDesde, o.fechaDesdeInicial);
            return true;
        },
        [&] {
            p.fechaHasta = FechaHastaCarta(o.fechaHasta, QDate::currentDate());
            return true;
        },
        [&] {
            p.seleccion = FormulaSeleccionCarta(core::gPuesto, o.saldoMayorA, o.noMostrarAnuladas);
            return true;
        },
        [] {
            platform::gImpresion->SinDialogoImpresora = true;
            platform::gImpresion->SinVistaPreviaExterna = true;
            return true;
        },
        [&] {
            p.total = Marcadas(filas);
            if (p.total == 0) {
                Avisar(ev, kSinClientes);
                return false;
            }
            return true;
        },
        [&] {
            QString error;
            const QString base = core::CarpetaLogErrores();
            const QDateTime ahora = QDateTime::currentDateTime();
            p.carpeta = CrearCarpetaEnvios(base, ahora, &error);
            p.carpetaFallida = p.carpeta.isEmpty() ? RutaCarpetaEnvios(base, ahora) : QString();
            p.errorCarpeta = p.carpeta.isEmpty() ? error : QString();
            if (p.carpeta.isEmpty()) Fallar(error, 75);
            return true;
        },
    };
    for (const auto& paso : preparacion) {
        bool seguir = true;
        if (Trampa(kRutinaCorrida, [&] { seguir = paso(); }) == Salida::Fin) return false;
        if (!seguir) return false;
    }
    return true;
}

// One customer's letter: its ledger and its printed letter, and when it is mailed its attachment
// and its message, each step under the run's error trap. False when the run ends here.
bool CartaDeCliente(const OpcionesCorrida& o, const PreparacionCartas& p, const FilaCliente& fila,
                    const EventosCorrida& ev, Mensajeria& mensajeria, int& tipoArchivo, ResultadoCorrida& r)
{
    MensajeCarta m;
    m.fila = fila;
    m.codigo = vb::Trim(fila.clave().mid(1));
    LoteCarta lote(o.desatendido);
    QString encabezado, pie;
    bool mayorFallido = false;
    // The letter's selection picked no row: it would name nobody and state no balance.
    bool sinCliente = false;
    bool seguir = true;
    // Without its send folder a letter has nowhere to be written: it is neither printed nor
    // exported (a bare file name would land in the working folder), and its message is refused
    // with the folder's reason.
    const bool sinCarpeta = p.envioPorMail && !p.soloMensaje && p.carpeta.isEmpty();

    std::vector<std::function<void()>> pasos;
    if (p.envioPorMail) {
        pasos.push_back([&] {
            m.archivoWeb = p.soloMensaje || sinCarpeta ? QString()
                                                       : platform::gUtilidades->AgregarBarra(p.carpeta) +
                                                             fila.codigo() + QStringLiteral(".htm");
            platform::gImpresion->Destino = platform::ImpresionReportes::DestinoArchivo;
        });
        // A. The attachment file of the letter.
        pasos.push_back([&] {
            if (p.soloMensaje) return;
            const FormatoAdjunto fmt =
                FormatoAdjuntoDe(core::Cfg(QStringLiteral("eMail_formatoadjunto")), tipoArchivo);
            tipoArchivo = fmt.tipo;
            if (sinCarpeta) {
                m.adjunto = NombreAdjunto(p.carpetaFallida, m.codigo,
                                          fmt.exportarPdf ? fmt.extensionPdf : fmt.extension);
                m.errorAdjunto = p.errorCarpeta;
                return;
            }
            m.adjunto = NombreAdjunto(p.carpeta, m.codigo, fmt.extension);
            platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), m.adjunto);
            platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), tipoArchivo);
        });
    }
    // B. The ledger and the letter.
    pasos.push_back([&] {
        if (p.soloMensaje || sinCarpeta) return;
        lote.Abrir();
        QString filtro, vendDesde, vendHasta;
        bool proforma = true;
        bool huboError = false;
        GeneraAuxiliarCtaCte(p.fechaDesde, p.fechaHasta, m.codigo, m.codigo, filtro, 5, o.remitosPendientes,
                             o.detalle, o.imputacion, QStringLiteral("Ventas"), true, vendDesde, vendHasta,
                             proforma, huboError, 0, true, QString());
        // A ledger that failed leaves rows that are not the customer's account: no letter and
        // no message go out on them.
        mayorFallido = huboError;
    });
    pasos.push_back([&] {
        if (p.soloMensaje || mayorFallido || sinCarpeta) return;
        encabezado = FormulaTexto(QStringLiteral("Encabezado"), o.mensajes.encabezado);
        pie = FormulaTexto(QStringLiteral("PieDePagina"), o.mensajes.pieDePagina);
    });
    pasos.push_back([&] {
        if (p.soloMensaje || mayorFallido || sinCarpeta) return;
        // The message form shows the letter's HTML copy to the user who previews it.
        if (p.envioPorMail && messaging::gModoEnvio != 1 && !o.desatendido &&
            !m.archivoWeb.value_or(QString()).isEmpty()) {
            const QVariant nombre = platform::gImpresion->Propiedad(QStringLiteral("PrintFileName"));
            const QVariant tipo = platform::gImpresion->Propiedad(QStringLiteral("PrintFileType"));
            platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), *m.archivoWeb);
            platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 22);
            const bool impresa = platform::gImpresion->ImprimirReporte(
                p.reporte.ruta, QStringList(), p.seleccion, core::gCadenaODBC, encabezado, pie);
            platform::gImpresion->CompletarImpresion(20);
            platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), nombre);
            platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), tipo);
            if (!impresa) m.archivoWeb->clear();
        }
        // A letter that did not print is no attachment: its message is refused with the reason.
        m.errorAdjunto.clear();
        try {
            sinCliente = !Imprimir(p.reporte.ruta, p.seleccion, encabezado, pie);
        } catch (const ErrorDePaso& e) {
            m.errorAdjunto = e.error.Description;
            throw;
        }
        if (sinCliente) {
            m.errorAdjunto = MotivoCartaSinCliente(core::gPuesto, m.codigo, o.saldoMayorA);
            AvisoCliente(m.errorAdjunto);
        }
    });
    if (p.envioPorMail) {
        // C. The PDF of the letter.
        pasos.push_back([&] {
            if (p.soloMensaje || mayorFallido || sinCarpeta || sinCliente) return;
            const FormatoAdjunto fmt =
                FormatoAdjuntoDe(core::Cfg(QStringLiteral("eMail_formatoadjunto")), tipoArchivo);
            if (!fmt.exportarPdf) return;
            const QString pdf = NombreAdjunto(p.carpeta, m.codigo, fmt.extensionPdf);
            // A letter that was not printed has nothing to export: its print's error said why, and
            // an export would only add that its file is not there.
            if (m.errorAdjunto.isEmpty()) {
                QString motivo;
                if (!report::ExportarArchivo(m.adjunto, pdf, 31, &motivo))
                    m.errorAdjunto = motivo.isEmpty() ? QStringLiteral("no se pudo exportar ") + pdf : motivo;
            }
            m.adjunto = pdf;
        });
        // D. The message.
        pasos.push_back([&] {
            if (mayorFallido) return;
            const MensajeCliente compuesto = ComponerMensaje(fila);
            if (ev.soloMensaje) ev.soloMensaje(compuesto.soloMensaje);
            m.cuerpo = compuesto.cuerpo;
            m.cuerpoHtml = compuesto.cuerpoHtml;
            m.valores = compuesto.valores;
            m.asunto = compuesto.asunto;
            if (p.soloMensaje) m.adjunto.clear();
            lote.Abrir();
            seguir =
                sinCliente ? mensajeria.Rechazar(m, m.errorAdjunto, r, lote) : mensajeria.Enviar(m, r, lote);
        });
    }
    for (const auto& paso : pasos)
        if (Trampa(kRutinaCorrida, paso) == Salida::Fin) return false;
    if (!seguir) return false;
    if (mayorFallido) {
        ++r.fallidos;
        AvisoCliente(QStringLiteral("No se pudo generar la cuenta corriente del cliente ") + m.codigo +
                     QStringLiteral(": no se imprime ni se envia su carta"));
    }
    // A letter run to the window or the printer writes no send-log row: the count says it failed.
    if (sinCliente && !p.envioPorMail) ++r.fallidos;
    return !(p.envioPorMail && messaging::gModoEnvio == 2);
}

}  // namespace

ResultadoCorrida EjecutarCorridaCartas(const OpcionesCorrida& o, const FilasCorrida& filas,
                                       const EventosCorrida& ev)
{
    ResultadoCorrida r;
    // The letters of a run to the screen open in one preview, one after another, shown when the
    // run ends, however it ends (Cancel, an error, the last customer).
    struct VistaConjunta {
        explicit VistaConjunta(bool pantalla) : activa(pantalla)
        {
            if (activa) platform::gImpresion->IniciarVistaPreviaConjunta();
        }
        ~VistaConjunta()
        {
            if (activa) platform::gImpresion->CerrarVistaPreviaConjunta();
        }
        bool activa;
    } vista(o.destino == DestinoCarta::Pantalla);
    // A letter whose selection picks no row is not printed, shown or written: it would name nobody.
    const platform::SoloConFilasMientras soloConFilas(*platform::gImpresion);
    PreparacionCartas p;
    if (!PrepararCorrida(o, filas, ev, p, r)) return r;

    Mensajeria mensajeria(ev, o.desatendido);
    double hechos = 0;
    int tipoArchivo = 0;
    for (int f : filas.orden) {
        if (ev.ceder) ev.ceder();
        if (f >= filas.modelo->rowCount() || !filas.modelo->Fila(f).marcada) continue;
        const FilaCliente fila = filas.modelo->Fila(f);
        ++hechos;
        if (ev.avance && ev.avance(hechos * 100.0 / p.total)) return r;
        // SIGTERM (the next scheduled run stopping this copy, a logout): no further customer.
        if (platform::EndRequested()) return r;
        if (!CartaDeCliente(o, p, fila, ev, mensajeria, tipoArchivo, r)) return r;
    }
    return r;
}

ResultadoCorrida EnviarNotificacion(const OpcionesNotificacion& o, const FilasCorrida& filas,
                                    const EventosCorrida& ev)
{
    ResultadoCorrida r;
    GrabarOpcionesMensaje(o.mensajes);
    messaging::gModoEnvio = 0;
    const QString documento = o.mensajes.documento;
    if (!vb::Trim(documento).isEmpty() && !core::ArchivoExiste(documento)) {
        Avisar(ev, QStringLiteral(
                       "El archivo a adjuntar no existe, corrija la informacion y vuelva a intentarlo"));
        return r;
    }
    const double total = Marcadas(filas);
    if (total == 0) {
        Avisar(ev, kSinClientes);
        return r;
    }
    Mensajeria mensajeria(ev, o.desatendido);
    double hechos = 0;
    for (int f : filas.orden) {
        if (ev.ceder) ev.ceder();
        if (f >= filas.modelo->rowCount() || !filas.modelo->Fila(f).marcada) continue;
        MensajeCarta m;
        m.fila = filas.modelo->Fila(f);
        ++hechos;
        if (ev.avance && ev.avance(hechos * 100.0 / total)) return r;
        if (platform::EndRequested()) return r;
        m.codigo = vb::Trim(m.fila.clave().mid(1));
        m.cuerpo = MensajeNotificacion(o.mensajes.mensajeVarios, m.fila);
        m.cuerpoHtml = MensajeNotificacion(o.mensajes.mensajeVarios, m.fila, true);
        m.valores = {vb::Trim(m.fila.columnas[kColRazonSocial]), DetalleNotificacion(m.fila)};
        m.asunto = AsuntoNotificacion(o.mensajes.asuntoVarios, m.fila);
        m.adjunto = documento;
        LoteCarta lote(o.desatendido);
        lote.Abrir();
        if (!mensajeria.Enviar(m, r, lote)) return r;
        if (messaging::gModoEnvio == 2) return r;
    }
    return r;
}

OpcionesCorrida OpcionesDesatendidas(const OpcionesMensaje& mensajes, const QDateTime& servidor)
{
    OpcionesCorrida o;
    o.destino = DestinoCarta::Mensaje;
    o.desatendido = true;
    o.mensajes = mensajes;
    o.fechaHasta = servidor.toString(QStringLiteral("dd/MM/yyyy"));
    o.saldoMayorA = QStringLiteral("1");
    o.noMostrarAnuladas = 1;
    return o;
}

int EjecutarCorridaDesatendida()
{
    const QString rutina = QStringLiteral("Form_Load");
    OpcionesCorrida o;
    ModeloClientes modelo;
    ResultadoCorrida r;
    bool terminar = false;
    // The steps of the window's load and of its unattended run, with the same trap.
    const std::function<void()> pasos[] = {
        [&] { o = OpcionesDesatendidas(CargarOpcionesMensaje(), db::FechaServidor()); },
        // Cron cannot say every rule of the schedule: a day it does not name ends here, successfully.
        // A running copy that does not go in time leaves this run nothing to send, and a failure.
        [&] {
            const InicioTarea inicio = IniciarCorridaTarea(db::FechaServidor().date());
            terminar = inicio != InicioTarea::Iniciada;
            if (inicio == InicioTarea::NoIniciada) ++r.fallidos;
        },
        // The status bar's data step of the window's load: the workstation's cash register gets its
        // row, though no bar shows it.
        [&] {
            if (!terminar) core::CajaDelPuesto();
        },
        [&] {
            if (!terminar) messaging::gModoEnvio = 1;
        },
        [&] {
            if (terminar) return;
            FiltroClientes filtro;
            filtro.saldoMinimo = o.saldoMayorA;
            OpcionesCarga carga;
            carga.desatendido = true;
            carga.unidadUsuario = core::gUnidadNegocio;
            carga.fechaServidor = db::FechaServidor();
            CargarFilasClientes(
                filtro, carga, [](qint64, qint64) { return !platform::EndRequested(); },
                [&modelo](FilaCliente&& fila) { modelo.Agregar(std::move(fila)); });
        },
        [&] {
            if (!terminar) AplicarExcepcionesTarea(modelo);
        },
        [&] {
            if (terminar) return;
            // The command bar's "MENSAJE": the templates saved, the letters printed to files.
            GrabarOpcionesMensaje(o.mensajes);
            platform::gImpresion->Destino = platform::ImpresionReportes::DestinoArchivo;
            QString extension = QStringLiteral(".RPT");
            platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"),
                                                   core::ArchivoTemporal(QString(), extension));
            platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 7);
            FilasCorrida filas;
            filas.modelo = &modelo;
            for (int i = 0; i < modelo.rowCount(); ++i) filas.orden.push_back(i);
            r = EjecutarCorridaCartas(o, filas);
        },
    };
    for (const auto& paso : pasos)
        if (Trampa(rutina, paso) == Salida::Fin) break;
    // The window's unload: the templates saved, the session ended.
    GrabarOpcionesMensaje(o.mensajes);
    core::FinalizarAplicacion();
    return r.fallidos;
}

}  // namespace balances
