// The print rows of vouchers on a real SQLite file: the sections and their order, each row
// kind's columns, the voucher-wide texts, the selection rules, the workstation keys and the
// failure list.

#include <gtest/gtest.h>

#include "voucher_data_test_support.h"

using namespace core;

namespace voucher_data_test {
namespace {

using printing::ModGlobal::GeneraAuxiliarComprobantes;

// Branch 0001, number 00000001 and letter B, as the tests split ids with left(4), mid(4, 8) and
// the thirteenth character.
const QString kFacturaB = QStringLiteral("000100000001B");

// A letter-B invoice totalling 242 with header, footer and two observation lines, three items, two
// dispatch batches, the delivery-counter setting and a payment form by business unit.
class BuilderTest : public VoucherDataTest {
protected:
    void SetUp() override
    {
        VoucherDataTest::SetUp();
        if (HasFatalFailure()) return;
        // UNEGOCIO '1' selects the FormaDePago_UN_1 setting, and MONEDA '   1' gives Pesos in the
        // amount in words.
        voucher(QStringLiteral("FC"), kFacturaB, QStringLiteral("2024-12-01"), QStringLiteral("242"),
                QStringLiteral(", UNEGOCIO, MONEDA, CondicionIva"), QStringLiteral(", '1', '   1', '5'"));
        // The EN observation becomes the voucher-wide Encabezado text.
        observacion(QStringLiteral("FC"), kFacturaB, QStringLiteral("EN"),
                    QStringLiteral("'Cliente O''Brien'"));
        // The PP observation becomes the PieDePagina of the closing empty-Tipo row.
        observacion(QStringLiteral("FC"), kFacturaB, QStringLiteral("PP"), QStringLiteral("'Gracias'"));
        // The text comes out trimmed and without its apostrophe; Importe 0 and Importe_S_IVA 5
        // become Columna6 0,00 and Columna7 5,00, fechavj becomes 05/12/2024 and NroViaje becomes
        // Columna13.
        observacion(QStringLiteral("FC"), kFacturaB, QStringLiteral("OC"),
                    QStringLiteral("'  Don''t forget '"),
                    QStringLiteral(", Importe, Importe_S_IVA, fechavj, NroViaje"),
                    QStringLiteral(", 0, 5, '2024-12-05 00:00:00', '77'"));
        // A NULL text still yields an OC row, with zero amounts and a NULL date and trip.
        observacion(QStringLiteral("FC"), kFacturaB, QStringLiteral("OC"), QStringLiteral("NULL"));
        // A1 carries two lots and series with leading pipes, a counter delivery of 2,
        // ControladoPor '3' and CANTIDAD_ORIGEN 2.5; TUERCA has no lots and a price that already
        // includes tax; ARANDELA has lot L7 and a 0% rate.
        exec(QStringLiteral(
            "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, IdUnidad, CANTIDAD, "
            "IMPORTE, "
            "IMPORTE_S_IVA, AlicIVA, TOTAL, Nro_Lote, Nro_Serie, EntregadoMOstrador, ControladoPor, "
            "CANTIDAD_ORIGEN) "
            "VALUES ('FC', '000100000001B', 'A1', 'TORNILLO ''X''', 'UN', 2, 100, 100, 21, 200, '|L1|L2', "
            "'|1|0', 2, "
            "'3', 2.5), "
            "('FC', '000100000001B', 'A2', 'TUERCA', 'UN', 1, 121, 100, 21, 121, NULL, NULL, 0, NULL, NULL), "
            "('FC', '000100000001B', 'A2', 'ARANDELA', 'UN', 3, 10, 10, 0, 30, 'L7', NULL, 0, NULL, NULL)"));
        // L1's ControladoPor is plain text; L7's is a dd/MM/yyyy date, which its XX row shows as
        // 2024-03-15.
        exec(
            QStringLiteral("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES "
                           "('L1', 'ADU', 'Puerto'), ('L7', '15/03/2024', 'Aduana')"));
        // This makes A1's description carry the "*** ENTREGADO : 2 ***" mark, from
        // EntregadoMOstrador.
        setConfig(QStringLiteral("entregado_mostrador"), QStringLiteral("si"));
        // The payment-form text is read from VALORAUX, with its apostrophes kept.
        exec(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
                           "('DATOS', 'FormaDePago_UN_1', 'x', 'Contado ''efectivo''')"));
    }
};

TEST_F(BuilderTest, SectionsInOrderWithTheirColumns)
{
    // The returned list holds one entry per failure, so an empty list means every row went in.
    EXPECT_TRUE(uno(QStringLiteral("FC"), kFacturaB).isEmpty());
    // Header, items (their batch row after each and the voucher's batches after the section),
    // observations, footer; each section opened by three rows with its title in the middle.
    EXPECT_ROWS(
        QStringLiteral("SELECT Tipo, Seccion FROM AUX_MV_CPTE ORDER BY ID"),
        "|NULL;3|NULL;M|Insumos - Materiales Utilizados - Productos;3|NULL;IN|NULL;IN|NULL;IN|NULL;"
        "XX|L7 - 2024-03-15 Orig.Aduana;ZZ|L1;3|NULL;M|Otros Conceptos - Observaciones - Comentarios;3|NULL;"
        "OC|NULL;OC|NULL;|NULL");
    // Fifteen rows in all, the count the two-workstation test expects per workstation.
    EXPECT_ROWS(QStringLiteral(
                    "SELECT Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, Columna7, Columna8, "
                    "Columna9, Columna10, Columna11, Columna12, Columna13, Columna16, Columna17, "
                    "CANTIDAD_ORIGEN, PieDePagina FROM AUX_MV_CPTE WHERE Tipo = 'IN' ORDER BY ID"),
                // Letter B with the price stored without tax: tax added; a price with tax kept.
                "A1|TORNILLO X *** ENTREGADO : 2 ***|UN|2|121,00|242,00|100,00|L1 /ADU/Orig.Puerto|10|0|0|3||"
                "TORNILLO X|21|2.5|PRV-77;"
                "A2|TUERCA|UN|1|121,00|121,00|100,00|||0|0|0||TUERCA|21|0|;"
                "A2|ARANDELA|UN|3|10,00|30,00|10,00|L7||0|0|0||ARANDELA|0|0|");
    // The A1 price of 100 without tax at 21% becomes 121,00, and Columna6 is 121 × 2 = 242,00;
    // Columna8 joins the first lot with its batch data, Columna9 joins the series, Columna16 is
    // the description without the delivery mark, and a NULL CANTIDAD_ORIGEN reads 0.
    EXPECT_ROWS(QStringLiteral(
                    "SELECT Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, Columna7, Columna8, "
                    "Columna12, Columna13 FROM AUX_MV_CPTE WHERE Tipo = 'OC' ORDER BY ID"),
                "|Dont forget|0|0|0|0,00|5,00|0|05/12/2024|77;||0|0|0|0,00|0,00|0|NULL|NULL");
    // DISTINCT gives a single line, so every row shares these voucher-wide columns; Usuario holds
    // the workstation key in lower case, and 242 is spelled out with 00/100.
    EXPECT_ROWS(
        QStringLiteral("SELECT DISTINCT Usuario, TC, IdComprobante, IdComplemento, Encabezado, FormaDePago, "
                       "IMPORTEENLETRAS FROM AUX_MV_CPTE"),
        "pc1|juan|FC|000100000001B|0|Cliente O'Brien|Contado 'efectivo'| doscientos cuarenta y dos Pesos con "
        "00/100");
    // The header comes first with a NULL footer, and the closing row carries the PP text.
    EXPECT_ROWS(QStringLiteral("SELECT PieDePagina FROM AUX_MV_CPTE WHERE Tipo = '' ORDER BY ID"),
                "NULL;Gracias");
}

TEST_F(BuilderTest, ZeroBlankingCopiesAndAdding)
{
    // With this setting, a zero amount in an OC row prints blank: 0,00 turns empty while 5,00
    // stays, and the NULL line loses both amounts.
    setConfig(QStringLiteral("IgnoraImportesCeroEnOC"), QStringLiteral("si"));
    // The arguments after the id are the workstation, an empty task filter and the copy count.
    EXPECT_TRUE(uno(QStringLiteral("FC"), kFacturaB, PuestoUno(), QString(), 1).isEmpty());
    EXPECT_ROWS(QStringLiteral("SELECT Columna6, Columna7 FROM AUX_MV_CPTE WHERE Tipo = 'OC' ORDER BY ID"),
                "|5,00;|");
    // One copy: the title row alone; four: the title third.
    EXPECT_ROWS(QStringLiteral("SELECT count(*) FROM AUX_MV_CPTE WHERE Tipo IN ('3', 'M')"), "2");
    // Four copies with adding on, so this run's rows follow the previous run's and the header
    // count becomes 2 + 2.
    EXPECT_TRUE(uno(QStringLiteral("FC"), kFacturaB, PuestoUno(), QString(), 4, true).isEmpty());
    EXPECT_ROWS(QStringLiteral("SELECT count(*) FROM AUX_MV_CPTE WHERE Tipo = ''"), "4");
    // OFFSET 2 skips the first run's two title rows; what follows is the first section's 3;3;M;3
    // and then the start of the second section.
    EXPECT_ROWS(
        QStringLiteral("SELECT Tipo FROM AUX_MV_CPTE WHERE Tipo IN ('3', 'M') ORDER BY ID LIMIT 6 OFFSET 2"),
        "3;3;M;3;3;3");
    // Not adding: only this run's rows are left.
    EXPECT_TRUE(uno(QStringLiteral("FC"), kFacturaB).isEmpty());
    // A run without adding first clears this workstation's earlier rows.
    EXPECT_ROWS(QStringLiteral("SELECT count(*) FROM AUX_MV_CPTE WHERE Tipo = ''"), "2");
}

TEST_F(BuilderTest, TwoWorkstationsKeepTheirRowsApart)
{
    EXPECT_TRUE(uno(QStringLiteral("FC"), kFacturaB, PuestoUno()).isEmpty());
    // A snapshot of workstation one's rows, compared after the other workstation runs.
    const QString primero = mias(QStringLiteral("Tipo, Columna1, Columna2, Encabezado, IMPORTEENLETRAS"));
    EXPECT_TRUE(uno(QStringLiteral("FC"), kFacturaB, PuestoDos()).isEmpty());
    // The second workstation's run leaves the first one's rows untouched.
    EXPECT_EQ(mias(QStringLiteral("Tipo, Columna1, Columna2, Encabezado, IMPORTEENLETRAS")), primero);
    EXPECT_EQ(
        mias(QStringLiteral("Tipo, Columna1, Columna2, Encabezado, IMPORTEENLETRAS"), QString(), PuestoDos()),
        primero);
    // Usuario keys the rows, so each workstation holds its own 15.
    EXPECT_ROWS(QStringLiteral("SELECT Usuario, count(*) FROM AUX_MV_CPTE GROUP BY Usuario ORDER BY Usuario"),
                "pc1|juan|15;pc2|ana|15");
    // The image row belongs to the voucher: the last workstation's gPuesto owns it.
    EXPECT_ROWS(QStringLiteral("SELECT Usuario, TC, IdComprobante FROM AUX_MV_CPTEQR"),
                "PC2|ANA|FC|000100000001B");
    // A second run of the first workstation leaves the second's rows alone.
    EXPECT_TRUE(uno(QStringLiteral("FC"), kFacturaB, PuestoUno()).isEmpty());
    // The re-run replaces only rows under its own key.
    EXPECT_ROWS(QStringLiteral("SELECT Usuario, count(*) FROM AUX_MV_CPTE GROUP BY Usuario ORDER BY Usuario"),
                "pc1|juan|15;pc2|ana|15");
}

TEST_F(BuilderTest, RejectedItemRowIsReportedAndTheRunGoesOn)
{
    // The trigger aborts only the TUERCA insert, so exactly one item row fails.
    exec(
        QStringLiteral("CREATE TRIGGER T_RECHAZO BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.Columna2 = 'TUERCA' "
                       "BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END"));
    // The failure entry is prefixed with the type, the voucher id and the section name.
    const QStringList problemas = uno(QStringLiteral("FC"), kFacturaB);
    ASSERT_EQ(problemas.size(), 1);
    EXPECT_TRUE(problemas.at(0).startsWith(QStringLiteral("FC 000100000001B - Insumos: ")))
        << problemas.at(0).toStdString();
    EXPECT_TRUE(problemas.at(0).contains(QStringLiteral("fila rechazada")));
    // The error is also shown once through the recorded message boxes.
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked().at(0).prompt.contains(QStringLiteral("fila rechazada")));
    // The items before and after the rejected one are still written.
    EXPECT_ROWS(QStringLiteral("SELECT Columna2 FROM AUX_MV_CPTE WHERE Tipo = 'IN' ORDER BY ID"),
                "TORNILLO X *** ENTREGADO : 2 ***;ARANDELA");
    // The same error text is appended to KQERR.LOG in the log folder.
    EXPECT_TRUE(QString::fromUtf8(testing_support::ReadFile(logDir_ + QStringLiteral("/KQERR.LOG")))
                    .contains(QStringLiteral("fila rechazada")));
}

