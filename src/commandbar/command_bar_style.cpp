/*
 * Widget-free helpers for the command bar: VB-packed colours and shading, the five palettes, badge
 * text, the standard item vocabulary with its icon indexes and aliases, the ready-made item sets,
 * the per-key saved-property table and the key-code mapping. The only state is the static tables,
 * which are built on first call and returned by reference. BaseIconIndex depends on the order of
 * Vocabulary, and the icon indexes in ReportSet point into that same table.
 */
#include "commandbar/command_bar_style.h"

#include <Qt>

#include "platform/runtime/vb_runtime.h"

namespace commandbar {

int RedOf(VbColor c)
{
    return c % 256;
}
int GreenOf(VbColor c)
{
    // Dividing by 256 moves green into the low byte, and the mask drops blue; BlueOf does the same
    // with 65536.
    return (c / 256) & 255;
}
int BlueOf(VbColor c)
{
    return (c / 65536) & 255;
}

int ClampByte(int v)
{
    if (v < 0) return 0;
    if (v > 255) return 255;
    return v;
}

// Adds delta to every channel and clamps each one to 0..255, so a negative delta darkens; e.g.
// RGB(250, 10, 128) with +20 gives RGB(255, 30, 148).
VbColor ShadeColor(VbColor c, int delta)
{
    return RGB(ClampByte(RedOf(c) + delta), ClampByte(GreenOf(c) + delta), ClampByte(BlueOf(c) + delta));
}

int NormalizedStyle(int nStyle)
{
    // Zero, negatives and anything above 5 all become 2.
    return (nStyle < 1 || nStyle > 5) ? 2 : nStyle;
}

Palette PaletteOf(int nStyle)
{
    // Each palette lists normal back, active back and active bar in that order; the default case
    // covers 2 as well as every number normalised to 2.
    switch (NormalizedStyle(nStyle)) {
        case 1:
            return {RGB(96, 138, 204), RGB(20, 78, 170), RGB(170, 205, 245)};
        case 3:
            return {RGB(160, 155, 135), RGB(130, 125, 105), RGB(70, 70, 70)};
        case 4:
            return {RGB(135, 133, 150), RGB(105, 103, 125), RGB(35, 75, 150)};
        case 5:
            return {RGB(122, 122, 122), RGB(88, 88, 88), RGB(212, 212, 212)};
        default:
            return {RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)};
    }
}

Palette DarkLook()
{
    return {RGB(52, 52, 52), RGB(74, 74, 74), RGB(255, 255, 255)};
}

QString BadgeText(qint32 count)
{
    // E.g. 5 gives "5", 150 gives "99+", and 0 or any negative count gives an empty string.
    if (count >= 100) return QStringLiteral("99+");
    if (count < 1) return QString();
    return QString::number(count);
}

