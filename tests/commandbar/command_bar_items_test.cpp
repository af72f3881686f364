// Items, keys, events, standard sets and per-key properties of both bar versions.

#include <gtest/gtest.h>

#include <stdexcept>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMetaObject>

#include "bar_test_helpers.h"
#include "commandbar/tbar_rep.h"
#include "commandbar/util_net.h"
#include "platform/runtime/vb_runtime.h"
#include "support/test_support.h"

using namespace commandbar;

namespace {

// Everything a host hears from a bar, in order.
struct Recorder {
    // Drives the two bar versions, TBarRep and UtilNet, through the CommandBar interface and
    // checks their item sets, capacity, clicks, keys, check flags, per-key properties, clamps,
    // update nesting and handler failures. Recorder logs, in order, every ItemClick, CheckClick
    // and PropertyChanged a bar raises. Bars builds one bar of each kind at 600x80 and calls
    // InitProperties inside a program-folder scope and a neutral environment. Tests then act
    // through ClickItem, KeyAnalisis, AddItem and setProperty and read mCount, slot(), mActive and
    // mHover.
    QStringList events;
    // Property names from PropertyChanged, kept apart from events so that clicks and notices can
    // be checked separately.
    QStringList notices;
    explicit Recorder(CommandBar& bar)
    {
        QObject::connect(&bar, &CommandBar::ItemClick, [this](const QString& t) { events << "Item:" + t; });
        QObject::connect(&bar, &CommandBar::CheckClick, [this](const QString& t, bool c) {
            events << QStringLiteral("Check:%1:%2").arg(t).arg(c ? "1" : "0");
        });
        QObject::connect(&bar, &CommandBar::PropertyChanged, [this](const QString& n) { notices << n; });
    }
};

// Members are built in declaration order, so both bars are created inside the folder and
// environment scopes and destroyed before those scopes undo themselves.
class Bars : public ::testing::Test {
protected:
    Bars()
    {
        rep.resize(600, 80);
        net.resize(600, 80);
        rep.InitProperties();
        net.InitProperties();
    }
    testing_support::ProgramFolderScope folder_;
    bar_test::EnvScope env_ = bar_test::NeutralEnvironment();
    TBarRep rep;
    UtilNet net;
};

// Lists mKey of slots 0 to mCount()-1, in slot order.
QStringList Keys(const CommandBar& bar)
{
    QStringList out;
    for (int i = 0; i < bar.mCount(); ++i) out << bar.slot(i).mKey;
    return out;
}

}  // namespace

