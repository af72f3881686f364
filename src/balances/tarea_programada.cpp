/*
 * Builds and checks the definition of the scheduled task: helpers that parse integers and dates,
 * validation of the form's data, and the three files a registration writes into the program
 * folder. Those files are a batch line that force-ends the program by image name, the task
 * definition XML, and a batch that deletes the task and recreates it from that XML.
 * EscribirArchivosTarea writes the three in that order through EscribirBytes and stops at the
 * first failure, with the reason in `error`. The batch texts get CR LF line ends and go through
 * platform::ToAnsi. The XML is built with line feeds, then its empty tags get a blank before "/>",
 * its line ends become CR LF and it is encoded as UTF-16LE with a byte order mark.
 */
#include "balances/tarea_programada.h"

#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <QXmlStreamWriter>

#include "balances/tarea_programada_impl.h"
#include "core/command_line.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"

namespace balances {

namespace tarea {

// Digits only, after vb::Trim: a sign, a decimal point or an empty text fails, while " 12 "
// passes.
bool EsEntero(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(vb::Trim(texto)).hasMatch();
}

// Text that is not an integer gives 0. So does a run of digits too long for int, because toInt
// returns 0 when it fails. Callers treat 0 as missing.
int Entero(const QString& texto)
{
    return EsEntero(texto) ? vb::Trim(texto).toInt() : 0;
}

// Trims first; returns nothing when vb::ParseDate rejects the text or yields an invalid date.
std::optional<QDate> FechaInicial(const QString& texto)
{
    const std::optional<QDateTime> f = vb::ParseDate(vb::Trim(texto));
    if (!f || !f->date().isValid()) return std::nullopt;
    return f->date();
}

// Flags C0 control characters, tab and line breaks included, and DEL. ValidarTarea uses it to keep
// the process and the parameters on one line.
bool TieneControl(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// QSaveFile writes a temporary file and renames it over the path on commit, so a failed write
// leaves the old file as it was. error may be null.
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

}  // namespace tarea

namespace {

// Line end of both batch files and of the encoded XML.
const QString kCrLf = QStringLiteral("\r\n");
const QString kTaskNamespace = QStringLiteral("http://schemas.microsoft.com/windows/2004/02/mit/task");

// Monday first, the same order as NombresDias and d.dias, so one index picks the same day in all
// three.
const char* const kDiasIngles[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                    "Friday", "Saturday", "Sunday"};
// All twelve months are written, so a monthly trigger fires in every month.
const char* const kMeses[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

}  // namespace

using namespace tarea;

// Names without accents. Callers look them up with an exact, case-sensitive indexOf, so a stored
// name that differs in any letter matches no day.
const QStringList& NombresDias()
{
    static const QStringList dias{QStringLiteral("Lunes"),     QStringLiteral("Martes"),
                                  QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                                  QStringLiteral("Viernes"),   QStringLiteral("Sabado"),
                                  QStringLiteral("Domingo")};
    return dias;
}

// Letters, digits, underscore and hyphen only, after trimming; an empty name fails.
bool NombreTareaValido(const QString& nombre)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return re.match(vb::Trim(nombre)).hasMatch();
}

// Not trimmed: the hour must be two digits from 00 to 23 and the minutes two digits, so "7:30" and
// " 07:30" both fail.
bool HoraValida(const QString& hora)
{
    static const QRegularExpression re(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return re.match(hora).hasMatch();
}

// Collects every problem instead of stopping at the first; an empty list means the data may be
// registered. An empty start date yields both its own message and the invalid-date message.
QStringList ValidarTarea(const DatosTarea& d)
{
    QStringList m;
    if (vb::Trim(d.fechaInicial).isEmpty()) m << QStringLiteral("Debe informar la fecha inicial");
    if (vb::Trim(d.hora).isEmpty()) m << QStringLiteral("Debe informar la Hora");
    if (!FechaInicial(d.fechaInicial)) m << QStringLiteral("fecha inicial incorrecta");
    // The time goes into the task definition and the crontab entry as typed.
    if (!vb::Trim(d.hora).isEmpty() && !HoraValida(d.hora))
        m << QStringLiteral("Hora incorrecta, debe ser hh:mm");
    // Each period checks only its own fields; the fields of the other periods are ignored.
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
    // Both monthly forms report the same message when their own field is empty.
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
    // The trimmed program name. It names the close batch, the task's Author and URI, the crontab
    // mark and the lock files.
    return vb::Trim(platform::ExeName());
}

QString NombreExeTarea()
{
    // The trailing blank is kept, and TextoCerrarExe places this text right after its image
    // switch.
    return ProgramaTarea() + QStringLiteral(".exe ");
}

QString RutaProgramaTarea()
{
    // Always ends with a slash, so file names are appended to it directly.
    QString ruta = platform::ProgramFolder();
    if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
    return ruta;
}

// Example: servidor "srv" and baseDeDatos "ventas" give "@server=srv; @dbname=ventas;
// @usuario=ventas; @ParametroAdicional=1; zelt@". The database name also fills the user item.
QString LineaComandoTarea(const QString& servidor, const QString& baseDeDatos)
{
    // No password item: the run proves itself with the task's secret file, and the line is kept
    // in the task files and the crontab, which other programs may read.
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname=") + baseDeDatos +
           QStringLiteral("; @usuario=") + baseDeDatos + QStringLiteral("; @ParametroAdicional=1; zelt@");
}

// Example: programa "saldos" gives "CerrarExesaldos.CMD".
QString NombreCerrarExe(const QString& programa)
{
    return QStringLiteral("CerrarExe") + programa + QStringLiteral(".CMD");
}

QByteArray TextoCerrarExe(const QString& nombreExe)
{
    // One forced end of every process with that image name, converted to the ANSI code page.
    return platform::ToAnsi(QStringLiteral("taskkill /F /IM ") + nombreExe + kCrLf);
}

QByteArray TextoTareaVs(const QString& nombre, const QString& rutaPrograma)
{
    // The delete comes first and is forced with /F, so the create that follows never finds the
    // task already there. The XML path is quoted for folders whose names contain blanks.
    return platform::ToAnsi(QStringLiteral("SCHTASKS /Delete /TN ") + nombre + QStringLiteral(" /F") + kCrLf +
                            QStringLiteral("SCHTASKS /Create /TN ") + nombre + QStringLiteral(" /xml \"") +
                            rutaPrograma + QStringLiteral("tarea.xml\"") + kCrLf);
}

// Nesting follows only the order of the abrir and cerrar calls. The numbers set the indentation of
// the line feed written before each tag and nothing else.
QByteArray TextoTareaXml(const DatosTarea& d, const QString& rutaPrograma, const QString& programa,
                         const QDateTime& servidor)
{
    // Written with line feeds and the indentation of the suite's file; the values go through the
    // writer, which escapes them.
    QString cuerpo;
    QXmlStreamWriter w(&cuerpo);
    // Each tag starts on a new line with the given number of blanks, written as character data
    // between elements.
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
    // Date, "T", the time as typed, then ":00": hora "08:30" gives "T08:30:00" after the date. An
    // unparseable date leaves only "T08:30:00".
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
        // Sunday is written first, then Monday to Saturday; only marked days appear.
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
        // A name not in NombresDias writes no day at all.
        if (dia >= 0) vacio(12, QString::fromLatin1(kDiasIngles[dia]));
        cerrar(2);
        abrir(2, QStringLiteral("Months"));
        for (const char* mes : kMeses) vacio(4, QString::fromLatin1(mes));
        cerrar(2);
        cerrar(0);
    }
    // Closes CalendarTrigger; the next line closes Triggers.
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
    // Written in this order, one text element each, inside Settings.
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
    // The close batch is the first action, ahead of the process and its arguments.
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
    // Turns "<Name/>" into "<Name />". The writer escapes every value, so the pattern can only
    // meet tags.
    cuerpo.replace(vacios, QStringLiteral("<\\1 />"));
    QString textoXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n") + cuerpo + QLatin1Char('\n');
    // Every line end becomes CR LF, the declaration's included, before encoding.
    textoXml.replace(QLatin1Char('\n'), kCrLf);
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // UTF-16 little endian with a byte order mark, the encoding the declaration names.
    return utf16.encode(textoXml);
}

bool EscribirArchivosTarea(const DatosTarea& d, const QString& rutaPrograma, const QString& programa,
                           const QString& nombreExe, const QDateTime& servidor, QString* error)
{
    // Stops at the first file that fails, and files already written stay as they are.
    // RegistrarTarea restores all three from its snapshot.
    if (!EscribirBytes(rutaPrograma + NombreCerrarExe(programa), TextoCerrarExe(nombreExe), error))
        return false;
    const QString xml = rutaPrograma + QStringLiteral("tarea.xml");
    // The old definition is removed before writing, so a failed write leaves no tarea.xml here.
    if (QFileInfo::exists(xml)) QFile::remove(xml);
    if (!EscribirBytes(xml, TextoTareaXml(d, rutaPrograma, programa, servidor), error)) return false;
    return EscribirBytes(rutaPrograma + QStringLiteral("TAREAvs.CMD"), TextoTareaVs(d.nombre, rutaPrograma),
                         error);
}

}  // namespace balances