// Tax added to the price by voucher type, letter and settings; the lumber-yard columns.
TEST_F(VoucherDataTest, ItemPricesAndTheLumberYardColumns)
{
    // With this setting, an FP proforma also gets tax added, but only when its VAT condition is 1.
    setConfig(QStringLiteral("RobaIvaProforma"), QStringLiteral("SI"));
    const struct {
        QString tc, id, condicionIva, importe, sinIva, alicuota, esperado;
        // When true, the case runs with gMaderera set, which turns on the lumber-yard columns.
        bool maderera;
    } casos[] = {
        // type, voucher, VAT condition, price, price without tax, rate -> Columna5..7, 16, 17, PiedePagina
        {QStringLiteral("FC"), QStringLiteral("000100000011B"), QStringLiteral("1"), QStringLiteral("100"),
         QStringLiteral("100"), QStringLiteral("21"),
         QStringLiteral("121,00|242,00|100,00|") + QString(50, QLatin1Char('D')) +
             QStringLiteral("|21|PRV-77"),
         false},
        {QStringLiteral("FC"), QStringLiteral("000100000012A"), QStringLiteral("1"), QStringLiteral("100"),
         QStringLiteral("100"), QStringLiteral("21"),
         QStringLiteral("100,00|200,00|100,00|") + QString(50, QLatin1Char('D')) +
             QStringLiteral("|21|PRV-77"),
         false},
        {QStringLiteral("FC"), QStringLiteral("000100000013B"), QStringLiteral("1"), QStringLiteral("100"),
         QStringLiteral("100"), QStringLiteral("0"),
         QStringLiteral("100,00|200,00|100,00|") + QString(50, QLatin1Char('D')) +
             QStringLiteral("|0|PRV-77"),
         false},
        {QStringLiteral("FP"), QStringLiteral("000100000014X"), QStringLiteral(" 1 "), QStringLiteral("100"),
         QStringLiteral("100"), QStringLiteral("10.5"),
         QStringLiteral("110,50|221,00|100,00|") + QString(50, QLatin1Char('D')) +
             QStringLiteral("|10.5|PRV-77"),
         false},
        {QStringLiteral("FP"), QStringLiteral("000100000015X"), QStringLiteral("5"), QStringLiteral("100"),
         QStringLiteral("100"), QStringLiteral("10.5"),
         QStringLiteral("100,00|200,00|100,00|") + QString(50, QLatin1Char('D')) +
             QStringLiteral("|10.5|PRV-77"),
         false},
        {QStringLiteral("FC"), QStringLiteral("000100000016B"), QStringLiteral("1"), QStringLiteral("100"),
         QStringLiteral("100"), QStringLiteral("21"), QStringLiteral("121,00|242,00|100,00|M3|12.5|NULL"),
         true},
    };
    // Each case uses its own voucher id, and each run replaces the previous rows, so mias sees
    // only this case.
    for (const auto& c : casos) {
        voucher(c.tc, c.id, QStringLiteral("2024-01-01"), QStringLiteral("0"),
                QStringLiteral(", CondicionIva"),
                QStringLiteral(", '") + c.condicionIva + QStringLiteral("'"));
        // A 60-character description, quantity 2, and a unit M3 with unit amount 12.5 for the
        // lumber-yard case.
        exec(QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, "
                            "DESCRIPCION, CANTIDAD, IMPORTE, "
                            "IMPORTE_S_IVA, AlicIVA, TOTAL, Ud_Pr, Importe_Ud) VALUES ('") +
             c.tc + QStringLiteral("', '") + c.id + QStringLiteral("', 'A1', '") +
             QString(60, QLatin1Char('D')) + QStringLiteral("', 2, ") + c.importe + QStringLiteral(", ") +
             c.sinIva + QStringLiteral(", ") + c.alicuota + QStringLiteral(", 200, 'M3', 12.5)"));
        // The global is set for this one run only and reset right after, so later cases and tests
        // run without it.
        gMaderera = c.maderera;
        EXPECT_TRUE(uno(c.tc, c.id).isEmpty());
        gMaderera = false;
        // Columna6 is the unit price times 2, e.g. 110,50 × 2 = 221,00; other vouchers show the
        // description cut to 50 characters in Columna16 and PRV-77 as footer, while lumber-yard
        // rows show the unit and its amount instead.
        EXPECT_EQ(mias(QStringLiteral("Columna5, Columna6, Columna7, Columna16, Columna17, PieDePagina"),
                       QStringLiteral(" AND Tipo = 'IN'")),
                  c.esperado)
            << c.id.toStdString();
        // Columna2 keeps all 60 characters even where Columna16 is cut.
        EXPECT_EQ(mias(QStringLiteral("length(Columna2)"), QStringLiteral(" AND Tipo = 'IN'")),
                  QStringLiteral("60"));
    }
}

