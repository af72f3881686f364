#include "core/menu_exes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "core/command_line.h"
#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

namespace {

IniciadorProcesos& Iniciador()
{
    static IniciadorProcesos iniciador;
    return iniciador;
}

AbridorUrl& Abridor()
{
    static AbridorUrl abridor;
    return abridor;
}

const QString kWebSuite = QStringLiteral("http://localhost:5055/");

// The file to start for a program name of the program folder: the name as given, or, for a
// name ending in ".EXE", the same name without it (programs here have no extension).
QString ProgramaEnCarpeta(const QString& nombre)
{
    QString ruta = platform::ProgramFile(nombre);
    if (!QFileInfo::exists(ruta) && nombre.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        const QString sinExtension = platform::ProgramFile(nombre.left(nombre.size() - 4));
        if (QFileInfo::exists(sinExtension)) ruta = sinExtension;
    }
    return ruta;
}

// Starts `ruta` with the session line; 0 after an error report the caller ignored.
// False when the report's answer leaves MenuExes.
bool IniciarConReintentos(const QString& ruta, const QString& linea, qint32& resultado)
{
    for (;;) {
        const QFileInfo info(ruta);
        if (info.isFile() && info.isExecutable()) {
            const qint64 pid = IniciarPrograma(ruta, QStringList{linea});
            if (pid != 0) {
                resultado = qint32(pid);
                return true;
            }
        }
        const vb::VbError error =
            vb::RuntimeError(vb::kErrFileNotFound, platform::ExeName(), QFileInfo(ruta).fileName());
        const int respuesta = MostrarError(error, -1, QStringLiteral("MenuExes"));
        if (respuesta == vb::vbRetry) continue;
        return respuesta == vb::vbIgnore;
    }
}

void MensajeUrlNoAbierta(const QString& direccion)
{
    // No shell result number exists here; 0 stands for "not opened".
    platform::MsgBox(QStringLiteral("No se pudo abrir la URL: ") + direccion + QStringLiteral("\r\n") +
                         QStringLiteral("Código: ") + QString::number(0),
                     vb::vbCritical);
}

}  // namespace

void SetIniciadorProcesos(IniciadorProcesos iniciador)
{
    Iniciador() = std::move(iniciador);
}
void SetAbridorUrl(AbridorUrl abridor)
{
    Abridor() = std::move(abridor);
}

qint64 IniciarPrograma(const QString& programa, const QStringList& argumentos)
{
    if (Iniciador()) return Iniciador()(programa, argumentos);
    qint64 pid = 0;
    if (!QProcess::startDetached(programa, argumentos, QString(), &pid)) return 0;
    return pid;
}

QString LineaComandosHija(const QString& parametroAdicional)
{
    return LineaSesionHija(db::gDB->gServidor, db::gDB->gDBName, gUsuarioLogeado, gPasswordUsuario,
                           parametroAdicional, gUsuarioLogeado, gCaja);
}

void MenuExes(QString& programa, QString& parametroExtra, qint32& resultado)
{
    resultado = 0;
    const int blanco = parametroExtra.indexOf(QLatin1Char(' '));
    if (blanco >= 0) parametroExtra = parametroExtra.mid(blanco + 1);
    const QString linea = LineaComandosHija(parametroExtra);

    bool seguir = true;
    if (programa.contains(QLatin1Char('\\'))) {
        QString ruta = vb::Mid(programa, 7);
        ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
        seguir = IniciarConReintentos(ruta, linea, resultado);
    } else if (programa.contains(kWebSuite, Qt::CaseInsensitive)) {
        // The web application runs on the database server's host: the server name (without an
        // instance or a port) becomes the address's host and nothing else of it is used.
        QString texto = programa;
        texto.remove(QStringLiteral("shell:"), Qt::CaseInsensitive);
        // The embedded engine runs on this machine, and so does the suite's web application then.
        QString host = db::gDB->gServidor;
        if (EsServidorIncrustado(host)) host = QStringLiteral("localhost");
        if (host.contains(QLatin1Char('/'))) host = host.left(host.indexOf(QLatin1Char('/')));
        if (host.contains(QLatin1Char('\\'))) host = host.left(host.indexOf(QLatin1Char('\\')));
        if (host.contains(QLatin1Char(':'))) host = host.left(host.indexOf(QLatin1Char(':')));
        QUrl url(vb::Trim(texto), QUrl::StrictMode);
        url.setHost(vb::Trim(host), QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty()) {
            programa = url.toString();
            AbrirURL(programa);
        } else {
            MensajeUrlNoAbierta(texto);
        }
        resultado = 1;
    } else {
        const QString nombre =
            programa.contains(QLatin1String("SHELL"), Qt::CaseInsensitive) ? vb::Mid(programa, 7) : programa;
        seguir = IniciarConReintentos(ProgramaEnCarpeta(nombre), linea, resultado);
    }
    if (!seguir) return;
    if (resultado == 0) {
        platform::MsgBox(QStringLiteral("Opcion no Implementada!") + QLatin1Char('\r') +
                             QStringLiteral("Comuniquese con su proveedor de sistemas"),
                         vb::vbCritical, QStringLiteral("Atención"));
    }
}

void AbrirDocumento(const QString& archivo, bool flag)
{
    // No shell stands between the program and the handler, so the path goes unquoted.
    const int estilo = flag ? 6 : 1;
    platform::gInfoEquipo->AbrirArchivo(0, QString(), archivo, QString(), QString(), estilo);
}

void AbrirURL(const QString& direccion)
{
    const QString texto = vb::Trim(direccion);
    if (texto.isEmpty()) {
        platform::MsgBox(QStringLiteral("URL vacía"), vb::vbExclamation);
        return;
    }
    const QUrl url(texto, QUrl::StrictMode);
    bool abierta = false;
    if (url.isValid() && !url.scheme().isEmpty())
        abierta = Abridor() ? Abridor()(url) : QDesktopServices::openUrl(url);
    if (!abierta) MensajeUrlNoAbierta(texto);
}

}  // namespace core
