#pragma once
// The scheduled task of the balance letters, without its window: the checks of the task form,
// the three files the suite keeps beside the program ("CerrarExe<program>.CMD", "tarea.xml",
// "TAREAvs.CMD"), the registration in the user's crontab, the record of the registration and of
// the notification exceptions in the configuration table, and what the unattended run does with
// them at start (the stored schedule, the lock of the running copy, the exceptions).

#include <array>
#include <chrono>
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "balances/lista_clientes.h"

namespace balances {

// What the task form holds, as typed.
struct DatosTarea {
    QString nombre;
    QString parametros;
    QString proceso;
    QString hora;          // "hh:mm"
    QString fechaInicial;  // the start date (a time after it is allowed)
    int periodo = 1;       // 1 daily, 2 weekly, 3 monthly
    QString cadaDia = QStringLiteral("1");
    QString semanaRepetir = QStringLiteral("1");
    std::array<bool, 7> dias{true, false, false, false, false, false, false};  // Lunes .. Domingo
    bool mensualDia = true;    // on a day of the month, else on a week day of the first week
    QString diaMensual;        // "1" .. "31"; empty: none chosen
    QString nombreDiaMensual;  // "Lunes" .. "Domingo"; empty: none chosen
};

// The "Excepciones" tab.
struct ExcepcionesTarea {
    QString clientes;    // customer codes separated by commas
    QString vendedores;  // seller codes separated by commas
    QString diasMenor;   // days threshold
    QString saldoMenor;  // balance threshold
    bool soloVencida = false;
};

// The week days as the form lists them, Monday first.
const QStringList& NombresDias();

// The messages of the form's checks, in the order they are shown; empty when the data is valid.
QStringList ValidarTarea(const DatosTarea& datos);
bool NombreTareaValido(const QString& nombre);
bool HoraValida(const QString& hora);

// The program name (no folder, no extension), "<name>.exe " as the task files name it, the
// program folder with its trailing separator, and the default command line of the task.
QString ProgramaTarea();
QString NombreExeTarea();
QString RutaProgramaTarea();
QString LineaComandoTarea(const QString& servidor, const QString& baseDeDatos);

// The file contents, as written (Windows-1252 with CR LF for the batch files; the task definition
// in UTF-16 with its byte-order mark, as its first line declares).
QByteArray TextoCerrarExe(const QString& nombreExe);
QByteArray TextoTareaXml(const DatosTarea& datos, const QString& rutaPrograma, const QString& programa,
                         const QDateTime& servidor);
QByteArray TextoTareaVs(const QString& nombre, const QString& rutaPrograma);
QString NombreCerrarExe(const QString& programa);

// Writes the three files into the folder (an old "tarea.xml" goes first). False with a message
// when one cannot be written.
bool EscribirArchivosTarea(const DatosTarea& datos, const QString& rutaPrograma, const QString& programa,
                           const QString& nombreExe, const QDateTime& servidor, QString* error);

// The crontab entry: the marker line and the line that starts the run (five cron fields, then
// the program with the task's arguments). Days cron cannot say are left to the run's check.
QString MarcaCrontab(const QString& rutaPrograma, const QString& programa);
// Every path and setting the entry carries (program folder and name, secret file, process,
// parameters, time, the session's variables it hands on) must be free of control characters: a
// line break would end the entry and start a line of its own. The message naming the first value
// that is not; empty when all are.
QString ControlEnEntradaCrontab(const DatosTarea& datos, const QString& rutaPrograma,
                                const QString& programa);
QString LineaCrontab(const DatosTarea& datos, const QString& rutaPrograma);
// The current table without our entry, with the new one added.
QString TablaConEntrada(const QString& tablaActual, const QString& marca, const QString& linea);

// Installs the entry in the user's crontab (the program of the setting "Tarea/Crontab", by default
// "crontab", started with an argument list). False with the scheduler's message on failure, or
// without starting it when the marker or the line holds a control character.
bool RegistrarEnCrontab(const QString& marca, const QString& linea, QString* error);
// The user's crontab as "crontab -l" lists it; the error text when it cannot be read.
QString ListarCrontab(QString* error = nullptr);

// Configuration keys.
void GrabarExcepcionesTarea(const ExcepcionesTarea& e);
ExcepcionesTarea CargarExcepcionesTarea();
void GrabarRegistroTarea(const QString& nombrePC, const QString& usuario, const QString& fechaHora);
void GuardarProgramacionTarea(const DatosTarea& datos);
std::optional<DatosTarea> ProgramacionGuardada();
// The registration notice of the form.
QString AvisoRegistroTarea();

// Whether `hoy` is a day of the schedule (start date, interval, week days, day of the month,
// first week day of the month).
bool EsDiaDeLaTarea(const DatosTarea& datos, const QDate& hoy);

// Everything after the form's checks: the files, the secret, the crontab entry, and only then
// the record of the registration. False with the message to show; a registration that fails
// leaves the files as they were and the secret in force unchanged (only the exceptions, the run's
// options, are kept).
struct ResultadoRegistro {
    bool ok = false;
    QString error;
};
ResultadoRegistro RegistrarTarea(const DatosTarea& datos, const ExcepcionesTarea& excepciones,
                                 const QDateTime& servidor);

// The running copy of this program (this program folder) for this user on the session's database:
// the process that holds the exclusive lock of its lock file, which also holds its process id. The
// setting "Tarea/ArchivoBloqueo" names it; by default it lies in the user's state folder (found
// from the account, never from the environment), named by the program, its folder, the database
// and the machine. Empty, with the reason in `motivo`, when no folder can take it.
QString ArchivoBloqueoCopia(QString* motivo = nullptr);
// Takes the lock without waiting: true when this process holds it now. It is held until the
// process ends, however it ends; at a normal end (also when SIGTERM or SIGINT ended it) the file
// goes with it. False while another copy holds it, or when it cannot be had.
bool RegistrarCopiaEnEjecucion();
// The task's run: takes the lock. The newest run of the task stops every older copy: the run
// that started before it (still waiting for the lock, or working) and the copy that holds the lock
// are asked to end (platform::AskToEnd, each once) while no newer run has started; the run waits
// for the holder to go, at most `limite`. True once this process holds it. False when the holder
// did not go in time, with its process id in `ocupadaPor`; when this process was itself asked to
// end while it waited (platform::EndRequested); or when the lock cannot be had at all (its file a
// link, a folder, another user's file, a file with a second name or one holding anything but a
// process id, its folder not the user's; the same for the turn file beside it, or that file's own
// lock held the whole wait), with the message that names the file and the reason in `imposible`.
// A run that goes without the lock withdraws its requests from the copies still running this
// program. A file it did not make or write its id into is never truncated nor removed.
bool TomarCopiaEnEjecucion(std::chrono::milliseconds limite, qint64* ocupadaPor = nullptr,
                           QString* imposible = nullptr);
// How long the task's run waits for the copy it stops: that copy stops at its next customer, after
// the message it is sending, which the mail's time-outs bound (30 s to connect, 60 s a message).
inline constexpr std::chrono::milliseconds kEsperaCopiaEnEjecucion = std::chrono::minutes(5);

// When another run of the task asked this copy to end: the line that says so ("Ejecución
// detenida por otra ejecución de la tarea", with that run's process id) in the program folder's
// "KQERR.LOG" and on the error output, under the routine name. True when it was written.
bool InformarDetencionPorTarea(const QString& rutina);

// The unattended run's start. NoEsDia: today is not a day of the stored schedule (the run then ends
// at once, successfully). Iniciada: the running copy was stopped and this one holds the lock.
// NoIniciada: the running copy did not go in time or the lock cannot be had (each said in a box),
// or this run was asked to end while it waited; the run sends nothing.
enum class InicioTarea { NoEsDia, Iniciada, NoIniciada };
InicioTarea IniciarCorridaTarea(const QDate& hoy);

// Whether the exceptions leave the row out of the unattended run.
bool ExcluidaPorTarea(const FilaCliente& fila, const ExcepcionesTarea& e);
// The unattended run's list: the rows the stored exceptions leave out are unchecked.
class ModeloClientes;
void AplicarExcepcionesTarea(ModeloClientes& modelo);

}  // namespace balances