TEST_F(VoucherDataTest, ForeignCurrencyAmountInWordsAndTheTaskFilter)
{
    // Currency '   2' reads as Dolares, and 15.5 prints its cents as 50/100.
    voucher(QStringLiteral("FC"), QStringLiteral("000100000021A"), QStringLiteral("2024-01-01"),
            QStringLiteral("15.5"), QStringLiteral(", MONEDA"), QStringLiteral(", '   2'"));
    // Currency '0' reads as Pesos, like '   1'.
    voucher(QStringLiteral("FC"), QStringLiteral("000100000022A"), QStringLiteral("2024-01-01"),
            QStringLiteral("3"), QStringLiteral(", MONEDA"), QStringLiteral(", '0'"));
    EXPECT_TRUE(uno(QStringLiteral("FC"), QStringLiteral("000100000021A")).isEmpty());
    EXPECT_EQ(mias(QStringLiteral("IMPORTEENLETRAS")), QStringLiteral(" quince Dolares con 50/100"));
    EXPECT_TRUE(uno(QStringLiteral("FC"), QStringLiteral("000100000022A")).isEmpty());
    EXPECT_EQ(mias(QStringLiteral("IMPORTEENLETRAS")), QStringLiteral(" tres Pesos con 00/100"));
}

TEST_F(VoucherDataTest, SectionStartRowsByCopies)
{
    // A voucher whose only section is the observations, so every '3' and 'M' row belongs to that
    // section.
    voucher(QStringLiteral("FC"), QStringLiteral("000100000031A"), QStringLiteral("2024-01-01"),
            QStringLiteral("1"));
    observacion(QStringLiteral("FC"), QStringLiteral("000100000031A"), QStringLiteral("OC"),
                QStringLiteral("'x'"));
    const struct {
        qint16 copias;
        const char* esperado;
    } casos[] = {{-3, "M"}, {0, "M"}, {1, "M"}, {2, "3;M"}, {3, "3;M;3"}, {4, "3;3;M;3"}, {5, "3;3;M;3;3"}};
    for (const auto& c : casos) {
        EXPECT_TRUE(
            uno(QStringLiteral("FC"), QStringLiteral("000100000031A"), PuestoUno(), QString(), c.copias)
                .isEmpty());
        EXPECT_EQ(mias(QStringLiteral("Tipo"), QStringLiteral(" AND Tipo IN ('3', 'M')")),
                  QString::fromLatin1(c.esperado))
            << c.copias;
    }
}

