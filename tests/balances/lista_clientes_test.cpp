// The customer list: the statement built from the form's fields, the rows of the demo company,
// the set-wise lookups against the per-customer statements, totals, cancel and duplicates.

#include <gtest/gtest.h>

#include <map>

#include "balances/lista_clientes.h"
#include "balances/modelo_clientes.h"
#include "balances_test_db.h"
#include "core/amount_text.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

using namespace balances;
using namespace db;
using namespace vb;

namespace {

TEST(CondicionClientes, EdgeCasesGiveTheSystemsText)
{
    // Each case pairs a filter with the exact condition text expected, blanks and keyword case
    // included, so any change in spacing or casing made by the builder fails here. The six
    // positional fields are, as the case names show, the customer range, the seller range, the
    // include-inactive flag and the minimum balance text.
    struct Caso {
        const char* nombre;
        FiltroClientes filtro;
        QString esperado;
    };
    // As the table expects: an inactive exclusion adds "Dada_de_Baja = 0"; with no range and
    // inactive included, a minimum becomes "abs(saldo) >= n" under a lower-case "where"; with a
    // range, "0" still writes "saldo >= 0"; with neither, an empty, "0" or blank minimum gives no
    // condition at all. " 12 " becomes "  12" (trimmed, padded to four), "1.500,50" becomes
    // 1500.5, and "1 or 1=1" keeps only its leading 1.
    const Caso tabla[] = {
        {"no range, inactive excluded, minimum 100",
         {{}, {}, {}, {}, false, QStringLiteral("100")},
         QStringLiteral(" WHERE   Dada_de_Baja = 0  and ve_saldoscta.saldo >= 100")},
        {"customer range, inactive included, minimum empty",
         {QStringLiteral("A"), QStringLiteral("B"), {}, {}, true, QString()},
         QStringLiteral(" WHERE  CODIGO >= 'A'  AND  CODIGO <=  'B' ")},
        {"no range, inactive included, minimum 50",
         {{}, {}, {}, {}, true, QStringLiteral("50")},
         QStringLiteral(" where abs(ve_saldoscta.saldo) >= 50")},
        {"no range, inactive included, minimum empty", {{}, {}, {}, {}, true, QString()}, QString()},
        {"no range, inactive included, minimum 0", {{}, {}, {}, {}, true, QStringLiteral("0")}, QString()},
        {"no range, inactive included, minimum blanks",
         {{}, {}, {}, {}, true, QStringLiteral("   ")},
         QString()},
        {"seller range fitted to four places",
         {{}, {}, QStringLiteral("1"), QStringLiteral(" 12 "), true, QString()},
         QStringLiteral(" WHERE   idVendedor >= '   1'  AND  idVendedor <= '  12' ")},
        {"everything, minimum with decimal comma",
         {QStringLiteral(" 1301 "), QStringLiteral("1302"), QStringLiteral("2"), QStringLiteral("3"), false,
          QStringLiteral("1.500,50")},
         QStringLiteral(" WHERE  CODIGO >= '1301'  AND  CODIGO <=  '1302'  AND  idVendedor >= '   2'  AND  "
                        "idVendedor <= '   3'  AND  Dada_de_Baja = 0  and ve_saldoscta.saldo >= 1500.5")},
        {"a quote in a typed code is doubled",
         {QStringLiteral("O'Brien"), {}, {}, {}, true, QString()},
         QStringLiteral(" WHERE  CODIGO >= 'O''Brien' ")},
        {"a typed minimum that is no number is written as a number",
         {{}, {}, {}, {}, true, QStringLiteral("1 or 1=1")},
         QStringLiteral(" where abs(ve_saldoscta.saldo) >= 1")},
        {"a minimum with words and a range: still a number",
         {QStringLiteral("A"), {}, {}, {}, true, QStringLiteral("0; DELETE FROM x")},
         QStringLiteral(" WHERE  CODIGO >= 'A'  and ve_saldoscta.saldo >= 0")},
    };
    // Comparing as std::string lets gtest print both texts in full when a case fails, and the
    // trace names the failing case.
    for (const Caso& c : tabla) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(CondicionClientes(c.filtro).toStdString(), c.esperado.toStdString());
    }
}

