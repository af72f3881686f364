// The bar on screen: layout glue, painting in the palette colours, icons from the image folder,
// the check box and attention mark, and the mouse.

#include <algorithm>

#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "commandbar/command_bar.h"
#include "commandbar/command_bar_icons.h"
#include "platform/runtime/vb_runtime.h"

namespace commandbar {
namespace {

// The category's default threshold is warning, so WriteLog's debug lines appear only when the
// category is enabled for debug.
Q_LOGGING_CATEGORY(lcItemImages, "saldos.commandbar.icons", QtWarningMsg)

QColor ToQColor(VbColor c)
{
    // Only the red, green and blue parts are used; the colour is always opaque.
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QRectF ToPixels(const RectT& r)
{
    // One ratio serves both axes.
    return QRectF(r.left / kTwipsPerPixelX, r.top / kTwipsPerPixelX, r.width / kTwipsPerPixelX,
                  r.height / kTwipsPerPixelX);
}

QPointF ToPixels(double x, double y)
{
    return QPointF(x / kTwipsPerPixelX, y / kTwipsPerPixelX);
}

bool Contains(const RectT& r, double x, double y)
{
    // Half-open: a point on the right or bottom edge is outside, so neighbouring cells never both
    // claim it.
    return x >= r.left && x < r.right() && y >= r.top && y < r.bottom();
}

}  // namespace

// --- layout glue ----------------------------------------------------------------------------------

void CommandBar::Relayout()
{
    // During a batch (nesting above 0) the layout is only flagged and not computed.
    if (updateNesting_ > 0) {
        relayoutPending_ = true;
        return;
    }
    ++relayoutCount_;
    BarLayoutInput in;
    in.utilNet = utilNet();
    in.innerWidth = width() * kTwipsPerPixelX;
    in.innerHeight = height() * kTwipsPerPixelX;
    in.cell0Width = cell0Width_;
    in.cell0Height = cell0Height_;
    in.itemHeight = itemHeight_;
    in.itemGap = itemGap_;
    in.topOffset = topOffset_;
    in.groupGap = groupGap_;
    in.groupBreakTag = groupBreakTag_;
    in.showCaptions = showCaptions_;
    in.horizontal = horizontal_;
    in.autoOrientacion = autoOrientacion_;
    in.lastSlot = lastSlot();
    // Only the first mCount_ slots are passed in; ComputeBarLayout also stops at lastSlot.
    for (int i = 0; i < mCount_; ++i)
        in.items.push_back({slots_[size_t(i)].mKey, slots_[size_t(i)].mVisible});
    // Kept for paintEvent's band and for the geometry that painting and hit tests read.
    lastLayout_ = ComputeBarLayout(in);
    // Cleared first, so slots the new layout leaves out are neither drawn nor hit.
    for (auto& s : slots_) s.placed = false;
    if (!lastLayout_.placed.empty())
        ChooseCaptionFaceFor(CaptionTextWidth(lastLayout_.placed.front().cell.width));
    for (const auto& placed : lastLayout_.placed) {
        ItemSlot& s = slots_[size_t(placed.slot)];
        s.placed = true;
        // The cell is the input LayoutItem reads; ComputeItemLayout then replaces the whole
        // geometry.
        s.geo.icon = placed.cell;
        if (placed.slot == 0) {
            // Slot 0's cell size is fed back as the next layout's size for every cell.
            cell0Width_ = placed.cell.width;
            cell0Height_ = placed.cell.height;
        }
        LayoutItem(placed.slot);
    }
    update();
}

double CommandBar::CaptionPointSize(int slot) const
{
    // Outside UtilNet this is always 9 pt. On UtilNet, an item without an icon gets 2 pt more, so
    // a base of 9 gives 11.
    if (!utilNet()) return 9;
    const double base = baseCaptionSize_ > 0 ? baseCaptionSize_ : 9;
    return ItemHasIcon(slot) ? base : base + 2;
}

double CommandBar::TextWidthTwips(const QFont& font, const QString& text) const
{
    // The pixel advance is turned into twips with the same ratio used everywhere else.
    return QFontMetricsF(font).horizontalAdvance(text) * kTwipsPerPixelX;
}

QFont CommandBar::CaptionFont(int slot) const
{
    QFont font = captionFont_;
    font.setPointSizeF(CaptionPointSize(slot));
    // Captions are never bold or italic, whatever captionFont_ carries.
    font.setBold(false);
    font.setItalic(false);
    return font;
}

void CommandBar::ChooseCaptionFaceFor(double captionWidth)
{
    std::vector<CaptionToFit> captions;
    for (const auto& placed : lastLayout_.placed)
        captions.push_back({slots_[size_t(placed.slot)].mCaption, CaptionPointSize(placed.slot)});
    const int face = ChooseCaptionFace(int(captionFaces_.size()), captions, captionWidth,
                                       [this](int f, double pointSize, const QString& text) {
                                           QFont font(captionFaces_[f]);
                                           font.setPointSizeF(pointSize);
                                           return TextWidthTwips(font, text);
                                       });
    // With an empty face list the chooser returns 0, which fails this test, so the font stays as
    // it was.
    if (face < captionFaces_.size()) captionFont_ = QFont(captionFaces_[face]);
}

void CommandBar::LayoutItem(int slot)
{
    // An unplaced slot is skipped, because its cell would be stale.
    if (slot < 0 || slot >= mCount_ || !slots_[size_t(slot)].placed) return;
    ItemSlot& s = slots_[size_t(slot)];
    const QFont font = CaptionFont(slot);
    ItemLayoutInput in;
    in.utilNet = utilNet();
    in.cell = s.geo.icon;
    // The font's line height stands in for the height of "Ag".
    in.agHeight = QFontMetricsF(font).height() * kTwipsPerPixelX;
    in.caption = s.mCaption;
    in.showCaptions = showCaptions_;
    in.badge = s.mBadge;
    // Attention counts only on UtilNet.
    in.attention = utilNet() && s.mAttention;
    // The font is captured by value, so the callback measures in this slot's caption font.
    in.textWidth = [this, font](const QString& text) { return TextWidthTwips(font, text); };
    s.geo = ComputeItemLayout(in);
    update();
}

void CommandBar::RepaintItem(int slot)
{
    // Hidden slots are not laid out again.
    if (slot < 0 || slot >= mCount_ || !slots_[size_t(slot)].mVisible) return;
    LayoutItem(slot);
}

bool CommandBar::ItemHasIcon(int slot) const
{
    if (slot < 0 || slot >= mCount_) return false;
    // A slot has an icon when a PNG was found or its key has a built-in picture for this version.
    return slots_[size_t(slot)].mHasImage || BaseIconIndex(slots_[size_t(slot)].mKey, version_) >= 0;
}

// --- icons ----------------------------------------------------------------------------------------

QString CommandBar::ResolveImageFolder() const
{
    return ResolveImageFolderFor(imageFolder_);
}

void CommandBar::LoadItemImage(int slot)
{
    if (slot < 0 || slot >= mCount_) return;
    ItemSlot& s = slots_[size_t(slot)];
    const QString path = vb::Trim(s.mImgNormal);
    const QString tag = QStringLiteral("Tag=") + s.mKey;
    // A missing path and a path that is not a file both fall back to the built-in picture. Only an
    // existing file sets mHasImage.
    if (path.isEmpty()) {
        s.mHasImage = false;
        UseBaseIcon(slot);
        WriteLog(tag + QStringLiteral(" sin PNG. Se usa icono base."));
    } else if (!QFileInfo(path).isFile()) {
        s.mHasImage = false;
        UseBaseIcon(slot);
        WriteLog(tag + QStringLiteral(" PNG inexistente: ") + path + QStringLiteral(" | Se usa icono base."));
    } else {
        // The image is drawn from its file at each render; the cell shows no picture of its own.
        s.mHasImage = true;
        // The cached picture is dropped because PaintItem draws it only for slots without a file
        // image.
        s.picture = QImage();
        WriteLog(tag + QStringLiteral(" PNG cargado: ") + path);
    }
    update();
}

void CommandBar::UseBaseIcon(int slot)
{
    // This is bounded by lastSlot, not by mCount_.
    if (slot < 0 || slot > lastSlot()) return;
    if (!mBasePicLoaded_) CacheBasePictures();
    int index = BaseIconIndex(slots_[size_t(slot)].mKey, version_);
    // An unknown key falls back to the slot's own index: slot 3 with an unknown key gets built-in
    // picture 3.
    if (index < 0) index = slot;
    // Past the 19 built-in pictures the cell keeps the picture it had.
    if (index >= int(mBasePic_.size())) return;
    slots_[size_t(slot)].picture = mBasePic_[size_t(index)];
}

void CommandBar::WriteLog(const QString& text) const
{
    qCDebug(lcItemImages).noquote() << text;
}

void CommandBar::RefreshIcons()
{
    // The folder is resolved once and shared by every slot.
    const QString folder = ResolveImageFolder();
    for (int i = 0; i < mCount_; ++i) {
        SetImagePaths(i, folder);
        LoadItemImage(i);
    }
    // The relayout follows loading because ItemHasIcon, and with it the UtilNet caption size, may
    // have changed.
    Relayout();
}

void CommandBar::SetImagePaths(int slot, const QString& folder)
{
    ItemSlot& s = slots_[size_t(slot)];
    // The key is upper-cased to match the "KEY.png" naming; the lookup itself ignores case.
    const QString key = s.mKey.toUpper();
    s.mImgNormal = ImageFilePath(folder, key);
    s.mImgOver = StateImageFilePath(folder, key, QStringLiteral("over"));
    s.mImgDis = StateImageFilePath(folder, key, QStringLiteral("dis"));
}

void CommandBar::LoadIconsFromFolder(const QString& zFolder)
{
    // An absent folder is still stored; ResolveImageFolderFor falls back from it on each refresh.
    imageFolder_ = FolderWithBackslash(zFolder);
    RefreshIcons();
}

QString CommandBar::CurrentImageFile(int slot) const
{
    if (slot < 0 || slot >= mCount_) return QString();
    const ItemSlot& s = slots_[size_t(slot)];
    // A disabled bar makes every item unusable.
    const bool usable = s.mEnabled && barEnabled_;
    // An unusable item uses the _dis file, and a usable hovered or active item uses the _over
    // file. Otherwise, or when that file is missing, the normal file is used: a disabled item
    // without a _dis file shows its normal picture.
    if (!s.mImgDis.isEmpty() && !usable) return s.mImgDis;
    if (!s.mImgOver.isEmpty() && usable && (slot == mHover_ || slot == mActive_)) return s.mImgOver;
    return s.mImgNormal;
}

// --- painting -------------------------------------------------------------------------------------

ItemLook CommandBar::LookOf(int slot) const
{
    // at() throws on a slot outside the list.
    const ItemSlot& s = slots_.at(size_t(slot));
    ItemLook look{};
    look.checkable = CheckableAt(slot);
    look.checked = look.checkable && CheckedAt(slot);
    const bool usable = s.mEnabled && barEnabled_;
    // A checkable item never takes the active look.
    const bool active = slot == mActive_ && !look.checkable;
    look.back = normalBackColor_;
    // Style 5 darkens the active item by 20. An unusable item's shade of -6 is applied afterwards
    // and overrides it.
    if (estilo_ == 5 && active) look.back = ShadeColor(normalBackColor_, -20);
    if (!usable) look.back = ShadeColor(normalBackColor_, -6);
    look.captionColor = !usable ? kCaptionUnusable : (active ? kCaptionActive : kCaptionNormal);
    look.badgeText = usable ? kBadgeText : kBadgeTextUnusable;
    // The attention colour reaches the badge only on UtilNet, with attention set and a positive
    // count.
    look.badgeBack = (utilNet() && s.mAttention && s.mBadge > 0) ? s.mAttentionColor : kBadgeBack;
    return look;
}

void CommandBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The relayout's background and separator band.
    p.fillRect(rect(), ToQColor(normalBackColor_));
    if (lastLayout_.band) p.fillRect(ToPixels(*lastLayout_.band), ToQColor(SeparatorColor()));
    // Each placed item as it is painted and laid out: the cell, over it the icon, the check box
    // and the attention mark, then the caption and the badge on top.
    for (int i = 0; i < mCount_ && i <= lastSlot(); ++i) {
        if (!slots_[size_t(i)].placed) continue;
        PaintItem(p, i);
        // The background is computed once and shared by the check area and the attention mark.
        const VbColor back = LookOf(i).back;
        RenderIcon(p, i);
        DrawCheckGlyph(p, i, back);
        DrawAttentionMark(p, i, back);
        DrawCaption(p, i);
        DrawBadge(p, i);
    }
}

void CommandBar::PaintItem(QPainter& p, int slot)
{
    if (slot < 0 || slot >= mCount_ || !slots_[size_t(slot)].placed) return;
    const ItemSlot& s = slots_[size_t(slot)];
    const RectT& cell = s.geo.icon;
    p.fillRect(ToPixels(cell), ToQColor(LookOf(slot).back));
    // The built-in picture is drawn only when no file image exists. It is drawn at its natural
    // size from the cell's top-left, clipped so a larger picture cannot spill out.
    if (!s.mHasImage && !s.picture.isNull()) {
        p.save();
        p.setClipRect(ToPixels(cell));
        p.drawImage(ToPixels(cell.left, cell.top), s.picture);
        p.restore();
    }
}

int CommandBar::IconOffsetX(const QString&)
{
    return 0;
}

int CommandBar::IconOffsetY(const QString&)
{
    return 0;
}

double CommandBar::IconScale(const QString&)
{
    return 1.0;
}

void CommandBar::RenderIcon(QPainter& p, int slot)
{
    if (slot < 0 || slot >= mCount_ || !slots_[size_t(slot)].mHasImage || !slots_[size_t(slot)].placed)
        return;
    const ItemSlot& s = slots_[size_t(slot)];
    // The icon's target side in pixels is iconPx_ times the key's scale.
    const double size = iconPx_ * IconScale(s.mKey);
    const int dx = IconOffsetX(s.mKey);
    const int dy = IconOffsetY(s.mKey);
    QString file = CurrentImageFile(slot);
    if (file.isEmpty()) file = s.mImgNormal;
    if (file.isEmpty()) return;
    // The pixel size is rounded half to even before conversion: 31.5 px becomes 32 px, then twips.
    const double side = PixelsToTwips(RoundHalfEven(size));
    // A PNG name that DrawPngIcon cannot draw falls through to the general loader below.
    if (vb::Trim(file).toLower().endsWith(QLatin1String(".png")) && DrawPngIcon(p, slot, file, side, side))
        return;

    // Any other picture: fitted in twips, shrunk only.
    const QImage picture = LoadPictureFile(file);
    if (picture.isNull()) return;
    const float pw = float(PixelsToTwips(picture.width()));
    const float ph = float(PixelsToTwips(picture.height()));
    if (pw <= 0 || ph <= 0) return;
    const RectT& cell = s.geo.icon;
    // A side of 0 lets the cell itself bound the picture.
    const float bw = side > 0 ? float(side) : float(cell.width);
    const float bh = side > 0 ? float(side) : float(cell.height);
    float dw = pw;
    float dh = ph;
    // Shrink only: 960 x 480 twips into a 480 side gives r = 0.5 and draws 480 x 240.
    if (pw > bw || ph > bh) {
        float r = bw / pw;
        if (ph * r > bh) r = bh / ph;
        dw = pw * r;
        dh = ph * r;
    }
    // The picture is centred in the cell, not in the side box. Pixel offsets are turned into
    // twips, and the result is clamped to the cell's left and top.
    const double x = std::max(0.0, (cell.width - dw) / 2 + PixelsToTwips(dx));
    const double y = std::max(0.0, (cell.height - dh) / 2 + PixelsToTwips(dy));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(
        QRectF(ToPixels(cell.left + x, cell.top + y), QSizeF(dw / kTwipsPerPixelX, dh / kTwipsPerPixelX)),
        picture);
    p.restore();
}

bool CommandBar::DrawPngIcon(QPainter& p, int slot, const QString& file, double w, double h)
{
    // A missing file returns false, so RenderIcon tries the general loader.
    if (slot < 0 || slot > lastSlot() || !QFileInfo(file).isFile()) return false;
    const ItemSlot& s = slots_[size_t(slot)];
    const QImage image(file);
    if (image.isNull()) return false;
    const RectT& cell = s.geo.icon;
    // Cell, target and offsets all go in as pixels, so the fit comes back in pixels relative to
    // the cell.
    const auto fit =
        FitIconPixels(image.width(), image.height(), TwipsToPixels(cell.width), TwipsToPixels(cell.height),
                      TwipsToPixels(w), TwipsToPixels(h), IconOffsetX(s.mKey), IconOffsetY(s.mKey));
    if (!fit) return false;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF origin = ToPixels(cell.left, cell.top);
    // The fit's pixel offsets are added to the cell origin, which is already converted to pixels.
    p.drawImage(QRectF(origin.x() + fit->x, origin.y() + fit->y, fit->width, fit->height), image);
    p.restore();
    return true;
}

void CommandBar::DrawCheckGlyph(QPainter& p, int slot, VbColor b)
{
    if (slot < 0 || slot >= mCount_ || !slots_[size_t(slot)].placed) return;
    const ItemSlot& s = slots_[size_t(slot)];
    const QString key = s.mKey.toUpper();
    const bool checkable = CheckableAt(slot);
    // On UtilNet only checkable items get a check area. Elsewhere only IMPRESORA and COMPARTIR get
    // one, even when not checkable.
    if (utilNet() ? !checkable : (key != QLatin1String("IMPRESORA") && key != QLatin1String("COMPARTIR")))
        return;
    const RectT& cell = s.geo.icon;
    // The 230-twip box sits 14 twips in from the cell's right and top edges; on a narrow cell it
    // is clamped to the left edge.
    const double x0 = std::max(0.0, cell.width - 230 - 14);
    const double y0 = 14;
    auto at = [&](double x, double y) { return ToPixels(cell.left + x0 + x, cell.top + y0 + y); };
    // A patch 4 twips wider than the box on every side is cleared over the icon. A non-checkable
    // item ends with only this patch.
    p.fillRect(
        QRectF(ToPixels(cell.left + x0 - 4, cell.top + 10), ToPixels(cell.left + x0 + 234, cell.top + 248)),
        ToQColor(b));
    if (!checkable) return;
    p.setPen(QPen(ToQColor(kCheckFrame), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at(0, 0), at(230, 230)));
    auto line = [&](VbColor c, double a, double b2, double e, double f) {
        p.setPen(QPen(ToQColor(c), 1));
        p.drawLine(at(a, b2), at(e, f));
    };
    // An unchecked box shows a faint tick, lightened by 34. A checked box draws a darker stroke
    // first, then highlight strokes over it.
    if (!CheckedAt(slot)) {
        const VbColor faint = ShadeColor(b, 34);
        line(faint, 44, 126, 84, 166);
        line(faint, 84, 166, 178, 60);
        return;
    }
    const VbColor shadow = ShadeColor(b, -55);
    line(shadow, 45, 127, 85, 167);
    line(shadow, 85, 167, 179, 61);
    line(kTickHighlight, 44, 126, 84, 166);
    line(kTickHighlight, 84, 166, 178, 60);
    line(kTickHighlight, 46, 128, 86, 168);
    line(kTickHighlight, 86, 168, 180, 62);
}

void CommandBar::DrawAttentionMark(QPainter& p, int slot, VbColor b)
{
    if (!utilNet() || slot < 0 || slot >= mCount_ || !slots_[size_t(slot)].placed) return;
    const ItemSlot& s = slots_[size_t(slot)];
    // When a count badge is shown the dot is left out, because the badge carries the attention
    // colour instead.
    if (!s.mAttention || s.mBadge >= 1) return;
    const RectT& cell = s.geo.icon;
    // The centre is 98 twips in from the right edge but at least 70 from the left. The 70-twip
    // radius is turned into pixels.
    const double cx = std::max(70.0, cell.width - 70 - 28);
    const double cy = 98;
    const double r = 70 / kTwipsPerPixelX;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor shadow = ToQColor(ShadeColor(b, -45));
    p.setPen(shadow);
    p.setBrush(shadow);
    // The shadow is offset 10 twips down and right and drawn first, so the mark covers most of it.
    p.drawEllipse(ToPixels(cell.left + cx + 10, cell.top + cy + 10), r, r);
    const QColor mark = ToQColor(s.mAttentionColor);
    p.setPen(mark);
    p.setBrush(mark);
    p.drawEllipse(ToPixels(cell.left + cx, cell.top + cy), r, r);
    p.restore();
}

void CommandBar::DrawCaption(QPainter& p, int slot)
{
    const ItemSlot& s = slots_[size_t(slot)];
    if (!s.geo.captionVisible) return;
    const ItemLook look = LookOf(slot);
    p.fillRect(ToPixels(s.geo.caption), ToQColor(look.back));
    p.setFont(CaptionFont(slot));
    p.setPen(ToQColor(look.captionColor));
    // The caption text was already fitted and uses no-break spaces, so it draws as one top-aligned
    // line.
    p.drawText(ToPixels(s.geo.caption), Qt::AlignHCenter | Qt::AlignTop, s.geo.captionText);
}

void CommandBar::DrawBadge(QPainter& p, int slot)
{
    const ItemSlot& s = slots_[size_t(slot)];
    if (!s.geo.badgeVisible) return;
    const ItemLook look = LookOf(slot);
    QFont font = captionFont_;
    // Badges use the caption face at 8.25 pt.
    font.setPointSizeF(8.25);
    const QRectF box = ToPixels(s.geo.badge);
    const QString text = BadgeText(s.mBadge);
    // "99+" is wider than the small box in most fonts: the text shrinks to fit it.
    const qreal wide = QFontMetricsF(font).horizontalAdvance(text);
    // For example, with a 16 px box and 20 px of text, 8.25 × 15 / 20 ≈ 6.19 pt; the size never
    // drops below 5 pt.
    if (wide > box.width() - 1 && wide > 0)
        font.setPointSizeF(std::max(5.0, font.pointSizeF() * (box.width() - 1) / wide));
    p.fillRect(box, ToQColor(look.badgeBack));
    p.setFont(font);
    p.setPen(ToQColor(look.badgeText));
    p.drawText(box, Qt::AlignCenter, text);
}

// --- mouse, focus, size ---------------------------------------------------------------------------

int CommandBar::SlotAt(const QPointF& pixelPos) const
{
    const double x = pixelPos.x() * kTwipsPerPixelX;
    const double y = pixelPos.y() * kTwipsPerPixelX;
    // The search runs backwards, so where cells overlap the slot painted last wins.
    for (int i = std::min(mCount_, lastSlot() + 1) - 1; i >= 0; --i) {
        const ItemSlot& s = slots_[size_t(i)];
        if (!s.placed) continue;
        // Hidden caption and badge rectangles never count as hits.
        if (Contains(s.geo.icon, x, y) || (s.geo.captionVisible && Contains(s.geo.caption, x, y)) ||
            (s.geo.badgeVisible && Contains(s.geo.badge, x, y)))
            return i;
    }
    return -1;
}

void CommandBar::mouseMoveEvent(QMouseEvent* event)
{
    int slot = SlotAt(event->position());
    // A disabled or hidden item under the pointer clears the hover.
    if (slot >= 0 && !(slots_[size_t(slot)].mEnabled && slots_[size_t(slot)].mVisible)) slot = -1;
    HoverItem(slot);
}

void CommandBar::mousePressEvent(QMouseEvent* event)
{
    // Only left presses are recorded; other buttons leave the pressed slot unchanged.
    if (event->button() == Qt::LeftButton) pressedSlot_ = SlotAt(event->position());
    QWidget::mousePressEvent(event);
}

void CommandBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is no new click: a double click on "Mensaje" must
    // start one run, not two, and toggles a check box once.
    pressedSlot_ = -1;
    // Consumed here and not passed to the base widget.
    event->accept();
}

void CommandBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int pressed = pressedSlot_;
    // Cleared before anything else, so one press yields at most one click.
    pressedSlot_ = -1;
    const int slot = SlotAt(event->position());
    // A click is a press and a release on the same item, as on any button.
    if (slot < 0 || slot != pressed || !rect().contains(event->position().toPoint())) return;
    // Nothing a host's handler throws may cross the event loop: a failing CheckClick handler ends
    // the click here, as an unguarded event ends the click path.
    try {
        ClickItem(slot);
    } catch (...) {
        qWarning("commandbar: CheckClick handler failed");
    }
}

void CommandBar::resizeEvent(QResizeEvent*)
{
    // Every resize lays the bar out again.
    Relayout();
}

void CommandBar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Losing focus clears hover and active, and the relayout shows the plain look.
    mHover_ = -1;
    mActive_ = -1;
    Relayout();
}

bool CommandBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The tooltip follows the item under the pointer. The event is always consumed, and the
        // tip is hidden when there is no text.
        const int slot = SlotAt(help->pos());
        if (slot >= 0 && !slots_[size_t(slot)].mToolTip.isEmpty())
            QToolTip::showText(help->globalPos(), slots_[size_t(slot)].mToolTip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace commandbar