// Three letter-A invoices and one credit note with the same number as the first invoice.
class SeleccionTest : public VoucherDataTest {
protected:
    void SetUp() override
    {
        VoucherDataTest::SetUp();
        if (HasFatalFailure()) return;
        voucher(QStringLiteral("FC"), QStringLiteral("000100000001A"), QStringLiteral("2024-01-01"),
                QStringLiteral("10"));
        voucher(QStringLiteral("FC"), QStringLiteral("000100000002A"), QStringLiteral("2024-01-01"),
                QStringLiteral("20"));
        voucher(QStringLiteral("FC"), QStringLiteral("000100000003A"), QStringLiteral("2024-01-01"),
                QStringLiteral("30"));
        voucher(QStringLiteral("NC"), QStringLiteral("000100000001A"), QStringLiteral("2024-01-01"),
                QStringLiteral("5"));
    }
    // Splits both range ends into branch, number and letter, uses one complement for both ends,
    // and runs with one copy without adding.
    QStringList correr(const QString& tc, const QString& desde, const QString& hasta, const QString& listaId,
                       const QString& listaIdCpte, const QString& complemento = QStringLiteral("0"))
    {
        QString tipo = tc;
        return printing::ModGlobal::GeneraAuxiliarComprobantes(
            tipo, desde.left(4), desde.mid(4, 8), desde.mid(12, 1), complemento, 1, hasta.left(4),
            hasta.mid(4, 8), hasta.mid(12, 1), complemento, listaId, listaIdCpte, QString(), false,
            PuestoUno());
    }
    // The empty-Tipo rows by type and voucher id, one per selected voucher in these cases.
    QString cabeceras()
    {
        return rows(QStringLiteral("SELECT TC, IdComprobante FROM AUX_MV_CPTE WHERE Tipo = '' ORDER BY ID"));
    }
};

