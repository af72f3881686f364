// A voucher printed on the ticket printer end to end: the voucher and its items from a real
// SQLite file, this workstation's record of "Comanderas.cfg" in the program folder, and a
// pseudo-terminal in place of the serial port, read back byte for byte.

#include <gtest/gtest.h>

#include <sys/file.h>

#include "comandera_test_support.h"
#include "core/core_test_db.h"
#include "core/error_reporter.h"
#include "printing/voucher_print/mod_imprime_en_comandera.h"
#include "printing/voucher_print/ms_comm.h"

using namespace core;
using namespace printing;

using namespace printing::ModImprimeEnComandera;
using comandera_test::EstePuesto;
using comandera_test::PuertoSimulado;
using comandera_test::Registro;

namespace {

// Prints a restaurant voucher as a ticket on a serial printer and checks it end to end. SetUp
// seeds the voucher type, one waiter, two vouchers, three articles and the first voucher's items,
// and fixes the order clock. Each test then writes Comanderas.cfg through asignar, calls
// ImprimeEnComandera, and compares what the PuertoSimulado read with lines built by L, which adds
// the newline. boxes_ records every message box and answers from a queue, so tests check both the
// bytes and the prompts. TearDown closes the shared MSComm1 port and clears the clock so neither
// carries into the next test.
QByteArray L(const char* texto)
{
    return QByteArray(texto) + '\n';
}

// Start of the message for a port that can't be used. The port text follows exactly as recorded,
// then " )": a record holding "COM3 " gives "COM3 )".
const QString kPuertoInvalido = QStringLiteral("Error de Comunicacion con el Puerto seleccionado (");

class ImprimeEnComanderaTest : public core_test::CoreDbTest {
protected:
    void SetUp() override
    {
        core_test::CoreDbTest::SetUp();
        if (HasFatalFailure()) return;
        // The fixed moment 2025-03-05 14:07:30 prints as "05/03/25 14:07", without the seconds.
        SetRelojComanda([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 7, 30)); });
        // Resets the chosen printer so no earlier test's record is still in effect.
        gComandera = RegistroComandera();
        exec(QStringLiteral(
            "INSERT INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES ('PE', 'PEDIDO', "
            "'VENTAS', '')"));
        exec(
            QStringLiteral("INSERT INTO TA_VENDEDORES (IDVENDEDOR, NOMBRE) VALUES ('   7', "
                           "'Pedro Alberto Gonzalez')"));
        // IDVENDEDOR keeps its leading blanks, because it is the key into TA_VENDEDORES. NOMBRE
        // and transporte carry blanks that the ticket trims: ' 12 ' prints as "MESA:12". The
        // second voucher's waiter '  99' has no row.
        exec(QStringLiteral(
            "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, IMPORTE, IDVENDEDOR, transporte) VALUES "
            "('PE', '000100000012X', ' Juan Pérez ', 3751.5, '   7', ' 12 '),"
            "('PE', '000100000013X', 'Otro', 10, '  99', '3')"));
        // talledefault sends an article to the kitchen ('C'), to the bar ('B') or to both ('cb').
        // That is why Queso shows up on both tickets in KitchenAndBarTicketsOfTheSameOrder.
        exec(QStringLiteral(
            "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) VALUES "
            "('LOMO', 'Lomo', 0, 'C'), ('CERV', 'Cerveza', 0, 'B'), ('QUESO', 'Queso', 1, 'cb')"));
        // Inserted out of order: the ticket follows the line IDs.
        exec(QStringLiteral(
            "INSERT INTO MV_CPTEINSUMOS (ID, TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, IMPORTE, "
            "Cantidadpreparada, CANTIDADAFACTURAR) VALUES "
            "(30, 'PE', '000100000012X', 'QUESO', 'Queso por kilo', 0.35, 9000, 0, 0.1),"
            "(10, 'PE', '000100000012X', 'LOMO', 'Lomo al champignon', 2, 1250.5, 1, 0),"
            "(20, 'PE', '000100000012X', 'CERV', 'Cerveza', 3, 800, 0, 1)"));
        // These four settings become the header lines "La Parrilla" and "Mitre 123 - Rosario".
        setConfig(QStringLiteral("NOMBRE"), QStringLiteral("La Parrilla"));
        setConfig(QStringLiteral("CALLE"), QStringLiteral("Mitre"));
        setConfig(QStringLiteral("NUMERO"), QStringLiteral("123"));
        setConfig(QStringLiteral("LOCALIDAD"), QStringLiteral("Rosario"));
    }
    void TearDown() override
    {
        // Closes the port whatever the test did, so the PortOpen checks of the next test start
        // from a closed port.
        gFrmMvVentas->MSComm1.setPortOpen(false);
        SetRelojComanda({});
        core_test::CoreDbTest::TearDown();
    }

    // Concatenates the records' bytes and replaces the whole Comanderas.cfg, so each call sets the
    // complete list of printers.
    void asignar(const std::vector<Registro>& registros)
    {
        QByteArray bytes;
        for (const Registro& r : registros) bytes += r.bytes();
        testing_support::WriteFile(folder_.file(QStringLiteral("Comanderas.cfg")), bytes);
    }
    // Defaults to this workstation's record for "Salon" on COM3, which the default PuertoSimulado
    // answers.
    Registro registro(const QString& nombre = QStringLiteral("Salon"),
                      const QString& puerto = QStringLiteral("COM3"))
    {
        return Registro::De(EstePuesto(), nombre, puerto);
    }

    // Program folder of the test, where Comanderas.cfg is written and read.
    testing_support::ProgramFolderScope folder_;
};

