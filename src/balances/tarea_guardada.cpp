// What the scheduled task keeps in the configuration table: the notification exceptions, the
// record of the registration and the schedule itself, read back by the unattended run to know its
// days; and the registration as a whole (files, secret, crontab entry, then the records).
#include <optional>
#include <utility>
#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "balances/tarea_programada.h"
#include "balances/tarea_programada_impl.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "core/tarea_secreto.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"

namespace balances {

using namespace tarea;

namespace {

// Key of the configuration entry that holds the schedule as compact JSON. GuardarProgramacionTarea
// writes it with the value "SI", and ProgramacionGuardada reads it back.
const QString kClaveProgramacion = QStringLiteral("TAREA_PROGRAMACION");

// The task's files as a registration found them, put back when it fails, so that a registration
// that did not happen leaves nothing of its own behind.
class ArchivosAnteriores {
public:
    // Reads each path now. A file that opens for reading keeps its bytes; any other path is kept
    // with no content, so Restaurar removes whatever a failed registration left there.
    explicit ArchivosAnteriores(const QStringList& rutas)
    {
        for (const QString& ruta : rutas) {
            QFile f(ruta);
            archivos_.push_back(
                {ruta, f.open(QIODevice::ReadOnly) ? std::optional(f.readAll()) : std::nullopt});
        }
    }
    // Writes each kept content back through EscribirBytes, without looking at the result, or
    // removes the path when nothing was kept. RegistrarTarea calls it only on its failure path.
    void Restaurar() const
    {
        for (const auto& [ruta, contenido] : archivos_) {
            if (contenido)
                EscribirBytes(ruta, *contenido, nullptr);
            else
                QFile::remove(ruta);
        }
    }

private:
    // Path and content pairs in the order given; an empty optional marks a path that had no
    // readable file.
    std::vector<std::pair<QString, std::optional<QByteArray>>> archivos_;
};

}  // namespace

// The two lists and the two thresholds go in the third argument with an empty value, while the
// flag is the value itself, "SI" or "NO". CargarExcepcionesTarea reads them back the same way.
void GrabarExcepcionesTarea(const ExcepcionesTarea& e)
{
    core::GrabaCfg(QStringLiteral("TP_NS_ExcMailCliente"), QString(), e.clientes);
    core::GrabaCfg(QStringLiteral("TP_NS_ExceMailVdor"), QString(), e.vendedores);
    core::GrabaCfg(QStringLiteral("TP_NS_DiasMenor"), QString(), e.diasMenor);
    core::GrabaCfg(QStringLiteral("TP_NS_SaldoMenor"), QString(), e.saldoMenor);
    core::GrabaCfg(QStringLiteral("TP_NS_ChkDeudaVencida"),
                   e.soloVencida ? QStringLiteral("SI") : QStringLiteral("NO"));
}

// Reads back what GrabarExcepcionesTarea wrote; a key never written gives an empty string.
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
    // Only the exact text "SI" turns the flag on; a missing entry or any other text leaves it off.
    e.soloVencida = core::Cfg(QStringLiteral("TP_NS_ChkDeudaVencida")) == QLatin1String("SI");
    return e;
}

// Overwrites the three entries that AvisoRegistroTarea reports. RegistrarTarea calls it only after
// the crontab entry and the secret are in place.
void GrabarRegistroTarea(const QString& nombrePC, const QString& usuario, const QString& fechaHora)
{
    core::GrabaCfg(QStringLiteral("TP_NS_NombrePC"), nombrePC);
    core::GrabaCfg(QStringLiteral("TP_NS_NombreUsuario"), usuario);
    core::GrabaCfg(QStringLiteral("TP_NS_FechaHoraABM"), fechaHora);
}

QString AvisoRegistroTarea()
{
    // The machine name decides: when it is blank after trimming, no registration is reported, even
    // if the user or time entries hold text.
    const QString pc = vb::Trim(core::Cfg(QStringLiteral("TP_NS_NombrePC")));
    if (pc.isEmpty()) return QStringLiteral("  No hay registro de tarea programada para este proceso");
    return QStringLiteral("  Tarea registrada en el equipo con nombre: ") + pc +
           QStringLiteral(", por el usuario: ") + vb::Trim(core::Cfg(QStringLiteral("TP_NS_NombreUsuario"))) +
           QStringLiteral(", en la fecha: ") + vb::Trim(core::Cfg(QStringLiteral("TP_NS_FechaHoraABM")));
}

// The days go as a seven-item boolean array in d.dias order, and the start date is rewritten as
// dd/MM/yyyy. A date FechaInicial cannot parse is stored as an empty string, so EsDiaDeLaTarea
// later counts from the day it is asked.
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

