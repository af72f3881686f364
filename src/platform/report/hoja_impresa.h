#pragma once
// A worksheet as a spreadsheet program prints it: the cells as written (texts, numbers and dates
// with their number formats, bold, colours, fills and borders) laid on pages with a spreadsheet's
// default page set-up (A4, portrait or landscape, margins of 0.7" at the sides and 0.75" above and
// below, no gridlines), the columns as wide as the sheet says in characters of its font, the rows
// of the default height, the pages taken down the rows first and then over the columns, each page
// headed by the rows to repeat at top. A text runs on over the empty cells to its right and is cut
// where it meets a written one; a number or date too wide for its column shows "#" signs. The
// result is a report document, for the print preview and the printer.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QColor>
#include <QDate>
#include <QString>

#include "platform/report/report_document.h"

namespace report {

struct CeldaHoja {
    enum class Tipo { Texto, Numero, Fecha };
    Tipo tipo = Tipo::Texto;
    QString texto;
    double numero = 0;
    QDate fecha;
    // The number format as written: "#,##0.00" and "dd/mm/yyyy" are shown as such (in the program
    // locale's separators); any other number is shown as the "General" format does.
    QString formato;
    bool negrita = false;
    QColor letra = Qt::black;
    QColor relleno;  // invalid: none
    bool borde = false;
};

struct HojaImpresa {
    QString titulo;
    bool apaisada = false;
    double tamanoLetra = 11;     // points, every cell
    std::vector<double> anchos;  // width of each column (from 0) in characters; missing or 0: 8.43
    std::map<std::pair<int, int>, CeldaHoja> celdas;  // (row, column), both from 0
    // The sheet's rows to repeat at top (from 0, both included; none when `ultimaFilaTitulos` is
    // below `primeraFilaTitulos`): printed again at the head of every page that starts below them.
    int primeraFilaTitulos = 0;
    int ultimaFilaTitulos = -1;
};

// The text a cell shows with its format ("1.500,00", "05/03/2024").
QString TextoDeCelda(const CeldaHoja& celda);

// The printed pages of the sheet. Needs the GUI application (the font's measures).
Document ImprimirHoja(const HojaImpresa& hoja);

// Shows the sheet in the print preview (from which it can be printed); false when no preview can
// open (none installed, an unattended run), and then nothing is laid out.
bool MostrarHojaEnPantalla(const HojaImpresa& hoja);

}  // namespace report
