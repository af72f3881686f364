#pragma once
// The demo data: a company with two business units, users, configuration (message templates,
// thresholds 30/60/90, mail settings), sellers, customers with and without contacts and
// e-mail addresses, inactive customers, vouchers with partial balances, their ledger entries,
// applications of payments, cheques, pending delivery notes, and the send log. The same options
// always give the same data.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace demo {

struct DemoOptions {
    int customers = 300;
    int vouchers = 6000;  // voucher rows in all (invoices, notes, receipts, delivery notes)
    QDate baseDate;       // "today" of the demo; invalid means the current date
    quint32 seed = 20250601;
};

// Fills databases that hold the schema and nothing else. False with *error on failure; the
// rows are written in one transaction per database, so a failure leaves them empty.
bool GenerateDemo(QSqlDatabase& main, QSqlDatabase& statistics, const DemoOptions& options,
                  QString* error = nullptr);

// Creates the main database file (replacing an existing one) and the statistics database
// "JGP_CPTCHQFTSMH.db" beside it, with schema and demo data.
bool BuildDemoFiles(const QString& mainFile, const DemoOptions& options, QString* error = nullptr);

QString StatisticsFileBeside(const QString& mainFile);

}  // namespace demo