// Returns nothing when the entry is missing or is not a JSON object, and IniciarCorridaTarea then
// runs on any day. Missing members fall back to periodo 1, mensualDia true, empty strings and
// unmarked days.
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
    // Fills all seven days: a shorter array leaves the rest false, a longer one is cut at seven,
    // and a non-boolean item reads false.
    for (qsizetype i = 0; i < 7; ++i) d.dias[std::size_t(i)] = i < dias.size() && dias[i].toBool();
    d.mensualDia = o.value(QStringLiteral("mensualDia")).toBool(true);
    d.diaMensual = o.value(QStringLiteral("diaMensual")).toString();
    d.nombreDiaMensual = o.value(QStringLiteral("nombreDiaMensual")).toString();
    return d;
}

bool EsDiaDeLaTarea(const DatosTarea& d, const QDate& hoy)
{
    const std::optional<QDate> inicio = FechaInicial(d.fechaInicial);
    // A parsed start date later than today rules today out. Without a start date, counting starts
    // from today itself.
    if (inicio && hoy < *inicio) return false;
    const QDate desde = inicio.value_or(hoy);
    switch (d.periodo) {
        case 1: {
            // A cadaDia below 1, or one that is not an integer, counts as 1, so every day
            // qualifies. With cadaDia 3 and today 6 days after the start, 6 % 3 == 0 gives true;
            // at 7 days it gives false.
            const int cada = std::max(1, Entero(d.cadaDia));
            return desde.daysTo(hoy) % cada == 0;
        }
        case 2: {
            // d.dias runs from Monday at index 0 to Sunday at index 6, which is what dayOfWeek()
            // minus one gives.
            if (!d.dias[std::size_t(hoy.dayOfWeek() - 1)]) return false;
            const int cada = std::max(1, Entero(d.semanaRepetir));
            // Weeks counted from the Monday of the start date's week.
            const QDate lunes = desde.addDays(1 - desde.dayOfWeek());
            // Example: the start is a Wednesday and semanaRepetir is 2, so the counting Monday is
            // 2 days before it. Today 9 days after that Monday is week 1, and 1 % 2 != 0 gives
            // false; 15 days after is week 2, which gives true when today's weekday is marked.
            return (lunes.daysTo(hoy) / 7) % cada == 0;
        }
        case 3:
            // Compares the day of the month with the stored number; a text that is not an integer
            // gives 0, which never matches.
            if (d.mensualDia) return hoy.day() == Entero(d.diaMensual);
            // The other monthly form: only the first seven days of the month, on the weekday whose
            // name sits at the same index in NombresDias. A name not in the list gives -1 and
            // never matches.
            return hoy.day() <= 7 && NombresDias().indexOf(d.nombreDiaMensual) == hoy.dayOfWeek() - 1;
        // Any other period value is never a run day.
        default:
            return false;
    }
}

// The exceptions are stored first and the crontab entry is checked. Then the three task files are
// snapshotted and rewritten, a pending secret is made, the crontab entry is registered and the
// secret confirmed; only after that do the schedule and the registration record go to the table.
// Each failure up to the crontab step puts the files back.
ResultadoRegistro RegistrarTarea(const DatosTarea& d, const ExcepcionesTarea& excepciones,
                                 const QDateTime& servidor)
{
    ResultadoRegistro r;
    // The exceptions are the run's options, kept whatever happens to the registration.
    GrabarExcepcionesTarea(excepciones);
    const QString ruta = RutaProgramaTarea();
    const QString programa = ProgramaTarea();
    r.error = ControlEnEntradaCrontab(d, ruta, programa);
    // This refusal comes before any file is touched, so nothing has to be put back.
    if (!r.error.isEmpty()) return r;
    // Nothing of a registration that fails stays: the files as they were, and the secret in force
    // (the one of an earlier registration, whose entry stays in the table) unchanged.
    const ArchivosAnteriores anteriores({ruta + NombreCerrarExe(programa), ruta + QStringLiteral("tarea.xml"),
                                         ruta + QStringLiteral("TAREAvs.CMD")});
    auto fallar = [&] {
        anteriores.Restaurar();
        return r;
    };
    if (!EscribirArchivosTarea(d, ruta, programa, NombreExeTarea(), servidor, &r.error)) return fallar();
    core::SecretoTareaPendiente secreto;
    if (!secreto.ok()) {
        r.error = QStringLiteral("No se pudo guardar la clave de la tarea en ") + core::ArchivoSecretoTarea();
        return fallar();
    }
    if (!RegistrarEnCrontab(MarcaCrontab(ruta, programa), LineaCrontab(d, ruta), &r.error)) return fallar();
    if (!secreto.Confirmar()) {
        r.error = QStringLiteral("No se pudo guardar la clave de la tarea en ") + core::ArchivoSecretoTarea();
        return r;
    }
    GuardarProgramacionTarea(d);
    // The machine field joins the machine name and the identity with U+00A6. The time recorded is
    // the server time the caller passed in, not the local clock.
    GrabarRegistroTarea(vb::Trim(platform::gInfoEquipo->NombreMaquina()) + QChar(0x00A6) +
                            vb::Trim(platform::gInfoEquipo->Identidad()),
                        core::gUsuarioLogeado, vb::CStr(servidor));
    // ok stays false on every earlier return, and error holds the reason.
    r.ok = true;
    return r;
}

}  // namespace balances