TEST_F(SeleccionTest, ListsWinOverRangesAndKeepTheirTypes)
{
    const struct {
        QString tc, desde, hasta, listaId, listaIdCpte, esperado;
        // The number of entries expected in the failure list.
        int problemas;
    } casos[] = {
        {QStringLiteral("FC"), QStringLiteral("000100000002A"), QString(), QString(), QString(),
         QStringLiteral("FC|000100000002A"), 0},
        {QStringLiteral("FC"), QStringLiteral("000100000002A"), QStringLiteral("000100000003A"), QString(),
         QString(), QStringLiteral("FC|000100000002A;FC|000100000003A"), 0},
        {QStringLiteral("FC"), QString(), QString(), QString(), QString(),
         QStringLiteral("FC|000100000001A;FC|000100000002A;FC|000100000003A"), 0},
        {QStringLiteral("FC"), QStringLiteral("000100000002A"), QString(), QStringLiteral("1, 3"), QString(),
         QStringLiteral("FC|000100000001A;FC|000100000003A"), 0},
        {QStringLiteral("FC"), QStringLiteral("000100000002A"), QString(), QStringLiteral("1"),
         QStringLiteral("'000100000003A'"), QStringLiteral("FC|000100000003A"), 0},
        // Each voucher of a "Todo" list keeps its own type.
        {QStringLiteral("Todo"), QString(), QString(), QStringLiteral("1,4"), QString(),
         QStringLiteral("FC|000100000001A;NC|000100000001A"), 0},
        // What is not a row id or a voucher id never reaches the statement.
        {QStringLiteral("FC"), QString(), QString(), QStringLiteral("2,1) OR (1=1"), QString(),
         QStringLiteral("FC|000100000002A"), 1},
        {QStringLiteral("FC"), QString(), QString(), QString(),
         QStringLiteral("'000100000001A') OR ('1'='1, 000100000002A"), QStringLiteral("FC|000100000002A"), 1},
        {QStringLiteral("FC"), QString(), QString(), QStringLiteral("x"), QString(), QString(), 1},
    };
    // Cases in order: a start only picks that voucher; start and end pick the inclusive range;
    // nothing picks every FC; a row-id list overrides the range; a voucher-id list overrides the
    // row-id list; malformed entries are reported and dropped while the valid ones still run.
    for (const auto& c : casos) {
        const QStringList problemas = correr(c.tc, c.desde, c.hasta, c.listaId, c.listaIdCpte);
        EXPECT_EQ(cabeceras(), c.esperado)
            << c.tc.toStdString() << " " << c.listaId.toStdString() << " " << c.listaIdCpte.toStdString();
        EXPECT_EQ(problemas.size(), c.problemas) << problemas.join(QLatin1Char('\n')).toStdString();
    }
    // An empty complement reads as 0.
    EXPECT_TRUE(correr(QStringLiteral("FC"), QStringLiteral("000100000001A"), QString(), QString(), QString(),
                       QString())
                    .isEmpty());
    // The empty complement argument still selects voucher 1, the same as complement 0.
    EXPECT_EQ(cabeceras(), QStringLiteral("FC|000100000001A"));
}

