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
#include "platform/report/hoja_impresa.h"
#include "platform/report/impresion_qt.h"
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

}  // namespace

// The workbook being written, and the sheet as written when its print preview will open.
struct ModExportarExcel::Libro {
    QString archivo;  // where the workbook is written
    lxw_workbook* libro = nullptr;
    lxw_worksheet* hoja = nullptr;
    FormatosHoja formatos{};
    std::vector<double> anchos;  // of the sheet's columns (from 0), in characters
    bool registrar = false;
    report::HojaImpresa registro;

    ~Libro()
    {
        if (libro) workbook_close(libro);
    }

    report::CeldaHoja& Registro(lxw_row_t f, lxw_col_t c) { return registro.celdas[{int(f), int(c)}]; }
    void Texto(lxw_row_t f, lxw_col_t c, const QString& texto, lxw_format* formato)
    {
        worksheet_write_string(hoja, f, c, Utf8(texto).constData(), formato);
        if (!registrar) return;
        report::CeldaHoja& r = Registro(f, c);
        r.texto = texto;
        Banda(r, formato);
    }
    void Blanco(lxw_row_t f, lxw_col_t c, lxw_format* formato)
    {
        worksheet_write_blank(hoja, f, c, formato);
        if (registrar) Banda(Registro(f, c), formato);
    }
    // An amount in "#,##0.00"; a whole number written without decimals in the General format.
    void Numero(lxw_row_t f, lxw_col_t c, double valor, bool entero)
    {
        worksheet_write_number(hoja, f, c, valor, entero ? nullptr : formatos.numero);
        if (!registrar) return;
        report::CeldaHoja& r = Registro(f, c);
        r.tipo = report::CeldaHoja::Tipo::Numero;
        r.numero = valor;
        r.formato = entero ? QString() : QStringLiteral("#,##0.00");
    }
    void Fecha(lxw_row_t f, lxw_col_t c, const QDate& fecha)
    {
        lxw_datetime dt = FechaExcel(fecha);
        worksheet_write_datetime(hoja, f, c, &dt, formatos.fecha);
        if (!registrar) return;
        report::CeldaHoja& r = Registro(f, c);
        r.tipo = report::CeldaHoja::Tipo::Fecha;
        r.fecha = fecha;
        r.formato = QStringLiteral("dd/mm/yyyy");
    }

private:
    void Banda(report::CeldaHoja& r, lxw_format* formato) const
    {
        if (formato != formatos.encabezado) return;
        r.negrita = true;
        r.letra = Qt::white;
        r.relleno = QColor(QRgb(kAzul));
        r.borde = true;
    }
};

namespace {

// The list's rows under the band from `filaHoja` (only the checked ones with `soloMarcados`), a
// progress notice shown meanwhile; a column where a date turns up gets the date format.
void EscribirFilas(ModExportarExcel::Libro& libro, const QAbstractItemModel& lista, size_t columnasLista,
                   const std::vector<int>& hojaDeColumna, bool SoloMarcados, lxw_row_t filaHoja,
                   std::vector<bool>& columnaFecha)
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
                libro.Texto(filaHoja, col, vb::Trim(texto), nullptr);
                continue;
            }
            const ValorCelda v = ClasificarCelda(texto);
            switch (v.tipo) {
                case ValorCelda::Numero:
                    libro.Numero(filaHoja, col, v.numero, v.entero);
                    break;
                case ValorCelda::Fecha:
                    libro.Fecha(filaHoja, col, v.fecha);
                    columnaFecha[size_t(hc)] = true;
                    break;
                case ValorCelda::Texto:
                    if (!v.texto.isEmpty()) libro.Texto(filaHoja, col, v.texto, nullptr);
                    break;
            }
        }
        ++filaHoja;
    }
    cartel.cartelCerrar();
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
        static const QRegularExpression kDigitos(QStringLiteral("^[0-9]+$"));
        v.entero = kDigitos.match(sinSigno).hasMatch();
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

    AppExcel = std::make_unique<Libro>();
    AppExcel->archivo = temporal;
    // The cells are kept for the print preview only when one will open.
    AppExcel->registrar = VistaPrevia && report::VistaPreviaDisponible();
    int hojas = 0;
    AbrirExcel(hojas);
    if (!AppExcel->libro) {
        AppExcel.reset();
        QFile::remove(temporal);
        return fallar(QStringLiteral("No se pudo crear el libro."));
    }
    Libro& libro = *AppExcel;

    // The header lists, numbered from 1 as the sheet's columns; the last one stays empty.
    QStringList textos(n + 2);
    std::vector<int> anchos(size_t(n) + 2, 0);
    for (int i = 0; i < n; ++i) {
        textos[i + 1] = columnas[size_t(visibles[size_t(i)])].titulo;
        anchos[size_t(i) + 1] = columnas[size_t(visibles[size_t(i)])].anchoTwips;
    }
    FormatearEncabezado(n + 2, textos, anchos);
    const lxw_row_t filaBanda = lxw_row_t(FilaEncabezado - 1);

    // Columns given the date format: the preset ones, and those where a date turns up.
    std::vector<bool> columnaFecha(size_t(n), false);
    for (const int c : {ColumnaFecha1, ColumnaFecha2, ColumnaFecha3})
        if (c >= 1 && c <= n) columnaFecha[size_t(c - 1)] = true;

    // One empty row under the band.
    EscribirFilas(libro, lista, columnas.size(), hojaDeColumna, SoloMarcados, filaBanda + 2, columnaFecha);

    // The widths the band set; date columns keep their format.
    for (int i = 0; i < n; ++i)
        worksheet_set_column(libro.hoja, lxw_col_t(i), lxw_col_t(i), libro.anchos[size_t(i)],
                             columnaFecha[size_t(i)] ? libro.formatos.fecha : nullptr);
    if (VistaPrevia) {
        worksheet_set_landscape(libro.hoja);
        libro.registro.apaisada = true;
    }
    // The band heads every printed page, so that a column of a later page still says what it is.
    worksheet_repeat_rows(libro.hoja, filaBanda, filaBanda);
    libro.registro.primeraFilaTitulos = int(filaBanda);
    libro.registro.ultimaFilaTitulos = int(filaBanda);

    const lxw_error error = workbook_close(libro.libro);
    libro.libro = nullptr;
    if (error != LXW_NO_ERROR) {
        AppExcel.reset();
        QFile::remove(temporal);
        return fallar(QString::fromUtf8(lxw_strerror(error)));
    }
    QFile::remove(r.archivo);
    if (!QFile::rename(temporal, r.archivo)) {
        AppExcel.reset();
        QFile::remove(temporal);
        return fallar(QStringLiteral("No se pudo renombrar el archivo temporal."));
    }
    r.ok = true;
    if (destino.abrir) AbrirLibro(r.archivo);
    // The sheet's print preview, as written, landscape; the user prints from it.
    if (libro.registrar) {
        libro.registro.titulo = QFileInfo(r.archivo).fileName();
        report::MostrarHojaEnPantalla(libro.registro);
    }
    AppExcel.reset();
    return r;
}

