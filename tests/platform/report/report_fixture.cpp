/*
 * Builds a demo database in a temporary folder, opens it as the program's connection and picks a
 * customer for the report tests to use. The constructor either finishes with ok() true or stops at
 * the first failing step and leaves it false, so a test should check ok() before anything else.
 * WriteLedger and Ids write and read the work rows of AUX_MAYORES, one workstation at a time
 * through the USUARIO column. The remaining helpers read outputs through external programs or find
 * the report files kept in the source tree.
 */
#include "report_fixture.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include "demo_data.h"
#include "support/test_support.h"

namespace report_testing {

ReportDatabase::ReportDatabase()
{
    demo::DemoOptions options;
    options.customers = 12;
    options.vouchers = 120;
    options.baseDate = QDate(2026, 6, 30);
    QString error;
    // The connection below names the temporary folder as its server and CARTAS as its database,
    // which must match the file created here.
    if (!demo::BuildDemoFiles(dir_.filePath(QStringLiteral("CARTAS.db")), options, &error)) return;
    if (!cnn_.Open(QLatin1String("PROVIDER=SQLOLEDB;Server=sqlite:") + dir_.path() +
                   QLatin1String(";Database=CARTAS;UId=u;Pwd=p;")))
        return;
    QSqlQuery q(cnn_.database());
    // Ordering by CODIGO makes the chosen customer the lowest code; an empty table fails through
    // !q.next() and leaves ok_ false.
    if (!q.exec(QStringLiteral("SELECT CODIGO, RAZON_SOCIAL FROM VT_CLIENTES ORDER BY CODIGO")) || !q.next())
        return;
    cliente_ = q.value(0).toString();
    razonSocial_ = q.value(1).toString();
    ok_ = true;
}

ReportDatabase::~ReportDatabase()
{
    cnn_.Close();
}

void ReportDatabase::WriteLedger(const QString& puesto, const QString& cuenta,
                                 const std::vector<Voucher>& vouchers, double saldoActual, double cheques)
{
    QSqlQuery q(cnn_.database());
    // Only this workstation's rows are deleted, so rows written for another puesto stay and a
    // repeated call replaces rather than adds.
    q.prepare(QStringLiteral("DELETE FROM AUX_MAYORES WHERE USUARIO = ?"));
    q.addBindValue(puesto);
    q.exec();
    // Sucursal, Letra and UNEGOCIO are literals, the same on every row; the eleven placeholders
    // are bound strictly in the order of the calls below.
    q.prepare(QStringLiteral(
        "INSERT INTO AUX_MAYORES (USUARIO, Cuenta, Fecha, TC, Sucursal, Numero, Letra, [IMPORTE-DEBE], "
        "[IMPORTE-HABER], SALDO_PARCIAL, Vencimiento, UNEGOCIO, SALDO_ACTUAL, SALDO_ANTERIOR) "
        "VALUES (?, ?, ?, ?, '0001', ?, 'A', ?, ?, ?, ?, '   1', ?, ?)"));
    for (const Voucher& v : vouchers) {
        q.addBindValue(puesto);
        // A voucher with its own account keeps it; an empty one falls back to the ledger's
        // account.
        q.addBindValue(v.cuenta.isEmpty() ? cuenta : v.cuenta);
        // A date such as "2026-06-30" is stored as "2026-06-30 00:00:00".
        q.addBindValue(QString(v.fecha + QStringLiteral(" 00:00:00")));
        q.addBindValue(v.tc);
        q.addBindValue(v.numero);
        q.addBindValue(v.debe);
        q.addBindValue(v.haber);
        q.addBindValue(v.parcial);
        q.addBindValue(QString(v.vencimiento + QStringLiteral(" 00:00:00")));
        q.addBindValue(saldoActual);
        q.addBindValue(cheques);
        // A failed insert is only warned about, and the remaining vouchers are still written.
        if (!q.exec()) qWarning("%s", qPrintable(q.lastError().text()));
    }
    // The closing row carries the account and its balances with no voucher fields.
    q.prepare(QStringLiteral(
        "INSERT INTO AUX_MAYORES (USUARIO, Cuenta, SALDO_ACTUAL, SALDO_ANTERIOR) VALUES (?, ?, ?, ?)"));
    q.addBindValue(puesto);
    q.addBindValue(cuenta);
    q.addBindValue(saldoActual);
    q.addBindValue(cheques);
    q.exec();
}

QStringList ReportDatabase::Ids(const QString& where, const QVariantList& values)
{
    QSqlQuery q(cnn_.database());
    // `where` is pasted in as written; its ? placeholders take `values` in order.
    q.prepare(QStringLiteral("SELECT ID FROM AUX_MAYORES") +
              (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
              QStringLiteral(" ORDER BY ID"));
    for (const QVariant& v : values) q.addBindValue(v);
    QStringList ids;
    // A failed query comes back as a one-item list holding the error, so a comparison of lists
    // prints it.
    if (!q.exec()) return {QStringLiteral("ERROR: ") + q.lastError().text()};
    while (q.next()) ids << q.value(0).toString();
    return ids;
}

QString PdfText(const QString& pdf)
{
    return testing_support::TextoPdf(pdf);
}

QString ZipEntry(const QString& zip, const QString& entry)
{
    QProcess p;
    // Python decodes the entry's bytes and writes them to standard output; a missing entry or a
    // failure leaves the output, and so the result, empty.
    p.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import sys,zipfile;sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())"),
         zip, entry});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString RepoReport(const QString& name)
{
    // SALDOS_SOURCE_DIR is a string macro joined to the literal at compile time.
    return QStringLiteral(SALDOS_SOURCE_DIR "/reports/") + name;
}

QByteArray ReadRepoFile(const QString& name)
{
    QFile f(RepoReport(name));
    // A file that cannot be opened gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace report_testing