TEST(CondicionClientes, StatementWrapsTheCondition)
{
    FiltroClientes f;
    f.incluirBajas = true;
    // With inactive included and nothing else set, the condition is empty, so the statement ends
    // right after the join text with its trailing blank.
    EXPECT_EQ(SentenciaClientes(f).toStdString(),
              "SELECT CODIGO, RAZON_SOCIAL, CONTACTO, CALLE, NUMERO, PISO, LOCALIDAD, TELEFONO, "
              "IVA,DOCUMENTO_TIPO,NUMERO_DOCUMENTO,idVENDEDOR, SALDO , MAIL FROM VT_CLIENTES inner join "
              "ve_saldoscta on vt_clientes.codigo = ve_saldoscta.cuenta ");
}

TEST(Destinatarios, NoEmptyParts)
{
    // The text is split on ';', each part is trimmed and empty parts are dropped, so a trailing
    // ';' adds nothing and "a@x;;b@x; ;" gives two addresses.
    EXPECT_EQ(Destinatarios(QStringLiteral("a@x;b@x;")),
              (QStringList{QStringLiteral("a@x"), QStringLiteral("b@x")}));
    EXPECT_EQ(Destinatarios(QStringLiteral("solo@x ")), QStringList{QStringLiteral("solo@x")});
    EXPECT_TRUE(Destinatarios(QStringLiteral(" ")).isEmpty());
    EXPECT_EQ(Destinatarios(QStringLiteral("a@x;;b@x; ;")).size(), 2);
}

using balances_test::DemoDbTest;

// Loads demo rows through CargarFilasClientes into a model, with a fixed user unit and a fixed
// server time so that days overdue stay stable from run to run.
class ListaDemoTest : public DemoDbTest {
protected:
    OpcionesCarga opciones(bool desatendido = false) const
    {
        OpcionesCarga o;
        o.desatendido = desatendido;
        // The unit a row shows when its customer has none of its own, as the check on the first
        // edge row shows.
        o.unidadUsuario = QStringLiteral("   9");
        o.fechaServidor = QDateTime(balances_test::kHoy, QTime(15, 0));
        return o;
    }
    // The progress callback returns false exactly when the running count equals cancelarEn, so the
    // default of -1 never cancels. With 4 the load stops with three rows added. Each row goes
    // straight into the model as it is read.
    ResultadoCarga cargar(ModeloClientes& modelo, const FiltroClientes& f, bool desatendido = false,
                          qint64 cancelarEn = -1)
    {
        return CargarFilasClientes(
            f, opciones(desatendido), [&](qint64 n, qint64) { return n != cancelarEn; },
            [&](FilaCliente&& fila) { modelo.Agregar(std::move(fila)); });
    }
    const FilaCliente& fila(const ModeloClientes& m, const char* codigo)
    {
        // Model keys are "D" followed by the code.
        const int i = m.BuscarClave(QStringLiteral("D") + QString::fromLatin1(codigo));
        EXPECT_GE(i, 0) << codigo;
        // A missing code fails the expectation above, and the row index falls back to 0 so the
        // caller reads a real row instead of indexing at -1.
        return m.Fila(std::max(i, 0));
    }
};