ModExportarExcel::ModExportarExcel() = default;
ModExportarExcel::~ModExportarExcel() = default;

void ModExportarExcel::AbrirExcel(int& Hojas)
{
    if (Hojas == 0) Hojas = 2;
    if (!AppExcel) return;
    lxw_workbook_options opciones{};
    opciones.tmpdir = nullptr;
    const QByteArray nombre = QFile::encodeName(AppExcel->archivo);
    AppExcel->libro = workbook_new_opt(nombre.constData(), &opciones);
    if (!AppExcel->libro) return;
    for (int i = 1; i <= Hojas; ++i) {
        lxw_worksheet* hoja = workbook_add_worksheet(
            AppExcel->libro, Utf8(QStringLiteral("Hoja") + QString::number(i)).constData());
        if (i == 1) AppExcel->hoja = hoja;
    }
    AppExcel->formatos = CrearFormatos(AppExcel->libro);
}

void ModExportarExcel::FormatearEncabezado(int Columnas, const QStringList& textos,
                                           const std::vector<int>& anchos)
{
    if (!AppExcel || !AppExcel->hoja) return;
    Libro& libro = *AppExcel;
    const FormatosHoja& formatos = libro.formatos;
    FilaEncabezado = 1;
    if (!TituloHoja.isEmpty()) {
        libro.Texto(lxw_row_t(FilaEncabezado - 1), 0, TituloHoja, formatos.texto);
        if (fechaServidor.isValid() && Columnas - 2 >= 0)
            libro.Texto(lxw_row_t(FilaEncabezado - 1), lxw_col_t(Columnas - 2),
                        fechaServidor.toString(QStringLiteral("dd/MM")), formatos.texto);
        ++FilaEncabezado;
    }
    if (!SubtituloHoja.isEmpty()) {
        libro.Texto(lxw_row_t(FilaEncabezado - 1), 0, SubtituloHoja, formatos.texto);
        ++FilaEncabezado;
    }
    // The band: every cell 1 .. Columnas - 1 blue with borders, white bold (11 points, as every
    // cell), the last one empty.
    const lxw_row_t filaBanda = lxw_row_t(FilaEncabezado - 1);
    for (int c = 1; c <= Columnas - 1; ++c) {
        const QString texto = c < textos.size() ? textos[c] : QString();
        if (texto.isEmpty())
            libro.Blanco(filaBanda, lxw_col_t(c - 1), formatos.encabezado);
        else
            libro.Texto(filaBanda, lxw_col_t(c - 1), texto, formatos.encabezado);
    }
    // Widths of columns 1 .. Columnas - 2: twips to characters.
    libro.anchos.assign(size_t(std::max(0, Columnas - 2)), 0);
    for (int c = 1; c <= Columnas - 2; ++c)
        libro.anchos[size_t(c - 1)] = c < int(anchos.size()) ? anchos[size_t(c)] / kTwipsPorCaracter : 0;
    libro.registro.anchos = libro.anchos;
    libro.registro.tamanoLetra = kTamanoFuente;
}

}  // namespace balances
