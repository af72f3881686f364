#pragma once
// A small demo database with the work rows of two workstations, opened as the program's
// connection, and helpers to read what the renderer wrote.

#include <memory>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/ado/ado.h"

namespace report_testing {

constexpr const char* kPuesto = "PC-VENTAS|OPERADOR";
constexpr const char* kOtroPuesto = "PC-CAJA|CAJERO";

struct Voucher {
    QString cuenta, fecha, tc, numero, vencimiento;
    double debe = 0, haber = 0, parcial = 0;
};

class ReportDatabase {
public:
    ReportDatabase();
    ~ReportDatabase();
    bool ok() const { return ok_; }
    ado::Connection& cnn() { return cnn_; }
    QString folder() const { return dir_.path(); }
    // A customer of the demo data and its name.
    QString cliente() const { return cliente_; }
    QString razonSocial() const { return razonSocial_; }
    // Replaces the rows of `puesto` with the vouchers, a zero row of the account, and the
    // account's current balance and cheques on every row, as the ledger builder leaves them.
    void WriteLedger(const QString& puesto, const QString& cuenta, const std::vector<Voucher>& vouchers,
                     double saldoActual, double cheques);
    QStringList Ids(const QString& where, const QVariantList& values);

private:
    QTemporaryDir dir_;
    ado::Connection cnn_;
    QString cliente_, razonSocial_;
    bool ok_ = false;
};

// The text of a PDF file as pdftotext gives it (layout kept), pages split by form feeds.
QString PdfText(const QString& pdf);
// An entry of a zip file (the .xlsx), read with Python's zipfile.
QString ZipEntry(const QString& zip, const QString& entry);
QString RepoReport(const QString& name);
QByteArray ReadRepoFile(const QString& name);

}  // namespace report_testing