// A work order with two tasks and two daily entries for a third task that has no task line.
class TareasTest : public VoucherDataTest {
protected:
    void SetUp() override
    {
        VoucherDataTest::SetUp();
        if (HasFatalFailure()) return;
        voucher(QStringLiteral("OT"), QStringLiteral("000100000005X"), QStringLiteral("2024-01-01"),
                QStringLiteral("15"));
        // The ids are trimmed, Horas prints as hh:mm (30 → 00:30, 90 → 01:30), and only the RTF
        // extra description adds a row of its own.
        exec(QStringLiteral(
            "INSERT INTO MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, Descripcion, Horas, ValorHora, Total, "
            "valorHora_S_Iva, "
            "descripcionadicional) VALUES "
            "('OT', '000100000005X', 'T2', ' Limpiar ', 30, 4, 2, 3.3, 'texto plano'), "
            "('OT', '000100000005X', ' T1 ', 'Revisar', 90, 10, 15, 8, '  {\\RTF1\\ANSI Revisi\\f3n}')"));
        // The entry with observations is printed as RTF text, with the observation on a new line.
        exec(QStringLiteral(
            "INSERT INTO MV_DIARIOS (TC, IDCOMPROBANTE, IDTAREA, Descripcion, Minutos, Observaciones) VALUES "
            "('OT', '000100000005X', 'T9', ' Visita ', 30, NULL), "
            "('OT', '000100000005X', 'T9', 'Arreglo', 60, 'cambio d''aceite')"));
    }
};