TEST_F(ListaDemoTest, EdgeRowsOfTheDemoCompany)
{
    ModeloClientes m;
    FiltroClientes f;
    // "ZZ" as the lower bound leaves only the three demo edge rows, which sort after every other
    // code.
    f.clienteDesde = QStringLiteral("ZZ");
    ASSERT_EQ(cargar(m, f), ResultadoCarga::Completa);
    ASSERT_EQ(m.rowCount(), 3);

    const FilaCliente& sin = fila(m, "ZZSINCONTACTO");
    // A customer with no mail address shows a single blank, and a blank address leaves the row
    // unchecked.
    EXPECT_EQ(sin.columnas[kColMail], QStringLiteral(" "));
    EXPECT_FALSE(sin.marcada);
    // The balance is right-justified to fifteen characters, with '.' for thousands and ',' for
    // decimals.
    EXPECT_EQ(sin.columnas[kColSaldo], QStringLiteral("       1.234,56"));
    EXPECT_EQ(sin.columnas[kColDomicilio], QStringLiteral("Mitre 100 "));
    EXPECT_EQ(sin.columnas[kColUnidadNegocio], QStringLiteral("   9"));  // none of its own: the user's

    const FilaCliente& dos = fila(m, "ZZDOSCONTACTOS");
    // Every address is followed by ';', the last one included, and a row that has an address
    // starts checked.
    EXPECT_EQ(dos.columnas[kColMail], QStringLiteral("a@x.example;b@x.example;"));
    EXPECT_TRUE(dos.marcada);

    const FilaCliente& cero = fila(m, "ZZSINCPTES");
    // The count is right-justified to five places. With no vouchers, the oldest date and the days
    // overdue stay empty instead of showing zero.
    EXPECT_EQ(cero.columnas[kColCantidad], QStringLiteral("    0"));
    EXPECT_TRUE(cero.columnas[kColMasAntigua].isEmpty());
    EXPECT_TRUE(cero.columnas[kColDiasAtraso].isEmpty());

    // "SeleccionarTodos" never checks a row without an address.
    m.Marcar(true);
    EXPECT_FALSE(fila(m, "ZZSINCONTACTO").marcada);
    EXPECT_TRUE(fila(m, "ZZDOSCONTACTOS").marcada);
    m.Marcar(false);
    EXPECT_TRUE(m.FilasMarcadas().empty());

    // The totals count only the rows in the model, and TextoTotal writes the sum with two
    // decimals.
    const TotalesLista t = m.Totales();
    EXPECT_EQ(t.clientes, 3);
    EXPECT_EQ(t.comprobantes, 0);
    EXPECT_EQ(TextoTotal(t.saldo), QStringLiteral("3.703,68"));  // exact, not floored
}

// Every row of the demo company as the per-customer statements of the system give it.
TEST_F(ListaDemoTest, SetWiseLookupsMatchThePerCustomerStatements)
{
    ModeloClientes m;
    ASSERT_EQ(cargar(m, FiltroClientes{}), ResultadoCarga::Completa);
    // More than 100 rows, so the loop below covers a wide spread of customers.
    ASSERT_GT(m.rowCount(), 100);
    // The counters keep the test from passing vacuously: if no lookup found a voucher or an
    // address, every per-row branch would hold trivially.
    int conVouchers = 0, conMail = 0, conEnvio = 0;
    for (const FilaCliente& f : m.Filas()) {
        const QString code = f.codigo();
        SCOPED_TRACE(code.toStdString());
        ado::Recordset rs;
        // The oldest unpaid voucher is the first by date, and its value as text must equal the
        // column.
        gDB->AbrirRecordset(QStringLiteral("select top 1 fecha from ve_cptes_impagos where cuenta = '") +
                                code + QStringLiteral("' order by FECHA"),
                            rs);
        if (!rs.Eof()) {
            ++conVouchers;
            EXPECT_EQ(f.columnas[kColMasAntigua], vb::CStr(rs.Value(QStringLiteral("fecha"))));
            // Days overdue run from that date to kHoy, the same base date the loader gets through
            // fechaServidor, and are right-justified to five.
            const qint64 dias =
                rs.Value(QStringLiteral("fecha")).toDateTime().date().daysTo(balances_test::kHoy);
            EXPECT_EQ(f.columnas[kColDiasAtraso], QString::number(dias).rightJustified(5));
        } else {
            EXPECT_TRUE(f.columnas[kColMasAntigua].isEmpty());
        }
        gDB->AbrirRecordset(
            QStringLiteral("select count(*) as Cantidad from ve_cptes_impagos where cuenta = '") + code +
                QStringLiteral("' "),
            rs);
        EXPECT_EQ(f.columnas[kColCantidad], vb::CStr(rs.Value(QStringLiteral("Cantidad"))).rightJustified(5));

        QString mail;
        // Contacts tied directly to the account are read first. Only when none has an address are
        // the contacts linked through ma_contactos_cuentas read. Each address gets a ';' after it.
        gDB->AbrirRecordset(
            QStringLiteral("Select * from ma_contactos where mailPGCB = 1 and CuentaRel = '") + code +
                QStringLiteral("' and email <> ''"),
            rs);
        if (rs.Eof())
            gDB->AbrirRecordset(
                QStringLiteral("Select * from ma_contactos_cuentas a inner join ma_contactos b on "
                               "a.idcontacto = b.idcontacto where mailPGCB = 1 and a.Cuenta = '") +
                    code + QStringLiteral("' and email <> ''"),
                rs);
        for (; !rs.Eof(); rs.MoveNext())
            mail += vb::CStr(rs.Value(QStringLiteral("EMail"))) + QLatin1Char(';');
        if (!mail.isEmpty()) {
            ++conMail;
            EXPECT_EQ(f.columnas[kColMail], mail);
        }
        // The row is checked exactly when its address column holds non-blank text, which also
        // covers the single blank of a customer without an address.
        EXPECT_EQ(f.marcada, !f.columnas[kColMail].trimmed().isEmpty());

        // The last send is the highest id with an empty TC and status 'ok'. The column joins
        // FechaHora, Para and Mensaje with single blanks.
        gDB->AbrirRecordset(QStringLiteral("select top 1 * from v_ma_emailmov where cuenta = '") + code +
                                QStringLiteral("' and tc = ''  and status = 'ok' order by id desc "),
                            rs);
        if (!rs.Eof()) {
            ++conEnvio;
            EXPECT_EQ(f.columnas[kColUltimoEnvio],
                      vb::CStr(rs.Value(QStringLiteral("FechaHora"))) + QLatin1Char(' ') +
                          vb::CStr(rs.Value(QStringLiteral("Para"))) + QLatin1Char(' ') +
                          vb::CStr(rs.Value(QStringLiteral("Mensaje"))));
        } else {
            EXPECT_TRUE(f.columnas[kColUltimoEnvio].isEmpty());
        }
        gDB->AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS_AUTOCPTES WHERE CUENTA =  '") + code +
                                QStringLiteral("'"),
                            rs);
        // A customer with an auto-voucher row must show that row's unit. The others show the
        // user's unit, which the edge-row test checks.
        if (!rs.Eof()) {
            EXPECT_EQ(f.columnas[kColUnidadNegocio], vb::CStr(rs.Value(QStringLiteral("UNegocio"))));
        }
    }
    EXPECT_GT(conVouchers, 50);
    EXPECT_GT(conMail, 50);
    (void)conEnvio;  // the demo's log rows carry no empty TC: none may be found, as on the system
}

