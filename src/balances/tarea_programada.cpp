#include "balances/tarea_programada.h"

#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include "balances/modelo_clientes.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "core/tarea_secreto.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"

namespace balances {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kClaveProgramacion = QStringLiteral("TAREA_PROGRAMACION");
const QString kTaskNamespace = QStringLiteral("http://schemas.microsoft.com/windows/2004/02/mit/task");

const char* const kDiasIngles[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                    "Friday", "Saturday", "Sunday"};
const char* const kMeses[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

bool EsEntero(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(vb::Trim(texto)).hasMatch();
}

int Entero(const QString& texto)
{
    return EsEntero(texto) ? vb::Trim(texto).toInt() : 0;
}

std::optional<QDate> FechaInicial(const QString& texto)
{
    const std::optional<QDateTime> f = vb::ParseDate(vb::Trim(texto));
    if (!f || !f->date().isValid()) return std::nullopt;
    return f->date();
}

// A value for /bin/sh inside single quotes.
QString Comillas(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool TieneControl(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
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

bool EscribirBytes(const QString& ruta, const QByteArray& bytes, QString* error)
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("No se pudo escribir el archivo ") + ruta + QStringLiteral(": ") +
                     f.errorString();
        return false;
    }
    return true;
}

QStringList Codigos(const QString& lista)
{
    QStringList codigos;
    for (const QString& c : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = vb::Trim(c).trimmed();
        if (!t.isEmpty()) codigos << t;
    }
    return codigos;
}

// The text of `/proc/<pid>/exe`, empty when it cannot be read.
QString EjecutableDe(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

}  // namespace

const QStringList& NombresDias()
{
    static const QStringList dias{QStringLiteral("Lunes"),     QStringLiteral("Martes"),
                                  QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                                  QStringLiteral("Viernes"),   QStringLiteral("Sabado"),
                                  QStringLiteral("Domingo")};
    return dias;
}

bool NombreTareaValido(const QString& nombre)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return re.match(vb::Trim(nombre)).hasMatch();
}

bool HoraValida(const QString& hora)
{
    static const QRegularExpression re(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return re.match(hora).hasMatch();
}

QStringList ValidarTarea(const DatosTarea& d)
{
    QStringList m;
    if (vb::Trim(d.fechaInicial).isEmpty()) m << QStringLiteral("Debe informar la fecha inicial");
    if (vb::Trim(d.hora).isEmpty()) m << QStringLiteral("Debe informar la Hora");
    if (!FechaInicial(d.fechaInicial)) m << QStringLiteral("fecha inicial incorrecta");
    // The time goes into the task definition and the crontab entry as typed.
    if (!vb::Trim(d.hora).isEmpty() && !HoraValida(d.hora))
        m << QStringLiteral("Hora incorrecta, debe ser hh:mm");
    if (d.periodo == 1) {
        if (vb::Trim(d.cadaDia).isEmpty())
            m << QStringLiteral("Falta ingresar cada dia");
        else if (Entero(d.cadaDia) < 1)
            m << QStringLiteral("Cada dia debe ser un numero entero mayor a cero");
    }
    if (d.periodo == 2) {
        if (vb::Trim(d.semanaRepetir).isEmpty())
            m << QStringLiteral("Faltan Ingresar Datos!");
        else if (Entero(d.semanaRepetir) < 1)
            m << QStringLiteral("Repetir cada debe ser un numero entero mayor a cero");
        // A weekly trigger without days is refused by the scheduler.
        if (std::none_of(d.dias.begin(), d.dias.end(), [](bool b) { return b; }))
            m << QStringLiteral("Debe marcar al menos un dia de la semana");
    }
    if (d.periodo == 3 && d.mensualDia && d.diaMensual.isEmpty())
        m << QStringLiteral("Debe informar el dia del mes");
    if (d.periodo == 3 && !d.mensualDia && d.nombreDiaMensual.isEmpty())
        m << QStringLiteral("Debe informar el dia del mes");
    // The name goes into the batch lines and the scheduler's command.
    if (!NombreTareaValido(d.nombre))
        m << QStringLiteral("El nombre de la tarea solo puede tener letras, numeros, \"_\" y \"-\"");
    // The arguments are written into the task files and the crontab entry.
    if (!vb::Trim(core::ValorDeClave(d.parametros, QStringLiteral("@Password"))).isEmpty())
        m << QStringLiteral("Los parametros no deben incluir una clave (@Password)");
    if (TieneControl(d.proceso) || TieneControl(d.parametros))
        m << QStringLiteral("El proceso y los parametros deben ocupar una sola linea");
    return m;
}

QString ProgramaTarea()
{
    return vb::Trim(platform::ExeName());
}

QString NombreExeTarea()
{
    return ProgramaTarea() + QStringLiteral(".exe ");
}

QString RutaProgramaTarea()
{
    QString ruta = platform::ProgramFolder();
    if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
    return ruta;
}

QString LineaComandoTarea(const QString& servidor, const QString& baseDeDatos)
{
    // No password item: the run proves itself with the task's secret file, and the line is kept
    // in the task files and the crontab, which other programs may read.
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname=") + baseDeDatos +
           QStringLiteral("; @usuario=") + baseDeDatos + QStringLiteral("; @ParametroAdicional=1; zelt@");
}

QString NombreCerrarExe(const QString& programa)
{
    return QStringLiteral("CerrarExe") + programa + QStringLiteral(".CMD");
}

QByteArray TextoCerrarExe(const QString& nombreExe)
{
    return platform::ToAnsi(QStringLiteral("taskkill /F /IM ") + nombreExe + kCrLf);
}

QByteArray TextoTareaVs(const QString& nombre, const QString& rutaPrograma)
{
    return platform::ToAnsi(QStringLiteral("SCHTASKS /Delete /TN ") + nombre + QStringLiteral(" /F") + kCrLf +
                            QStringLiteral("SCHTASKS /Create /TN ") + nombre + QStringLiteral(" /xml \"") +
                            rutaPrograma + QStringLiteral("tarea.xml\"") + kCrLf);
}

QByteArray TextoTareaXml(const DatosTarea& d, const QString& rutaPrograma, const QString& programa,
                         const QDateTime& servidor)
{
    // Written with line feeds and the indentation of the suite's file; the values go through the
    // writer, which escapes them.
    QString cuerpo;
    QXmlStreamWriter w(&cuerpo);
    auto nl = [&w](int blancos) {
        w.writeCharacters(QLatin1Char('\n') + QString(blancos, QLatin1Char(' ')));
    };
    auto abrir = [&](int blancos, const QString& nombre) {
        nl(blancos);
        w.writeStartElement(nombre);
    };
    auto cerrar = [&](int blancos) {
        nl(blancos);
        w.writeEndElement();
    };
    auto texto = [&](int blancos, const QString& nombre, const QString& valor) {
        nl(blancos);
        w.writeTextElement(nombre, valor);
    };
    auto vacio = [&](int blancos, const QString& nombre) {
        nl(blancos);
        w.writeEmptyElement(nombre);
    };

    w.writeStartElement(QStringLiteral("Task"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    w.writeAttribute(QStringLiteral("xmlns"), kTaskNamespace);
    abrir(2, QStringLiteral("RegistrationInfo"));
    texto(4, QStringLiteral("Date"), servidor.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
    texto(4, QStringLiteral("Author"), QStringLiteral("ZELT-") + programa);
    texto(4, QStringLiteral("URI"), QStringLiteral("\\") + programa);
    cerrar(2);
    abrir(2, QStringLiteral("Triggers"));
    abrir(4, QStringLiteral("CalendarTrigger"));
    const std::optional<QDate> inicio = FechaInicial(d.fechaInicial);
    texto(6, QStringLiteral("StartBoundary"),
          (inicio ? inicio->toString(QStringLiteral("yyyy-MM-dd")) : QString()) + QLatin1Char('T') + d.hora +
              QStringLiteral(":00"));
    texto(6, QStringLiteral("Enabled"), QStringLiteral("true"));
    if (d.periodo == 1) {
        abrir(6, QStringLiteral("ScheduleByDay"));
        texto(8, QStringLiteral("DaysInterval"), vb::Trim(d.cadaDia));
        cerrar(6);
    }
    if (d.periodo == 2) {
        abrir(8, QStringLiteral("ScheduleByWeek"));
        abrir(10, QStringLiteral("DaysOfWeek"));
        static const int orden[7] = {6, 0, 1, 2, 3, 4, 5};
        for (const int i : orden)
            if (d.dias[std::size_t(i)]) vacio(12, QString::fromLatin1(kDiasIngles[i]));
        cerrar(10);
        texto(10, QStringLiteral("WeeksInterval"), d.semanaRepetir);
        cerrar(8);
    }
    if (d.periodo == 3 && d.mensualDia) {
        abrir(3, QStringLiteral("ScheduleByMonth"));
        abrir(5, QStringLiteral("DaysOfMonth"));
        texto(7, QStringLiteral("Day"), d.diaMensual);
        cerrar(5);
        abrir(5, QStringLiteral("Months"));
        for (const char* mes : kMeses) vacio(7, QString::fromLatin1(mes));
        cerrar(5);
        cerrar(3);
    }
    if (d.periodo == 3 && !d.mensualDia) {
        abrir(0, QStringLiteral("ScheduleByMonthDayOfWeek"));
        abrir(2, QStringLiteral("Weeks"));
        texto(4, QStringLiteral("Week"), QStringLiteral("1"));
        cerrar(2);
        abrir(2, QStringLiteral("DaysOfWeek"));
        const qsizetype dia = NombresDias().indexOf(d.nombreDiaMensual);
        if (dia >= 0) vacio(12, QString::fromLatin1(kDiasIngles[dia]));
        cerrar(2);
        abrir(2, QStringLiteral("Months"));
        for (const char* mes : kMeses) vacio(4, QString::fromLatin1(mes));
        cerrar(2);
        cerrar(0);
    }
    cerrar(4);
    cerrar(2);
    abrir(2, QStringLiteral("Principals"));
    abrir(4, QStringLiteral("Principal"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("Author"));
    texto(6, QStringLiteral("LogonType"), QStringLiteral("InteractiveToken"));
    texto(6, QStringLiteral("RunLevel"), QStringLiteral("LeastPrivilege"));
    cerrar(4);
    cerrar(2);
    abrir(2, QStringLiteral("Settings"));
    abrir(4, QStringLiteral("IdleSettings"));
    texto(6, QStringLiteral("Duration"), QStringLiteral("PT10M"));
    texto(6, QStringLiteral("WaitTimeout"), QStringLiteral("PT1H"));
    texto(6, QStringLiteral("StopOnIdleEnd"), QStringLiteral("true"));
    texto(6, QStringLiteral("RestartOnIdle"), QStringLiteral("false"));
    cerrar(4);
    const std::pair<const char*, const char*> ajustes[] = {{"MultipleInstancesPolicy", "IgnoreNew"},
                                                           {"DisallowStartIfOnBatteries", "true"},
                                                           {"StopIfGoingOnBatteries", "true"},
                                                           {"AllowHardTerminate", "true"},
                                                           {"StartWhenAvailable", "false"},
                                                           {"RunOnlyIfNetworkAvailable", "false"},
                                                           {"AllowStartOnDemand", "true"},
                                                           {"Enabled", "true"},
                                                           {"Hidden", "false"},
                                                           {"RunOnlyIfIdle", "false"},
                                                           {"WakeToRun", "false"},
                                                           {"ExecutionTimeLimit", "PT72H"},
                                                           {"Priority", "7"}};
    for (const auto& [nombre, valor] : ajustes)
        texto(4, QString::fromLatin1(nombre), QString::fromLatin1(valor));
    cerrar(2);
    abrir(2, QStringLiteral("Actions"));
    w.writeAttribute(QStringLiteral("Context"), QStringLiteral("Author"));
    abrir(4, QStringLiteral("Exec"));
    texto(6, QStringLiteral("Command"), rutaPrograma + NombreCerrarExe(programa));
    cerrar(4);
    abrir(4, QStringLiteral("Exec"));
    texto(6, QStringLiteral("Command"), d.proceso);
    texto(6, QStringLiteral("Arguments"), d.parametros);
    cerrar(4);
    cerrar(2);
    cerrar(0);
    w.writeEndElement();

    // The suite's empty elements carry a blank before "/>"; an escaped value holds no "<".
    static const QRegularExpression vacios(QStringLiteral("<([A-Za-z]+)/>"));
    cuerpo.replace(vacios, QStringLiteral("<\\1 />"));
    QString textoXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n") + cuerpo + QLatin1Char('\n');
    textoXml.replace(QLatin1Char('\n'), kCrLf);
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return utf16.encode(textoXml);
}

bool EscribirArchivosTarea(const DatosTarea& d, const QString& rutaPrograma, const QString& programa,
                           const QString& nombreExe, const QDateTime& servidor, QString* error)
{
    if (!EscribirBytes(rutaPrograma + NombreCerrarExe(programa), TextoCerrarExe(nombreExe), error))
        return false;
    const QString xml = rutaPrograma + QStringLiteral("tarea.xml");
    if (QFileInfo::exists(xml)) QFile::remove(xml);
    if (!EscribirBytes(xml, TextoTareaXml(d, rutaPrograma, programa, servidor), error)) return false;
    return EscribirBytes(rutaPrograma + QStringLiteral("TAREAvs.CMD"), TextoTareaVs(d.nombre, rutaPrograma),
                         error);
}

namespace {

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

void GrabarExcepcionesTarea(const ExcepcionesTarea& e)
{
    core::GrabaCfg(QStringLiteral("TP_NS_ExcMailCliente"), QString(), e.clientes);
    core::GrabaCfg(QStringLiteral("TP_NS_ExceMailVdor"), QString(), e.vendedores);
    core::GrabaCfg(QStringLiteral("TP_NS_DiasMenor"), QString(), e.diasMenor);
    core::GrabaCfg(QStringLiteral("TP_NS_SaldoMenor"), QString(), e.saldoMenor);
    core::GrabaCfg(QStringLiteral("TP_NS_ChkDeudaVencida"),
                   e.soloVencida ? QStringLiteral("SI") : QStringLiteral("NO"));
}

ExcepcionesTarea CargarExcepcionesTarea()
{
    ExcepcionesTarea e;
    auto aux = [](const char* clave) {
        QString a;
        core::Cfg(QString::fromLatin1(clave), a);
        return a;
    };
    e.clientes = aux("TP_NS_ExcMailCliente");
    e.vendedores = aux("TP_NS_ExceMailVdor");
    e.diasMenor = aux("TP_NS_DiasMenor");
    e.saldoMenor = aux("TP_NS_SaldoMenor");
    e.soloVencida = core::Cfg(QStringLiteral("TP_NS_ChkDeudaVencida")) == QLatin1String("SI");
    return e;
}

void GrabarRegistroTarea(const QString& nombrePC, const QString& usuario, const QString& fechaHora)
{
    core::GrabaCfg(QStringLiteral("TP_NS_NombrePC"), nombrePC);
    core::GrabaCfg(QStringLiteral("TP_NS_NombreUsuario"), usuario);
    core::GrabaCfg(QStringLiteral("TP_NS_FechaHoraABM"), fechaHora);
}

QString AvisoRegistroTarea()
{
    const QString pc = vb::Trim(core::Cfg(QStringLiteral("TP_NS_NombrePC")));
    if (pc.isEmpty()) return QStringLiteral("  No hay registro de tarea programada para este proceso");
    return QStringLiteral("  Tarea registrada en el equipo con nombre: ") + pc +
           QStringLiteral(", por el usuario: ") + vb::Trim(core::Cfg(QStringLiteral("TP_NS_NombreUsuario"))) +
           QStringLiteral(", en la fecha: ") + vb::Trim(core::Cfg(QStringLiteral("TP_NS_FechaHoraABM")));
}

void GuardarProgramacionTarea(const DatosTarea& d)
{
    QJsonArray dias;
    for (const bool b : d.dias) dias.append(b);
    const QJsonObject o{
        {QStringLiteral("periodo"), d.periodo},
        {QStringLiteral("inicio"),
         FechaInicial(d.fechaInicial).value_or(QDate()).toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("hora"), d.hora},
        {QStringLiteral("cadaDia"), vb::Trim(d.cadaDia)},
        {QStringLiteral("semanaRepetir"), vb::Trim(d.semanaRepetir)},
        {QStringLiteral("dias"), dias},
        {QStringLiteral("mensualDia"), d.mensualDia},
        {QStringLiteral("diaMensual"), d.diaMensual},
        {QStringLiteral("nombreDiaMensual"), d.nombreDiaMensual}};
    core::GrabaCfg(kClaveProgramacion, QStringLiteral("SI"),
                   QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

std::optional<DatosTarea> ProgramacionGuardada()
{
    QString aux;
    core::Cfg(kClaveProgramacion, aux);
    const QJsonDocument doc = QJsonDocument::fromJson(aux.toUtf8());
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    DatosTarea d;
    d.periodo = o.value(QStringLiteral("periodo")).toInt(1);
    d.fechaInicial = o.value(QStringLiteral("inicio")).toString();
    d.hora = o.value(QStringLiteral("hora")).toString();
    d.cadaDia = o.value(QStringLiteral("cadaDia")).toString();
    d.semanaRepetir = o.value(QStringLiteral("semanaRepetir")).toString();
    const QJsonArray dias = o.value(QStringLiteral("dias")).toArray();
    for (qsizetype i = 0; i < 7; ++i) d.dias[std::size_t(i)] = i < dias.size() && dias[i].toBool();
    d.mensualDia = o.value(QStringLiteral("mensualDia")).toBool(true);
    d.diaMensual = o.value(QStringLiteral("diaMensual")).toString();
    d.nombreDiaMensual = o.value(QStringLiteral("nombreDiaMensual")).toString();
    return d;
}

bool EsDiaDeLaTarea(const DatosTarea& d, const QDate& hoy)
{
    const std::optional<QDate> inicio = FechaInicial(d.fechaInicial);
    if (inicio && hoy < *inicio) return false;
    const QDate desde = inicio.value_or(hoy);
    switch (d.periodo) {
        case 1: {
            const int cada = std::max(1, Entero(d.cadaDia));
            return desde.daysTo(hoy) % cada == 0;
        }
        case 2: {
            if (!d.dias[std::size_t(hoy.dayOfWeek() - 1)]) return false;
            const int cada = std::max(1, Entero(d.semanaRepetir));
            // Weeks counted from the Monday of the start date's week.
            const QDate lunes = desde.addDays(1 - desde.dayOfWeek());
            return (lunes.daysTo(hoy) / 7) % cada == 0;
        }
        case 3:
            if (d.mensualDia) return hoy.day() == Entero(d.diaMensual);
            return hoy.day() <= 7 && NombresDias().indexOf(d.nombreDiaMensual) == hoy.dayOfWeek() - 1;
        default:
            return false;
    }
}

ResultadoRegistro RegistrarTarea(const DatosTarea& d, const ExcepcionesTarea& excepciones,
                                 const QDateTime& servidor)
{
    ResultadoRegistro r;
    // The exceptions are the run's options, kept whatever happens to the registration.
    GrabarExcepcionesTarea(excepciones);
    const QString ruta = RutaProgramaTarea();
    const QString programa = ProgramaTarea();
    r.error = ControlEnEntradaCrontab(d, ruta, programa);
    if (!r.error.isEmpty()) return r;
    if (!EscribirArchivosTarea(d, ruta, programa, NombreExeTarea(), servidor, &r.error)) return r;
    if (!core::CrearSecretoTarea()) {
        r.error = QStringLiteral("No se pudo guardar la clave de la tarea en ") + core::ArchivoSecretoTarea();
        return r;
    }
    if (!RegistrarEnCrontab(MarcaCrontab(ruta, programa), LineaCrontab(d, ruta), &r.error)) return r;
    GuardarProgramacionTarea(d);
    GrabarRegistroTarea(vb::Trim(platform::gInfoEquipo->NombreMaquina()) + QChar(0x00A6) +
                            vb::Trim(platform::gInfoEquipo->Identidad()),
                        core::gUsuarioLogeado, vb::CStr(servidor));
    r.ok = true;
    return r;
}

QString ArchivoBloqueoCopia()
{
    // One lock per user, program and program folder: copies installed elsewhere are other programs.
    const QByteArray carpeta =
        QCryptographicHash::hash(platform::ProgramFolder().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(12);
    // The temporary folder, which the crontab entry keeps (TMPDIR): the scheduled run must find
    // the lock of the copy the user opened. The file is refused unless it belongs to this user.
    const QString porDefecto = QDir::tempPath() + QStringLiteral("/saldos_clientes-") +
                               QString::number(::getuid()) + QLatin1Char('-') + ProgramaTarea() +
                               QLatin1Char('-') + QString::fromLatin1(carpeta) + QStringLiteral(".pid");
    return platform::Setting(QStringLiteral("Tarea/ArchivoBloqueo"), porDefecto);
}

namespace {

QString& ArchivoBloqueoPropio()
{
    static QString ruta;
    return ruta;
}

// At the program's normal end (the application object going): the lock this process wrote goes
// with it, unless a newer copy has written its own since.
void LiberarCopiaEnEjecucion()
{
    const QString ruta = ArchivoBloqueoPropio();
    QFile f(ruta);
    if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
    bool ok = false;
    const qint64 pid = f.read(32).trimmed().toLongLong(&ok);
    f.close();
    if (ok && pid == QCoreApplication::applicationPid()) QFile::remove(ruta);
}

}  // namespace

bool RegistrarCopiaEnEjecucion()
{
    // The lock holds only this process's id: written whole under its name (a reader never sees
    // half of it), but not synced to disk, since after a crash the process it names is gone anyway.
    const QString ruta = ArchivoBloqueoCopia();
    QTemporaryFile f(ruta + QStringLiteral(".XXXXXX"));
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (!f.open() || f.write(pid) != pid.size() || !f.flush() ||
        ::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(ruta).constData()) != 0)
        return false;
    f.setAutoRemove(false);
    if (ArchivoBloqueoPropio().isEmpty()) qAddPostRoutine(LiberarCopiaEnEjecucion);
    ArchivoBloqueoPropio() = ruta;
    return true;
}

bool DetenerCopiaEnEjecucion()
{
    const QString ruta = ArchivoBloqueoCopia();
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::getuid())
        return false;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool ok = false;
    const qint64 pid = f.read(32).trimmed().toLongLong(&ok);
    if (!ok || pid <= 1 || pid == QCoreApplication::applicationPid()) return false;
    // Only a live process of this user that runs this same program: the id may have been reused.
    struct stat proc {};
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &proc) != 0 ||
        proc.st_uid != ::getuid())
        return false;
    const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (EjecutableDe(pid) != propio) return false;
    return ::kill(pid_t(pid), SIGTERM) == 0;
}

bool IniciarCorridaTarea(const QDate& hoy)
{
    const std::optional<DatosTarea> programacion = ProgramacionGuardada();
    if (programacion && !EsDiaDeLaTarea(*programacion, hoy)) return false;
    DetenerCopiaEnEjecucion();
    RegistrarCopiaEnEjecucion();
    return true;
}

void AplicarExcepcionesTarea(ModeloClientes& modelo)
{
    const ExcepcionesTarea e = CargarExcepcionesTarea();
    for (int i = 0; i < modelo.rowCount(); ++i)
        if (ExcluidaPorTarea(modelo.Fila(i), e)) modelo.setMarcada(i, false);
}

bool ExcluidaPorTarea(const FilaCliente& fila, const ExcepcionesTarea& e)
{
    const QString codigo = vb::Trim(fila.codigo());
    for (const QString& c : Codigos(e.clientes))
        if (c.compare(codigo, Qt::CaseInsensitive) == 0) return true;
    const QString vendedor = vb::Trim(fila.columnas[kColVendedor]);
    for (const QString& v : Codigos(e.vendedores))
        if (v.compare(vendedor, Qt::CaseInsensitive) == 0 ||
            (EsEntero(v) && EsEntero(vendedor) && v.toLongLong() == vendedor.toLongLong()))
            return true;
    const QString diasTexto = vb::Trim(fila.columnas[kColDiasAtraso]);
    const qint64 dias = diasTexto.toLongLong();
    if (EsEntero(e.diasMenor) && dias < e.diasMenor.trimmed().toLongLong()) return true;
    double saldoMenor = 0;
    if (!vb::Trim(e.saldoMenor).isEmpty() && vb::TryCDbl(vb::Trim(e.saldoMenor), saldoMenor) &&
        fila.saldo < vb::Currency::fromDouble(saldoMenor))
        return true;
    if (e.soloVencida && dias <= 0) return true;
    return false;
}

}  // namespace balances