const std::vector<VocabularyEntry>& Vocabulary()
{
    // Position is the icon index (NUEVO 0 through AJUSTES 18), so reordering or inserting rows
    // changes which icon each key gets.
    static const std::vector<VocabularyEntry> table = {
        {"NUEVO", "Nuevo", "Crear nuevo"},
        {"BORRAR", "Borrar", "Borrar actual"},
        {"REPORTE", "Reporte", "Abrir reportes / impresiones"},
        {"CONSULTAR", "Consultar", "Consultar"},
        {"PLANILLA", "Planilla", "Abrir planilla"},
        {"CANCELAR", "Cancelar", "Cancelar edicion en curso"},
        {"GRABAR", "Grabar", "Grabar cambios"},
        {"CERRAR", "Cerrar", "Cerrar formulario"},
        {"CLIENTE", "Cliente", "Seleccionar cliente"},
        {"PEDIDO", "Pedido", "Facturar desde pedido"},
        {"REMITO", "Remito", "Facturar desde remito"},
        {"CAJERO", "Caja", "Opciones de caja"},
        {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
        {"IMPORTAR", "Importar", "Importar datos"},
        {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
        {"PANTALLA", "Pantalla", "Enviar a pantalla"},
        {"IMPRESORA", "Impresora", "Imprimir"},
        {"COMPARTIR", "Compartir", "Compartir"},
        {"AJUSTES", "Ajustes", "Ajustes"},
    };
    return table;
}

int BaseIconIndex(const QString& key, Version version)
{
    // Trimmed and upper-cased before the search, so " nuevo " gives 0; a blank key gives -1
    // without searching.
    const QString k = vb::Trim(key).toUpper();
    if (k.isEmpty()) return -1;
    const auto& vocabulary = Vocabulary();
    for (int i = 0; i < int(vocabulary.size()); ++i) {
        if (k == QLatin1String(vocabulary[i].key)) return i;
    }
    // Aliases resolve after the vocabulary: CONSULTA maps to CONSULTAR's 3 only for TBarRep, CAJA
    // to CAJERO's 11, the three below to UNIDADNEGOCIO's 12 and the IA spellings to PROCESARIA's
    // 14.
    if (k == QLatin1String("CONSULTA")) return version == Version::TBarRep ? 3 : -1;
    if (k == QLatin1String("CAJA")) return 11;
    if (k == QLatin1String("UNIDAD DE NEGOCIO") || k == QLatin1String("CAMBIAR") ||
        k == QLatin1String("CHANGE"))
        return 12;
    if (k == QLatin1String("PROCESAR IA") || k == QLatin1String("PROCESAR CON IA") ||
        k == QLatin1String("PROCESAR CON I.A."))
        return 14;
    return -1;
}

bool IsStandardKey(const QString& key)
{
    static const QStringList standard = {QStringLiteral("NUEVO"),    QStringLiteral("BORRAR"),
                                         QStringLiteral("REPORTE"),  QStringLiteral("CONSULTAR"),
                                         QStringLiteral("CANCELAR"), QStringLiteral("GRABAR"),
                                         QStringLiteral("CERRAR")};
    // Only these seven keys count, so PLANILLA and the other vocabulary keys are not standard
    // here.
    return standard.contains(vb::Trim(key).toUpper());
}

std::vector<SetRow> ReportSet(Version version)
{
    // TBarRep labels the sharing item "Mensaje"; the key stays COMPARTIR in both versions.
    const QString share =
        version == Version::TBarRep ? QStringLiteral("Mensaje") : QStringLiteral("Compartir");
    // Icon indexes 15, 16, 3, 17 and 7 are the Vocabulary positions of PANTALLA, IMPRESORA,
    // CONSULTAR, COMPARTIR and CERRAR.
    return {
        {QStringLiteral("PANTALLA"), QStringLiteral("Pantalla"), QStringLiteral("Enviar a pantalla"), 15},
        {QStringLiteral("IMPRESORA"), QStringLiteral("Impresora"), QStringLiteral("Imprimir"), 16},
        {QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"), QStringLiteral("Consultar"), 3},
        {QStringLiteral("COMPARTIR"), share, share, 17},
        {QStringLiteral("CERRAR"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar formulario"), 7},
    };
}

std::vector<SetRow> SampleSet()
{
    // None of these keys has a built-in icon, so every row carries -1.
    return {
        {QStringLiteral("FILES"), QStringLiteral("Files"), QStringLiteral("Explorador"), -1},
        {QStringLiteral("SEARCH"), QStringLiteral("Search"), QStringLiteral("Busqueda"), -1},
        {QStringLiteral("GIT"), QStringLiteral("Source"), QStringLiteral("Control de codigo"), -1},
        {QStringLiteral("RUN"), QStringLiteral("Run"), QStringLiteral("Run y debug"), -1},
        {QStringLiteral("EXT"), QStringLiteral("Ext"), QStringLiteral("Extensiones"), -1},
        {QStringLiteral("AI"), QStringLiteral("AI"), QStringLiteral("Asistente"), -1},
    };
}

const std::vector<KeyStateRow>& KeyStateRows()
{
    // Used in this order for both reading and writing; "Consulta" and "consultar" both target
    // CONSULTAR, while CAJA, CAMBIAR, CHANGE and CAUS are not Vocabulary keys and keep entries of
    // their own.
    static const std::vector<KeyStateRow> rows = {
        {"Nuevo", "NUEVO", true},
        {"Borrar", "BORRAR", true},
        {"Reporte", "REPORTE", true},
        {"Consulta", "CONSULTAR", false},
        {"consultar", "CONSULTAR", true},
        {"Planilla", "PLANILLA", true},
        {"Cancelar", "CANCELAR", true},
        {"Grabar", "GRABAR", true},
        {"Cerrar", "CERRAR", true},
        {"Cliente", "CLIENTE", true},
        {"Pedido", "PEDIDO", true},
        {"Remito", "REMITO", true},
        {"Cajero", "CAJERO", true},
        {"Caja", "CAJA", true},
        {"UnidadNegocio", "UNIDADNEGOCIO", true},
        {"Importar", "IMPORTAR", true},
        {"ProcesarIA", "PROCESARIA", true},
        {"Pantalla", "PANTALLA", true},
        {"Impresora", "IMPRESORA", true},
        {"Compartir", "COMPARTIR", true},
        {"Ajustes", "AJUSTES", true},
        {"Cambiar", "CAMBIAR", true},
        {"Change", "CHANGE", true},
        {"Caus", "CAUS", true},
    };
    return rows;
}

QString StandardKeyOfKeyCode(int keyCode)
{
    // Only these seven codes map; F1 (112), Enter (13), letters and every other code give an empty
    // string.
    switch (keyCode) {
        case 27:
            return QStringLiteral("CANCELAR");
        case 113:
            return QStringLiteral("GRABAR");
        case 114:
            return QStringLiteral("NUEVO");
        case 115:
            return QStringLiteral("REPORTE");
        case 116:
            return QStringLiteral("CONSULTAR");
        case 117:
            return QStringLiteral("PLANILLA");
        case 121:
            return QStringLiteral("BORRAR");
        default:
            return QString();
    }
}

}  // namespace commandbar

namespace commandbar {

// Doubles plus one until n fits: capacity 18 and n 40 go 18 to 37 to 75. When n is already within
// capacity it comes back unchanged.
std::optional<int> GrownCapacity(int capacity, int n)
{
    int upper = capacity;
    while (upper < n) {
        const int next = 2 * upper + 1;
        // A step past 32767 gives no result at all, not the last size that fit.
        if (next > 32767) return std::nullopt;
        upper = next;
    }
    return upper;
}

int VbKeyCode(int qtKey)
{
    if (qtKey == Qt::Key_Escape) return 27;
    // Qt's F1..F12 values are consecutive, so the offset from Key_F1 yields 112..123.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return 13;
    // Qt's values for A..Z and 0..9 equal their ASCII codes, which match VB's, so they pass
    // through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    return 0;
}

}  // namespace commandbar
