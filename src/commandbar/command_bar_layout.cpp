/*
 * Computes the command bar's geometry in twips as plain values, with no widget. ComputeBarLayout
 * places the visible item cells in a row or a column and sets the separator band beyond them.
 * ComputeItemLayout then derives each cell's caption, side bar, badge and icon rectangles. It
 * shortens the caption through FitCaption, which measures with a caller-supplied width function.
 * ChooseCaptionFace ranks font faces by how many captions fit whole, and FitIconPixels shrinks an
 * image into a box, so all text measuring comes from the caller.
 */
#include "commandbar/command_bar_layout.h"

#include <cmath>

#include "platform/runtime/vb_runtime.h"

namespace commandbar {

int RoundHalfEven(double v)
{
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even:
    // 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

int VisibleItemCount(const std::vector<LayoutSlotInput>& items)
{
    int n = 0;
    for (const auto& item : items) n += item.visible ? 1 : 0;
    return n;
}

BarLayout ComputeBarLayout(const BarLayoutInput& in)
{
    BarLayout out;
    // A non-positive first-cell size falls back to 540 x 480. Every placed cell gets this one
    // size.
    double w = in.cell0Width > 0 ? in.cell0Width : 540;
    double h = in.cell0Height > 0 ? in.cell0Height : 480;
    // On UtilNet, a positive item height replaces the cell height.
    if (in.utilNet && in.itemHeight > 0) h = in.itemHeight;
    // The row sits 60 twips above the top offset; with the default offset of 10 that is -50.
    const double rowTop = in.topOffset - 60;
    // In automatic mode the bar is a row when the area is at least as wide as it is tall.
    out.horizontal = in.autoOrientacion ? in.innerWidth >= in.innerHeight : in.horizontal;

    if (out.horizontal) {
        // A row's band is everything below 975 twips; a column's band is everything right of 1020.
        // Smaller areas get no band.
        if (in.innerHeight > 975) out.band = RectT{0, 975, in.innerWidth, in.innerHeight - 975};
    } else if (in.innerWidth > 1020) {
        out.band = RectT{1020, 0, in.innerWidth - 1020, in.innerHeight};
    }

    double x = 120;
    double y = in.topOffset + 80;
    double step = 0;
    if (!out.horizontal) {
        double gap = 20;
        if (!in.utilNet || in.showCaptions) {
            const int n = VisibleItemCount(in.items);
            if (n > 1) {
                // The gap can only shrink from 20, and never below 0. With height 4500, offset 10,
                // n = 4 and h = 720: (4500 - 60 - 90 - 2880 - 1600) / 3 = -43.3, which is then
                // clamped to 0.
                const double g = (in.innerHeight - 60 - (in.topOffset + 80) - n * h - n * 400.0) / (n - 1);
                if (g < gap) gap = g;
                if (gap < 0) gap = 0;
            }
        }
        // Outside UtilNet the step is 400 plus the gap. On UtilNet without captions it is only the
        // item gap.
        if (!in.utilNet)
            step = 400 + gap;
        else
            step = in.showCaptions ? 400 + gap + in.itemGap : in.itemGap;
    }

    const QString groupKey = vb::Trim(in.groupBreakTag).toUpper();
    const int count = int(in.items.size());
    // Slots past lastSlot or past the list are never placed. Hidden slots are skipped without
    // leaving a hole.
    for (int i = 0; i <= in.lastSlot && i < count; ++i) {
        if (!in.items[i].visible) continue;
        PlacedCell placed;
        placed.slot = i;
        // A row keeps y at rowTop and moves x; a column keeps x at 120 and moves y.
        placed.cell = out.horizontal ? RectT{x, rowTop, w, h} : RectT{120, y, w, h};
        out.placed.push_back(placed);
        if (out.horizontal)
            x += w + 120 + (in.utilNet ? in.itemGap : 0);
        else
            y += h + step;
        // After the item whose key equals the trimmed break tag (case ignored), the group gap is
        // added once.
        if (in.groupGap > 0 && !groupKey.isEmpty() && in.items[i].key.toUpper() == groupKey) {
            if (out.horizontal)
                x += in.groupGap;
            else
                y += in.groupGap;
        }
    }
    return out;
}

QString CleanCaption(const QString& text)
{
    QString s = vb::Trim(text);
    s.replace(QChar(13), QChar(' '));
    s.replace(QChar(10), QChar(' '));
    return s;
}

QString FitCaption(const QString& text, double maxWidth, const TextWidthFn& textWidth)
{
    const QString s = CleanCaption(text);
    if (s.isEmpty()) return QString();
    // Text that fits is returned unchanged, with no "...".
    if (textWidth(s) <= maxWidth) return s;
    // The longest prefix is tried first, one character shorter each time. "Impresora" tries
    // "Impresora...", then "Impresor...", and so on down to "I...", then a bare "...".
    for (int n = int(s.size()); n >= 1; --n) {
        const QString t = s.left(n) + QStringLiteral("...");
        if (textWidth(t) <= maxWidth) return t;
    }
    return QStringLiteral("...");
}

int ChooseCaptionFace(int faceCount, const std::vector<CaptionToFit>& captions, double maxWidth,
                      const FaceTextWidthFn& textWidth)
{
    int best = 0;
    // Starting at -1 lets face 0 win when no caption fits in any face. With faceCount 0 the result
    // is still 0.
    int bestWhole = -1;
    for (int face = 0; face < faceCount; ++face) {
        int whole = 0;
        for (const CaptionToFit& c : captions) {
            const QString s = CleanCaption(c.text);
            // A blank caption counts as fitting in every face.
            whole += (s.isEmpty() || textWidth(face, c.pointSize, s) <= maxWidth) ? 1 : 0;
        }
        if (whole > bestWhole) {
            best = face;
            bestWhole = whole;
        }
        // The first face in which every caption fits ends the search.
        if (whole == int(captions.size())) break;
    }
    return best;
}

double CaptionTextWidth(double cellWidth)
{
    return cellWidth - 20;
}

ItemLayout ComputeItemLayout(const ItemLayoutInput& in)
{
    ItemLayout out;
    const RectT& c = in.cell;
    // The caption box is the font's "Ag" height plus 45, but never less than 400 twips.
    double ch = in.agHeight + 45;
    if (ch < 400) ch = 400;
    // A UtilNet caption starts 10 twips below the cell; otherwise it overlaps the cell's bottom by
    // 12.
    out.caption = RectT{c.left, in.utilNet ? c.bottom() + 10 : c.bottom() - 12, c.width, ch};
    out.captionText = FitCaption(in.caption, CaptionTextWidth(out.caption.width), in.textWidth);
    // No-break spaces keep the fitted caption on one line when it is drawn.
    out.captionText.replace(QChar(' '), QChar(160));
    out.captionVisible = in.showCaptions;
    // The side bar is 60 wide, 80 twips left of the cell, and runs from the cell top to the
    // caption bottom.
    out.bar = RectT{c.left - 80, c.top, 60, out.caption.bottom() - c.top};
    out.badge = RectT{c.right() - 315, c.top + 75, 240, 225};
    // This smaller box only replaces the default; the badge stays hidden because the count is not
    // positive.
    if (in.utilNet && in.badge <= 0 && in.attention) out.badge = RectT{c.right() - 210, c.top + 60, 180, 180};
    out.badgeVisible = in.badge > 0;
    out.icon = c;
    return out;
}

std::optional<IconFit> FitIconPixels(int imageW, int imageH, int boxW, int boxH, int targetW, int targetH,
                                     int dx, int dy)
{
    // An empty image has no fit.
    if (imageW <= 0 || imageH <= 0) return std::nullopt;
    // A target below 1 means the whole box. This default is taken before the box itself is
    // checked.
    if (targetW < 1) targetW = boxW;
    if (targetH < 1) targetH = boxH;
    if (boxW <= 0 || boxH <= 0) return std::nullopt;
    double dw = imageW;
    double dh = imageH;
    // Shrink only. A 64 x 32 image with a 32 x 32 target gets r = 0.5 and becomes 32 x 16. Centred
    // in a 48 x 48 box, x = 8 and y = 16.
    if (targetW < imageW || targetH < imageH) {
        double r = double(targetW) / imageW;
        if (imageH * r > targetH) r = double(targetH) / imageH;
        dw = RoundHalfEven(imageW * r);
        dh = RoundHalfEven(imageH * r);
    }
    IconFit fit;
    fit.width = std::max(1, int(dw));
    fit.height = std::max(1, int(dh));
    // Integer halving centres the image, the pixel offsets are added, and the result is clamped so
    // it never goes left of or above the box.
    fit.x = std::max(0, (boxW - fit.width) / 2 + dx);
    fit.y = std::max(0, (boxH - fit.height) / 2 + dy);
    return fit;
}

}  // namespace commandbar
