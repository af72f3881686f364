// The scheduled task's entry in the user's crontab: its marker and line, the check that nothing
// it carries can break the line, and the table rewritten through the scheduler's program.
#include <utility>
#include <vector>

#include <QDir>
#include <QProcess>

#include "balances/tarea_programada.h"
#include "balances/tarea_programada_impl.h"
#include "core/tarea_secreto.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"

namespace balances {

using namespace tarea;

namespace {

// A value for /bin/sh inside single quotes.
QString Comillas(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The program the task starts: the "Proceso" field. The task files name the Windows program
// ("<name>.exe "); on this system the same program has no extension.
QString ProgramaACorrer(const QString& proceso)
{
    const QString p = vb::Trim(proceso);
    if (!QFileInfo::exists(p) && p.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        const QString sinExtension = p.left(p.size() - 4);
        if (QFileInfo::exists(sinExtension)) return sinExtension;
    }
    return p;
}

// The session's variables the crontab entry hands on to the run, when set.
const char* const kEntornoCrontab[] = {"SALDOS_SETTINGS_FILE", "XDG_CONFIG_HOME", "TMPDIR"};

}  // namespace

QString ControlEnEntradaCrontab(const DatosTarea& d, const QString& rutaPrograma, const QString& programa)
{
    std::vector<std::pair<QString, QString>> valores{
        {QStringLiteral("La carpeta del programa"), rutaPrograma},
        {QStringLiteral("El nombre del programa"), programa},
        {QStringLiteral("El archivo de la clave de la tarea"), core::ArchivoSecretoTarea()},
        {QStringLiteral("El proceso"), d.proceso},
        {QStringLiteral("Los parametros"), d.parametros},
        {QStringLiteral("La hora"), d.hora}};
    for (const char* variable : kEntornoCrontab)
        valores.emplace_back(QStringLiteral("La variable ") + QLatin1String(variable),
                             qEnvironmentVariable(variable));
    for (const auto& [nombre, valor] : valores)
        if (TieneControl(valor))
            return nombre + QStringLiteral(
                                " tiene un salto de linea u otro caracter de control: la tarea no "
                                "se puede registrar");
    return QString();
}

QString MarcaCrontab(const QString& rutaPrograma, const QString& programa)
{
    return QStringLiteral("# saldos_clientes tarea programada: ") + rutaPrograma + programa;
}

QString LineaCrontab(const DatosTarea& d, const QString& rutaPrograma)
{
    const QString minuto = QString::number(d.hora.mid(3, 2).toInt());
    const QString hora = QString::number(d.hora.left(2).toInt());
    QString diaMes = QStringLiteral("*");
    QString diaSemana = QStringLiteral("*");
    // Intervals, the start date and "the first <day> of the month" are checked by the run.
    if (d.periodo == 2) {
        QStringList dias;
        for (int i = 0; i < 7; ++i)
            if (d.dias[std::size_t(i)]) dias << QString::number((i + 1) % 7);
        if (!dias.isEmpty()) diaSemana = dias.join(QLatin1Char(','));
    } else if (d.periodo == 3 && d.mensualDia) {
        diaMes = QString::number(Entero(d.diaMensual));
    } else if (d.periodo == 3) {
        const qsizetype dia = NombresDias().indexOf(d.nombreDiaMensual);
        if (dia >= 0) diaSemana = QString::number((dia + 1) % 7);
    }
    // Cron gives a bare environment: the run needs no display, and finds the program folder, the
    // settings and the secret file where the registering session found them. No secret here.
    QStringList entorno{
        QStringLiteral("QT_QPA_PLATFORM=offscreen"),
        QStringLiteral("SALDOS_PROGRAM_DIR=") + Comillas(QDir::cleanPath(rutaPrograma)),
        QStringLiteral("SALDOS_TAREA_ARCHIVOSECRETO=") + Comillas(core::ArchivoSecretoTarea())};
    for (const char* variable : kEntornoCrontab) {
        const QString valor = qEnvironmentVariable(variable);
        if (!valor.isEmpty()) entorno << QString::fromLatin1(variable) + QLatin1Char('=') + Comillas(valor);
    }
    QString linea = minuto + QLatin1Char(' ') + hora + QLatin1Char(' ') + diaMes + QStringLiteral(" * ") +
                    diaSemana + QStringLiteral(" cd ") + Comillas(QDir::cleanPath(rutaPrograma)) +
                    QStringLiteral(" && ") + entorno.join(QLatin1Char(' ')) + QStringLiteral(" exec ") +
                    Comillas(ProgramaACorrer(d.proceso)) + QLatin1Char(' ') + Comillas(d.parametros) +
                    QStringLiteral(" >/dev/null 2>&1");
    // Cron turns a bare "%" into a line end.
    linea.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    return linea;
}

QString TablaConEntrada(const QString& tablaActual, const QString& marca, const QString& linea)
{
    QStringList salida;
    const QStringList lineas = tablaActual.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (lineas[i] == marca) {
            ++i;  // our entry is the line after the marker
            continue;
        }
        salida << lineas[i];
    }
    while (!salida.isEmpty() && salida.last().isEmpty()) salida.removeLast();
    salida << marca << linea;
    return salida.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

namespace {

QString ProgramaCrontab()
{
    return platform::Setting(QStringLiteral("Tarea/Crontab"), QStringLiteral("crontab"));
}

// Runs the scheduler's program and waits for it. False with its message when it cannot be
// started, does not end in time or ends with a failure status.
bool CorrerCrontab(const QStringList& argumentos, const QByteArray& entrada, QByteArray* salida,
                   QString* error)
{
    QProcess p;
    p.start(ProgramaCrontab(), argumentos);
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("No se pudo iniciar el programador de tareas (") + ProgramaCrontab() +
                     QStringLiteral("): ") + p.errorString();
        return false;
    }
    if (!entrada.isNull()) p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        if (error) *error = QStringLiteral("El programador de tareas no respondio");
        return false;
    }
    if (salida) *salida = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) {
            const QString mensaje = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            *error = QStringLiteral("El programador de tareas informo un error (") +
                     QString::number(p.exitCode()) + QStringLiteral(")") +
                     (mensaje.isEmpty() ? QString() : QStringLiteral(": ") + mensaje);
        }
        return false;
    }
    return true;
}

}  // namespace

