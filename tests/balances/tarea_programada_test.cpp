// The scheduled task without its window: the three files byte for byte, the form's checks, the
// days of a schedule, the exceptions of the unattended run, and the registration against a
// crontab stand-in that records what it is given (the user's real crontab is never touched).

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include "balances/tarea_programada.h"
#include "balances_test_db.h"
#include "core/config_store.h"
#include "core/tarea_secreto.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"

using namespace core;
using namespace vb;

namespace {

using balances::DatosTarea;

const QDateTime kServidor(QDate(2024, 3, 10), QTime(14, 5, 9));
const QString kRuta = QStringLiteral("/opt/saldos/");
const QString kPrograma = QStringLiteral("saldos_clientes");

QString Golden(const QString& nombre)
{
    return QStringLiteral(SALDOS_SOURCE_DIR "/tests/balances/golden/") + nombre;
}

QByteArray LeerGolden(const QString& nombre)
{
    QFile f(Golden(nombre));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing golden file>");
    return f.readAll();
}

DatosTarea Base()
{
    DatosTarea d;
    d.nombre = QStringLiteral("saldos_clientes");
    d.proceso = kRuta + QStringLiteral("saldos_clientes.exe ");
    d.parametros = balances::LineaComandoTarea(QStringLiteral("SRV01"), QStringLiteral("EMPRESA"));
    d.hora = QStringLiteral("08:30");
    d.fechaInicial = QStringLiteral("15/03/2024 10:20:30");
    return d;
}

struct CasoArchivos {
    const char* nombre;
    DatosTarea datos;
};

std::vector<CasoArchivos> CasosArchivos()
{
    DatosTarea diario = Base();
    diario.cadaDia = QStringLiteral(" 2 ");
    DatosTarea semanal = Base();
    semanal.periodo = 2;
    semanal.nombre = QStringLiteral("Cartas-Semanales");
    semanal.semanaRepetir = QStringLiteral("1");
    semanal.dias = {true, false, true, false, false, false, true};
    DatosTarea mensual = Base();
    mensual.periodo = 3;
    mensual.diaMensual = QStringLiteral("31");
    DatosTarea mensualDia = Base();
    mensualDia.periodo = 3;
    mensualDia.mensualDia = false;
    mensualDia.nombreDiaMensual = QStringLiteral("Viernes");
    return {
        {"diario", diario}, {"semanal", semanal}, {"mensual", mensual}, {"mensual_dia_semana", mensualDia}};
}

TEST(TareaArchivos, TheThreeFilesMatchTheGoldenFilesByteForByte)
{
    for (const CasoArchivos& c : CasosArchivos()) {
        const QString n = QString::fromLatin1(c.nombre);
        SCOPED_TRACE(c.nombre);
        const QByteArray xml = balances::TextoTareaXml(c.datos, kRuta, kPrograma, kServidor);
        const QByteArray vs = balances::TextoTareaVs(c.datos.nombre, kRuta);
        const QByteArray cerrar = balances::TextoCerrarExe(QStringLiteral("saldos_clientes.exe "));
        if (qEnvironmentVariableIsSet("SALDOS_REGENERAR_GOLDEN")) {
            QDir().mkpath(Golden(QString()));
            const std::pair<QString, QByteArray> archivos[] = {
                {n + QStringLiteral("_tarea.xml"), xml},
                {n + QStringLiteral("_TAREAvs.CMD"), vs},
                {n + QStringLiteral("_CerrarExe.CMD"), cerrar}};
            for (const auto& [archivo, bytes] : archivos) {
                QFile f(Golden(archivo));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
        }
        EXPECT_EQ(xml, LeerGolden(n + QStringLiteral("_tarea.xml")));
        EXPECT_EQ(vs, LeerGolden(n + QStringLiteral("_TAREAvs.CMD")));
        EXPECT_EQ(cerrar, LeerGolden(n + QStringLiteral("_CerrarExe.CMD")));
    }
}

QString Decodificar(const QByteArray& utf16)
{
    QStringDecoder d(QStringDecoder::Utf16LE);
    return d.decode(utf16);
}

TEST(TareaArchivos, TheDefinitionIsUtf16AsDeclaredAndValuesAreEscaped)
{
    DatosTarea d = Base();
    d.proceso = QStringLiteral("/opt/a&b/<prog>");
    d.parametros = QStringLiteral("@dbname=\"X\" & <y>; ñandú");
    const QByteArray bytes = balances::TextoTareaXml(d, kRuta, kPrograma, kServidor);
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(uchar(bytes[0]), 0xFF);
    EXPECT_EQ(uchar(bytes[1]), 0xFE);
    const QString texto = Decodificar(bytes);
    EXPECT_TRUE(
        texto.startsWith(QStringLiteral("\xFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<Task ")) ||
        texto.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<Task ")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("</Task>\r\n")));
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));

    QXmlStreamReader r(bytes);
    QStringList comandos;
    QString argumentos;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Command")) comandos << r.readElementText();
        if (r.isStartElement() && r.name() == QLatin1String("Arguments")) argumentos = r.readElementText();
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(comandos, QStringList({kRuta + QStringLiteral("CerrarExesaldos_clientes.CMD"), d.proceso}));
    EXPECT_EQ(argumentos, d.parametros);
}

TEST(TareaArchivos, StartBoundaryEdgeCases)
{
    DatosTarea d = Base();
    d.fechaInicial = QStringLiteral("15/03/2024");
    const QString texto = Decodificar(balances::TextoTareaXml(d, kRuta, kPrograma, kServidor));
    EXPECT_TRUE(
        texto.contains(QStringLiteral("      <StartBoundary>2024-03-15T08:30:00</StartBoundary>\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("    <Date>2024-03-10T14:05:09</Date>\r\n")));

    // A weekly task without days and a monthly week day that names no day: empty day lists.
    d.periodo = 2;
    d.dias = {};
    const QString semanal = Decodificar(balances::TextoTareaXml(d, kRuta, kPrograma, kServidor));
    EXPECT_TRUE(semanal.contains(QStringLiteral("          <DaysOfWeek>\r\n          </DaysOfWeek>\r\n")));
    d.periodo = 3;
    d.mensualDia = false;
    d.nombreDiaMensual = QStringLiteral("lunes");
    const QString mensual = Decodificar(balances::TextoTareaXml(d, kRuta, kPrograma, kServidor));
    EXPECT_TRUE(mensual.contains(QStringLiteral("  <DaysOfWeek>\r\n  </DaysOfWeek>\r\n")));
}

TEST(TareaValidacion, MessagesInOrder)
{
    struct Caso {
        const char* nombre;
        std::function<void(DatosTarea&)> cambio;
        QStringList mensajes;
    };
    const std::vector<Caso> casos = {
        {"valid", [](DatosTarea&) {}, {}},
        {"blank date and time",
         [](DatosTarea& d) {
             d.fechaInicial = QStringLiteral("  ");
             d.hora = QString();
         },
         {QStringLiteral("Debe informar la fecha inicial"), QStringLiteral("Debe informar la Hora"),
          QStringLiteral("fecha inicial incorrecta")}},
        {"bad date",
         [](DatosTarea& d) { d.fechaInicial = QStringLiteral("31/02/2024"); },
         {QStringLiteral("fecha inicial incorrecta")}},
        {"bad time",
         [](DatosTarea& d) { d.hora = QStringLiteral("8:30"); },
         {QStringLiteral("Hora incorrecta, debe ser hh:mm")}},
        {"time out of range",
         [](DatosTarea& d) { d.hora = QStringLiteral("24:00"); },
         {QStringLiteral("Hora incorrecta, debe ser hh:mm")}},
        {"bad name",
         [](DatosTarea& d) { d.nombre = QStringLiteral("a b&c"); },
         {QStringLiteral("El nombre de la tarea solo puede tener letras, numeros, \"_\" y \"-\"")}},
        {"daily without interval",
         [](DatosTarea& d) { d.cadaDia = QStringLiteral(" "); },
         {QStringLiteral("Falta ingresar cada dia")}},
        {"daily interval not whole",
         [](DatosTarea& d) { d.cadaDia = QStringLiteral("1,5"); },
         {QStringLiteral("Cada dia debe ser un numero entero mayor a cero")}},
        {"weekly without interval nor days",
         [](DatosTarea& d) {
             d.periodo = 2;
             d.semanaRepetir.clear();
             d.dias = {};
         },
         {QStringLiteral("Faltan Ingresar Datos!"),
          QStringLiteral("Debe marcar al menos un dia de la semana")}},
        {"monthly without day",
         [](DatosTarea& d) {
             d.periodo = 3;
             d.diaMensual.clear();
         },
         {QStringLiteral("Debe informar el dia del mes")}},
        {"monthly week day without day",
         [](DatosTarea& d) {
             d.periodo = 3;
             d.mensualDia = false;
         },
         {QStringLiteral("Debe informar el dia del mes")}},
        {"a password in the arguments",
         [](DatosTarea& d) { d.parametros += QStringLiteral("; @Password=secreto;"); },
         {QStringLiteral("Los parametros no deben incluir una clave (@Password)")}},
        {"line end in the arguments",
         [](DatosTarea& d) { d.parametros += QStringLiteral("\n* * * * * rm"); },
         {QStringLiteral("El proceso y los parametros deben ocupar una sola linea")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosTarea d = Base();
        d.diaMensual = QStringLiteral("5");
        c.cambio(d);
        EXPECT_EQ(balances::ValidarTarea(d), c.mensajes);
    }
}

TEST(TareaProgramacion, DaysOfTheSchedule)
{
    struct Caso {
        const char* nombre;
        std::function<void(DatosTarea&)> cambio;
        QDate hoy;
        bool esDia;
    };
    // 15/03/2024 is a Friday.
    const std::vector<Caso> casos = {
        {"before the start date", [](DatosTarea&) {}, QDate(2024, 3, 14), false},
        {"daily on the start date", [](DatosTarea&) {}, QDate(2024, 3, 15), true},
        {"every 3 days, off", [](DatosTarea& d) { d.cadaDia = QStringLiteral("3"); }, QDate(2024, 3, 17),
         false},
        {"every 3 days, on", [](DatosTarea& d) { d.cadaDia = QStringLiteral("3"); }, QDate(2024, 3, 18),
         true},
        {"weekly on Friday",
         [](DatosTarea& d) {
             d.periodo = 2;
             d.dias = {false, false, false, false, true, false, false};
         },
         QDate(2024, 3, 22), true},
        {"weekly not on Thursday",
         [](DatosTarea& d) {
             d.periodo = 2;
             d.dias = {false, false, false, false, true, false, false};
         },
         QDate(2024, 3, 21), false},
        {"every 2 weeks, the off week",
         [](DatosTarea& d) {
             d.periodo = 2;
             d.semanaRepetir = QStringLiteral("2");
             d.dias = {true, false, false, false, true, false, false};
         },
         QDate(2024, 3, 18), false},
        {"every 2 weeks, the on week",
         [](DatosTarea& d) {
             d.periodo = 2;
             d.semanaRepetir = QStringLiteral("2");
             d.dias = {true, false, false, false, true, false, false};
         },
         QDate(2024, 3, 25), true},
        {"monthly on the 20th",
         [](DatosTarea& d) {
             d.periodo = 3;
             d.diaMensual = QStringLiteral("20");
         },
         QDate(2024, 4, 20), true},
        {"monthly not on the 21st",
         [](DatosTarea& d) {
             d.periodo = 3;
             d.diaMensual = QStringLiteral("20");
         },
         QDate(2024, 4, 21), false},
        {"first Monday of the month",
         [](DatosTarea& d) {
             d.periodo = 3;
             d.mensualDia = false;
             d.nombreDiaMensual = QStringLiteral("Lunes");
         },
         QDate(2024, 4, 1), true},
        {"second Monday of the month",
         [](DatosTarea& d) {
             d.periodo = 3;
             d.mensualDia = false;
             d.nombreDiaMensual = QStringLiteral("Lunes");
         },
         QDate(2024, 4, 8), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosTarea d = Base();
        c.cambio(d);
        EXPECT_EQ(balances::EsDiaDeLaTarea(d, c.hoy), c.esDia);
    }
}

TEST(TareaExcepciones, RowsLeftOutOfTheUnattendedRun)
{
    auto fila = [](const char* codigo, const char* vendedor, double saldo, const char* dias) {
        balances::FilaCliente f;
        f.columnas[balances::kColCuenta] = QString::fromLatin1(codigo);
        f.columnas[balances::kColVendedor] = QString::fromLatin1(vendedor);
        f.columnas[balances::kColDiasAtraso] = QString::fromLatin1(dias);
        f.saldo = Currency::fromDouble(saldo);
        return f;
    };
    balances::ExcepcionesTarea e;
    e.clientes = QStringLiteral("C001, c002 ,");
    e.vendedores = QStringLiteral("7,  AB");
    EXPECT_TRUE(balances::ExcluidaPorTarea(fila("C001", "1", 100, "   10"), e));
    EXPECT_TRUE(balances::ExcluidaPorTarea(fila("C002", "1", 100, "   10"), e));
    EXPECT_TRUE(balances::ExcluidaPorTarea(fila("C003", "   7", 100, "   10"), e));
    EXPECT_TRUE(balances::ExcluidaPorTarea(fila("C003", "AB", 100, "   10"), e));
    EXPECT_FALSE(balances::ExcluidaPorTarea(fila("C003", "8", 100, "   10"), e));
    EXPECT_FALSE(balances::ExcluidaPorTarea(fila("C0011", "1", 100, "   10"), e));

    balances::ExcepcionesTarea umbrales;
    umbrales.saldoMenor = QStringLiteral("500,50");
    umbrales.diasMenor = QStringLiteral("30");
    EXPECT_TRUE(balances::ExcluidaPorTarea(fila("X", "1", 500.49, "40"), umbrales));
    EXPECT_FALSE(balances::ExcluidaPorTarea(fila("X", "1", 500.50, "40"), umbrales));
    EXPECT_TRUE(balances::ExcluidaPorTarea(fila("X", "1", 900, "29"), umbrales));
    EXPECT_FALSE(balances::ExcluidaPorTarea(fila("X", "1", 900, "30"), umbrales));

    balances::ExcepcionesTarea vencida;
    vencida.soloVencida = true;
    EXPECT_TRUE(balances::ExcluidaPorTarea(fila("X", "1", 900, "0"), vencida));
    EXPECT_TRUE(balances::ExcluidaPorTarea(fila("X", "1", 900, ""), vencida));
    EXPECT_FALSE(balances::ExcluidaPorTarea(fila("X", "1", 900, "1"), vencida));
    EXPECT_FALSE(balances::ExcluidaPorTarea(fila("X", "1", 900, "0"), balances::ExcepcionesTarea{}));
}

// A process of another program holding the lock (a reused id, or a lock taken by hand with
// flock(1)) and named in the lock file and in the turn of the task's runs is never asked to end:
// the new run waits, gives up, and the process is still there (the task's request would have
// ended it, as it has no handler for it).
TEST(TareaBloqueo, OnlyThisProgramOfThisUserIsStopped)
{
    QTemporaryDir dir;
    const QString bloqueo = dir.filePath(QStringLiteral("copia.pid"));
    platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"), bloqueo);
    QProcess otro;
    // The lock is flock's own (-o: not its command's, which ends with this test's input).
    otro.start(QStringLiteral("flock"),
               {QStringLiteral("-o"), bloqueo, QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("echo listo; exec cat >/dev/null")});
    ASSERT_TRUE(otro.waitForReadyRead(10000));  // it holds the lock
    for (const QString& archivo : QStringList{bloqueo, bloqueo + QStringLiteral(".turno")}) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(otro.processId()));
    }
    qint64 ocupada = 0;
    EXPECT_FALSE(balances::TomarCopiaEnEjecucion(std::chrono::milliseconds(500), &ocupada));
    EXPECT_EQ(ocupada, otro.processId());
    EXPECT_FALSE(otro.waitForFinished(300));
    otro.closeWriteChannel();
    otro.kill();
    otro.waitForFinished();

    // This process records itself, replacing the lock whole.
    ASSERT_TRUE(balances::RegistrarCopiaEnEjecucion());
    QFile f(bloqueo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    f.close();
    platform::ClearSettingOverrides();
}

// A lock file that is not a plain file of this user, or not one a copy of this program made, is
// never used: neither the window's try nor the task's run takes it, the run says which file and
// why, and what the path names is left as it was (a link's target is not written through; a file
// of the user's named by mistake, or reached through a second name, is neither emptied nor
// removed). So too the turn file beside the lock, which only the task's run uses.
TEST(TareaBloqueo, ALockThatCannotBeHadIsRefusedWithItsPathAndItsReason)
{
    QTemporaryDir dir;
    const auto escribir = [&](const QString& nombre, const QByteArray& texto) {
        QFile f(dir.filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return f.fileName();
    };
    const QString destino = escribir(QStringLiteral("destino"), "intacto");
    const QString enlace = dir.filePath(QStringLiteral("enlace.pid"));
    ASSERT_TRUE(QFile::link(destino, enlace));
    const QString carpeta = dir.filePath(QStringLiteral("carpeta.pid"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ajeno = escribir(QStringLiteral("ajeno.pid"), "");
    const bool otroUsuario =
        ::getuid() == 0 && ::chown(QFile::encodeName(ajeno).constData(), 65534, 65534) == 0;
    // The user's files: notes named by a typo, one with a second name at the lock path, one whose
    // text begins with a number.
    const std::map<QString, QByteArray> propios{
        {escribir(QStringLiteral("notas.txt"), "comprar pan\n"), "comprar pan\n"},
        {escribir(QStringLiteral("cuentas.txt"), "18725\n"), "18725\n"},
        {escribir(QStringLiteral("saldo.txt"), "123 pesos\n"), "123 pesos\n"},
        {escribir(QStringLiteral("turno.pid.turno"), "apuntes\n"), "apuntes\n"},
    };
    const QString segundoNombre = dir.filePath(QStringLiteral("segundo.pid"));
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath(QStringLiteral("cuentas.txt"))).constData(),
                     QFile::encodeName(segundoNombre).constData()),
              0);
    const QString turno = dir.filePath(QStringLiteral("turno.pid"));
    const QString otrosDatos = QStringLiteral(
        "guarda otros datos que el n\u00FAmero de proceso de una copia de "
        "este programa");
    // The file the message names (the lock file itself, or the turn file beside it, which the
    // window's try does not use).
    enum Nombrado { Bloqueo, Turno };
    const struct {
        QString ruta;
        QString motivo;
        Nombrado nombrado;
    } casos[] = {
        {enlace, QStringLiteral("es un enlace simb\u00F3lico"), Bloqueo},
        {carpeta, QStringLiteral("es una carpeta"), Bloqueo},
        {dir.filePath(QStringLiteral("falta/copia.pid")), QStringLiteral("No such file or directory"),
         Bloqueo},
        {otroUsuario ? ajeno : QString(), QStringLiteral("pertenece a otro usuario"), Bloqueo},
        {dir.filePath(QStringLiteral("notas.txt")), otrosDatos, Bloqueo},
        {dir.filePath(QStringLiteral("saldo.txt")), otrosDatos, Bloqueo},
        {segundoNombre, QStringLiteral("tiene m\u00E1s de un nombre (un enlace duro)"), Bloqueo},
        {turno, otrosDatos, Turno},
    };
    for (const auto& c : casos) {
        if (c.ruta.isEmpty()) continue;  // another user's file needs root to be made
        SCOPED_TRACE(c.ruta.toStdString());
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"), c.ruta);
        if (c.nombrado == Bloqueo) {
            EXPECT_FALSE(balances::RegistrarCopiaEnEjecucion());
        }
        QString imposible;
        EXPECT_FALSE(balances::TomarCopiaEnEjecucion(std::chrono::milliseconds(300), nullptr, &imposible));
        const QString nombrado = c.nombrado == Bloqueo ? c.ruta : c.ruta + QStringLiteral(".turno");
        EXPECT_TRUE(imposible.contains(nombrado + QStringLiteral(" no se puede usar: ") + c.motivo))
            << imposible.toStdString();
        EXPECT_TRUE(imposible.endsWith(QStringLiteral("Esta ejecuci\u00F3n no env\u00EDa nada.")))
            << imposible.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("falta"))));
    EXPECT_EQ(balances_test::TextoBloqueo(destino), QByteArray("intacto"));
    for (const auto& [archivo, texto] : propios) {
        QFile f(archivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
        EXPECT_EQ(f.readAll(), texto) << archivo.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(segundoNombre));
    platform::ClearSettingOverrides();
}

// Makes the (empty) file: a sign between the processes of a test.
void Senal(const QString& archivo)
{
    QFile(archivo).open(QIODevice::WriteOnly);
}

// A running copy of this same program (this test program started again for this test alone):
// it records itself in the lock and waits to be stopped. One that does not look whether it was
// asked to end (a copy hung in a send) keeps its lock; given a report file it writes there, once
// the file "<report>.seguir" appears, whether a request to end stands ("detenida <pid>") or not
// ("sigue"). Meanwhile it makes "<report>.pedida" once a request has come, without acting on it;
// with SALDOS_TAREA_COPIA_MIRA it looks, as a run does at its next customer, and makes
// "<report>.vista" once it has found one (it then stops, and finishes what it was doing).
TEST(TareaBloqueo, CopiaQueEspera)
{
    if (!qEnvironmentVariableIsSet("SALDOS_TAREA_COPIA_ESPERA"))
        GTEST_SKIP() << "only as the copy of the next test";
    const bool sorda = qEnvironmentVariableIsSet("SALDOS_TAREA_COPIA_SORDA");
    if (sorda) platform::EndInOrderOnSignals();
    ASSERT_TRUE(balances::RegistrarCopiaEnEjecucion());
    const QString informe = qEnvironmentVariable("SALDOS_TAREA_COPIA_INFORME");
    if (!sorda || informe.isEmpty()) {
        QThread::sleep(120);
        return;
    }
    const bool mira = qEnvironmentVariableIsSet("SALDOS_TAREA_COPIA_MIRA");
    bool pedida = false;
    bool vista = false;
    for (int i = 0; i < 2400 && !QFileInfo::exists(informe + QStringLiteral(".seguir")); ++i) {
        if (!pedida && platform::EndAskedBy() != 0) {
            pedida = true;
            Senal(informe + QStringLiteral(".pedida"));
        }
        if (mira && !vista && platform::EndRequested()) {
            vista = true;
            Senal(informe + QStringLiteral(".vista"));
        }
        QThread::msleep(50);
    }
    QFile f(informe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::EndRequested() ? QByteArray("detenida ") + QByteArray::number(platform::EndAskedBy())
                                     : QByteArray("sigue"));
}

// A copy that holds the lock and does not end: the new run is refused the lock while it lives
// (with or without waiting), says which copy holds it, and sends nothing; once it is gone the
// lock is free.
TEST(TareaBloqueo, ACopyThatDoesNotEndKeepsTheLockFromTheNewRun)
{
    QTemporaryDir dir;
    const QString bloqueo = dir.filePath(QStringLiteral("copia.pid"));
    platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"), bloqueo);
    QProcess copia;
    ASSERT_TRUE(balances_test::IniciarCopiaQueEspera(copia, bloqueo, true));
    const qint64 pid = copia.processId();
    EXPECT_FALSE(balances::RegistrarCopiaEnEjecucion());
    qint64 ocupada = 0;
    EXPECT_FALSE(balances::TomarCopiaEnEjecucion(std::chrono::milliseconds(500), &ocupada));
    EXPECT_EQ(ocupada, pid);
    EXPECT_EQ(copia.state(), QProcess::Running);  // asked, and still there
    copia.kill();
    copia.waitForFinished();
    // Killed: the system let its lock go with it, though its file is still there.
    EXPECT_TRUE(QFileInfo::exists(bloqueo));
    EXPECT_TRUE(balances::TomarCopiaEnEjecucion(std::chrono::milliseconds(500)));
    QFile f(bloqueo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    platform::ClearSettingOverrides();
}

// A run that gives up waiting for a copy that does not end withdraws its request: the copy, once
// it looks again, goes on. So too when the copy was stopped (SIGSTOP) the whole time, the request
// and its withdrawal both waiting for it.
TEST(TareaBloqueo, ARunThatGivesUpLetsTheCopyGoOn)
{
    for (const bool parada : {false, true}) {
        SCOPED_TRACE(parada ? "stopped copy" : "copy in a long send");
        QTemporaryDir dir;
        const QString bloqueo = dir.filePath(QStringLiteral("copia.pid"));
        const QString informe = dir.filePath(QStringLiteral("informe"));
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"), bloqueo);
        qputenv("SALDOS_TAREA_COPIA_INFORME", QFile::encodeName(informe));
        QProcess copia;
        const bool iniciada = balances_test::IniciarCopiaQueEspera(copia, bloqueo, true);
        qunsetenv("SALDOS_TAREA_COPIA_INFORME");
        ASSERT_TRUE(iniciada);
        if (parada) ::kill(pid_t(copia.processId()), SIGSTOP);
        qint64 ocupada = 0;
        EXPECT_FALSE(balances::TomarCopiaEnEjecucion(std::chrono::milliseconds(500), &ocupada));
        EXPECT_EQ(ocupada, copia.processId());
        if (parada) ::kill(pid_t(copia.processId()), SIGCONT);
        Senal(informe + QStringLiteral(".seguir"));
        EXPECT_TRUE(copia.waitForFinished(30000));
        EXPECT_EQ(copia.exitStatus(), QProcess::NormalExit);
        QFile f(informe);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("sigue"));
        if (copia.state() != QProcess::NotRunning) {
            copia.kill();
            copia.waitForFinished();
        }
        platform::ClearSettingOverrides();
    }
}

// A copy holding the lock that reports, once let go on, whether a request stands (see
// CopiaQueEspera), started with the lock file's setting of this test.
class CopiaQueInforma : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"), bloqueo());
    }
    void TearDown() override
    {
        if (copia_.state() != QProcess::NotRunning) {
            copia_.kill();
            copia_.waitForFinished();
        }
        platform::ClearSettingOverrides();
    }
    QString bloqueo() const { return dir_.filePath(QStringLiteral("copia.pid")); }
    QString informe(const char* extension = "") const
    {
        return dir_.filePath(QStringLiteral("informe")) + QLatin1String(extension);
    }
    bool iniciar(bool mira)
    {
        qputenv("SALDOS_TAREA_COPIA_INFORME", QFile::encodeName(informe()));
        if (mira) qputenv("SALDOS_TAREA_COPIA_MIRA", "1");
        const bool iniciada = balances_test::IniciarCopiaQueEspera(copia_, bloqueo(), true);
        qunsetenv("SALDOS_TAREA_COPIA_INFORME");
        qunsetenv("SALDOS_TAREA_COPIA_MIRA");
        return iniciada;
    }
    // Lets the copy go on; what it says then: "sigue", or "detenida <pid of the asking process>".
    QByteArray seguir()
    {
        Senal(informe(".seguir"));
        EXPECT_TRUE(copia_.waitForFinished(60000));
        return balances_test::TextoBloqueo(informe());
    }

    QTemporaryDir dir_;
    QProcess copia_;
};

// A run waiting for the copy that leaves because the lock became unusable meanwhile (its file
// replaced by a link) withdraws its request: the copy, which had not yet looked, goes on. The link
// takes the file's place in one step: a path left empty for a moment is a free lock, which the
// waiting run would take.
TEST_F(CopiaQueInforma, ARunThatLeavesOnALockGoneUnusableLetsTheCopyGoOn)
{
    ASSERT_TRUE(iniciar(false));
    QString imposible;
    std::atomic<bool> termino = false;
    std::thread espera([&] {
        balances::TomarCopiaEnEjecucion(std::chrono::seconds(120), nullptr, &imposible);
        termino = true;
    });
    const bool pedida = balances_test::Esperar([&] { return QFileInfo::exists(informe(".pedida")); });
    const QString enlace = dir_.filePath(QStringLiteral("enlace"));
    const bool cambiada =
        QFile::link(dir_.filePath(QStringLiteral("otro")), enlace) &&
        ::rename(QFile::encodeName(enlace).constData(), QFile::encodeName(bloqueo()).constData()) == 0;
    const bool salio = cambiada && balances_test::Esperar([&] { return bool(termino); });
    if (!salio) Senal(informe(".seguir"));  // the copy ends, and the run with it
    espera.join();
    ASSERT_TRUE(pedida);
    ASSERT_TRUE(cambiada);
    EXPECT_TRUE(salio);
    EXPECT_TRUE(
        imposible.contains(bloqueo() + QStringLiteral(" no se puede usar: es un enlace simb\u00F3lico")))
        << imposible.toStdString();
    EXPECT_EQ(seguir(), QByteArray("sigue"));
}

// A copy that looked and found the request (it stopped at its next customer) stays stopped when
// the request is withdrawn after that: it ends as a stopped run, naming the run that asked.
TEST_F(CopiaQueInforma, ACopyThatActedOnTheRequestStaysStoppedWhenItIsWithdrawn)
{
    ASSERT_TRUE(iniciar(true));
    const qint64 pid = copia_.processId();
    ASSERT_TRUE(platform::AskToEnd(pid));
    ASSERT_TRUE(balances_test::Esperar([&] { return QFileInfo::exists(informe(".vista")); }));
    ASSERT_TRUE(platform::WithdrawAskToEnd(pid));
    EXPECT_EQ(seguir(), QByteArray("detenida ") + QByteArray::number(QCoreApplication::applicationPid()));
}

// The turn file's lock is held only for a moment; a process stopped (SIGSTOP) while it held it
// would keep it for good. A run does not wait for it past its own wait: it gives up, names the
// file and why, and sends nothing. Held from the start, and taken once the run waits for a copy.
TEST(TareaBloqueo, ATurnFileLockHeldTheWholeWaitIsGivenUpWithItsPath)
{
    for (const bool esperando : {false, true}) {
        SCOPED_TRACE(esperando ? "taken while the run waits" : "held from the start");
        QTemporaryDir dir;
        const QString bloqueo = dir.filePath(QStringLiteral("copia.pid"));
        const QString turno = bloqueo + QStringLiteral(".turno");
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"), bloqueo);
        QProcess copia;
        if (esperando) {
            ASSERT_TRUE(balances_test::IniciarCopiaQueEspera(copia, bloqueo, true));
        }
        // Stands for the stopped process: it holds the turn file's lock until it is killed.
        QProcess retiene;
        const auto retener = [&] {
            retiene.start(QStringLiteral("flock"),
                          {QStringLiteral("-o"), turno, QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("echo listo; exec cat >/dev/null")});
            return retiene.waitForReadyRead(60000);
        };
        if (!esperando) {
            ASSERT_TRUE(retener());
        }
        QString imposible;
        qint64 ocupada = 0;
        std::atomic<bool> termino = false;
        std::thread espera([&] {
            EXPECT_FALSE(balances::TomarCopiaEnEjecucion(std::chrono::seconds(esperando ? 3 : 1), &ocupada,
                                                         &imposible));
            termino = true;
        });
        if (esperando) {
            const QByteArray propio = QByteArray::number(QCoreApplication::applicationPid());
            EXPECT_TRUE(balances_test::Esperar([&] { return balances_test::TextoBloqueo(turno) == propio; }));
            EXPECT_TRUE(retener());
        }
        // A run that waits without end is let go by ending the holder, so that the test ends.
        const bool rindio = balances_test::Esperar([&] { return bool(termino); });
        retiene.kill();
        retiene.waitForFinished();
        espera.join();
        EXPECT_TRUE(rindio) << "the run waited for the turn file's lock without end";
        const QString motivo = turno + QStringLiteral(
                                           " no se puede usar: otro proceso lo mantuvo bloqueado durante "
                                           "toda la espera. Esta ejecuci\u00F3n no env\u00EDa nada.");
        // Taken while it waits, the lock may come just as the run's own wait ends: it then gives up
        // on the copy.
        if (esperando && imposible.isEmpty())
            EXPECT_EQ(ocupada, copia.processId());
        else
            EXPECT_TRUE(imposible.endsWith(motivo)) << imposible.toStdString();
        if (copia.state() != QProcess::NotRunning) {
            copia.kill();
            copia.waitForFinished();
        }
        platform::ClearSettingOverrides();
    }
}

TEST(TareaBloqueo, TheRunningCopyOfThisProgramIsStopped)
{
    QTemporaryDir dir;
    const QString bloqueo = dir.filePath(QStringLiteral("copia.pid"));
    platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"), bloqueo);
    QProcess copia;
    ASSERT_TRUE(balances_test::IniciarCopiaQueEspera(copia, bloqueo));
    EXPECT_TRUE(balances::TomarCopiaEnEjecucion(std::chrono::seconds(10)));
    EXPECT_TRUE(copia.waitForFinished(10000));
    // It had no handler for the request: the request's default action ended it.
    EXPECT_EQ(copia.exitStatus(), QProcess::CrashExit);
    if (copia.state() != QProcess::NotRunning) {
        copia.kill();
        copia.waitForFinished();
    }
    platform::ClearSettingOverrides();
}

// The lines of the turn log the copies below write: "entra <pid>" once a copy holds the running
// copy's lock, "sale <pid>" when it lets it go, "no entra <pid>" when it ends without it.
void AnotarTurno(const QString& log, const char* que)
{
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(QByteArray(que) + ' ' + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

QStringList LineasTurno(const QString& log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A run of the task (this test program started again for the next tests): it takes the running
// copy's lock as the task's run does, says so in the turn log, works until it is asked to end, and
// says it leaves before its lock goes with it. With SALDOS_TAREA_COPIA_SEGUIR it finishes what it
// was doing (a send under way) only once that file appears. With SALDOS_TAREA_COPIA_OTRO_PROGRAMA,
// once it has left without the lock, its process goes on as another program (a process id
// reused).
TEST(TareaBloqueo, CopiaQueTomaSuTurno)
{
    const QString log = qEnvironmentVariable("SALDOS_TAREA_COPIA_TURNO");
    if (log.isEmpty()) GTEST_SKIP() << "only as a copy of the next test";
    platform::EndInOrderOnSignals();
    if (!balances::TomarCopiaEnEjecucion(std::chrono::minutes(2))) {
        AnotarTurno(log, "no entra");
        if (qEnvironmentVariableIsSet("SALDOS_TAREA_COPIA_OTRO_PROGRAMA"))
            ::execlp("sleep", "sleep", "120", static_cast<char*>(nullptr));
        return;
    }
    AnotarTurno(log, "entra");
    for (int i = 0; i < 2400 && !platform::EndRequested(); ++i) QThread::msleep(50);
    const QString seguir = qEnvironmentVariable("SALDOS_TAREA_COPIA_SEGUIR");
    for (int i = 0; i < 2400 && !seguir.isEmpty() && !QFileInfo::exists(seguir); ++i) QThread::msleep(50);
    AnotarTurno(log, "sale");
}

// Runs of the task taking their turn on one lock, each a process of its own. The test waits for
// the states it needs (a line in the log, a name in the turn file, a process ended), never for a
// time: a loaded machine may start a process seconds late.
class TurnoTareaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    void TearDown() override
    {
        for (QProcess& c : copias_) {
            c.kill();
            c.waitForFinished();
        }
    }
    QString log() const { return dir_.filePath(QStringLiteral("turnos.log")); }
    QString bloqueo() const { return dir_.filePath(QStringLiteral("copia.pid")); }
    QString seguir(int i) const { return dir_.filePath(QStringLiteral("seguir-%1").arg(i)); }
    // Starts run `i`, with the variables given; its process id.
    QString arrancar(int i, const QStringList& variables = {})
    {
        QProcess& c = copias_[i];
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("SALDOS_TAREA_COPIA_TURNO"), log());
        entorno.insert(QStringLiteral("SALDOS_TAREA_ARCHIVOBLOQUEO"), bloqueo());
        for (const QString& v : variables) entorno.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        c.setProcessEnvironment(entorno);
        c.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TareaBloqueo.CopiaQueTomaSuTurno")});
        EXPECT_TRUE(c.waitForStarted());
        return QString::number(c.processId());
    }
    // Run `i`, once asked to end, finishes its send only when soltar(i) is called.
    QString arrancarRetenida(int i)
    {
        return arrancar(i, {QStringLiteral("SALDOS_TAREA_COPIA_SEGUIR=") + seguir(i)});
    }
    void soltar(int i) const { Senal(seguir(i)); }
    bool esperarLinea(const QString& linea) const
    {
        return balances_test::Esperar([&] { return LineasTurno(log()).contains(linea); });
    }
    bool esperarFin(int i) { return copias_[i].waitForFinished(120000); }
    // Run `i` has written itself into the turn of the runs (the file beside the lock): it is the
    // newest, and waits for the lock or holds it.
    bool esperarTurno(int i) const
    {
        const QByteArray pid = QByteArray::number(copias_[i].processId());
        return balances_test::Esperar(
            [&] { return balances_test::TextoBloqueo(bloqueo() + QStringLiteral(".turno")) == pid; });
    }

    QTemporaryDir dir_;
    QProcess copias_[3];
};

// One run working, then two started at the same moment. The newer of the two is the one that
// wrote itself last into the turn of the runs, which the system's scheduling decides: it stops the
// working one and the other, and it ends holding the lock. The other either never enters or, when
// it took the lock before the newer one wrote itself in, leaves it to the newer. Never two hold it.
TEST_F(TurnoTareaTest, OfTwoRunsStartedTogetherTheNewerStopsTheOlderAndTheWorkingOne)
{
    const QString primera = arrancar(0);
    ASSERT_TRUE(esperarLinea(QStringLiteral("entra ") + primera));
    const QString nuevas[] = {arrancar(1), arrancar(2)};
    // The older of the two ends; the newer goes on holding the lock.
    int termino = 0;
    for (int n = 0; n < 2400 && termino == 0; ++n)
        for (int i : {1, 2})
            if (termino == 0 && copias_[i].waitForFinished(50)) termino = i;
    ASSERT_NE(termino, 0) << "neither of the two runs ended";
    const QString otra = nuevas[termino - 1];
    const QString entra = nuevas[2 - termino];
    const QString lineaEntra = QStringLiteral("entra ") + entra;
    // The working one and the older have ended: every line but the newer's later "sale" is there.
    ASSERT_TRUE(esperarLinea(lineaEntra));
    ASSERT_TRUE(esperarFin(0));
    const QStringList lineas = LineasTurno(log());
    SCOPED_TRACE(lineas.join(u'|').toStdString());
    ASSERT_GE(lineas.size(), 4);
    EXPECT_EQ(lineas[0], QStringLiteral("entra ") + primera);
    EXPECT_EQ(balances_test::TextoBloqueo(dir_.filePath(QStringLiteral("copia.pid.turno"))),
              entra.toLatin1());
    // Replay the log: one holder at a time, and at the end only the newer.
    QStringList dentro;
    for (const QString& l : lineas) {
        if (l.startsWith(QLatin1String("entra "))) {
            EXPECT_TRUE(dentro.isEmpty()) << l.toStdString() << " while " << dentro.join(u',').toStdString();
            dentro << l.section(u' ', 1);
        } else if (l.startsWith(QLatin1String("sale "))) {
            dentro.removeAll(l.section(u' ', 1));
        }
    }
    EXPECT_EQ(dentro, QStringList{entra});
    EXPECT_TRUE(lineas.contains(QStringLiteral("sale ") + primera));
    EXPECT_TRUE(lineas.contains(QStringLiteral("no entra ") + otra) ||
                (lineas.contains(QStringLiteral("entra ") + otra) &&
                 lineas.contains(QStringLiteral("sale ") + otra)));
    EXPECT_EQ(lineas.count(lineaEntra), 1);
    EXPECT_EQ(copias_[3 - termino].state(), QProcess::Running);
}

// A working, then B (which asks A to end and waits while A finishes its send), then C while B
// still waits: C, the newest, stops B and A, and is the one that enters; B never holds the lock
// and never stops C. A's send lasts until C has written itself in and B has left, however late
// the machine starts them.
TEST_F(TurnoTareaTest, TheNewestStartStopsEveryOlderRunWaitingOnesIncluded)
{
    const QString a = arrancarRetenida(0);
    ASSERT_TRUE(esperarLinea(QStringLiteral("entra ") + a));
    const QString b = arrancar(1);
    ASSERT_TRUE(esperarTurno(1));
    const QString c = arrancar(2);
    ASSERT_TRUE(esperarTurno(2));
    ASSERT_TRUE(esperarLinea(QStringLiteral("no entra ") + b));
    soltar(0);
    ASSERT_TRUE(esperarLinea(QStringLiteral("entra ") + c));
    ASSERT_TRUE(esperarFin(0));
    ASSERT_TRUE(esperarFin(1));
    const QStringList lineas = LineasTurno(log());
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("entra ") + a, QStringLiteral("no entra ") + b,
                                   QStringLiteral("sale ") + a, QStringLiteral("entra ") + c}))
        << lineas.join(u'|').toStdString();
    EXPECT_EQ(copias_[2].state(), QProcess::Running);
}

// The signals of a process `pid` waiting for it (sent while it was stopped), as /proc shows them.
QByteArray SenalesPendientes(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return "<no status>";
    QByteArray pendientes;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("SigPnd:") || linea.startsWith("ShdPnd:"))
            pendientes += linea.simplified() + ' ';
    return pendientes.trimmed();
}

