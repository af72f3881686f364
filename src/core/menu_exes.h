#pragma once
// The program launcher: starts another program of the suite with the session's command line (so
// it opens on the same database and user without asking), or a page of the suite's web
// application; opens documents and addresses with the desktop's handler. Programs start with an
// argument list, never through a shell.

#include <functional>

#include <QString>
#include <QStringList>

class QUrl;

namespace core {

// How programs and addresses are started; tests install recorders. A starter returns the
// process number, 0 when nothing started; an opener returns whether the address was handed on.
using IniciadorProcesos = std::function<qint64(const QString& programa, const QStringList& argumentos)>;
using AbridorUrl = std::function<bool(const QUrl& url)>;
// Empty functions restore the real ones (QProcess::startDetached, QDesktopServices::openUrl).
void SetIniciadorProcesos(IniciadorProcesos iniciador);
void SetAbridorUrl(AbridorUrl abridor);
// Starts a program without waiting for it; the process number, or 0.
qint64 IniciarPrograma(const QString& programa, const QStringList& argumentos);

// The command line a started program receives: " ; @server=..; @dbname=..; @usuario=..;
// @Password=..; @ParametroAdicional=<extra>; zelt@ ; @UsuarioLogeado = ..; @Caja=..;". The
// suite's programs read this format; it carries the session's password, as they expect.
QString LineaComandosHija(const QString& parametroAdicional);

// programa: "SHELL:" + a program of the program folder; "SHELL:" + a path; or an address of the
// suite's web application ("http://localhost:5055/..."), whose host becomes the database server's.
// parametroExtra: the value of "@ParametroAdicional"; when it holds a blank only what follows the
// first blank is kept. resultado: the process number, 1 for a web page, 0 when nothing started
// (then "Opcion no Implementada!" is shown).
void MenuExes(QString& programa, QString& parametroExtra, qint32& resultado);

// Opens a document, folder or address with the desktop's handler (flag: minimized window).
void AbrirDocumento(const QString& archivo, bool flag = true);

// Opens an address in the browser; "URL vacía" for a blank one, a message when it cannot open.
void AbrirURL(const QString& direccion);

}  // namespace core