TEST_F(ImprimeEnComanderaTest, PlainTicketWithEveryOptionReachesThePrinter)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    Registro r = registro();
    // Lower-case "s" on every option flag still turns each section on.
    r.linea1 = r.linea2 = r.comprobante = r.cliente = r.pie = r.separado = QStringLiteral("s");
    r.textoPie = QStringLiteral("Gracias");
    asignar({r});

    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"),
                       QStringLiteral("Comandera : Salon"), false, false);

    EXPECT_TRUE(boxes_->asked().empty()) << core_test::Prompts(*boxes_).join(QLatin1Char('|')).toStdString();
    // Each item line is quantity × price with a decimal comma: 2 × 1250,50 = 2501,00, 3 × 800 =
    // 2400,00 and 0,35 × 9000 = 3150,00. The total is the voucher's IMPORTE, 3751,50, not the
    // items' sum of 8051,00. The waiter's name is cut to 15 characters, the client is trimmed, é
    // goes out as the single byte 0xE9, and the items follow ID order 10, 20, 30.
    const QByteArray esperado =
        kDobleCentrado + L("La Parrilla") + kNormalCentrado + L("Mitre 123 - Rosario") + kNormalDerecha +
        L("") + L("05/03/25 14:07") + L("MESA:12  Mozo:Pedro Alberto G") + kNormalDerecha +
        L("PE 000100000012X") + kNormalIzquierda + QByteArray("Juan P\xe9rez\n") + L("") + L("") +
        kNormalIzquierda + L("[2,00 X $ 1250,50]") + L("Lomo al champignon      $ 2501,00") +
        kNormalIzquierda + L("[3,00 X $ 800,00]") + L("Cerveza                 $ 2400,00") +
        kNormalIzquierda + L("[0,35 X $ 9000,00]") + L("Queso por kilo          $ 3150,00") + L("") + L("") +
        kDobleDerecha + L("TOTAL $  3751,50") + L("") + L("") + L("") + kNormalCentrado + L("Gracias") +
        L("") + L("") + L("") + kCorte;
    // Compared as hex so that a difference in a control byte shows up in the failure message.
    EXPECT_EQ(impresora.leer().toHex(' ').toStdString(), esperado.toHex(' ').toStdString());
    EXPECT_FALSE(gFrmMvVentas->MSComm1.PortOpen());
}

// A voucher with no items and a waiter code that has no row.
TEST_F(ImprimeEnComanderaTest, EveryFlagClearNoItemsUnknownWaiter)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    asignar({registro()});
    exec(QStringLiteral(
        "INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, IMPORTE, IDVENDEDOR, transporte) VALUES "
        "('PE', '000100000020X', 'X', 1234.5, '  55', '5')"));

    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000020X"), QStringLiteral("Salon"), false,
                       false);

    EXPECT_TRUE(boxes_->asked().empty());
    // With every flag clear, only the date, the table line, the total, the blank feed lines and
    // the cut remain. The printer name "Salon", without the "Comandera :" prefix, still finds the
    // record.
    const QByteArray esperado = kNormalDerecha + L("") + L("05/03/25 14:07") + L("MESA:5  Mozo:") + L("") +
                                L("") + kDobleDerecha + L("TOTAL $  1234,50") + L("") + L("") + L("") +
                                L("") + L("") + L("") + kCorte;
    EXPECT_EQ(impresora.leer().toHex(' ').toStdString(), esperado.toHex(' ').toStdString());
}