// A run that leaves without the lock withdraws its requests only from processes still running
// this program: W, a run that waited and was stopped by T, left and its process id now runs
// another program (stopped here, so that what it is sent waits in view); T, asked to end in turn,
// withdraws its request from the copy holding the lock but sends nothing to W's process.
TEST_F(TurnoTareaTest, AWithdrawalGoesOnlyToProcessesStillRunningThisProgram)
{
    QProcess copia;
    ASSERT_TRUE(balances_test::IniciarCopiaQueEspera(copia, bloqueo(), true));
    struct Fin {
        QProcess& p;
        ~Fin()
        {
            p.kill();
            p.waitForFinished();
        }
    } fin{copia};
    const QString w = arrancar(1, {QStringLiteral("SALDOS_TAREA_COPIA_OTRO_PROGRAMA=1")});
    ASSERT_TRUE(esperarTurno(1));
    const QString t = arrancar(2);
    ASSERT_TRUE(esperarLinea(QStringLiteral("no entra ") + w));
    const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString exe = QStringLiteral("/proc/") + w + QStringLiteral("/exe");
    ASSERT_TRUE(balances_test::Esperar([&] {
        const QString ahora = QFileInfo(exe).symLinkTarget();
        return !ahora.isEmpty() && ahora != propio;
    }));
    ::kill(pid_t(w.toLongLong()), SIGSTOP);
    ASSERT_TRUE(platform::AskToEnd(t.toLongLong()));
    ASSERT_TRUE(esperarLinea(QStringLiteral("no entra ") + t));
    EXPECT_EQ(SenalesPendientes(w.toLongLong()),
              QByteArray("SigPnd: 0000000000000000 ShdPnd: 0000000000000000"));
}

