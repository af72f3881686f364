// The bar's life as a control: the new-bar step, the restore from the values saved with the host
// form and the save, with the per-key item states.

#include "commandbar/command_bar.h"
#include "commandbar/command_bar_icons.h"
#include "commandbar/mod_util_net_bar.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"

namespace commandbar {
namespace {

// Raises VB's type-mismatch runtime error naming the property, so one unconvertible stored value
// aborts the whole restore.
[[noreturn]] void TypeMismatch(const QString& name)
{
    throw vb::RuntimeError(vb::kErrTypeMismatch, QStringLiteral("CommandBar"), name);
}

bool ReadBool(const PropertyBag& store, const QString& name, bool defaultValue)
{
    bool value = defaultValue;
    // The stored value, or the default when the bag has none, is converted by VB rules; a value
    // that will not convert throws rather than falling back to the default.
    if (!vb::TryCBool(store.ReadProperty(name, defaultValue), value)) TypeMismatch(name);
    return value;
}

float ReadSingle(const PropertyBag& store, const QString& name, double defaultValue)
{
    double value = defaultValue;
    // Converted as a double, then narrowed to float.
    if (!vb::TryCDbl(store.ReadProperty(name, defaultValue), value)) TypeMismatch(name);
    return float(value);
}

int ReadInteger(const PropertyBag& store, const QString& name, int defaultValue)
{
    int value = defaultValue;
    // TryCInt decides the accepted range and rounding; failure throws like the other readers.
    if (!vb::TryCInt(store.ReadProperty(name, defaultValue), value)) TypeMismatch(name);
    return value;
}

QString ReadString(const PropertyBag& store, const QString& name, const QString& defaultValue)
{
    // No conversion check: whatever the bag holds goes through toString.
    return store.ReadProperty(name, defaultValue).toString();
}

// Closes the restore's layout bracket on every way out, so a restore that stops half-way still
// lets the bar lay itself out again.
class UpdateBracket {
public:
    explicit UpdateBracket(CommandBar& bar) : bar_(bar) { bar_.BeginUpdate(); }
    ~UpdateBracket()
    {
        // Only a bracket still open ends the update here, so close() followed by destruction calls
        // EndUpdate exactly once.
        if (open_) bar_.EndUpdate();
    }
    void close()
    {
        // Cleared before EndUpdate, so the destructor does not run EndUpdate a second time.
        open_ = false;
        bar_.EndUpdate();
    }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    CommandBar& bar_;
    bool open_ = true;
};

}  // namespace

void CommandBar::BeginUpdate()
{
    // Depth stops at the 16-bit limit; one more call raises overflow and leaves the count
    // unchanged. Each call needs a matching EndUpdate.
    if (updateNesting_ >= 32767) throw vb::RuntimeError(vb::kErrOverflow, QStringLiteral("CommandBar"));
    ++updateNesting_;
}

void CommandBar::EndUpdate()
{
    // An unmatched EndUpdate leaves the count at zero instead of going negative.
    if (updateNesting_ > 0) --updateNesting_;
    // Only the outermost EndUpdate lays out, and only when a relayout was requested meanwhile; the
    // flag is cleared first, so the request is consumed once.
    if (updateNesting_ == 0 && relayoutPending_) {
        relayoutPending_ = false;
        Relayout();
    }
}

void CommandBar::InitProperties()
{
    // Defaults follow utilNet(): UtilNet bars get 18 item slots, 520-twip items with no gap and
    // the default items; the others get 840-twip items, a 120 gap and the report items.
    if (utilNet()) EnsureCapacity(18);
    itemHeight_ = utilNet() ? 520 : 840;
    itemGap_ = utilNet() ? 0 : 120;
    topOffset_ = 10;
    groupGap_ = 0;
    groupBreakTag_.clear();
    iconPx_ = 42;
    // The same 42 pixels kept in twips as well.
    iconSize_ = PixelsToTwips(42);
    showCaptions_ = true;
    horizontal_ = false;
    autoOrientacion_ = true;
    mActive_ = -1;
    mHover_ = -1;
    // Colours come from the configured style, not from a fixed palette.
    ApplyColorStyle(ConfiguredStyle());
    imageFolder_.clear();
    debugMode_ = false;
    estiloVSCode_ = false;
    barEnabled_ = true;
    impresoraCheckable_ = utilNet();
    impresoraChecked_ = false;
    compartirCheckable_ = false;
    compartirChecked_ = false;
    if (utilNet())
        LoadDefaultItems();
    else
        LoadDefaultItemsReportes();
}

vb::VbError CommandBar::ReadProperties(const PropertyBag& store)
{
    // A VB runtime error from any step becomes the return value, and the icons are refreshed only
    // when every step succeeded; an empty VbError means success.
    try {
        ReadPropertiesSteps(store);
    } catch (const vb::VbError& error) {
        return error;
    }
    RefreshIcons();
    return vb::VbError();
}

void CommandBar::ReadPropertiesSteps(const PropertyBag& store)
{
    // Held for the whole restore so the update nesting is closed again even when a read throws
    // half-way.
    UpdateBracket bracket(*this);
    barEnabled_ = ReadBool(store, QStringLiteral("Enabled"), true);
    // Three names for one setting, read in a chain: ShowCaptions, then MostrarTitulo, then
    // ConTitulo, each defaulting to the one before, so the last name present wins; e.g.
    // ShowCaptions false and ConTitulo true give true.
    bool captions = ReadBool(store, QStringLiteral("ShowCaptions"), true);
    captions = ReadBool(store, QStringLiteral("MostrarTitulo"), captions);
    showCaptions_ = ReadBool(store, QStringLiteral("ConTitulo"), captions);
    const bool horizontal = ReadBool(store, QStringLiteral("Horizontal"), false);
    // ModoHorizontal, when present, overrides Horizontal in the same way.
    horizontal_ = ReadBool(store, QStringLiteral("ModoHorizontal"), horizontal);
    autoOrientacion_ = ReadBool(store, QStringLiteral("AutoOrientacion"), true);
    itemHeight_ = ReadSingle(store, QStringLiteral("ItemHeight"), utilNet() ? 520 : 840);
    if (!utilNet()) {
        itemGap_ = ReadSingle(store, QStringLiteral("ItemGap"), 30);
    } else {
        // 32767 marks "not saved": ButtonGap, then SeparacionBotones, then ItemGap, where an
        // ItemGap of 30 becomes 0. A stored 32767 therefore reads as absent.
        float gap = ReadSingle(store, QStringLiteral("ButtonGap"), 32767);
        if (gap == 32767) gap = ReadSingle(store, QStringLiteral("SeparacionBotones"), 32767);
        if (gap == 32767) {
            gap = ReadSingle(store, QStringLiteral("ItemGap"), 30);
            if (gap == 30) gap = 0;
        }
        // Clamped from below only; e.g. a stored -500 becomes -300.
        itemGap_ = gap < -300 ? -300 : gap;
    }
    const float topBotones = ReadSingle(store, QStringLiteral("TopBotones"), 10);
    // TopOffset, when present, overrides the older TopBotones; both default to 10.
    topOffset_ = ReadSingle(store, QStringLiteral("TopOffset"), topBotones);
    groupGap_ = ReadSingle(store, QStringLiteral("GroupGap"), 0);
    const QString breakTag = ReadString(store, QStringLiteral("GroupBreakTag"), QString());
    // GroupBreakAfterTag overrides GroupBreakTag; the tag is kept trimmed and in capitals.
    groupBreakTag_ = vb::Trim(ReadString(store, QStringLiteral("GroupBreakAfterTag"), breakTag)).toUpper();
    if (utilNet()) {
        // UtilNet only: IconSize in twips gives the default pixel size, and IconPx then
        // TamanoIcono override it; anything below 1 becomes 42. Other bars always use 42.
        iconSize_ = ReadSingle(store, QStringLiteral("IconSize"), 480);
        iconPx_ = ReadInteger(store, QStringLiteral("IconPx"), TwipsToPixels(iconSize_));
        iconPx_ = ReadInteger(store, QStringLiteral("TamanoIcono"), iconPx_);
        if (iconPx_ < 1) iconPx_ = 42;
    } else {
        iconPx_ = 42;
    }
    // Recomputed from the pixels, so a stored IconSize only matters when no pixel size is stored.
    iconSize_ = PixelsToTwips(iconPx_);
    ApplyColorStyle(ConfiguredStyle());
    const QString system =
        vb::Trim(ModUtilNetBar::LeerIni(QStringLiteral("qv215tz.ini"), QStringLiteral("ZeltGestion"),
                                        QStringLiteral("PathSistema"), QString()));
    // PathSistema from the INI when set, otherwise the program folder; AgregarBarraFinal supplies
    // the trailing separator before img_menu/.
    imageFolder_ = (system.isEmpty() ? ModUtilNetBar::AgregarBarraFinal(platform::ProgramFolder())
                                     : ModUtilNetBar::AgregarBarraFinal(system)) +
                   QStringLiteral("img_menu/");
    contextUserName_ = ReadString(store, QStringLiteral("ContextUserName"), QString());
    contextDbName_ = ReadString(store, QStringLiteral("ContextDbName"), QString());
    debugMode_ = ReadBool(store, QStringLiteral("DebugMode"), false);
    estiloVSCode_ = ReadBool(store, QStringLiteral("EstiloVSCode"), false);
    impresoraCheckable_ = ReadBool(store, QStringLiteral("ImpresoraCheckable"), true);
    impresoraChecked_ = ReadBool(store, QStringLiteral("ImpresoraChecked"), false);
    compartirCheckable_ = ReadBool(store, QStringLiteral("CompartirCheckable"), false);
    compartirChecked_ = ReadBool(store, QStringLiteral("CompartirChecked"), false);
    // Applied after the flags are read, using the caption setting and icon size just restored.
    if (estiloVSCode_) AplicarEstiloVSCode(showCaptions_, iconPx_);
    // Per-key states come after the bar-wide settings and before the layout they affect.
    ReadKeyStates(store);
    Relayout();
    bracket.close();
}

void CommandBar::WriteProperties(PropertyBag& store) const
{
    const bool u = utilNet();
    // Each setting goes under every name it is read by, so any of the names finds it; the third
    // argument is the default handed to the bag.
    store.WriteProperty(QStringLiteral("Enabled"), barEnabled_, true);
    store.WriteProperty(QStringLiteral("ShowCaptions"), showCaptions_, true);
    store.WriteProperty(QStringLiteral("MostrarTitulo"), showCaptions_, true);
    store.WriteProperty(QStringLiteral("ConTitulo"), showCaptions_, true);
    store.WriteProperty(QStringLiteral("Horizontal"), horizontal_, false);
    store.WriteProperty(QStringLiteral("ModoHorizontal"), horizontal_, false);
    store.WriteProperty(QStringLiteral("AutoOrientacion"), autoOrientacion_, true);
    store.WriteProperty(QStringLiteral("ItemHeight"), itemHeight_, u ? 520 : 840);
    store.WriteProperty(QStringLiteral("ItemGap"), itemGap_, u ? 0 : 30);
    // The two older gap names are written only for UtilNet bars.
    if (u) {
        store.WriteProperty(QStringLiteral("ButtonGap"), itemGap_, 0);
        store.WriteProperty(QStringLiteral("SeparacionBotones"), itemGap_, 0);
    }
    store.WriteProperty(QStringLiteral("TopOffset"), topOffset_, 10);
    store.WriteProperty(QStringLiteral("TopBotones"), topOffset_, 10);
    store.WriteProperty(QStringLiteral("GroupGap"), groupGap_, 0);
    store.WriteProperty(QStringLiteral("GroupBreakAfterTag"), groupBreakTag_, QString());
    store.WriteProperty(QStringLiteral("GroupBreakTag"), groupBreakTag_, QString());
    store.WriteProperty(QStringLiteral("IconSize"), iconSize_, 480);
    store.WriteProperty(QStringLiteral("IconPx"), iconPx_, 32);
    store.WriteProperty(QStringLiteral("TamanoIcono"), iconPx_, 32);
    store.WriteProperty(QStringLiteral("Estilo"), estilo_, 2);
    store.WriteProperty(QStringLiteral("Theme"), estilo_, 2);
    store.WriteProperty(QStringLiteral("NormalBackColor"), normalBackColor_, RGB(52, 52, 52));
    store.WriteProperty(QStringLiteral("ActiveBackColor"), activeBackColor_, RGB(64, 64, 64));
    store.WriteProperty(QStringLiteral("ActiveBarColor"), activeBarColor_, RGB(255, 255, 255));
    store.WriteProperty(QStringLiteral("ImageFolder"), imageFolder_, QString());
    store.WriteProperty(QStringLiteral("ContextUserName"), contextUserName_, QString());
    store.WriteProperty(QStringLiteral("ContextDbName"), contextDbName_, QString());
    store.WriteProperty(QStringLiteral("DebugMode"), debugMode_, false);
    store.WriteProperty(QStringLiteral("EstiloVSCode"), estiloVSCode_, false);
    store.WriteProperty(QStringLiteral("ImpresoraCheckable"), impresoraCheckable_, true);
    store.WriteProperty(QStringLiteral("ImpresoraChecked"), impresoraChecked_, false);
    store.WriteProperty(QStringLiteral("CompartirCheckable"), compartirCheckable_, false);
    store.WriteProperty(QStringLiteral("CompartirChecked"), compartirChecked_, false);
    WriteKeyStates(store);
}

void CommandBar::ReadKeyStates(const PropertyBag& store)
{
    // Default items must exist first, because each key's current state is its fallback when
    // nothing is stored.
    EnsureDefaultItems();
    for (const auto& row : KeyStateRows()) {
        // UtilNet bars skip rows outside their table; for TBarRep, CONSULTAR is read twice, under
        // "Consulta" and then "consultar", so a value stored under the second name wins.
        if (utilNet() && !row.inUtilNetTable) continue;
        ReadKeyState(store, QString::fromLatin1(row.prefix), QString::fromLatin1(row.key));
    }
}

void CommandBar::ReadKeyState(const PropertyBag& store, const QString& entry, const QString& key)
{
    // Entries are the prefix plus Enabled or Visible, e.g. "NuevoEnabled"; absent entries keep the
    // current state.
    SetItemEnabled(key, ReadBool(store, entry + QStringLiteral("Enabled"), ItemEnabled(key)));
    SetItemVisible(key, ReadBool(store, entry + QStringLiteral("Visible"), ItemVisible(key)));
}

void CommandBar::WriteKeyStates(PropertyBag& store) const
{
    for (const auto& row : KeyStateRows()) {
        if (utilNet() && !row.inUtilNetTable) continue;
        WriteKeyState(store, QString::fromLatin1(row.prefix), QString::fromLatin1(row.key));
    }
}

void CommandBar::WriteKeyState(PropertyBag& store, const QString& entry, const QString& key) const
{
    // Written with no default argument, unlike the bar-wide values.
    store.WriteProperty(entry + QStringLiteral("Enabled"), ItemEnabled(key));
    store.WriteProperty(entry + QStringLiteral("Visible"), ItemVisible(key));
}

}  // namespace commandbar