TEST_F(ImprimeEnComanderaTest, KitchenAndBarTicketsOfTheSameOrder)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    Registro r = registro();
    r.pie = QStringLiteral("S");
    r.textoPie = QStringLiteral("Gracias");
    asignar({r});

    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"), QStringLiteral("Salon"), true,
                       false);
    // Kitchen ticket: only articles marked C, each showing CANTIDAD minus Cantidadpreparada. Lomo
    // gives 2 − 1 = 1,00 and Queso gives 0,35 − 0 = 0,35. The ticket has no prices and no total,
    // and it closes with the kitchen caption.
    const QByteArray cocina = impresora.leer();
    EXPECT_EQ(
        cocina.toStdString(),
        QByteArray(kNormalDerecha + L("") + L("05/03/25 14:07") + L("MESA:12  Mozo:Pedro Alberto G") +
                   L("1,00  Lomo al champignon") + L("0,35  Queso por kilo") + L("") + L("") + kDobleDerecha +
                   L("") + L("") + L("** COCINA **") + L("") + L("") + L("") + L("") + L("") + kCorte)
            .toStdString());

    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"), QStringLiteral("Salon"), false,
                       true);
    // Bar ticket: articles marked B, each showing CANTIDAD minus CANTIDADAFACTURAR. Cerveza gives
    // 3 − 1 = 2,00 and Queso gives 0,35 − 0,1 = 0,25. Because Lomo is absent, this read holds only
    // the second ticket.
    const QByteArray barra = impresora.leer();
    EXPECT_TRUE(barra.contains(QByteArray(L("MESA:12  Mozo:Pedro Alberto G") + L("2,00  Cerveza") +
                                          L("0,25  Queso por kilo") + L(""))))
        << barra.toStdString();
    EXPECT_TRUE(barra.contains(L("** BARRA **")));
    EXPECT_FALSE(barra.contains("Lomo"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ImprimeEnComanderaTest, PrinterNameAndPortAsTheRecordHoldsThem)
{
    // This simulated printer answers the port of the bar record, not COM3.
    PuertoSimulado barra(2);
    ASSERT_TRUE(barra.ok());
    // The kitchen's port leads nowhere: choosing it would show the port message.
    asignar({registro(QStringLiteral("Cocina"), QStringLiteral("COM9")),
             registro(QStringLiteral("Barra 1"), QStringLiteral(" com2"))});

    // The name matches "Barra 1" regardless of case, without its prefix and with the trailing
    // blank ignored. The record's " com2" also opens. No box appears, which shows the unreachable
    // COM9 of the kitchen was never chosen.
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000013X"),
                       QStringLiteral("COMANDERA : barra 1 "), false, false);
    EXPECT_TRUE(boxes_->asked().empty()) << core_test::Prompts(*boxes_).join(QLatin1Char('|')).toStdString();
    const QByteArray ticket = barra.leer();
    // A waiter code with no row prints nothing after "Mozo:".
    EXPECT_TRUE(ticket.contains(L("MESA:3  Mozo:"))) << ticket.toStdString();
    EXPECT_TRUE(ticket.endsWith(kCorte));
}

TEST_F(ImprimeEnComanderaTest, NoPrinterAssignedShowsTheMessageAndTouchesNoPort)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    // "Salon" belongs only to another workstation, and this workstation has only "Cocina". Records
    // of other workstations are not matched, so no printer is found.
    asignar({Registro::De(QStringLiteral("OTRA|pc"), QStringLiteral("Salon"), QStringLiteral("COM3")),
             registro(QStringLiteral("Cocina"))});

    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"),
                       QStringLiteral("Comandera : Salon"), false, false);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt,
              QStringLiteral(
                  "No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"));
    // The title ends with " - 7", and the critical icon is asserted on the next line.
    EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Aviso al operador!!! - 7"));
    EXPECT_EQ(boxes_->asked()[0].icon(), vb::vbCritical);
    EXPECT_TRUE(impresora.leer().isEmpty());
}