// The registration against a stand-in for crontab: "-l" lists the table kept in a file ("no
// crontab for user" and status 1 while there is none), "-" replaces it with its input; every call
// is recorded. FALLAR makes every call fail, RECHAZAR only the new table, the way a refused table
// does.
class TareaRegistroTest : public balances_test::DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        ASSERT_TRUE(tmp_.isValid());
        programa_ = tmp_.filePath(QStringLiteral("programa"));
        QDir().mkpath(programa_);
        platform::SetProgramFolder(programa_);
        script_ = tmp_.filePath(QStringLiteral("crontab"));
        QFile s(script_);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QStringLiteral(
                    "#!/bin/sh\n"
                    "dir='%1'\n"
                    "echo \"$@\" >> \"$dir/llamadas\"\n"
                    "if [ -e \"$dir/FALLAR\" ]; then echo 'crontab: errors in crontab file' >&2; exit 1; fi\n"
                    "if [ \"$1\" = -l ]; then\n"
                    "  if [ -e \"$dir/tabla\" ]; then cat \"$dir/tabla\"; exit 0; fi\n"
                    "  echo \"no crontab for $USER\" >&2; exit 1\n"
                    "fi\n"
                    "if [ \"$1\" = - ] && [ -e \"$dir/RECHAZAR\" ]; then\n"
                    "  cat >/dev/null; echo \"crontab: errors in crontab file, can't install.\" >&2; exit 1\n"
                    "fi\n"
                    "if [ \"$1\" = - ]; then cat > \"$dir/tabla\"; exit 0; fi\n"
                    "exit 2\n")
                    .arg(tmp_.path())
                    .toUtf8());
        s.close();
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        platform::SetSettingOverride(QStringLiteral("Tarea/Crontab"), script_);
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoSecreto"),
                                     tmp_.filePath(QStringLiteral("config/tarea.secret")));
    }
    void TearDown() override
    {
        platform::ClearSettingOverrides();
        platform::SetProgramFolder(QString());
        DemoDbTest::TearDown();
    }
    QString leer(const QString& nombre) const
    {
        QFile f(tmp_.filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    DatosTarea datos() const
    {
        DatosTarea d = Base();
        d.proceso = programa_ + QStringLiteral("/saldos_clientes.exe ");
        d.parametros = balances::LineaComandoTarea(QStringLiteral("sqlite:") + file_, QStringLiteral("DEMO"));
        return d;
    }

    QTemporaryDir tmp_;
    QString programa_;
    QString script_;
};

TEST_F(TareaRegistroTest, RegistersTheLineTheSecretAndTheKeys)
{
    // Someone else's lines in the table stay.
    QFile otra(tmp_.filePath(QStringLiteral("tabla")));
    ASSERT_TRUE(otra.open(QIODevice::WriteOnly));
    otra.write("MAILTO=\"\"\n0 1 * * * /usr/bin/true\n");
    otra.close();

    balances::ExcepcionesTarea e;
    e.clientes = QStringLiteral("C001");
    e.soloVencida = true;
    DatosTarea d = datos();
    d.periodo = 2;
    d.dias = {true, false, false, false, true, false, false};
    const balances::ResultadoRegistro r = balances::RegistrarTarea(d, e, kServidor);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    for (const char* archivo : {"tarea.xml", "TAREAvs.CMD"})
        EXPECT_TRUE(QFileInfo::exists(programa_ + QLatin1Char('/') + QLatin1String(archivo))) << archivo;
    EXPECT_TRUE(QFileInfo::exists(programa_ + QLatin1Char('/') +
                                  balances::NombreCerrarExe(balances::ProgramaTarea())));

    const QString tabla = leer(QStringLiteral("tabla"));
    const QStringList lineas = tabla.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 4) << tabla.toStdString();
    EXPECT_EQ(lineas[0], QStringLiteral("MAILTO=\"\""));
    EXPECT_EQ(lineas[1], QStringLiteral("0 1 * * * /usr/bin/true"));
    EXPECT_EQ(lineas[2], balances::MarcaCrontab(balances::RutaProgramaTarea(), balances::ProgramaTarea()));
    EXPECT_TRUE(
        lineas[3].startsWith(QStringLiteral("30 8 * * 1,5 cd '") + programa_ + QStringLiteral("' && ")))
        << lineas[3].toStdString();
    EXPECT_TRUE(
        lineas[3].contains(QStringLiteral(" exec '") + programa_ + QStringLiteral("/saldos_clientes.exe' '")))
        << lineas[3].toStdString();
    EXPECT_EQ(leer(QStringLiteral("llamadas")), QStringLiteral("-l\n-\n"));

    // The secret: a private file whose hash is in the configuration, and nowhere else.
    const QString secreto = ArchivoSecretoTarea();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(secreto).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile fs(secreto);
    ASSERT_TRUE(fs.open(QIODevice::ReadOnly));
    const QString valor = QString::fromLatin1(fs.readAll()).trimmed();
    EXPECT_EQ(valor.size(), 64);
    EXPECT_EQ(vb::Trim(Cfg(QStringLiteral("TAREA_SECRETO_HASH"))).toLower(), HashSecretoTarea(valor));
    for (const QString& archivo : {QStringLiteral("tarea.xml"), QStringLiteral("TAREAvs.CMD")}) {
        QFile f(programa_ + QLatin1Char('/') + archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray contenido = f.readAll();
        EXPECT_FALSE(contenido.contains(valor.toLatin1()));
        EXPECT_FALSE(Decodificar(contenido).contains(valor));
    }
    EXPECT_FALSE(tabla.contains(valor));
    EXPECT_FALSE(tabla.contains(QStringLiteral("Password"), Qt::CaseInsensitive));

    // The record of the registration and the exceptions.
    EXPECT_TRUE(vb::Trim(Cfg(QStringLiteral("TP_NS_NombrePC"))).contains(QChar(0x00A6)));
    EXPECT_EQ(Cfg(QStringLiteral("TP_NS_ChkDeudaVencida")), QStringLiteral("SI"));
    EXPECT_EQ(balances::CargarExcepcionesTarea().clientes, QStringLiteral("C001"));
    EXPECT_TRUE(balances::AvisoRegistroTarea().startsWith(
        QStringLiteral("  Tarea registrada en el equipo con nombre: ")));
    const std::optional<DatosTarea> guardada = balances::ProgramacionGuardada();
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->periodo, 2);
    EXPECT_TRUE(balances::EsDiaDeLaTarea(*guardada, QDate(2024, 3, 18)));
    EXPECT_FALSE(balances::EsDiaDeLaTarea(*guardada, QDate(2024, 3, 19)));

    // A second registration replaces the first entry.
    d.periodo = 3;
    d.diaMensual = QStringLiteral("5");
    d.hora = QStringLiteral("23:05");
    ASSERT_TRUE(balances::RegistrarTarea(d, e, kServidor).ok);
    const QStringList despues = leer(QStringLiteral("tabla")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(despues.size(), 4);
    EXPECT_EQ(despues[2], lineas[2]);
    EXPECT_TRUE(despues[3].startsWith(QStringLiteral("5 23 5 * * "))) << despues[3].toStdString();
}

// A line break in any value the entry carries would end the entry and start a crontab line of its
// own: the registration is refused before anything is written or the scheduler is started.
TEST_F(TareaRegistroTest, AControlCharacterInAnyValueOfTheEntryIsRefused)
{
    struct Caso {
        const char* valor;
        std::function<void(DatosTarea&)> poner;
    };
    const QString conSalto = tmp_.filePath(QStringLiteral("otra\n* * * * * rm -rf ~"));
    const Caso casos[] = {
        {"La carpeta del programa",
         [&](DatosTarea&) {
             QDir().mkpath(conSalto);
             platform::SetProgramFolder(conSalto);
         }},
        {"El archivo de la clave de la tarea",
         [&](DatosTarea&) {
             platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoSecreto"),
                                          conSalto + QStringLiteral("/s"));
         }},
        {"La variable SALDOS_SETTINGS_FILE",
         [&](DatosTarea&) { qputenv("SALDOS_SETTINGS_FILE", conSalto.toUtf8()); }},
        {"La variable XDG_CONFIG_HOME", [&](DatosTarea&) { qputenv("XDG_CONFIG_HOME", "/tmp/a\rb"); }},
        {"La variable TMPDIR", [&](DatosTarea&) { qputenv("TMPDIR", "/tmp/a\x7f"); }},
        {"El proceso", [&](DatosTarea& d) { d.proceso += QStringLiteral("\t"); }},
        {"Los parametros", [&](DatosTarea& d) { d.parametros += QStringLiteral("\n0 0 * * * x"); }},
    };
    const char* const variables[] = {"SALDOS_SETTINGS_FILE", "XDG_CONFIG_HOME", "TMPDIR"};
    std::vector<std::pair<const char*, QByteArray>> antes;
    for (const char* v : variables) antes.emplace_back(v, qgetenv(v));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        DatosTarea d = datos();
        c.poner(d);
        const balances::ResultadoRegistro r = balances::RegistrarTarea(d, {}, kServidor);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(QLatin1String(c.valor))) << r.error.toStdString();
        // Put back what the case changed.
        platform::SetProgramFolder(programa_);
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoSecreto"),
                                     tmp_.filePath(QStringLiteral("config/tarea.secret")));
        for (const auto& [v, valor] : antes)
            if (valor.isNull())
                qunsetenv(v);
            else
                qputenv(v, valor);
    }
    EXPECT_EQ(leer(QStringLiteral("llamadas")), QString());  // the scheduler was never started
    EXPECT_FALSE(QFileInfo::exists(programa_ + QStringLiteral("/tarea.xml")));
    EXPECT_FALSE(QFileInfo::exists(conSalto + QStringLiteral("/tarea.xml")));
    EXPECT_FALSE(balances::ProgramacionGuardada());

    // The scheduler is never handed a marker or a line with a line break, whoever builds them.
    QString error;
    EXPECT_FALSE(
        balances::RegistrarEnCrontab(QStringLiteral("# marca"), QStringLiteral("0 1 * * * a\nb"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(leer(QStringLiteral("llamadas")), QString());
}

TEST_F(TareaRegistroTest, AFailingSchedulerLeavesNoRegistration)
{
    QFile marca(tmp_.filePath(QStringLiteral("FALLAR")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    balances::ExcepcionesTarea e;
    e.vendedores = QStringLiteral("3");
    const balances::ResultadoRegistro r = balances::RegistrarTarea(datos(), e, kServidor);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("crontab: errors in crontab file"))) << r.error.toStdString();
    EXPECT_EQ(vb::Trim(Cfg(QStringLiteral("TP_NS_NombrePC"))), QString());
    EXPECT_EQ(vb::Trim(Cfg(QStringLiteral("TP_NS_FechaHoraABM"))), QString());
    EXPECT_FALSE(balances::ProgramacionGuardada());
    EXPECT_EQ(balances::AvisoRegistroTarea(),
              QStringLiteral("  No hay registro de tarea programada para este proceso"));
    // The exceptions are options of the run, kept anyway.
    EXPECT_EQ(balances::CargarExcepcionesTarea().vendedores, QStringLiteral("3"));

    // A scheduler program that does not exist is a failure too.
    QFile::remove(tmp_.filePath(QStringLiteral("FALLAR")));
    platform::SetSettingOverride(QStringLiteral("Tarea/Crontab"), tmp_.filePath(QStringLiteral("no-existe")));
    const balances::ResultadoRegistro r2 = balances::RegistrarTarea(datos(), e, kServidor);
    EXPECT_FALSE(r2.ok);
    EXPECT_FALSE(r2.error.isEmpty());
    EXPECT_EQ(vb::Trim(Cfg(QStringLiteral("TP_NS_NombrePC"))), QString());
}

// A registration that fails leaves nothing of its own: no secret file (nor a half-made one beside
// it), no secret hash, no task files, no record; after an earlier registration, its secret, its
// files and its crontab entry stay exactly as they were, so the task registered before still runs.
TEST_F(TareaRegistroTest, AFailedRegistrationLeavesNothingBehind)
{
    struct Caso {
        const char* nombre;
        std::function<void()> fallar;
        const char* motivo;
    };
    const QString marcaFallar = tmp_.filePath(QStringLiteral("FALLAR"));
    const QString marcaRechazar = tmp_.filePath(QStringLiteral("RECHAZAR"));
    auto tocar = [](const QString& ruta) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    const Caso casos[] = {
        {"the table cannot be read", [&] { tocar(marcaFallar); }, "crontab: errors in crontab file"},
        {"the new table is refused", [&] { tocar(marcaRechazar); }, "can't install"},
        {"no scheduler program (cron not installed)",
         [&] {
             platform::SetSettingOverride(QStringLiteral("Tarea/Crontab"),
                                          tmp_.filePath(QStringLiteral("no-existe")));
         },
         "No se pudo iniciar el programador de tareas"},
    };
    const QString secreto = ArchivoSecretoTarea();
    const QString carpetaSecreto = QFileInfo(secreto).absolutePath();
    const QStringList archivosTarea{QStringLiteral("tarea.xml"), QStringLiteral("TAREAvs.CMD"),
                                    balances::NombreCerrarExe(balances::ProgramaTarea())};
    auto limpiar = [&] {
        QFile::remove(marcaFallar);
        QFile::remove(marcaRechazar);
        platform::SetSettingOverride(QStringLiteral("Tarea/Crontab"), script_);
    };
    auto contenido = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ninguno)");
    };

    // On a machine with no registration yet.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.fallar();
        const balances::ResultadoRegistro r = balances::RegistrarTarea(datos(), {}, kServidor);
        limpiar();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.motivo))) << r.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(secreto));
        EXPECT_TRUE(QDir(carpetaSecreto).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << QDir(carpetaSecreto).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
        EXPECT_EQ(vb::Trim(Cfg(QStringLiteral("TAREA_SECRETO_HASH"))), QString());
        for (const QString& archivo : archivosTarea)
            EXPECT_FALSE(QFileInfo::exists(programa_ + QLatin1Char('/') + archivo)) << archivo.toStdString();
        EXPECT_FALSE(balances::ProgramacionGuardada());
        EXPECT_EQ(vb::Trim(Cfg(QStringLiteral("TP_NS_NombrePC"))), QString());
    }

    // After a registration that went through.
    ASSERT_TRUE(balances::RegistrarTarea(datos(), {}, kServidor).ok);
    const QByteArray secretoAntes = contenido(secreto);
    const QString hashAntes = vb::Trim(Cfg(QStringLiteral("TAREA_SECRETO_HASH")));
    ASSERT_EQ(hashAntes, HashSecretoTarea(QString::fromLatin1(secretoAntes)));
    std::map<QString, QByteArray> archivosAntes;
    for (const QString& archivo : archivosTarea)
        archivosAntes[archivo] = contenido(programa_ + QLatin1Char('/') + archivo);
    const QByteArray tablaAntes = contenido(tmp_.filePath(QStringLiteral("tabla")));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.fallar();
        DatosTarea otra = datos();
        otra.hora = QStringLiteral("21:45");
        otra.nombre = QStringLiteral("OtraTarea");
        const balances::ResultadoRegistro r = balances::RegistrarTarea(otra, {}, kServidor);
        limpiar();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(contenido(secreto), secretoAntes);
        EXPECT_EQ(QDir(carpetaSecreto).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(secreto).fileName()});
        EXPECT_EQ(vb::Trim(Cfg(QStringLiteral("TAREA_SECRETO_HASH"))), hashAntes);
        for (const QString& archivo : archivosTarea)
            EXPECT_EQ(contenido(programa_ + QLatin1Char('/') + archivo), archivosAntes[archivo])
                << archivo.toStdString();
        EXPECT_EQ(contenido(tmp_.filePath(QStringLiteral("tabla"))), tablaAntes);
        const std::optional<DatosTarea> guardada = balances::ProgramacionGuardada();
        ASSERT_TRUE(guardada);
        EXPECT_EQ(guardada->hora, QStringLiteral("08:30"));
    }
}

}  // namespace
