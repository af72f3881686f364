#pragma once
// Shared by the parts of the demo generator.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "demo_data.h"
#include "demo_random.h"

namespace demo {

constexpr int kSellerCount = 6;
constexpr int kSupplierCount = 12;

// Codes as the suite stores them: right-aligned, blank-filled to four characters.
inline QString Code4(int n)
{
    return QString::number(n).rightJustified(4, QLatin1Char(' '));
}
inline QString UnitCode(int unit)
{
    return Code4(unit);
}
inline QString SellerCode(int seller)
{
    return Code4(seller);
}
inline QString CustomerCode(int n)
{
    return QStringLiteral("1301") + QString::number(n).rightJustified(5, QLatin1Char('0'));
}
inline QString SupplierCode(int n)
{
    return QStringLiteral("2101") + QString::number(n).rightJustified(5, QLatin1Char('0'));
}
// ISO date text as the database keeps dates.
inline QString IsoDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// Internal accounts of the company.
inline const char* kCuentaCaja = "1101";
inline const char* kCuentaValores = "1102";
inline const char* kCuentaVentas = "4101";
inline const char* kCuentaCompras = "5101";

bool WriteCatalogs(QSqlDatabase& db, const DemoOptions& options, QString* error);
bool WriteParties(QSqlDatabase& db, DemoRandom& random, const DemoOptions& options, QString* error);
bool WriteStatistics(QSqlDatabase& db, QString* error);
// The item lines of the vouchers written by WriteParties (demo_ledger.cpp).
bool WriteLedgerDetail(QSqlDatabase& db, const DemoOptions& options, QString* error);
// The VAT book side, pro-forma pairs and delivery-note invoices of the ledger's reports
// (demo_ledger_tipos.cpp).
bool WriteLedgerTypes(QSqlDatabase& db, const DemoOptions& options, QString* error);
// The accounts, settings and payment lines of receipts and payment orders (demo_recibos.cpp).
bool WriteRecibos(QSqlDatabase& db, QString* error);

// Runs the statements in order; false with the failing one's start and the error.
bool RunStatements(QSqlDatabase& db, const QStringList& statements, QString* error);

// Articles, their stock, prices and equivalences, and the per-table lookups' catalogues (demo_articulos.cpp).
bool WriteArticulos(QSqlDatabase& db, QString* error);

}  // namespace demo