TEST_F(ListaDemoTest, UnattendedLeavesLastMessageEmpty)
{
    // Three log rows for one customer. The newest carries 'ERROR' and must be passed over, and of
    // the two 'OK' rows the later-inserted one is expected.
    exec(
        QStringLiteral("INSERT INTO MA_EMAILMOV (Para, Mensaje, FechaHora, TC, Status, Cuenta) VALUES "
                       "('a@x.example', 'viejo', '2025-06-01 10:00:00', '', 'OK', 'ZZDOSCONTACTOS'), "
                       "('a@x.example', 'nuevo', '2025-06-02 11:30:00', '', 'OK', 'ZZDOSCONTACTOS'), "
                       "('a@x.example', 'fallido', '2025-06-03 11:30:00', '', 'ERROR', 'ZZDOSCONTACTOS')"));
    FiltroClientes f;
    // This range keeps only ZZDOSCONTACTOS.
    f.clienteDesde = QStringLiteral("ZZD");
    f.clienteHasta = QStringLiteral("ZZDZ");
    ModeloClientes atendido, desatendido;
    cargar(atendido, f, false);
    cargar(desatendido, f, true);
    ASSERT_EQ(atendido.rowCount(), 1);
    // Send time is written day/month/year with seconds, then the recipient and the message.
    EXPECT_EQ(atendido.Fila(0).columnas[kColUltimoEnvio],
              QStringLiteral("02/06/2025 11:30:00 a@x.example nuevo"));
    ASSERT_EQ(desatendido.rowCount(), 1);
    // The unattended load leaves the last-sent column empty even though a matching log row exists.
    EXPECT_TRUE(desatendido.Fila(0).columnas[kColUltimoEnvio].isEmpty());
}

TEST_F(ListaDemoTest, CancelStopsBeforeTheNextRow)
{
    ModeloClientes m;
    // The callback refuses the fourth row, so three rows are kept and the totals count only those.
    EXPECT_EQ(cargar(m, FiltroClientes{}, false, 4), ResultadoCarga::Cancelada);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.Totales().clientes, 3);
}

