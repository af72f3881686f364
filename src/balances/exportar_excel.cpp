#include "balances/exportar_excel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "core/enlace_formularios.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"
#include "platform/xlsx/xlsx_api.h"

namespace balances {

namespace {

AbridorLibro& Abridor()
{
    static AbridorLibro abridor;
    return abridor;
}

bool AbrirLibro(const QString& archivo)
{
    if (Abridor()) return Abridor()(archivo);
    return platform::gInfoEquipo->AbrirArchivo(0, QString(), archivo, QString(), QString(), 1);
}

// Excel's palette entry 5 and its thin continuous border.
constexpr lxw_color_t kAzul = 0x0000FF;
constexpr double kTwipsPorCaracter = 90.0;
constexpr double kTamanoFuente = 11;

// Banner lines and yields are paced: a repaint per cell would cost more than the workbook.
constexpr qint64 kPausaCartelMs = 40;

QByteArray Utf8(const QString& s)
{
    return s.toUtf8();
}

lxw_datetime FechaExcel(const QDate& d)
{
    lxw_datetime dt{};
    dt.year = d.year();
    dt.month = d.month();
    dt.day = d.day();
    return dt;
}

// Visible columns in the order shown; each takes the next sheet column, so a hidden column
// leaves no gap and no header behind.
std::vector<int> ColumnasVisibles(const std::vector<ColumnaLista>& columnas)
{
    std::vector<int> visibles;
    for (int c = 0; c < int(columnas.size()); ++c)
        if (columnas[size_t(c)].anchoTwips > 50) visibles.push_back(c);
    std::stable_sort(visibles.begin(), visibles.end(), [&](int a, int b) {
        return columnas[size_t(a)].posicion < columnas[size_t(b)].posicion;
    });
    return visibles;
}

struct FormatosHoja {
    lxw_format* encabezado;
    lxw_format* texto;
    lxw_format* numero;
    lxw_format* fecha;
};

FormatosHoja CrearFormatos(lxw_workbook* libro)
{
    lxw_format* fEncabezado = workbook_add_format(libro);
    format_set_bold(fEncabezado);
    format_set_font_color(fEncabezado, LXW_COLOR_WHITE);
    format_set_bg_color(fEncabezado, kAzul);
    format_set_pattern(fEncabezado, LXW_PATTERN_SOLID);
    format_set_border(fEncabezado, LXW_BORDER_THIN);
    format_set_font_size(fEncabezado, kTamanoFuente);
    lxw_format* fTexto = workbook_add_format(libro);
    format_set_font_size(fTexto, kTamanoFuente);
    lxw_format* fNumero = workbook_add_format(libro);
    format_set_num_format(fNumero, "#,##0.00");
    format_set_font_size(fNumero, kTamanoFuente);
    lxw_format* fFecha = workbook_add_format(libro);
    format_set_num_format(fFecha, "dd/mm/yyyy");
    format_set_font_size(fFecha, kTamanoFuente);

    return {fEncabezado, fTexto, fNumero, fFecha};
}

// The list's rows under the band from `filaHoja` (only the checked ones with `soloMarcados`), a
// progress notice shown meanwhile; a column where a date turns up gets the date format.
void EscribirFilas(lxw_worksheet* hoja, const FormatosHoja& formatos, const QAbstractItemModel& lista,
                   size_t columnasLista, const std::vector<int>& hojaDeColumna, bool SoloMarcados,
                   lxw_row_t filaHoja, std::vector<bool>& columnaFecha)
{
    core::EnlaceFormularios& cartel = core::CurrentEnlaceFormularios();
    cartel.cartelInicio(QStringLiteral("Exportando a Excel"), 0);
    QElapsedTimer reloj;
    reloj.start();
    qint64 ultimoCartel = -kPausaCartelMs;

    const int filas = lista.rowCount();
    const int columnasModelo = std::min(lista.columnCount(), int(columnasLista));
    for (int f = 0; f < filas; ++f) {
        if (SoloMarcados && lista.index(f, 0).data(Qt::CheckStateRole).toInt() != Qt::Checked) continue;
        const bool mostrar = reloj.elapsed() - ultimoCartel >= kPausaCartelMs;
        if (mostrar) QCoreApplication::processEvents();
        for (int c = 0; c < columnasModelo; ++c) {
            const QString texto = lista.index(f, c).data(Qt::DisplayRole).toString();
            if (mostrar && c > 0) {
                cartel.cartelMostrar(QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                                     vb::Trim(texto));
                ultimoCartel = reloj.elapsed();
            }
            const int hc = hojaDeColumna[size_t(c)];
            if (hc < 0) continue;
            const lxw_col_t col = lxw_col_t(hc);
            if (c == 0) {
                // The row's own text (the customer code) stays text: codes keep their zeros.
                worksheet_write_string(hoja, filaHoja, col, Utf8(vb::Trim(texto)).constData(), nullptr);
                continue;
            }
            const ValorCelda v = ClasificarCelda(texto);
            switch (v.tipo) {
                case ValorCelda::Numero:
                    worksheet_write_number(hoja, filaHoja, col, v.numero, formatos.numero);
                    break;
                case ValorCelda::Fecha: {
                    lxw_datetime dt = FechaExcel(v.fecha);
                    worksheet_write_datetime(hoja, filaHoja, col, &dt, formatos.fecha);
                    columnaFecha[size_t(hc)] = true;
                    break;
                }
                case ValorCelda::Texto:
                    if (!v.texto.isEmpty())
                        worksheet_write_string(hoja, filaHoja, col, Utf8(v.texto).constData(), nullptr);
                    break;
            }
        }
        ++filaHoja;
    }
    cartel.cartelCerrar();
}

// FormatearEncabezado: optional title rows, then the band (one more blue cell after the last
// column). The band's sheet row (from 0).
lxw_row_t EscribirBanda(lxw_worksheet* hoja, const FormatosHoja& formatos,
                        const std::vector<ColumnaLista>& columnas, const std::vector<int>& visibles,
                        const QString& TituloHoja, const QString& SubtituloHoja, const QDate& fechaServidor,
                        int& FilaEncabezado)
{
    const int n = int(visibles.size());
    FilaEncabezado = 1;
    const int columnasBanda = n + 2;
    if (!TituloHoja.isEmpty()) {
        worksheet_write_string(hoja, lxw_row_t(FilaEncabezado - 1), 0, Utf8(TituloHoja).constData(),
                               formatos.texto);
        if (fechaServidor.isValid() && columnasBanda - 2 >= 0)
            worksheet_write_string(hoja, lxw_row_t(FilaEncabezado - 1), lxw_col_t(columnasBanda - 2),
                                   Utf8(fechaServidor.toString(QStringLiteral("dd/MM"))).constData(),
                                   formatos.texto);
        ++FilaEncabezado;
    }
    if (!SubtituloHoja.isEmpty()) {
        worksheet_write_string(hoja, lxw_row_t(FilaEncabezado - 1), 0, Utf8(SubtituloHoja).constData(),
                               formatos.texto);
        ++FilaEncabezado;
    }
    const lxw_row_t filaBanda = lxw_row_t(FilaEncabezado - 1);
    for (int i = 0; i < n; ++i)
        worksheet_write_string(hoja, filaBanda, lxw_col_t(i),
                               Utf8(columnas[size_t(visibles[size_t(i)])].titulo).constData(),
                               formatos.encabezado);
    worksheet_write_blank(hoja, filaBanda, lxw_col_t(n), formatos.encabezado);
    return filaBanda;
}

}  // namespace

ValorCelda ClasificarCelda(const QString& texto)
{
    ValorCelda v;
    v.texto = vb::Trim(texto);
    QString t = v.texto;
    t.remove(QLatin1Char('$'));
    t = t.trimmed();
    // Only a whole amount counts: a code, a phone number with a dash or a date stays what it is.
    static const QRegularExpression kImporte(QStringLiteral("^-?\\s*[0-9.,]*[0-9][0-9.,]*$"));
    if (!t.isEmpty() && kImporte.match(t).hasMatch()) {
        QString sinSigno = t;
        const bool negativo = sinSigno.startsWith(QLatin1Char('-'));
        if (negativo) sinSigno = sinSigno.mid(1).trimmed();
        const vb::Currency valor = platform::gUtilidades->TextoANumero(sinSigno);
        v.tipo = ValorCelda::Numero;
        v.numero = negativo ? -valor.toDouble() : valor.toDouble();
        return v;
    }
    // A date as the list writes them, possibly with a time after it; "5/3/2024" is not taken.
    static const QRegularExpression kFecha(
        QStringLiteral("^(\\d{2,})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const QRegularExpressionMatch m = kFecha.match(v.texto);
    if (m.hasMatch()) {
        int anio = m.captured(3).toInt();
        if (m.captured(3).size() == 2) anio += anio < 30 ? 2000 : 1900;
        const QDate d(anio, m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) {
            v.tipo = ValorCelda::Fecha;
            v.fecha = d;
        }
    }
    return v;
}

QString NombreLibro(const QDateTime& momento)
{
    return QStringLiteral("Lista_Clientes_") + momento.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) +
           QStringLiteral(".xlsx");
}

void SetAbridorLibro(AbridorLibro abridor)
{
    Abridor() = std::move(abridor);
}

ResultadoLibro ModExportarExcel::ExportarListView(const QAbstractItemModel& lista,
                                                  const std::vector<ColumnaLista>& columnas, bool VistaPrevia,
                                                  bool SoloMarcados, int ColumnaFecha1, int ColumnaFecha2,
                                                  int ColumnaFecha3, const DestinoLibro& destino)
{
    ResultadoLibro r;
    TituloHoja.clear();
    SubtituloHoja.clear();

    const std::vector<int> visibles = ColumnasVisibles(columnas);
    const int n = int(visibles.size());
    std::vector<int> hojaDeColumna(columnas.size(), -1);  // sheet column from 0
    for (int i = 0; i < n; ++i) hojaDeColumna[size_t(visibles[size_t(i)])] = i;

    QString carpeta = destino.carpeta;
    if (carpeta.isEmpty()) carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (carpeta.isEmpty()) carpeta = QDir::homePath();
    const QDateTime momento = destino.momento.isValid() ? destino.momento : QDateTime::currentDateTime();
    r.archivo = QDir(carpeta).filePath(NombreLibro(momento));

    auto fallar = [&r](const QString& motivo) {
        r.ok = false;
        r.error = motivo;
        platform::MsgBox(QStringLiteral("No se pudo guardar el libro de Excel ") + r.archivo +
                             QStringLiteral("\r\n") + motivo,
                         vb::vbExclamation, QStringLiteral("Aviso al operador"));
        return r;
    };

    if (!QDir().mkpath(carpeta)) return fallar(QStringLiteral("No se pudo crear la carpeta ") + carpeta);
    // The workbook is written beside its final name and renamed once complete, so a failure
    // never leaves half a file under the name the user looks for.
    QString temporal;
    {
        QTemporaryFile reserva(QDir(carpeta).filePath(QStringLiteral(".Lista_Clientes_XXXXXX.xlsx.tmp")));
        reserva.setAutoRemove(false);
        if (!reserva.open()) return fallar(reserva.errorString());
        temporal = reserva.fileName();
    }

    lxw_workbook_options opciones{};
    opciones.tmpdir = nullptr;
    const QByteArray nombreTemporal = QFile::encodeName(temporal);
    lxw_workbook* libro = workbook_new_opt(nombreTemporal.constData(), &opciones);
    if (!libro) {
        QFile::remove(temporal);
        return fallar(QStringLiteral("No se pudo crear el libro."));
    }
    // AbrirExcel: a new workbook of two sheets.
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Hoja1");
    workbook_add_worksheet(libro, "Hoja2");

    const FormatosHoja formatos = CrearFormatos(libro);
    const lxw_row_t filaBanda = EscribirBanda(hoja, formatos, columnas, visibles, TituloHoja, SubtituloHoja,
                                              fechaServidor, FilaEncabezado);

    // Columns given the date format: the preset ones, and those where a date turns up.
    std::vector<bool> columnaFecha(size_t(n), false);
    for (const int c : {ColumnaFecha1, ColumnaFecha2, ColumnaFecha3})
        if (c >= 1 && c <= n) columnaFecha[size_t(c - 1)] = true;

    // One empty row under the band.
    EscribirFilas(hoja, formatos, lista, columnas.size(), hojaDeColumna, SoloMarcados, filaBanda + 2,
                  columnaFecha);

    // Widths from the list's, twips to characters; date columns keep their format.
    for (int i = 0; i < n; ++i)
        worksheet_set_column(hoja, lxw_col_t(i), lxw_col_t(i),
                             columnas[size_t(visibles[size_t(i)])].anchoTwips / kTwipsPorCaracter,
                             columnaFecha[size_t(i)] ? formatos.fecha : nullptr);
    if (VistaPrevia) worksheet_set_landscape(hoja);

    const lxw_error error = workbook_close(libro);
    if (error != LXW_NO_ERROR) {
        QFile::remove(temporal);
        return fallar(QString::fromUtf8(lxw_strerror(error)));
    }
    QFile::remove(r.archivo);
    if (!QFile::rename(temporal, r.archivo)) {
        QFile::remove(temporal);
        return fallar(QStringLiteral("No se pudo renombrar el archivo temporal."));
    }
    r.ok = true;
    if (destino.abrir) AbrirLibro(r.archivo);
    return r;
}

}  // namespace balances