TEST_F(TareasTest, TaskRowsTheirRtfRowAndDailyEntries)
{
    EXPECT_TRUE(uno(QStringLiteral("OT"), QStringLiteral("000100000005X")).isEmpty());
    // Columna3 is a single space, and Columna5, 6 and 7 are ValorHora, Total and valorHora_S_Iva;
    // the RTF row keeps its leading spaces and zero amounts.
    EXPECT_EQ(
        mias(QStringLiteral(
            "Tipo, Seccion, Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, Columna7")),
        QStringLiteral("|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL;3|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL;"
                       "M|Detalles de Tareas a Realizar|NULL|NULL|NULL|NULL|NULL|NULL|NULL;"
                       "3|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL;"
                       "TA|NULL|T2|Limpiar| |00:30|4,00|2,00|3,30;"
                       "TA|NULL|T1|Revisar| |01:30|10,00|15,00|8,00;"
                       "TA|NULL|T1|  {\\RTF1\\ANSI Revisión}||0|0|0|0"));
    // Work orders may hide their hours; the amounts stay.
    setConfig(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("si"));
    EXPECT_TRUE(uno(QStringLiteral("OT"), QStringLiteral("000100000005X")).isEmpty());
    // The hours column becomes six spaces in task rows, while the RTF row keeps its 0.
    EXPECT_EQ(mias(QStringLiteral("Columna4, Columna5"), QStringLiteral(" AND Tipo = 'TA'")),
              QStringLiteral("      |4,00;      |10,00;0|0"));

    // One task without lines: its daily entries, and no header, footer or items.
    const QStringList problemas =
        uno(QStringLiteral("OT"), QStringLiteral("000100000005X"), PuestoUno(), QStringLiteral("T9"));
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    // The setting still applies, hence the six spaces; the title row has a NULL Seccion, and the
    // header text is NULL.
    EXPECT_EQ(mias(QStringLiteral("Tipo, Columna1, Columna2, Columna4, Encabezado")),
              QStringLiteral(
                  "3|NULL|NULL|NULL|NULL;M|NULL|NULL|NULL|NULL;3|NULL|NULL|NULL|NULL;"
                  "TA|T9|Visita|      |NULL;TA|T9|{\\rtf1\\ansi Arreglo\r\n cambio d'aceite|      |NULL"));
    // The run with the task filter still writes a single image row.
    EXPECT_ROWS(QStringLiteral("SELECT count(*) FROM AUX_MV_CPTEQR"), "1");
}

