#pragma once
// ModExportarExcel: a list (its visible columns, in the order shown, and its rows) copied into a
// new workbook: the header band white bold on blue, repeated at the top of every printed page,
// the rows from the third sheet row, amounts as numbers shown "#,##0.00", counts as whole
// numbers, dd/mm/yyyy texts as dates. The workbook is written to the user's
// documents folder, complete or not at all, and handed to the desktop's spreadsheet program;
// with the print preview asked for, the sheet is set to landscape and its print preview opens
// (the sheet as written, from which the user can print).
// No widgets: the window describes its columns (texts, widths in twips, display positions).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace balances {

// One column of the list, in the model's order.
struct ColumnaLista {
    QString titulo;
    int anchoTwips = 0;  // 50 or less: hidden, not exported
    int posicion = 0;    // display position, 0 for the leftmost
};

// What a cell text becomes in the sheet.
struct ValorCelda {
    enum Tipo { Texto, Numero, Fecha } tipo = Texto;
    QString texto;  // trimmed
    double numero = 0;
    bool entero = false;  // a number written with digits only (a count): shown as written
    QDate fecha;
};
// A number when the whole trimmed text is an amount (digits with grouping and one decimal
// separator, a sign, "$"; zero and negatives too); else a date when it reads as one and its
// first "/" stands after its second character ("05/03/2024", not "5/3/2024"); else text.
// An amount is shown "#,##0.00"; a number of digits only, as a count is written, keeps the
// spreadsheet's General format ("16", not "16,00").
ValorCelda ClasificarCelda(const QString& texto);

// Where the workbook goes and what follows it.
struct DestinoLibro {
    QString carpeta;    // empty: the user's documents folder
    QDateTime momento;  // for the file name; invalid: now
    bool abrir = true;  // hand the workbook to the desktop (off in unattended runs)
};

struct ResultadoLibro {
    bool ok = false;
    QString archivo;  // the workbook written
    QString error;    // why nothing was written
};

class ModExportarExcel {
public:
    ModExportarExcel();
    ~ModExportarExcel();
    ModExportarExcel(const ModExportarExcel&) = delete;
    ModExportarExcel& operator=(const ModExportarExcel&) = delete;

    // Optional rows above the header band; ExportarListView empties them.
    QString TituloHoja;
    QString SubtituloHoja;
    int FilaEncabezado = 0;  // sheet row of the header band (from 1)
    QDate fechaServidor;     // the date beside the title ("DD/MM")

    // A new workbook of `Hojas` sheets (2 when 0, which it sets), written to the file
    // ExportarListView chose; nothing when it cannot be made (ExportarListView says why).
    void AbrirExcel(int& Hojas);
    // The optional title and subtitle rows and the header band of the first sheet: `textos` and
    // `anchos` (twips) are numbered from 1 (element 0 is not used) up to `Columnas` - 1; the band's
    // cells 1 to `Columnas` - 1 get the texts, bold white on blue with thin borders (the last one
    // empty), and columns 1 to `Columnas` - 2 the widths (twips / 90 characters). Sets
    // FilaEncabezado.
    void FormatearEncabezado(int Columnas, const QStringList& textos, const std::vector<int>& anchos);

    // Exports the rows of `lista` (model rows in the order shown; the check mark read from
    // column 0) under `columnas` (one per model column). VistaPrevia: landscape print set-up and,
    // once the workbook is written, its print preview (where a preview can open). SoloMarcados:
    // checked rows only. ColumnaFecha1..3: sheet columns (from 1) formatted as dates beforehand;
    // negative for none. A failure writes nothing and is shown to the user.
    ResultadoLibro ExportarListView(const QAbstractItemModel& lista,
                                    const std::vector<ColumnaLista>& columnas, bool VistaPrevia,
                                    bool SoloMarcados, int ColumnaFecha1, int ColumnaFecha2,
                                    int ColumnaFecha3, const DestinoLibro& destino = DestinoLibro());

    // The workbook being written (its parts are the export's own).
    struct Libro;

private:
    // From AbrirExcel to the end of ExportarListView.
    std::unique_ptr<Libro> AppExcel;
};

// The file name of an export made at `momento`: "Lista_Clientes_yyyy-MM-dd_HHmmss.xlsx".
QString NombreLibro(const QDateTime& momento);

// How a finished workbook is opened; tests install a recorder. Empty restores the desktop's.
using AbridorLibro = std::function<bool(const QString& archivo)>;
void SetAbridorLibro(AbridorLibro abridor);

}  // namespace balances