TEST_F(Bars, NewBarsHoldTheirDefaultSets)
{
    EXPECT_EQ(Keys(rep), (QStringList{"PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR", "CERRAR"}));
    EXPECT_EQ(rep.slot(3).mCaption, "Mensaje");
    // UtilNet starts with 19 items while mCapacity reads 18, so capacity reads as the highest slot
    // index. Seven items are visible and the other twelve are hidden but enabled.
    EXPECT_EQ(net.mCount(), 19);
    EXPECT_EQ(net.mCapacity(), 18);
    for (const char* key : {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"})
        EXPECT_TRUE(net.ItemVisible(key)) << key;
    for (const char* key : {"PLANILLA", "CLIENTE", "PEDIDO", "REMITO", "CAJERO", "UNIDADNEGOCIO", "IMPORTAR",
                            "PROCESARIA", "PANTALLA", "IMPRESORA", "COMPARTIR", "AJUSTES"}) {
        EXPECT_FALSE(net.ItemVisible(key)) << key;
        EXPECT_TRUE(net.ItemEnabled(key)) << key;
    }
    EXPECT_FALSE(rep.ImpresoraCheckable());
    EXPECT_TRUE(net.ImpresoraCheckable());
}

// ClickItem sends the caption. rep gives "Mensaje" both before and after LoadDefaultItems, while
// net's report set gives "Compartir". Recorder n is attached after the set loads, so it logs only
// the click.
TEST_F(Bars, ReportSetClickResults)
{
    Recorder r(rep);
    rep.ClickItem(3);
    rep.LoadDefaultItems();
    rep.ClickItem(3);
    net.LoadDefaultItemsReportes();
    Recorder n(net);
    net.ClickItem(3);
    EXPECT_EQ(r.events, (QStringList{"Item:Mensaje", "Item:Mensaje"}));
    EXPECT_EQ(n.events, (QStringList{"Item:Compartir"}));
}

TEST_F(Bars, AddItemEdgeCases)
{
    for (CommandBar* bar : {static_cast<CommandBar*>(&rep), static_cast<CommandBar*>(&net)}) {
        const int before = bar->mCount();
        bool ok = true;
        // AddItem is called through the meta-object, so it must be an invokable member. A blank
        // key with "|" as caption is refused and the count stays the same.
        QMetaObject::invokeMethod(bar, "AddItem", Q_RETURN_ARG(bool, ok), Q_ARG(QString, " "),
                                  Q_ARG(QString, "|"), Q_ARG(QString, QString()));
        EXPECT_FALSE(ok);
        EXPECT_EQ(bar->mCount(), before);
        // FindItem trims the key and ignores case.
        EXPECT_EQ(bar->FindItem("  cerrar "), bar->FindItem("CERRAR"));
        EXPECT_GE(bar->FindItem(" Cerrar"), 0);
    }

    // An existing key in another case refreshes the item in its slot.
    const int slot = rep.FindItem("CONSULTAR");
    rep.SetItemEnabled("CONSULTAR", false);
    rep.SetItemVisible("CONSULTAR", false);
    // The add succeeds without a new slot. It stores the new key spelling, caption and tooltip and
    // makes the item visible, but leaves it disabled.
    EXPECT_TRUE(rep.AddItem("Consultar", "Ver saldos"));
    EXPECT_EQ(rep.mCount(), 5);
    EXPECT_EQ(rep.slot(slot).mKey, "Consultar");
    EXPECT_EQ(rep.slot(slot).mCaption, "Ver saldos");
    EXPECT_EQ(rep.slot(slot).mToolTip, "Ver saldos");
    EXPECT_TRUE(rep.slot(slot).mVisible);
    EXPECT_FALSE(rep.slot(slot).mEnabled);
    EXPECT_FALSE(rep.SetItemIcon("CERRAR", "/tmp/x.png"));
}

// rep holds at most 19 items: the 20th add fails, but "k5" still succeeds because it matches K5 in
// another case.
TEST_F(Bars, CapacityOfBothVersions)
{
    rep.ClearItems();
    for (int i = 0; i < 19; ++i) EXPECT_TRUE(rep.AddItem(QStringLiteral("K%1").arg(i), "c"));
    EXPECT_FALSE(rep.AddItem("K19", "c"));
    EXPECT_TRUE(rep.AddItem("k5", "again"));
    EXPECT_EQ(rep.mCount(), 19);

    net.ClearItems();
    EXPECT_EQ(net.mCapacity(), 18) << "ClearItems never shrinks";
    for (int i = 0; i < 19; ++i) net.AddItem(QStringLiteral("K%1").arg(i), "c");
    net.SetItemBadge("K3", 7);
    // Badge and attention are set before the growth so the test can show that they survive it.
    net.SetItemAttention("K4", true, RGB(1, 2, 3));
    EXPECT_EQ(net.mCapacity(), 18);
    // Each growth doubles the slots: 19 slots (capacity 18) become 38 (37) on the 20th item, then
    // 76 (75) on the 39th.
    EXPECT_TRUE(net.AddItem("K19", "twentieth"));
    EXPECT_EQ(net.mCapacity(), 37);
    for (int i = 20; i < 38; ++i) net.AddItem(QStringLiteral("K%1").arg(i), "c");
    EXPECT_EQ(net.mCapacity(), 37);
    net.AddItem("K38", "c");
    EXPECT_EQ(net.mCapacity(), 75);
    EXPECT_EQ(net.mCount(), 39);
    EXPECT_EQ(net.slot(3).mBadge, 7);
    EXPECT_EQ(net.slot(4).mAttentionColor, RGB(1, 2, 3));
    EXPECT_EQ(net.slot(19).mCaption, "twentieth");
}

TEST_F(Bars, BadgeAttentionAndActiveHoverRules)
{
    // A negative badge is stored as 0.
    net.SetItemBadge("NUEVO", -5);
    EXPECT_EQ(net.slot(net.FindItem("NUEVO")).mBadge, 0);
    // Without a colour, attention takes RGB(220, 64, 64).
    net.SetItemAttention("NUEVO", true);
    EXPECT_TRUE(net.ItemAttention("nuevo"));
    EXPECT_EQ(net.slot(net.FindItem("NUEVO")).mAttentionColor, RGB(220, 64, 64));
    // SetItemAviso works on the same flag and colour as SetItemAttention.
    net.SetItemAviso("NUEVO", false, RGB(9, 9, 9));
    EXPECT_FALSE(net.ItemAviso("NUEVO"));
    EXPECT_EQ(net.slot(net.FindItem("NUEVO")).mAttentionColor, RGB(9, 9, 9));

    // Hiding the active item clears mActive. Disabling an item clears both active and hover.
    rep.SetActive("CERRAR");
    EXPECT_EQ(rep.mActive(), 4);
    rep.SetItemVisible("CERRAR", false);
    EXPECT_EQ(rep.mActive(), -1);

    rep.SetActive("PANTALLA");
    rep.HoverItem(0);
    rep.SetItemEnabled("PANTALLA", false);
    EXPECT_EQ(rep.mActive(), -1);
    EXPECT_EQ(rep.mHover(), -1);

    rep.HoverItem(1);
    rep.SetItemVisible("IMPRESORA", false);
    EXPECT_EQ(rep.mHover(), 1) << "hiding keeps the hover until the mouse moves";
    rep.SetActive("IMPRESORA");
    EXPECT_EQ(rep.mActive(), -1) << "a hidden item cannot become active";
}

// A FocusOut event clears both the active item and the hover.
TEST_F(Bars, LosingTheFocusClearsActiveAndHover)
{
    rep.SetActive("CERRAR");
    rep.HoverItem(1);
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(&rep, &focusOut);
    EXPECT_EQ(rep.mActive(), -1);
    EXPECT_EQ(rep.mHover(), -1);
}

// Nothing is raised for a disabled item, a hidden item, index 7 past the count, index -1, or any
// click while the bar's Enabled is false. A valid click sends the caption and makes the item
// active.
TEST_F(Bars, ClicksThatRaiseNothing)
{
    Recorder r(rep);
    rep.SetItemEnabled("PANTALLA", false);
    rep.ClickItem(0);
    rep.SetItemVisible("CERRAR", false);
    rep.ClickItem(4);
    rep.ClickItem(7);
    rep.ClickItem(-1);
    rep.setProperty("Enabled", false);
    rep.ClickItem(2);
    EXPECT_TRUE(r.events.isEmpty());
    rep.setProperty("Enabled", true);
    rep.ClickItem(2);
    EXPECT_EQ(r.events, QStringList{"Item:Consultar"});
    EXPECT_EQ(rep.mActive(), 2);
}

// A checkable item toggles, stores its state and raises CheckClick with the new state before
// ItemClick. rep's slot 3 needs setCompartirCheckable, so its first click raises only ItemClick.
TEST_F(Bars, CheckableItemsRaiseCheckClickFirst)
{
    net.AddItem("EMAIL", "Email", "", true);
    Recorder r(net);
    const int slot = net.FindItem("EMAIL");
    net.ClickItem(slot);
    net.ClickItem(slot);
    EXPECT_EQ(r.events, (QStringList{"Check:Email:1", "Item:Email", "Check:Email:0", "Item:Email"}));

    Recorder t(rep);
    rep.ClickItem(3);
    rep.setCompartirCheckable(true);
    rep.ClickItem(3);
    EXPECT_EQ(t.events, (QStringList{"Item:Mensaje", "Check:Mensaje:1", "Item:Mensaje"}));
    EXPECT_TRUE(rep.CompartirChecked());
}

TEST_F(Bars, UtilNetCheckOperations)
{
    // Loading a set keeps the Impresora check flags; re-adding IMPRESORA with AddItem clears both.
    net.setImpresoraChecked(true);
    net.LoadDefaultItemsReportes();
    EXPECT_TRUE(net.ImpresoraCheckable()) << "the sets leave the check flags alone";
    EXPECT_TRUE(net.ImpresoraChecked());
    net.AddItem("IMPRESORA", "Impresora");
    EXPECT_FALSE(net.ImpresoraCheckable());
    EXPECT_FALSE(net.ImpresoraChecked());

    Recorder r(net);
    // SetItemChecked is ignored while the item is not checkable, and clearing checkable clears
    // checked. Keys ignore case, and none of these calls raises a click event.
    net.SetItemChecked("CERRAR", true);
    EXPECT_FALSE(net.ItemChecked("CERRAR"));
    net.SetItemCheckable("CERRAR", true);
    net.SetItemChecked("cerrar", true);
    EXPECT_TRUE(net.ItemChecked("CERRAR"));
    net.SetItemCheckable("CERRAR", false);
    EXPECT_FALSE(net.ItemChecked("CERRAR"));
    net.SetItemCheckable("COMPARTIR", true);
    EXPECT_TRUE(net.CompartirCheckable());
    EXPECT_FALSE(net.ItemCheckable("NOEXISTE"));
    EXPECT_TRUE(r.events.isEmpty());
}

// Key codes follow the case names: 27 Esc, 113 F2 to 116 F5, 117 F6, 121 F10. Esc prefers a
// visible, enabled CANCELAR, then CERRAR, then nothing. Key events carry the uppercase key, not
// the caption: "Cerrar" with caption "Salir" gives Item:CERRAR. F5 works even while the bar is
// disabled, but not while its item is.
TEST_F(Bars, KeyAnalisis)
{
    struct Case {
        const char* name;
        std::function<void(TBarRep&)> setup;
        int key;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"Esc, report set", [](TBarRep&) {}, 27, {"Item:CERRAR"}},
        {"Esc with CANCELAR", [](TBarRep& b) { b.AddItem("Cancelar", "Cancelar"); }, 27, {"Item:CANCELAR"}},
        {"Esc, CANCELAR hidden",
         [](TBarRep& b) {
             b.AddItem("CANCELAR", "Cancelar");
             b.SetItemVisible("CANCELAR", false);
         },
         27,
         {"Item:CERRAR"}},
        {"Esc, CANCELAR disabled",
         [](TBarRep& b) {
             b.AddItem("CANCELAR", "Cancelar");
             b.SetItemEnabled("CANCELAR", false);
         },
         27,
         {"Item:CERRAR"}},
        {"Esc, neither", [](TBarRep& b) { b.SetItemEnabled("CERRAR", false); }, 27, {}},
        {"mixed-case Cerrar",
         [](TBarRep& b) {
             b.ClearItems();
             b.AddItem("Cerrar", "Salir");
         },
         27,
         {"Item:CERRAR"}},
        {"F5", [](TBarRep&) {}, 116, {"Item:CONSULTAR"}},
        {"F5, bar disabled", [](TBarRep& b) { b.setProperty("Enabled", false); }, 116, {"Item:CONSULTAR"}},
        {"F5, item disabled", [](TBarRep& b) { b.SetItemEnabled("CONSULTAR", false); }, 116, {}},
        {"F2 without GRABAR", [](TBarRep&) {}, 113, {}},
        {"F2", [](TBarRep& b) { b.AddItem("grabar", "Guardar"); }, 113, {"Item:GRABAR"}},
        {"F3", [](TBarRep& b) { b.AddItem("NUEVO", "Nuevo"); }, 114, {"Item:NUEVO"}},
        {"F4", [](TBarRep& b) { b.AddItem("REPORTE", "R"); }, 115, {"Item:REPORTE"}},
        {"F6", [](TBarRep& b) { b.AddItem("PLANILLA", "P"); }, 117, {"Item:PLANILLA"}},
        {"F10", [](TBarRep& b) { b.AddItem("BORRAR", "B"); }, 121, {"Item:BORRAR"}},
    };
    for (const auto& c : cases) {
        // A fresh bar per case keeps one setup from reaching the next case.
        TBarRep bar;
        bar.InitProperties();
        c.setup(bar);
        Recorder r(bar);
        bar.KeyAnalisis(c.key);
        EXPECT_EQ(r.events, c.expected) << c.name;
        // Keys never make an item active, unlike clicks.
        EXPECT_EQ(bar.mActive(), -1) << c.name;
    }
    TBarRep bar;
    bar.InitProperties();
    for (const char* key : {"NUEVO", "BORRAR", "REPORTE", "PLANILLA", "GRABAR"}) bar.AddItem(key, key);
    Recorder r(bar);
    // With all keyed items present, 112 and 118 to 120, 122 and 123 still raise nothing.
    for (int code : {112, 118, 119, 120, 122, 123}) bar.KeyAnalisis(code);
    EXPECT_TRUE(r.events.isEmpty());
}

TEST_F(Bars, StandardItemsTakeTheCaptionTheyAreGiven)
{
    // After the report set, the standard set must not reuse the report captions: a click on NUEVO
    // sends "Nuevo", never "Pantalla".
    net.LoadDefaultItemsReportes();
    net.LoadDefaultItems();
    const QStringList captions = {"Nuevo", "Borrar", "Reporte", "Consultar", "Planilla"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(net.slot(i).mCaption, captions[i]);
    Recorder r(net);
    net.ClickItem(net.FindItem("NUEVO"));
    EXPECT_EQ(r.events, QStringList{"Item:Nuevo"});
}

TEST_F(Bars, SampleSet)
{
    // The sample set replaces the items with six visible, enabled ones, captioned independently of
    // their keys (GIT is "Source").
    rep.LoadVSCodeSample();
    EXPECT_EQ(Keys(rep), (QStringList{"FILES", "SEARCH", "GIT", "RUN", "EXT", "AI"}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(rep.slot(i).mVisible);
        EXPECT_TRUE(rep.slot(i).mEnabled);
    }
    EXPECT_EQ(rep.slot(2).mCaption, "Source");
}

TEST_F(Bars, PerKeyPropertiesByName)
{
    // After ClearItems, rep still reports its five report items, so NuevoEnabled reads false and
    // PantallaEnabled reads true.
    rep.ClearItems();
    EXPECT_EQ(rep.property("NuevoEnabled"), QVariant(false));
    EXPECT_EQ(rep.mCount(), 5) << "the report set was loaded first";
    EXPECT_EQ(rep.property("PantallaEnabled"), QVariant(true));

    net.ClearItems();
    EXPECT_EQ(net.property("CajaEnabled"), QVariant(false));
    EXPECT_EQ(net.property("CajeroEnabled"), QVariant(true));

    Recorder r(rep);
    // ConsultaEnabled and consultarEnabled reach the same item, and the name's case does not
    // matter.
    EXPECT_TRUE(rep.setProperty("ConsultaEnabled", false));
    EXPECT_EQ(rep.property("consultarEnabled"), QVariant(false));
    rep.setProperty("consultarEnabled", true);
    EXPECT_EQ(rep.property("ConsultaEnabled"), QVariant(true));

    rep.AddItem("NUEVO", "Nuevo");
    // A number sets visibility by zero or non-zero. The text "quizas" leaves the item visible,
    // sets lastError().Number to 13 and raises no notice.
    rep.setProperty("NuevoVisible", 0);
    EXPECT_FALSE(rep.ItemVisible("NUEVO"));
    rep.setProperty("NuevoVisible", 7);
    EXPECT_TRUE(rep.ItemVisible("NUEVO"));
    r.notices.clear();
    rep.setProperty("NuevoVisible", QStringLiteral("quizas"));
    EXPECT_TRUE(rep.ItemVisible("NUEVO"));
    EXPECT_EQ(rep.lastError().Number, 13);
    EXPECT_TRUE(r.notices.isEmpty());

    // ChangeEnabled raises its notice when written but still reads false.
    rep.setProperty("ChangeEnabled", true);
    EXPECT_EQ(r.notices, QStringList{"ChangeEnabled"});
    EXPECT_EQ(rep.property("ChangeEnabled"), QVariant(false));
}

// ImpresoraChecked is ignored, with no notice, until ImpresoraCheckable is set. Turning checkable
// off clears checked but raises only the ImpresoraCheckable notice.
TEST_F(Bars, CheckFlagSetters)
{
    Recorder r(rep);
    rep.setProperty("ImpresoraChecked", true);
    EXPECT_FALSE(rep.ImpresoraChecked());
    EXPECT_TRUE(r.notices.isEmpty());
    rep.setProperty("ImpresoraCheckable", true);
    rep.setProperty("ImpresoraChecked", true);
    EXPECT_TRUE(rep.ImpresoraChecked());
    rep.setProperty("ImpresoraCheckable", false);
    EXPECT_FALSE(rep.ImpresoraChecked());
    EXPECT_EQ(r.notices, (QStringList{"ImpresoraCheckable", "ImpresoraChecked", "ImpresoraCheckable"}));
}

// Late-bound access goes through the meta-object. Theme takes 4 but reads back 1, and
// ApplyColorStyle(4) sets Estilo to 4. On net, ButtonGap writes SeparacionBotones. The last three
// lines show that each bar exposes its own set of properties.
TEST_F(Bars, LateBoundMembers)
{
    EXPECT_EQ(vb::TypeName(&net), QStringLiteral("UtilNet"));
    EXPECT_EQ(vb::TypeName(&rep), QStringLiteral("TBarRep"));
    EXPECT_FALSE(net.setProperty("StyleBar", 1)) << "neither bar has a StyleBar member";
    EXPECT_FALSE(rep.setProperty("StyleBar", 1));
    EXPECT_TRUE(net.setProperty("Theme", 4));
    EXPECT_EQ(net.property("Theme"), QVariant(1)) << "Theme applies the configured style";
    EXPECT_TRUE(QMetaObject::invokeMethod(&net, "ApplyColorStyle", Q_ARG(int, 4)));
    EXPECT_EQ(net.property("Estilo"), QVariant(4));
    EXPECT_TRUE(net.setProperty("ButtonGap", 200.0f));
    EXPECT_EQ(net.property("SeparacionBotones").toFloat(), 200.0f);
    EXPECT_LT(net.metaObject()->indexOfProperty("MensajesVisible"), 0);
    EXPECT_GE(rep.metaObject()->indexOfProperty("MensajeEnabled"), 0);
    EXPECT_LT(rep.metaObject()->indexOfProperty("ButtonGap"), 0);
}

TEST_F(Bars, PropertyClamps)
{
    struct Case {
        CommandBar* bar;
        const char* name;
        QVariant value;
        const char* readName;
        QVariant expected;
    };
    // Each case writes one name and reads another. ItemGap stops at 120 on rep and at -300 on net.
    // rep's icon stays at 42 px. On net, IconPx 24 gives IconSize 360 and IconSize 480 gives 32
    // px, at 15 twips per pixel. Estilo 0 and 9 fall back to 2. Texts are trimmed, and the group
    // tag is also uppercased.
    const std::vector<Case> cases = {
        {&rep, "ItemGap", 500.0f, "ItemGap", 120.0f},
        {&net, "ItemGap", -500.0f, "ItemGap", -300.0f},
        {&rep, "IconPx", 24, "IconPx", 42},
        {&rep, "TamanoIcono", 24, "IconPx", 42},
        {&rep, "IconSize", 360.0f, "IconPx", 42},
        {&net, "IconPx", -5, "IconPx", 42},
        {&net, "IconPx", 24, "IconSize", 360.0f},
        {&net, "IconSize", 480.0f, "IconPx", 32},
        {&rep, "Estilo", 0, "Estilo", 2},
        {&rep, "Estilo", 9, "Estilo", 2},
        {&rep, "Estilo", 5, "NormalBackColor", RGB(122, 122, 122)},
        {&rep, "ItemHeight", 100.0f, "ItemHeight", 480.0f},
        {&rep, "GroupGap", -5.0f, "GroupGap", 0.0f},
        {&rep, "GroupBreakTag", " cerrar ", "GroupBreakAfterTag", "CERRAR"},
        {&rep, "ImageFolder", "/tmp/iconos", "ImageFolder", "/tmp/iconos/"},
        {&rep, "ImageFolder", "   ", "ImageFolder", ""},
        {&rep, "ContextUserName", "  ana ", "ContextUserName", "ana"},
        {&rep, "ConTitulo", 0, "ShowCaptions", false},
    };
    for (const auto& c : cases) {
        c.bar->setProperty(c.name, c.value);
        EXPECT_EQ(c.bar->property(c.readName), c.expected) << c.name << " -> " << c.readName;
    }

    Recorder r(net);
    const float size = net.IconSize();
    // Zero and negative icon sizes are ignored without a notice.
    net.setProperty("IconSize", 0.0f);
    net.setProperty("IconSize", -10.0f);
    EXPECT_EQ(net.IconSize(), size);
    EXPECT_TRUE(r.notices.isEmpty());

    net.HoverItem(0);
    // ModoHorizontal turns AutoOrientacion off. Disabling the bar clears the hover. TopBotones
    // writes TopOffset, and both names are announced.
    net.setProperty("ModoHorizontal", true);
    EXPECT_FALSE(net.AutoOrientacion());
    net.setProperty("Enabled", false);
    EXPECT_EQ(net.mHover(), -1);
    net.setProperty("TopBotones", -30.0f);
    EXPECT_EQ(net.TopOffset(), -30.0f);
    EXPECT_EQ(r.notices, (QStringList{"ModoHorizontal", "Enabled", "TopOffset", "TopBotones"}));
}

// Relayout calls inside nested BeginUpdate do nothing. Only the outermost EndUpdate runs a single
// relayout, and an extra EndUpdate keeps the nesting at 0 without another relayout.
TEST_F(Bars, UpdateNestingRunsOneRelayout)
{
    const int start = rep.relayoutCount();
    rep.BeginUpdate();
    rep.BeginUpdate();
    for (int i = 0; i < 5; ++i) rep.Relayout();
    rep.EndUpdate();
    EXPECT_EQ(rep.relayoutCount(), start);
    rep.EndUpdate();
    EXPECT_EQ(rep.relayoutCount(), start + 1);
    rep.EndUpdate();
    EXPECT_EQ(rep.updateNesting(), 0);
    EXPECT_EQ(rep.relayoutCount(), start + 1);
}

TEST_F(Bars, AFailingItemClickHandlerDoesNotEndTheClickBadly)
{
    // A throwing ItemClick handler does not escape ClickItem, and the clicked item still becomes
    // active.
    QObject::connect(&rep, &CommandBar::ItemClick,
                     [](const QString&) { throw std::runtime_error("host failed"); });
    EXPECT_NO_THROW(rep.ClickItem(2));
    EXPECT_EQ(rep.mActive(), 2);

    net.AddItem("EMAIL", "Email", "", true);
    Recorder r(net);
    QObject::connect(&net, &CommandBar::CheckClick,
                     [](const QString&, bool) { throw std::runtime_error("x"); });
    // Straight calls see the failure (no guard of the bar's own on CheckClick) ...
    EXPECT_ANY_THROW(net.ClickItem(net.FindItem("EMAIL")));
    // The throw leaves the item checked, with no active item and no ItemClick after the
    // CheckClick.
    EXPECT_TRUE(net.ItemChecked("EMAIL")) << "the new state is stored before the event";
    EXPECT_EQ(net.mActive(), -1);
    EXPECT_EQ(r.events, QStringList{"Check:Email:1"});
}
