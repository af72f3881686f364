#pragma once
// The numbering-gap control of the voucher report: for every branch and letter of the mode's
// vouchers within the voucher dates, the runs of consecutive numbers and the numbers missing
// between them, written as this workstation's rows of the work table AUX_MAYORES (the gap report
// "mv_pr4" prints them sorted by NroComprobanteBancario, so each group reads in number order,
// runs and gaps alternating).
//
// A gap is found from the group's own numbers: the missing numbers between two of its vouchers
// inside the dates, with the group's branch and letter. A voucher of another letter, another
// branch or outside the dates neither closes nor shortens a gap.

#include <vector>

#include <QString>
#include <QVariant>

namespace voucher_report {

// A voucher of one (branch, letter) group: its identifier (branch 4, number 8, letter 1) and
// its date.
struct ComprobanteNumerado {
    QString id;
    QVariant fecha;
};

// A line of the gap report.
struct LineaHuecos {
    bool hueco = false;    // missing numbers (else a run of vouchers)
    QString desde;         // identifier of the first number
    QString hasta;         // identifier of the last number
    QVariant fecha;        // run: the date of its first voucher
    QVariant vencimiento;  // run: the date of its last voucher
    qint64 cantidad = 0;   // numbers in the run, or numbers missing
    QString sucursal;
    QString letra;

    // "<first>-<last>", and " ***" after a gap.
    QString NroComprobanteBancario() const;
};

// The number of an identifier (characters 5 to 12).
qint64 NumeroComprobante(const QString& id);

// The runs and gaps of one group, whose vouchers come sorted by identifier. A number held by
// several vouchers counts once; nothing is reported before the first voucher or after the last.
std::vector<LineaHuecos> TramosYHuecos(const std::vector<ComprobanteNumerado>& grupo);

// Rebuilds this workstation's rows of AUX_MAYORES with the runs and gaps of the vouchers of
// type `tcoReporte`. The dates are the window's voucher-date texts, each limiting on its own: a
// lower date the vouchers from it on, an upper one those up to it. The
// rows are written in one transaction; false (after telling the operator why) when the
// vouchers cannot be read or the rows cannot be written, so that no partial list is printed.
bool GeneraAuxiliarMvCpte(const QString& tcoReporte, const QString& fechaDesde, const QString& fechaHasta);

}  // namespace voucher_report