TEST_F(VoucherDataTest, PendingOrderNoteLinesOfARetailDeliveryNote)
{
    voucher(QStringLiteral("NP"), QStringLiteral("000100000007X"), QStringLiteral("2024-01-01"),
            QStringLiteral("0"));
    // The delivery note points to the order note through ComprobanteOrigen, with TcOrigen in lower
    // case.
    voucher(QStringLiteral("RM"), QStringLiteral("000100000008R"), QStringLiteral("2024-01-02"),
            QStringLiteral("0"), QStringLiteral(", ComprobanteOrigen, TcOrigen"),
            QStringLiteral(", '000100000007X', 'np'"));
    // Only A1, with nothing left to invoice, appears below; its lots are trimmed and lose their
    // pipes, while the series keeps its spaces.
    exec(QStringLiteral(
        "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, IdUnidad, CANTIDAD, "
        "CANTIDADAFACTURAR, "
        "IMPORTE, IMPORTE_S_IVA, TOTAL, Nro_Lote, Nro_Serie) VALUES "
        "('NP', '000100000007X', 'A1', 'TORNILLO', 'UN', 2.5, 0, 10, 8, 25, ' L1|L2 ', ' S1|S2 '), "
        "('NP', '000100000007X', 'A2', 'TUERCA', 'UN', 1, 1, 5, 4, 5, NULL, NULL)"));
    EXPECT_TRUE(uno(QStringLiteral("RM"), QStringLiteral("000100000008R")).isEmpty());
    // Without RETAIL, the delivery note prints no order-note lines.
    EXPECT_ROWS(QStringLiteral("SELECT count(*) FROM AUX_MV_CPTE WHERE Tipo = 'IN'"), "0");
    setConfig(QStringLiteral("RETAIL"), QStringLiteral("si"));
    EXPECT_TRUE(uno(QStringLiteral("RM"), QStringLiteral("000100000008R")).isEmpty());
    // The quantity goes to CANTIDAD_ORIGEN and Columna4 reads 0; Columna5, 6 and 7 are IMPORTE,
    // TOTAL and IMPORTE_S_IVA.
    EXPECT_EQ(mias(QStringLiteral(
                       "Tipo, Seccion, Columna1, Columna2, Columna4, Columna5, Columna6, Columna7, Columna8, "
                       "Columna9, Columna12, CANTIDAD_ORIGEN"),
                   QStringLiteral(" AND Tipo IN ('M', 'IN')")),
              QStringLiteral(
                  "M|Insumos - Materiales Utilizados - Productos (Sin Preparación)|NULL|NULL|NULL|NULL|NULL|"
                  "NULL|NULL|NULL|NULL|NULL;"
                  "IN|NULL|A1|TORNILLO|0|10,00|25,00|8,00|L1L2| S1S2 |0|2.5"));
}

}  // namespace
}  // namespace voucher_data_test