TEST_F(ImprimeEnComanderaTest, PortHeldByAnotherProgramIsRefusedAtOnce)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    // The trailing blank in "COM3 " is kept and shows up in the message below.
    asignar({registro(QStringLiteral("Salon"), QStringLiteral("COM3 "))});
    // Another program's hold on the port: its own open of the device, locked.
    const int otro = ::open(impresora.esclavo().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(otro, 0);
    // The lock must be in place before the call, so that the refusal comes from the other
    // program's hold.
    ASSERT_EQ(flock(otro, LOCK_EX | LOCK_NB), 0);

    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"), QStringLiteral("Salon"), false,
                       false);
    ::close(otro);

    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(
        boxes_->asked()[0].prompt,
        kPuertoInvalido +
            QStringLiteral("COM3 ) verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"));
    // Two exclamation marks here, against three in the no-printer notice.
    EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Aviso al operador!!"));
    EXPECT_TRUE(impresora.leer().isEmpty());
    EXPECT_FALSE(gFrmMvVentas->MSComm1.PortOpen());
    // The error log says why.
    const QString log =
        platform::FromAnsi(testing_support::ReadFile(CarpetaLogErrores() + QStringLiteral("KQERR.LOG")));
    EXPECT_TRUE(log.contains(QStringLiteral("ImprimeEnComandera"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("en uso por otro programa"))) << log.toStdString();

    // Released, the same port prints.
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"), QStringLiteral("Salon"), false,
                       false);
    // Still one box: after the lock is released, printing raises no new prompt.
    EXPECT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(impresora.leer().endsWith(kCorte));
}

TEST_F(ImprimeEnComanderaTest, MissingDeviceShowsThePortMessage)
{
    // The setting maps a port name to a device path. Here it points at a file that doesn't exist.
    platform::SetSettingOverride(QStringLiteral("PuertosSerie/COM4"),
                                 folder_.file(QStringLiteral("ttyNada")));
    asignar({registro(QStringLiteral("Salon"), QStringLiteral("COM4"))});
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"), QStringLiteral("Salon"), false,
                       false);
    ASSERT_EQ(core_test::Prompts(*boxes_).size(), 1);
    EXPECT_TRUE(core_test::Prompts(*boxes_)[0].startsWith(kPuertoInvalido + QStringLiteral("COM4 )")));
}

TEST_F(ImprimeEnComanderaTest, PortThatIsNotATerminalIsRefused)
{
    const QString archivo =
        testing_support::WriteFile(folder_.file(QStringLiteral("comun.txt")), QByteArray());
    // A regular file used as the device is refused, and the check below shows nothing was written
    // into it.
    platform::SetSettingOverride(QStringLiteral("PuertosSerie/COM4"), archivo);
    asignar({registro(QStringLiteral("Salon"), QStringLiteral("COM4"))});
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"), QStringLiteral("Salon"), false,
                       false);
    ASSERT_EQ(core_test::Prompts(*boxes_).size(), 1);
    EXPECT_TRUE(core_test::Prompts(*boxes_)[0].startsWith(kPuertoInvalido));
    EXPECT_TRUE(testing_support::ReadFile(archivo).isEmpty());
}

// nombre names the test instance, respuestas are the box answers queued in order, and cajas is how
// many boxes must appear.
struct CasoNoEncontrado {
    const char* nombre;
    std::vector<int> respuestas;
    int cajas;
};

class ComprobanteNoEncontrado : public ImprimeEnComanderaTest,
                                public ::testing::WithParamInterface<CasoNoEncontrado> {};

TEST_P(ComprobanteNoEncontrado, ReportedPortClosedNothingPrinted)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    asignar({registro()});
    // The answers are queued before the call, because each error box takes the next one.
    for (int r : GetParam().respuestas) boxes_->push(r);

    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("999900000001X"), QStringLiteral("Salon"), false,
                       false);

    // The voucher is not in MV_CPTE. Retry looks it up again and asks again, so Retry then Abort
    // gives two boxes. Abort and Ignore each end after one box, and neither prints.
    ASSERT_EQ(int(boxes_->asked().size()), GetParam().cajas);
    for (const auto& box : boxes_->asked()) {
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("PE 999900000001X"))) << box.prompt.toStdString();
        EXPECT_TRUE(box.title.contains(QStringLiteral("ImprimeEnComandera"))) << box.title.toStdString();
        EXPECT_EQ(box.buttons(), vb::vbAbortRetryIgnore);
    }
    EXPECT_TRUE(impresora.leer().isEmpty());
    EXPECT_FALSE(gFrmMvVentas->MSComm1.PortOpen());
}

