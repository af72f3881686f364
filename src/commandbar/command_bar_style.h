#pragma once
// The command bar's fixed vocabulary and colours, kept free of widgets so that the look and the
// key handling can be checked without a window: the palettes, the shade arithmetic, the standard
// items with their built-in icon indexes, the ready-made item sets and the keyboard mapping.

#include <optional>
#include <vector>

#include <QString>

namespace commandbar {

// A colour as the suite keeps it: red in the lowest byte, then green, then blue.
using VbColor = qint32;
constexpr VbColor RGB(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}
int RedOf(VbColor c);
int GreenOf(VbColor c);
int BlueOf(VbColor c);

int ClampByte(int v);
VbColor ShadeColor(VbColor c, int delta);

struct Palette {
    VbColor normalBack;
    VbColor activeBack;
    VbColor activeBar;
};
// Palettes 1 to 5; any other number gives palette 2.
int NormalizedStyle(int nStyle);
Palette PaletteOf(int nStyle);
Palette DarkLook();  // AplicarEstiloVSCode

// Fixed colours of the painting.
constexpr VbColor kCaptionNormal = RGB(255, 255, 255);
constexpr VbColor kCaptionActive = RGB(250, 250, 250);
constexpr VbColor kCaptionUnusable = RGB(138, 138, 138);
constexpr VbColor kBadgeText = RGB(255, 255, 255);
constexpr VbColor kBadgeTextUnusable = RGB(120, 120, 120);
constexpr VbColor kBadgeBack = RGB(0, 120, 215);
constexpr VbColor kCheckFrame = RGB(238, 238, 238);
constexpr VbColor kTickHighlight = RGB(255, 255, 255);
constexpr VbColor kAttentionDefault = RGB(220, 64, 64);

// Badge text: "99+" from 100 on, nothing below 1.
QString BadgeText(qint32 count);

enum class Version { TBarRep, UtilNet };

// The 19 standard items: index = built-in icon index.
struct VocabularyEntry {
    const char* key;
    const char* caption;
    const char* toolTip;
};
const std::vector<VocabularyEntry>& Vocabulary();
// Built-in icon index of a key or alias (trimmed, capitals ignored); -1 for none. "CONSULTA" is an
// alias of TBarRep only.
int BaseIconIndex(const QString& key, Version version);
bool IsStandardKey(const QString& key);

struct SetRow {
    QString key;
    QString caption;
    QString toolTip;
    int iconIndex;  // -1: none
};
std::vector<SetRow> ReportSet(Version version);  // LoadDefaultItemsReportes
std::vector<SetRow> SampleSet();                 // LoadVSCodeSample

// The per-key properties: prefix (property and saved-entry name) and item key, in interface order.
struct KeyStateRow {
    const char* prefix;
    const char* key;
    bool inUtilNetTable;  // "Consulta" is saved by TBarRep only
};
const std::vector<KeyStateRow>& KeyStateRows();

// KeyAnalisis: the standard key of a VB key code (27 Esc, 113-117 F2-F6, 121 F10); "" for others.
QString StandardKeyOfKeyCode(int keyCode);

}  // namespace commandbar

namespace commandbar {
// UtilNet's slot growth: the highest slot after growing from `capacity` so that slot n exists
// (18, 37, 75, 151 ...); nothing when the step passes the 16-bit slot numbers.
std::optional<int> GrownCapacity(int capacity, int n);
// VB key code of a Qt key (Esc 27, F1..F12 112..123, letters and digits as ASCII); 0 for others.
int VbKeyCode(int qtKey);
}  // namespace commandbar