QString ListarCrontab(QString* error)
{
    QByteArray salida;
    QString e;
    if (!CorrerCrontab({QStringLiteral("-l")}, QByteArray(), &salida, &e)) {
        if (error) *error = e;
        return QString();
    }
    return QString::fromLocal8Bit(salida);
}

bool RegistrarEnCrontab(const QString& marca, const QString& linea, QString* error)
{
    // Each is one line of the table: a line break would add an entry of its own.
    if (TieneControl(marca) || TieneControl(linea)) {
        if (error)
            *error = QStringLiteral(
                "La entrada del programador de tareas tiene un salto de linea u otro "
                "caracter de control: la tarea no se puede registrar");
        return false;
    }
    QByteArray actual;
    QString e;
    // A user without a table makes "crontab -l" fail: that is an empty table; any other failure
    // is reported, rather than writing over a table we could not read.
    if (!CorrerCrontab({QStringLiteral("-l")}, QByteArray(), &actual, &e)) {
        if (!e.contains(QLatin1String("no crontab"), Qt::CaseInsensitive)) {
            if (error) *error = e;
            return false;
        }
        actual.clear();
    }
    const QString tabla = TablaConEntrada(QString::fromLocal8Bit(actual), marca, linea);
    return CorrerCrontab({QStringLiteral("-")}, tabla.toLocal8Bit(), nullptr, error);
}

}  // namespace balances