// The third argument turns each case's nombre into the test name.
INSTANTIATE_TEST_SUITE_P(Respuestas, ComprobanteNoEncontrado,
                         ::testing::Values(CasoNoEncontrado{"Abort", {vb::vbAbort}, 1},
                                           CasoNoEncontrado{"Ignore", {vb::vbIgnore}, 1},
                                           CasoNoEncontrado{"RetryThenAbort", {vb::vbRetry, vb::vbAbort}, 2}),
                         [](const ::testing::TestParamInfo<CasoNoEncontrado>& caso) {
                             return std::string(caso.param.nombre);
                         });

TEST_F(ImprimeEnComanderaTest, VoucherFoundOnRetryPrints)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    asignar({registro()});
    // The voucher arrives while the error box is up.
    struct AgregaAlResponder : platform::MessageBoxAnswerer {
        std::function<void()> accion;
        int answer(const platform::MessageBoxRequest&) override
        {
            accion();
            return vb::vbRetry;
        }
    };
    auto answerer = std::make_shared<AgregaAlResponder>();
    answerer->accion = [this] {
        exec(
            QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, IMPORTE, transporte) VALUES "
                           "('PE', '000100000099X', 'Tarde', 5, '8')"));
    };
    platform::SetMessageBoxAnswerer(answerer);
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000099X"), QStringLiteral("Salon"), false,
                       false);
    const QByteArray ticket = impresora.leer();
    EXPECT_TRUE(ticket.contains(L("MESA:8  Mozo:"))) << ticket.toStdString();
    // The amount is right-aligned in nine characters after "TOTAL $": "     5,00" here, as "
    // 3751,50" above. This voucher has no IDVENDEDOR, so nothing follows "Mozo:".
    EXPECT_TRUE(ticket.contains(L("TOTAL $     5,00")));
}

TEST_F(ImprimeEnComanderaTest, QuotesInTheVoucherKeyStayValues)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    asignar({registro()});
    boxes_->push(vb::vbAbort);
    // The quotes are matched as part of the key. No voucher matches, so the single not-found box
    // appears and its Abort answer ends the call.
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("x' OR '1'='1"), QStringLiteral("Salon"), false,
                       false);
    // Not found (rather than the first voucher of the table): nothing printed.
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(impresora.leer().isEmpty());
}

TEST_F(ImprimeEnComanderaTest, PortTextThatIsNotANumberGoesToTheErrorReporter)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    // "COMX" carries no port number, so the failure goes to the error reporter instead of the port
    // message.
    asignar({registro(QStringLiteral("Salon"), QStringLiteral("COMX"))});
    boxes_->push(vb::vbAbort);
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"), QStringLiteral("Salon"), false,
                       false);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].title.contains(QStringLiteral("ImprimeEnComandera")));
    // The reporter's prompt starts with the error number, 13 in this case.
    EXPECT_TRUE(boxes_->asked()[0].prompt.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (13)")))
        << boxes_->asked()[0].prompt.toStdString();
    EXPECT_TRUE(impresora.leer().isEmpty());
}

TEST_F(ImprimeEnComanderaTest, PrinterThatTakesNoDataTimesOutAndAbortClosesThePort)
{
    PuertoSimulado impresora;
    ASSERT_TRUE(impresora.ok());
    asignar({registro()});
    // A printer that stopped reading: the line's buffer is full before the ticket starts.
    ASSERT_GT(impresora.llenar(), 0);
    // Shortens the write wait to 100 ms, so a blocked write times out quickly.
    platform::SetSettingOverride(QStringLiteral("PuertosSerie/EsperaMs"), QStringLiteral("100"));
    // Retry tries again and times out again. Abort then ends the print, so two boxes appear, each
    // carrying 8020.
    boxes_->push(vb::vbRetry);
    boxes_->push(vb::vbAbort);
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"), QStringLiteral("Salon"), false,
                       false);
    // An empty value drops the override, so later tests use the normal wait.
    platform::SetSettingOverride(QStringLiteral("PuertosSerie/EsperaMs"), QString());
    ASSERT_EQ(boxes_->asked().size(), 2u);
    for (const auto& box : boxes_->asked()) {
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("(8020)"))) << box.prompt.toStdString();
        EXPECT_TRUE(box.title.contains(QStringLiteral("ImprimeEnComandera")));
    }
    // Abort after a timeout still leaves the port closed.
    EXPECT_FALSE(gFrmMvVentas->MSComm1.PortOpen());
}

}  // namespace