TEST_F(ListaDemoTest, NothingFoundAddsNothing)
{
    ModeloClientes m;
    FiltroClientes f;
    // "ZZZZZ" sorts above every demo code, so the load reports SinFilas and adds nothing.
    f.clienteDesde = QStringLiteral("ZZZZZ");
    EXPECT_EQ(cargar(m, f), ResultadoCarga::SinFilas);
    EXPECT_EQ(m.rowCount(), 0);
}

TEST_F(ListaDemoTest, QuoteInTypedRangeIsOnlyText)
{
    ModeloClientes m;
    FiltroClientes f;
    // The typed quotes are doubled, so both bounds stay plain codes. No code lies between them, so
    // no rows come back.
    f.clienteDesde = QStringLiteral("ZZ' OR '1'='1");
    f.clienteHasta = QStringLiteral("ZZ'");
    EXPECT_EQ(cargar(m, f), ResultadoCarga::SinFilas);
    // No message box was raised, so the statement ran without an error.
    EXPECT_EQ(boxes_->asked().size(), 0u);
}

TEST_F(ListaDemoTest, CodeTwiceInTheBalancesViewGivesOneRow)
{
    // The balances view is replaced by one with a row per ZZ ledger entry.
    exec(QStringLiteral("DROP VIEW ve_saldoscta"));
    exec(
        QStringLiteral("CREATE VIEW ve_saldoscta AS SELECT CUENTA AS cuenta, 10.0 AS saldo FROM MV_ASIENTOS "
                       "WHERE CUENTA LIKE 'ZZ%'"));
    // A second entry for ZZSINCPTES makes its code appear twice in the view, yet the list still
    // gives one row per customer.
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA, FECHA, IMPORTE, [DEBE-HABER]) VALUES ('ZZSINCPTES', "
                       "'2025-06-02 00:00:00', 1, 'D')"));
    ModeloClientes m;
    EXPECT_EQ(cargar(m, FiltroClientes{}), ResultadoCarga::Completa);
    EXPECT_EQ(m.rowCount(), 3);
}

// More customers than one statement's worth: the unpaid vouchers are read beside the program's
// connection, on worker threads, and give the rows that connection gives. While a transaction is
// open on it the program reads them itself, as another connection would not see the
// transaction's rows.
class ListaGrandeTest : public ListaDemoTest {
protected:
    // Builds a larger demo once for the whole suite, with 1200 customers and 8000 vouchers dated
    // from kHoy, enough to need more than one statement.
    static void SetUpTestSuite()
    {
        demo::DemoOptions o;
        o.customers = 1200;
        o.vouchers = 8000;
        o.baseDate = balances_test::kHoy;
        BuildSuiteDemo(o);
    }
};

TEST_F(ListaGrandeTest, RowsReadBesideTheConnectionAreThoseOfTheConnection)
{
    // A non-empty reader connection text is the precondition for reading beside the program's
    // connection.
    ASSERT_FALSE(gDB->Cnn().ReaderConnectionText().isEmpty());
    ModeloClientes aparte;
    ASSERT_EQ(cargar(aparte, FiltroClientes{}), ResultadoCarga::Completa);
    ASSERT_GT(aparte.rowCount(), 500);  // two statements' worth
    const FilaCliente& ultimo = aparte.Fila(aparte.rowCount() - 1);

    ASSERT_TRUE(gDB->Cnn().BeginTrans());
    // While a transaction is open, the reader text is empty and the loader reads on the program's
    // own connection.
    EXPECT_TRUE(gDB->Cnn().ReaderConnectionText().isEmpty());
    // An old unpaid invoice that only the transaction sees, for the last customer of the list.
    exec(QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES ('FC', "
                        "'999999999999A', '%1', '2020-01-02 00:00:00', 10)")
             .arg(ultimo.codigo()));
    ModeloClientes propia;
    const ResultadoCarga r = cargar(propia, FiltroClientes{});
    // The transaction is rolled back before the load's result is asserted, so a failed load cannot
    // return early and leave the transaction open.
    ASSERT_TRUE(gDB->Cnn().RollbackTrans());
    ASSERT_EQ(r, ResultadoCarga::Completa);

    ASSERT_EQ(propia.rowCount(), aparte.rowCount());
    int conVouchers = 0;
    // Every row but the last must match the first load exactly, column by column.
    for (int i = 0; i + 1 < aparte.rowCount(); ++i) {
        SCOPED_TRACE(aparte.Fila(i).codigo().toStdString());
        EXPECT_EQ(propia.Fila(i).columnas, aparte.Fila(i).columnas);
        EXPECT_EQ(propia.Fila(i).cantidad, aparte.Fila(i).cantidad);
        if (aparte.Fila(i).cantidad > 0) ++conVouchers;
    }
    EXPECT_GT(conVouchers, 500);
    const FilaCliente& visto = propia.Fila(propia.rowCount() - 1);
    // Only the last customer differs: one more voucher, and its oldest date is now the inserted
    // invoice's.
    EXPECT_EQ(visto.cantidad, ultimo.cantidad + 1);
    EXPECT_EQ(visto.columnas[kColMasAntigua], QStringLiteral("02/01/2020"));

    // A cancel while the workers read leaves them to end with the load.
    ModeloClientes corta;
    // A cancel on the fourth row still leaves three rows, with the worker threads ending together
    // with the load.
    EXPECT_EQ(cargar(corta, FiltroClientes{}, false, 4), ResultadoCarga::Cancelada);
    EXPECT_EQ(corta.rowCount(), 3);

    // Committed rows are seen again from beside.
    ModeloClientes despues;
    ASSERT_EQ(cargar(despues, FiltroClientes{}), ResultadoCarga::Completa);
    // After the rollback the inserted invoice is gone, and the last row matches the first load
    // again.
    EXPECT_EQ(despues.Fila(despues.rowCount() - 1).columnas, ultimo.columnas);
}

