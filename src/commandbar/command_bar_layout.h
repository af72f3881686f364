#pragma once
// Where the command bar puts things, computed in twips without any widget: the cells of a row or
// a column, the separator band, each item's caption, active bar, badge and icon box, the caption
// shortened with "..." and the fitting of an icon into its box. The bar feeds it its present
// state and text measures and draws what comes back.

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "platform/runtime/vb_runtime.h"

namespace commandbar {

// The program's twips-to-pixel ratio as a double, for the bar's fractional twips arithmetic.
constexpr double kTwipsPerPixelX = vb::kTwipsPerPixel;

int RoundHalfEven(double v);

struct RectT {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const RectT&) const = default;
};

struct LayoutSlotInput {
    QString key;
    bool visible = false;
};

struct BarLayoutInput {
    bool utilNet = false;
    double innerWidth = 0;
    double innerHeight = 0;
    double cell0Width = 840;  // present size of the first cell
    double cell0Height = 720;
    double itemHeight = 0;  // UtilNet only
    double itemGap = 0;     // UtilNet only
    double topOffset = 10;
    double groupGap = 0;
    QString groupBreakTag;
    bool showCaptions = true;
    bool horizontal = false;
    bool autoOrientacion = true;
    int lastSlot = 18;                   // TBarRep 18, UtilNet mCapacity
    std::vector<LayoutSlotInput> items;  // slots 0 .. mCount - 1
};

struct PlacedCell {
    int slot = -1;
    RectT cell;
};

struct BarLayout {
    bool horizontal = true;
    std::optional<RectT> band;       // separator band
    std::vector<PlacedCell> placed;  // in slot order; other slots are hidden
};

// How many of the items take part in the layout (the visible ones).
int VisibleItemCount(const std::vector<LayoutSlotInput>& items);
BarLayout ComputeBarLayout(const BarLayoutInput& in);

using TextWidthFn = std::function<double(const QString&)>;

struct ItemLayoutInput {
    bool utilNet = false;
    RectT cell;
    double agHeight = 0;  // height of "Ag" in the caption font, twips
    QString caption;
    bool showCaptions = true;
    qint32 badge = 0;
    bool attention = false;
    TextWidthFn textWidth;
};

struct ItemLayout {
    RectT caption;
    QString captionText;  // fitted, blanks as no-break spaces
    bool captionVisible = true;
    RectT bar;
    RectT badge;
    bool badgeVisible = false;
    RectT icon;
};

ItemLayout ComputeItemLayout(const ItemLayoutInput& in);
// The width a caption may take under a cell: its label is as wide as the cell, less 20 twips.
double CaptionTextWidth(double cellWidth);

// The caption as the bar shows it: blanks trimmed at both ends, each line break a blank.
QString CleanCaption(const QString& text);
// The caption cleaned of line breaks and shortened with "..." to the width.
QString FitCaption(const QString& text, double maxWidth, const TextWidthFn& textWidth);

// The face the bar's captions are drawn in. The cells were sized for the workstation's face, and
// the stand-in for a face this machine lacks may be much wider: the captions the forms give
// ("Consultar", "Impresora", "Whatsapp") would then lose their ends to "...". Of the candidate
// faces, in order of preference, the first in which every caption fits the width whole; when
// none keeps them all, the first of those that keep the most.
struct CaptionToFit {
    QString text;
    double pointSize = 9;
};
// Width in twips of a text in candidate face `face` at the point size.
using FaceTextWidthFn = std::function<double(int face, double pointSize, const QString& text)>;
int ChooseCaptionFace(int faceCount, const std::vector<CaptionToFit>& captions, double maxWidth,
                      const FaceTextWidthFn& textWidth);

// Shrink-only fit of a w x h pixel image into a box (the icon render's PNG path).
struct IconFit {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const IconFit&) const = default;
};
std::optional<IconFit> FitIconPixels(int imageW, int imageH, int boxW, int boxH, int targetW, int targetH,
                                     int dx = 0, int dy = 0);

}  // namespace commandbar
