/*
 * Implements a bar of clickable items, each item a slot keyed by a trimmed, case-insensitive tag
 * that holds a caption, a tooltip, visible and enabled flags, a badge, a check state and a
 * picture. The TBarRep version gets a fixed array of 19 slots and the report item set. The other
 * mode, where utilNet() holds, grows its slots through EnsureCapacity and loads the Vocabulary
 * set. Each item operation finds the slot with FindItem and then relays out the whole bar or
 * repaints one item. Property setters store the value, relayout and Notify the property's name.
 * Setters that take a QVariant record a type mismatch through Fail or clear the error through
 * Succeed.
 */
#include "commandbar/command_bar.h"

#include <QDebug>
#include <QFontDatabase>

#include "commandbar/command_bar_icons.h"
#include "commandbar/mod_util_net_bar.h"
#include "platform/runtime/vb_runtime.h"

namespace commandbar {

// The TBarRep version allocates its 19 slots (indexes 0..18) here and never grows them. Every
// other version starts with no slots, which EnsureCapacity later fills, and gets an item height of
// 520 with no gap between items.
CommandBar::CommandBar(Version version, QWidget* parent) : QWidget(parent), version_(version)
{
    if (version_ == Version::TBarRep)
        slots_.resize(19);
    else {
        itemHeight_ = 520;
        itemGap_ = 0;
    }
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CommandBar::~CommandBar() = default;

void CommandBar::Create()
{
    // On an empty slot vector, EnsureCapacity(18) assigns 19 slots and prepares 18 item controls
    // by itself. CacheBasePictures must run after the slots exist and before any item overwrites a
    // slot's picture, because it copies those pictures as the base set.
    if (utilNet()) EnsureCapacity(18);
    CreateItemControls(utilNet() ? mCapacity() : -1);
    CacheBasePictures();
    LoadCaptionFont();
    Relayout();
}

void CommandBar::CreateItemControls(int n)
{
    if (utilNet()) {
        // The prepared count only grows: a smaller n returns before the placed flags are cleared.
        // An equal n still resets every slot to unplaced.
        if (n < 0) n = 18;
        if (n < preparedControls_) return;
        // The caption labels are designed at 9 points; UtilNet sizes its captions from that.
        if (baseCaptionSize_ <= 0) baseCaptionSize_ = 9;
        preparedControls_ = n;
    }
    // Clearing the flags makes the next layout place every slot again.
    for (auto& s : slots_) s.placed = false;
}

void CommandBar::Fail(qint64 number)
{
    // Callers return straight after Fail, so the property keeps its old value and no Notify
    // follows.
    lastError_ = vb::RuntimeError(number, vb::TypeName(this));
}

// --- item model ---------------------------------------------------------------------------

int CommandBar::FindItem(const QString& key) const
{
    // Stored keys are trimmed by AddItemImpl, so a trimmed, upper-cased probe matches " nuevo" to
    // "NUEVO". Only the first mCount_ slots are searched, and the first match wins. A blank key
    // always yields -1.
    const QString k = vb::Trim(key).toUpper();
    if (k.isEmpty()) return -1;
    for (int i = 0; i < mCount_; ++i) {
        if (slots_[size_t(i)].mKey.toUpper() == k) return i;
    }
    return -1;
}

void CommandBar::ResetSlot(int slot)
{
    if (slot < 0 || slot > lastSlot()) return;
    // The slot goes back to its defaults, but its picture is moved aside and restored, so clearing
    // items never drops the base images.
    QImage picture = std::move(slots_[size_t(slot)].picture);
    slots_[size_t(slot)] = ItemSlot();
    slots_[size_t(slot)].picture = std::move(picture);
}

void CommandBar::EnsureCapacity(int n)
{
    if (!utilNet() || n < 0) return;
    // Capacity is the highest usable index, which is the slot count minus one.
    const int capacity = int(slots_.size()) - 1;
    if (capacity <= 0) {
        // A first call always allocates at least 18. For example, n = 5 gives 19 slots and n = 25
        // gives 26 slots.
        const int upper = n <= 18 ? 18 : n;
        slots_.assign(size_t(upper) + 1, ItemSlot());
        CreateItemControls(upper);
        return;
    }
    // AddItemImpl passes mCount_, so the only requirement is that index mCount_ exists. With 19
    // slots and mCount_ = 19, GrownCapacity is asked for more.
    if (n <= capacity) return;
    const auto upper = GrownCapacity(capacity, n);
    // When GrownCapacity yields no value, the overflow is thrown. AddItemImpl catches it into
    // lastError_, but AddStandardItem does not catch it.
    if (!upper) throw vb::RuntimeError(vb::kErrOverflow, QStringLiteral("UtilNet"));
    slots_.resize(size_t(*upper) + 1);  // new slots start reset
    CreateItemControls(*upper);
}

bool CommandBar::AddItemImpl(const QString& BTag, const QString& BCaption, const QString& BToolTip,
                             bool bCheckable)
{
    if (vb::Trim(BTag).isEmpty()) return false;
    int slot = FindItem(BTag);
    // Re-adding an existing tag updates that slot in place and does not use a new one.
    const bool isNew = slot < 0;
    if (isNew) {
        // Without UtilNet the slot array is fixed at 19, so the 20th distinct tag is refused.
        if (!utilNet() && mCount_ >= 19) return false;
        try {
            EnsureCapacity(mCount_);
        } catch (const vb::VbError& error) {
            lastError_ = error;
            return false;
        }
        slot = mCount_;
        ++mCount_;
    }
    ItemSlot& s = slots_[size_t(slot)];
    s.mKey = vb::Trim(BTag);
    SetBasePicture(slot, s.mKey);
    s.mCaption = BCaption;
    // A blank tooltip falls back to the caption.
    s.mToolTip = vb::Trim(BToolTip).isEmpty() ? BCaption : BToolTip;
    s.mVisible = true;
    // Only a new item is enabled here, so re-adding a disabled tag leaves it disabled.
    if (isNew) s.mEnabled = true;
    SetImagePaths(slot, ResolveImageFolder());
    LoadItemImage(slot);
    Relayout();
    // The checkable flag is set after the relayout. With false it also clears any checked state,
    // through SetItemCheckableImpl.
    if (utilNet()) SetItemCheckableImpl(BTag, bCheckable);
    return true;
}

void CommandBar::ClearItems()
{
    for (int i = 0; i <= lastSlot(); ++i) ResetSlot(i);
    mCount_ = 0;
    mActive_ = -1;
    mHover_ = -1;
    Relayout();
}

bool CommandBar::SetItemIcon(const QString&, const QString&)
{
    // Item images come only from the image folder.
    return false;
}

void CommandBar::SetItemBadge(const QString& BTag, qint32 nCount)
{
    const int slot = FindItem(BTag);
    if (slot < 0) return;
    // Negative counts are clamped to 0.
    slots_[size_t(slot)].mBadge = nCount < 0 ? 0 : nCount;
    LayoutItem(slot);
}

void CommandBar::SetItemVisible(const QString& BTag, bool bVisible)
{
    const int slot = FindItem(BTag);
    // An unchanged value returns early and skips the relayout. Hiding the active item leaves no
    // item active.
    if (slot < 0 || slots_[size_t(slot)].mVisible == bVisible) return;
    slots_[size_t(slot)].mVisible = bVisible;
    if (!bVisible && mActive_ == slot) mActive_ = -1;
    Relayout();
}

bool CommandBar::ItemVisible(const QString& BTag) const
{
    const int slot = FindItem(BTag);
    return slot >= 0 && slots_[size_t(slot)].mVisible;
}

void CommandBar::SetItemEnabled(const QString& BTag, bool bEnabled)
{
    const int slot = FindItem(BTag);
    if (slot < 0 || slots_[size_t(slot)].mEnabled == bEnabled) return;
    slots_[size_t(slot)].mEnabled = bEnabled;
    // A disabled item can be neither active nor hovered, so both markers are dropped with it.
    if (!bEnabled) {
        if (mActive_ == slot) mActive_ = -1;
        if (mHover_ == slot) mHover_ = -1;
    }
    RepaintItem(slot);
}

bool CommandBar::ItemEnabled(const QString& BTag) const
{
    const int slot = FindItem(BTag);
    return slot >= 0 && slots_[size_t(slot)].mEnabled;
}

void CommandBar::SetActive(const QString& BTag)
{
    const int slot = FindItem(BTag);
    // Hidden or disabled items cannot become active. Such a call changes nothing.
    if (slot < 0 || !slots_[size_t(slot)].mVisible || !slots_[size_t(slot)].mEnabled) return;
    mActive_ = slot;
    Relayout();
}

bool CommandBar::IsItemUsable(const QString& key) const
{
    const int slot = FindItem(key);
    return slot >= 0 && slots_[size_t(slot)].mVisible && slots_[size_t(slot)].mEnabled;
}

bool CommandBar::CheckableAt(int slot) const
{
    if (slot < 0 || slot >= mCount_) return false;
    const QString key = slots_[size_t(slot)].mKey.toUpper();
    // IMPRESORA and COMPARTIR keep their check state on the bar itself, not in the slot, in any
    // version. All other keys are checkable only in UtilNet mode.
    if (key == QLatin1String("IMPRESORA")) return impresoraCheckable_;
    if (key == QLatin1String("COMPARTIR")) return compartirCheckable_;
    return utilNet() && slots_[size_t(slot)].mCheckable;
}

bool CommandBar::CheckedAt(int slot) const
{
    if (slot < 0 || slot >= mCount_) return false;
    const QString key = slots_[size_t(slot)].mKey.toUpper();
    if (key == QLatin1String("IMPRESORA")) return impresoraChecked_;
    if (key == QLatin1String("COMPARTIR")) return compartirChecked_;
    return utilNet() && slots_[size_t(slot)].mChecked;
}

void CommandBar::SetCheckedAt(int slot, bool value)
{
    if (slot < 0 || slot >= mCount_) return;
    const QString key = slots_[size_t(slot)].mKey.toUpper();
    if (key == QLatin1String("IMPRESORA"))
        impresoraChecked_ = value;
    else if (key == QLatin1String("COMPARTIR"))
        compartirChecked_ = value;
    else if (utilNet())
        slots_[size_t(slot)].mChecked = value;
}

void CommandBar::SetItemCheckableImpl(const QString& BTag, bool bCheckable)
{
    const int slot = FindItem(BTag);
    if (slot < 0) return;
    const QString key = slots_[size_t(slot)].mKey.toUpper();
    if (key == QLatin1String("IMPRESORA")) {
        impresoraCheckable_ = bCheckable;
        if (!bCheckable) impresoraChecked_ = false;
    } else if (key == QLatin1String("COMPARTIR")) {
        compartirCheckable_ = bCheckable;
        if (!bCheckable) compartirChecked_ = false;
    } else {
        slots_[size_t(slot)].mCheckable = bCheckable;
        if (!bCheckable) slots_[size_t(slot)].mChecked = false;
    }
    RepaintItem(slot);
}

void CommandBar::SetItemCheckedImpl(const QString& BTag, bool bChecked)
{
    const int slot = FindItem(BTag);
    // Checking an item that is not checkable is ignored, so a checked state never exists without
    // the checkable flag.
    if (slot < 0 || !CheckableAt(slot)) return;
    SetCheckedAt(slot, bChecked);
    RepaintItem(slot);
}

void CommandBar::SetItemAttentionImpl(const QString& BTag, bool bAttention, qint32 nColor)
{
    const int slot = FindItem(BTag);
    if (slot < 0) return;
    slots_[size_t(slot)].mAttention = bAttention;
    // A colour of -1 keeps the current attention colour and only switches the flag.
    if (nColor != -1) slots_[size_t(slot)].mAttentionColor = nColor;
    LayoutItem(slot);
}

void CommandBar::HoverItem(int slot)
{
    // A disabled bar or an index outside 0..mCount_-1 means no hover. Repaints happen only when
    // the hovered slot changes, first the old slot and then the new one.
    if (!barEnabled_ || slot < -1) slot = -1;
    if (slot >= mCount_) slot = -1;
    if (slot == mHover_) return;
    const int old = mHover_;
    mHover_ = slot;
    RepaintItem(old);
    RepaintItem(slot);
}

void CommandBar::ClickItem(int slot)
{
    if (!barEnabled_ || slot < 0 || slot >= mCount_) return;
    if (!slots_[size_t(slot)].mVisible || !slots_[size_t(slot)].mEnabled) return;
    // The check toggles and CheckClick fires before the active slot moves and before ItemClick.
    // Both signals carry the caption, not the key.
    if (CheckableAt(slot)) {
        const bool checked = !CheckedAt(slot);
        SetCheckedAt(slot, checked);
        // No guard of the bar's own: a failure of this handler leaves the click path here.
        Q_EMIT CheckClick(slots_[size_t(slot)].mCaption, checked);
    }
    const QString caption = slots_[size_t(slot)].mCaption;
    const int old = mActive_;
    mActive_ = slot;
    if (old != slot) RepaintItem(old);
    RepaintItem(slot);
    // The click always ends normally, whatever the host's handler does.
    try {
        Q_EMIT ItemClick(caption);
    } catch (...) {
        qWarning("commandbar: ItemClick handler failed for \"%s\"", qPrintable(caption));
    }
}

void CommandBar::KeyAnalisis(int KeyCode)
{
    // Escape (27) falls back to the CERRAR item when its own standard key is missing, hidden or
    // disabled. Other keys need their own item to be usable. Unlike a click, the signal carries
    // the upper-cased key.
    QString key = StandardKeyOfKeyCode(KeyCode);
    if (key.isEmpty()) return;
    if (KeyCode == 27) {
        if (!IsItemUsable(key)) {
            if (!IsItemUsable(QStringLiteral("CERRAR"))) return;
            key = QStringLiteral("CERRAR");
        }
    } else if (!IsItemUsable(key)) {
        return;
    }
    Q_EMIT ItemClick(key.toUpper());
}

// --- item sets ----------------------------------------------------------------------------

void CommandBar::LoadDefaultItems()
{
    // Without UtilNet the report set replaces the standard vocabulary.
    if (!utilNet()) {
        LoadDefaultItemsReportes();
        return;
    }
    ClearItems();
    // Vocabulary entries are appended in order through AddStandardItem, with no image folder
    // lookup and no duplicate check.
    for (const auto& entry : Vocabulary())
        AddStandardItem(QString::fromLatin1(entry.key), QString::fromLatin1(entry.caption),
                        QString::fromLatin1(entry.toolTip));
    mActive_ = -1;
    Relayout();
}

void CommandBar::AddStandardItem(const QString& key, const QString& caption, const QString& toolTip)
{
    // EnsureCapacity guarantees that index mCount_ exists before the slot is written.
    EnsureCapacity(mCount_);
    ItemSlot& s = slots_[size_t(mCount_)];
    ++mCount_;
    // Each standard item takes the caption it is given; a caption left behind by another set
    // must not reach a new key (a click on NUEVO would send "Pantalla").
    s.mKey = key;
    s.mCaption = caption;
    s.mToolTip = toolTip;
    // A key that IsStandardKey rejects is still added but starts hidden.
    s.mVisible = IsStandardKey(key);
    s.mEnabled = true;
    s.mBadge = 0;
}

void CommandBar::CacheBasePictures()
{
    if (mBasePicLoaded_) return;
    // The copy is bounded by both the base array and the slots that exist. It runs once, so later
    // calls keep the first snapshot.
    for (int i = 0; i < int(mBasePic_.size()) && i <= lastSlot(); ++i)
        mBasePic_[size_t(i)] = slots_[size_t(i)].picture;
    mBasePicLoaded_ = true;
}

void CommandBar::SetBasePicture(int slot, const QString& key)
{
    if (slot < 0 || slot > lastSlot()) return;
    if (!mBasePicLoaded_) CacheBasePictures();
    // An unknown key leaves the slot's current picture untouched.
    const int index = BaseIconIndex(key, version_);
    if (index < 0) return;
    slots_[size_t(slot)].picture = mBasePic_[size_t(index)];
}

void CommandBar::LoadDefaultItemsReportes()
{
    const auto rows = ReportSet(version_);
    if (!mBasePicLoaded_) CacheBasePictures();
    // Every slot is reset first, so items of an earlier, longer set do not survive past the new
    // count.
    for (int i = 0; i <= lastSlot(); ++i) ResetSlot(i);
    for (size_t i = 0; i < rows.size(); ++i) {
        ItemSlot& s = slots_[i];
        s.mKey = rows[i].key;
        s.mCaption = rows[i].caption;
        s.mToolTip = rows[i].toolTip;
        s.mVisible = true;
        s.mEnabled = true;
        s.mBadge = 0;
        // A negative icon index keeps the picture that survived the reset.
        if (rows[i].iconIndex >= 0) s.picture = mBasePic_[size_t(rows[i].iconIndex)];
    }
    mCount_ = int(rows.size());
    mActive_ = -1;
    mHover_ = -1;
    Relayout();
}

void CommandBar::LoadVSCodeSample()
{
    ClearItems();
    // Rows go through AddItemImpl, so each gets a trimmed key, the tooltip fallback, its image and
    // no check box.
    for (const auto& row : SampleSet()) AddItemImpl(row.key, row.caption, row.toolTip, false);
}

// --- per-key properties -----------------------------------------------------------------------

void CommandBar::EnsureDefaultItems()
{
    // Any key property read or written on an empty bar first loads the default set for its mode.
    if (mCount_ >= 1) return;
    if (utilNet())
        LoadDefaultItems();
    else
        LoadDefaultItemsReportes();
}

QVariant CommandBar::GetKeyEnabled(const QString& key)
{
    EnsureDefaultItems();
    return QVariant(ItemEnabled(key));
}

QVariant CommandBar::GetKeyVisible(const QString& key)
{
    EnsureDefaultItems();
    return QVariant(ItemVisible(key));
}

void CommandBar::LetKeyEnabled(const QString& key, const QVariant& zValue, const QString& propertyName)
{
    EnsureDefaultItems();
    bool value = false;
    // A value that cannot convert to Boolean records a type mismatch and leaves the item and the
    // notifications untouched.
    if (!vb::TryCBool(zValue, value)) return Fail(vb::kErrTypeMismatch);
    Succeed();
    SetItemEnabled(key, value);
    Notify(propertyName);
}

void CommandBar::LetKeyVisible(const QString& key, const QVariant& zValue, const QString& propertyName)
{
    EnsureDefaultItems();
    bool value = false;
    if (!vb::TryCBool(zValue, value)) return Fail(vb::kErrTypeMismatch);
    Succeed();
    SetItemVisible(key, value);
    Notify(propertyName);
}

void CommandBar::setImpresoraCheckable(bool zValue)
{
    impresoraCheckable_ = zValue;
    if (!zValue) impresoraChecked_ = false;
    Relayout();
    Notify(QStringLiteral("ImpresoraCheckable"));
}

void CommandBar::setImpresoraChecked(bool zValue)
{
    // Checking is ignored while the item is not checkable, and no notification is sent.
    if (!impresoraCheckable_) return;
    impresoraChecked_ = zValue;
    Relayout();
    Notify(QStringLiteral("ImpresoraChecked"));
}

void CommandBar::setCompartirCheckable(bool zValue)
{
    compartirCheckable_ = zValue;
    if (!zValue) compartirChecked_ = false;
    Relayout();
    Notify(QStringLiteral("CompartirCheckable"));
}

void CommandBar::setCompartirChecked(bool zValue)
{
    if (!compartirCheckable_) return;
    compartirChecked_ = zValue;
    Relayout();
    Notify(QStringLiteral("CompartirChecked"));
}

// --- appearance properties ------------------------------------------------------------------

void CommandBar::setGroupGap(float value)
{
    // Negative gaps are clamped to 0.
    groupGap_ = value < 0 ? 0 : value;
    Relayout();
    Notify(QStringLiteral("GroupGap"));
}

void CommandBar::setGroupBreakTag(const QString& value)
{
    groupBreakTag_ = vb::Trim(value).toUpper();
    Relayout();
    Notify(QStringLiteral("GroupBreakTag"));
}

void CommandBar::setGroupBreakAfterTag(const QString& value)
{
    // This writes the same field as GroupBreakTag; only the notified name differs.
    groupBreakTag_ = vb::Trim(value).toUpper();
    Relayout();
    Notify(QStringLiteral("GroupBreakAfterTag"));
}

void CommandBar::setShowCaptions(bool value)
{
    showCaptions_ = value;
    Relayout();
    Notify(QStringLiteral("ShowCaptions"));
}

void CommandBar::setMostrarTitulo(bool value)
{
    // MostrarTitulo and ShowCaptions share showCaptions_.
    showCaptions_ = value;
    Relayout();
    Notify(QStringLiteral("MostrarTitulo"));
}

void CommandBar::setConTitulo(const QVariant& value)
{
    bool b = false;
    if (!vb::TryCBool(value, b)) return Fail(vb::kErrTypeMismatch);
    Succeed();
    showCaptions_ = b;
    Relayout();
    Notify(QStringLiteral("ConTitulo"));
}

void CommandBar::setHorizontal(bool value)
{
    horizontal_ = value;
    // Setting the orientation explicitly turns automatic orientation off. Only setAutoOrientacion
    // turns it back on.
    autoOrientacion_ = false;
    Relayout();
    Notify(QStringLiteral("Horizontal"));
}

void CommandBar::setModoHorizontal(bool value)
{
    horizontal_ = value;
    autoOrientacion_ = false;
    Relayout();
    Notify(QStringLiteral("ModoHorizontal"));
}

void CommandBar::setAutoOrientacion(bool value)
{
    autoOrientacion_ = value;
    Relayout();
    Notify(QStringLiteral("AutoOrientacion"));
}

void CommandBar::setEnabledValue(const QVariant& value)
{
    bool b = false;
    if (!vb::TryCBool(value, b)) return Fail(vb::kErrTypeMismatch);
    Succeed();
    barEnabled_ = b;
    // Disabling the bar drops the hover, and HoverItem keeps it at -1 until the bar is enabled
    // again.
    if (!b) mHover_ = -1;
    Relayout();
    Notify(QStringLiteral("Enabled"));
}

void CommandBar::setItemHeight(float value)
{
    // Heights below 480 are raised to 480.
    itemHeight_ = value < 480 ? 480 : value;
    Relayout();
    Notify(QStringLiteral("ItemHeight"));
}

void CommandBar::setItemGapValue(float value)
{
    // Outside UtilNet the gap is always 120, whatever value is given. In UtilNet mode the gap may
    // go negative down to -300.
    if (!utilNet())
        itemGap_ = 120;
    else
        itemGap_ = value < -300 ? -300 : value;
    Relayout();
}

void CommandBar::setItemGap(float value)
{
    setItemGapValue(value);
    Notify(QStringLiteral("ItemGap"));
}

int CommandBar::PixelsToTwips(int pixels)
{
    return vb::PixelsToTwips(pixels);
}

int CommandBar::TwipsToPixels(double twips)
{
    return vb::TwipsToPixels(twips);
}

void CommandBar::setTopOffset(float value)
{
    topOffset_ = value;
    Relayout();
    Notify(QStringLiteral("TopOffset"));
}

void CommandBar::setTopBotones(float value)
{
    setTopOffset(value);
    Notify(QStringLiteral("TopBotones"));
}

void CommandBar::setIconSize(float value)
{
    // Outside UtilNet the icon is always 42 px. In UtilNet mode a nonpositive value is ignored,
    // and a size that converts to less than 1 px falls back to 42 px.
    if (!utilNet()) {
        iconPx_ = 42;
        iconSize_ = PixelsToTwips(42);
    } else {
        if (value <= 0) return;
        iconSize_ = value;
        iconPx_ = TwipsToPixels(value);
        if (iconPx_ < 1) iconPx_ = 42;
    }
    Relayout();
    Notify(QStringLiteral("IconSize"));
}

void CommandBar::setIconPx(int value)
{
    // Pixels are the source here, and the twips size is derived from them.
    iconPx_ = (!utilNet() || value <= 0) ? 42 : value;
    iconSize_ = PixelsToTwips(iconPx_);
    Relayout();
    Notify(QStringLiteral("IconPx"));
}

void CommandBar::setTamanoIcono(int value)
{
    // Two notifications go out, first IconPx and then TamanoIcono.
    setIconPx(utilNet() ? value : 42);
    Notify(QStringLiteral("TamanoIcono"));
}

void CommandBar::setImageFolder(const QString& value)
{
    // RefreshIcons runs only after the folder has been normalised by FolderWithBackslash.
    imageFolder_ = FolderWithBackslash(value);
    RefreshIcons();
    Notify(QStringLiteral("ImageFolder"));
}

void CommandBar::setDebugMode(bool value)
{
    debugMode_ = value;
    Notify(QStringLiteral("DebugMode"));
}

void CommandBar::setContextUserName(const QString& value)
{
    contextUserName_ = vb::Trim(value);
    // A context change reapplies the palette configured for the user and database. This overwrites
    // any colours set directly.
    ApplyColorStyle(ConfiguredStyle());
    Notify(QStringLiteral("ContextUserName"));
}

void CommandBar::setContextDbName(const QString& value)
{
    contextDbName_ = vb::Trim(value);
    ApplyColorStyle(ConfiguredStyle());
    Notify(QStringLiteral("ContextDbName"));
}

void CommandBar::setEstiloVSCode(bool value)
{
    estiloVSCode_ = value;
    if (value) AplicarEstiloVSCode(showCaptions_, iconPx_);
    Relayout();
    Notify(QStringLiteral("EstiloVSCode"));
}

void CommandBar::setEstilo(int value)
{
    // The style is normalised before use, and ApplyColorStyle normalises it again.
    ApplyColorStyle(NormalizedStyle(value));
    Notify(QStringLiteral("Estilo"));
}

void CommandBar::setTheme(int)
{
    // The value given is not used: the bar takes the palette configured for its user and database.
    ApplyColorStyle(ConfiguredStyle());
    Notify(QStringLiteral("Theme"));
}

void CommandBar::setNormalBackColor(int value)
{
    normalBackColor_ = value;
    Relayout();
    Notify(QStringLiteral("NormalBackColor"));
}

void CommandBar::setActiveBackColor(int value)
{
    activeBackColor_ = value;
    Relayout();
    Notify(QStringLiteral("ActiveBackColor"));
}

void CommandBar::setActiveBarColor(int value)
{
    activeBarColor_ = value;
    Relayout();
    Notify(QStringLiteral("ActiveBarColor"));
}

// --- colour styles ------------------------------------------------------------------------------

void CommandBar::ApplyColorStyle(int nStyle)
{
    estilo_ = NormalizedStyle(nStyle);
    // The chosen palette replaces all three colour fields at once.
    const Palette p = PaletteOf(estilo_);
    normalBackColor_ = p.normalBack;
    activeBackColor_ = p.activeBack;
    activeBarColor_ = p.activeBar;
    Relayout();
}

// The icon size argument is ignored, so the icon is always 42 px. The bar is forced vertical but
// automatic orientation is left as it was, and no Notify is sent.
void CommandBar::AplicarEstiloVSCode(bool MostrarTitulos, int)
{
    estiloVSCode_ = true;
    horizontal_ = false;
    showCaptions_ = MostrarTitulos;
    iconPx_ = 42;
    iconSize_ = PixelsToTwips(42);
    // The item height depends on both the mode and the captions: 520 with captions in UtilNet
    // mode, 840 with captions otherwise, and 600 without captions in either case.
    if (utilNet())
        itemHeight_ = MostrarTitulos ? 520 : 600;
    else
        itemHeight_ = MostrarTitulos ? 840 : 600;
    itemGap_ = 0;
    const Palette p = DarkLook();
    normalBackColor_ = p.normalBack;
    activeBackColor_ = p.activeBack;
    activeBarColor_ = p.activeBar;
    Relayout();
}

int CommandBar::ConfiguredStyle() const
{
    return NormalizedStyle(ModUtilNetBar::EstiloConfigurado(contextUserName_, contextDbName_));
}

void CommandBar::LoadCaptionFont()
{
    // The configured name first; the usual workstation fonts are not installed on every machine,
    // so sans-serif faces of about their width follow (those this machine has), and each
    // relayout draws the captions in the first of them that keeps them whole.
    const QString name = ModUtilNetBar::NombreFuenteTitulos();
    captionFaces_ = QStringList{name};
    for (const char* face :
         {"Lato", "DejaVu Sans Condensed", "Liberation Sans", "Noto Sans", "DejaVu Sans"}) {
        const QString f = QString::fromLatin1(face);
        if (!captionFaces_.contains(f, Qt::CaseInsensitive) && QFontDatabase::hasFamily(f))
            captionFaces_ << f;
    }
    // The font starts from the configured name only. The fallback faces stay in captionFaces_ for
    // the relayout to choose from.
    captionFont_ = QFont(name);
    update();
}

void CommandBar::ActualizarBotones()
{
    // Create is re-run in full: capacity, item controls, the base picture snapshot, which
    // CacheBasePictures takes only once, the caption font and the relayout.
    Create();
}

}  // namespace commandbar