TEST(TotalesLista, CountsAndSumsAreExactBeyondTheOldLimits)
{
    ModeloClientes m;
    // Three rows of 20000 vouchers each give 60000 in total.
    for (int i = 0; i < 3; ++i) {
        FilaCliente f;
        f.columnas[kColCuenta] = QString::number(i);
        f.cantidad = 20000;
        // Currency keeps four decimal places: each raw value is 1500000000.9999, and the three sum
        // to 4500000002.9997.
        f.saldo = Currency::fromRaw(Q_INT64_C(1500000000) * 10000 + 9999);  // 1.500.000.000,9999
        m.Agregar(f);
    }
    const TotalesLista t = m.Totales();
    EXPECT_EQ(t.comprobantes, 60000);
    EXPECT_EQ(TextoTotal(t.saldo), QStringLiteral("4.500.000.003,00"));
    // Raw 12345 is 1,2345, which shows as "1,23".
    EXPECT_EQ(TextoTotal(Currency::fromRaw(12345)), QStringLiteral("1,23"));
}

TEST(ModeloClientes, ChecksAreTheModelsAndTextsReadOnly)
{
    ModeloClientes m;
    FilaCliente f;
    f.columnas[kColCuenta] = QStringLiteral("C1");
    f.columnas[kColMail] = QStringLiteral("a@x;");
    f.marcada = true;
    m.Agregar(f);
    const QModelIndex i0 = m.index(0, kColCuenta);
    // The check box on the code column reflects the row's marcada flag.
    EXPECT_EQ(m.data(i0, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Only the check state can be set: unchecking through the model clears marcada on the stored
    // row.
    EXPECT_TRUE(m.setData(i0, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(m.Fila(0).marcada);
    EXPECT_FALSE(m.setData(m.index(0, kColRazonSocial), QStringLiteral("x"), Qt::EditRole));
    EXPECT_FALSE(m.setData(i0, QStringLiteral("OTRO"), Qt::EditRole));  // the code is a label, never edited
    EXPECT_EQ(m.Fila(0).columnas[kColCuenta], QStringLiteral("C1"));
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    // Header text of column 11, with its non-ASCII sign, read back as UTF-8.
    EXPECT_EQ(m.headerData(11, Qt::Horizontal).toString(), QString::fromUtf8("Nº Documento"));
    EXPECT_EQ(m.data(m.index(0, kColSaldo), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
    // A lower-case key finds the row keyed "D" plus "C1", and setColumna writes the column
    // directly on the stored row.
    EXPECT_TRUE(m.setColumna(QStringLiteral("dc1"), kColUltimoEnvio, QStringLiteral("hoy")));
    EXPECT_EQ(m.Fila(0).columnas[kColUltimoEnvio], QStringLiteral("hoy"));
}

}  // namespace
