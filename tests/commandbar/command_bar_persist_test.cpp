// New bar, restore and save: the saved names, defaults, alias chains and per-key entries.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "bar_test_helpers.h"
#include "commandbar/command_bar_icons.h"
#include "commandbar/tbar_rep.h"
#include "commandbar/util_net.h"
#include "support/test_support.h"

using namespace commandbar;
using namespace vb;

using namespace commandbar;

namespace {

// Each test holds a program folder scope and a neutral environment for its lifetime. Expected
// picture paths are built from folder_.path().
class Persistence : public ::testing::Test {
protected:
    testing_support::ProgramFolderScope folder_;
    bar_test::EnvScope env_ = bar_test::NeutralEnvironment();
};

// This counts which of the Enabled and Visible entries for each key-state row the bag holds, out
// of at most 48.
int PerKeyEntries(const PropertyBag& bag)
{
    int n = 0;
    for (const auto& row : KeyStateRows()) {
        for (const char* suffix : {"Enabled", "Visible"})
            n += bag.contains(QString::fromLatin1(row.prefix) + QString::fromLatin1(suffix)) ? 1 : 0;
    }
    return n;
}

}  // namespace

// TBarRep writes all 48 per-key entries. UtilNet writes 46, leaving out its Consulta row, and it
// omits entries equal to its save defaults, such as ImpresoraCheckable and ShowCaptions.
TEST_F(Persistence, SaveCountsPerVersion)
{
    TBarRep rep;
    rep.InitProperties();
    PropertyBag repBag;
    rep.WriteProperties(repBag);
    EXPECT_EQ(PerKeyEntries(repBag), 48);
    EXPECT_EQ(repBag.ReadProperty("NuevoEnabled"), QVariant(false));
    EXPECT_EQ(repBag.ReadProperty("PantallaVisible"), QVariant(true));
    EXPECT_EQ(repBag.ReadProperty("ImpresoraCheckable"), QVariant(false));
    EXPECT_EQ(repBag.ReadProperty("ItemGap").toFloat(), 120.0f)
        << "TBarRep's gap 120 differs from its save default 30";

    UtilNet net;
    net.InitProperties();
    PropertyBag netBag;
    net.WriteProperties(netBag);
    EXPECT_EQ(PerKeyEntries(netBag), 46);
    EXPECT_FALSE(netBag.contains("ConsultaEnabled"));
    EXPECT_FALSE(netBag.contains("ConsultaVisible"));
    EXPECT_FALSE(netBag.contains("ImpresoraCheckable")) << "True is its save default";
    EXPECT_FALSE(netBag.contains("ShowCaptions"));

    // A bar without items stores False in every per-key entry.
    rep.ClearItems();
    PropertyBag empty;
    rep.WriteProperties(empty);
    EXPECT_EQ(PerKeyEntries(empty), 48);
    EXPECT_EQ(empty.ReadProperty("CerrarVisible"), QVariant(false));
}

// An empty store returns error number 0 and leaves each version's defaults in place. TBarRep gets
// 840, 30, 630, 42 and five items, while UtilNet gets 520, 0, 480, 32 and 19 items.
TEST_F(Persistence, RestoreFromAnEmptyStore)
{
    PropertyBag store;
    TBarRep rep;
    EXPECT_EQ(rep.ReadProperties(store).Number, 0);
    EXPECT_EQ(rep.EnabledValue(), QVariant(true));
    EXPECT_TRUE(rep.ShowCaptions());
    EXPECT_TRUE(rep.AutoOrientacion());
    EXPECT_FALSE(rep.Horizontal());
    EXPECT_EQ(rep.TopOffset(), 10.0f);
    EXPECT_EQ(rep.GroupGap(), 0.0f);
    EXPECT_EQ(rep.GroupBreakTag(), "");
    EXPECT_EQ(rep.ItemHeight(), 840.0f);
    EXPECT_EQ(rep.ItemGap(), 30.0f);
    EXPECT_EQ(rep.IconPx(), 42);
    EXPECT_EQ(rep.IconSize(), 630.0f);
    EXPECT_EQ(rep.Estilo(), 1) << "configured style: the INI reader's default code 0";
    EXPECT_EQ(rep.ImageFolder(), folder_.path() + "/img_menu/");
    EXPECT_EQ(rep.mCount(), 5);
    EXPECT_TRUE(rep.ImpresoraCheckable()) << "the restore's default, not the new-bar value";
    EXPECT_EQ(rep.updateNesting(), 0);

    UtilNet net;
    EXPECT_EQ(net.ReadProperties(store).Number, 0);
    EXPECT_EQ(net.ItemHeight(), 520.0f);
    EXPECT_EQ(net.ItemGap(), 0.0f);
    EXPECT_EQ(net.IconSize(), 480.0f);
    EXPECT_EQ(net.IconPx(), 32);
    EXPECT_EQ(net.mCount(), 19);
}

TEST_F(Persistence, ImageFolderFromPathSistema)
{
    // PathSistema in the INI in the program folder redirects the image folder to that path with
    // "/img_menu/" appended.
    testing_support::WriteFile(folder_.file("QV215TZ.INI"), "[ZeltGestion]\r\nPathSistema=/srv/zelt\r\n");
    TBarRep rep;
    rep.ReadProperties(PropertyBag());
    EXPECT_EQ(rep.ImageFolder(), "/srv/zelt/img_menu/");
}

// Every bar, a new one too (the main and voucher-report windows start theirs blank), finds its
// pictures by one rule: a folder it was given, else the program folder's img_menu, else the
// ones shipped beside the program.
TEST_F(Persistence, PicturesFromTheProgramFolderBeforeTheShippedOnes)
{
    // Resolution prefers a given folder that exists, with a slash appended. Next comes the program
    // folder's img_menu, but only once that folder exists. A bar's own ImageFolder stays empty
    // while resolution fills in the path.
    const QString programPictures = folder_.path() + "/img_menu/";
    TBarRep blank;
    blank.InitProperties();
    EXPECT_NE(blank.ResolveImageFolder(), programPictures) << "no img_menu in the program folder yet";

    ASSERT_TRUE(QDir(folder_.path()).mkpath("img_menu"));
    TBarRep fresh;
    fresh.InitProperties();
    EXPECT_EQ(fresh.ImageFolder(), "");
    EXPECT_EQ(fresh.ResolveImageFolder(), programPictures);
    EXPECT_EQ(ResolveImageFolderFor(QString()), programPictures);

    QTemporaryDir own;
    EXPECT_EQ(ResolveImageFolderFor(own.path()), own.path() + "/") << "a folder the bar was given wins";
    EXPECT_EQ(ResolveImageFolderFor(own.path() + "/missing"), programPictures);
}

// Three names feed the same gap. A value of 30 comes back as 0, and -500 comes back as -300.
TEST_F(Persistence, UtilNetGapRule)
{
    const struct {
        const char* name;
        float value;
        float expected;
    } cases[] = {{"ButtonGap", 200, 200},
                 {"SeparacionBotones", 150, 150},
                 {"ItemGap", 45, 45},
                 {"ItemGap", 30, 0},
                 {"ButtonGap", -500, -300}};
    for (const auto& c : cases) {
        PropertyBag store;
        store.WriteProperty(c.name, c.value);
        UtilNet net;
        net.ReadProperties(store);
        EXPECT_EQ(net.ItemGap(), c.expected) << c.name << " " << c.value;
    }
}

// ShowCaptions is saved under all three of its names. On restore GroupBreakTag comes back
// upper-cased, and Estilo comes from configuration rather than from the store.
TEST_F(Persistence, RoundTripsAndAliasChains)
{
    UtilNet net;
    net.InitProperties();
    net.setProperty("ShowCaptions", false);
    net.setProperty("ItemHeight", 600.0f);
    net.setProperty("TopOffset", 90.0f);
    net.setProperty("GroupBreakTag", "cerrar");
    net.setProperty("IconPx", 24);
    net.setProperty("Estilo", 5);
    PropertyBag store;
    net.WriteProperties(store);
    for (const char* name : {"ShowCaptions", "MostrarTitulo", "ConTitulo"})
        EXPECT_EQ(store.ReadProperty(name), QVariant(false)) << name;
    UtilNet again;
    again.ReadProperties(store);
    EXPECT_FALSE(again.ShowCaptions());
    EXPECT_EQ(again.ItemHeight(), 600.0f);
    EXPECT_EQ(again.TopOffset(), 90.0f);
    EXPECT_EQ(again.GroupBreakTag(), "CERRAR");
    EXPECT_EQ(again.IconPx(), 24);
    EXPECT_EQ(again.Estilo(), 1) << "a saved palette is not restored; the configured one is";

    // The older names ConTitulo and TopBotones are enough on their own for TBarRep to restore
    // captions and the top offset.
    PropertyBag only;
    only.WriteProperty("ConTitulo", false);
    only.WriteProperty("TopBotones", -30.0f);
    TBarRep rep;
    rep.ReadProperties(only);
    EXPECT_FALSE(rep.ShowCaptions());
    EXPECT_EQ(rep.TopOffset(), -30.0f);
}

// The "consultarEnabled" entry wins over "ConsultaEnabled" when both are present. A key absent
// from the store keeps its default.
TEST_F(Persistence, PerKeyStatesAndCheckFlags)
{
    {
        PropertyBag store;
        store.WriteProperty("ConsultaEnabled", false);
        store.WriteProperty("consultarEnabled", true);
        TBarRep rep;
        rep.ReadProperties(store);
        EXPECT_TRUE(rep.ItemEnabled("CONSULTAR"));
    }
    {
        PropertyBag store;
        store.WriteProperty("ConsultaEnabled", false);
        store.WriteProperty("CerrarVisible", false);
        TBarRep rep;
        rep.ReadProperties(store);
        EXPECT_FALSE(rep.ItemEnabled("CONSULTAR"));
        EXPECT_FALSE(rep.ItemVisible("CERRAR"));
        EXPECT_TRUE(rep.ItemVisible("PANTALLA")) << "absent entries leave the default set as it is";
    }
    {
        PropertyBag store;
        store.WriteProperty("ImpresoraChecked", true);
        store.WriteProperty("ImpresoraCheckable", false);
        TBarRep rep;
        rep.ReadProperties(store);
        EXPECT_TRUE(rep.ImpresoraChecked());
        EXPECT_FALSE(rep.ImpresoraCheckable());
    }
    {
        TBarRep rep;
        rep.InitProperties();
        rep.setImpresoraCheckable(true);
        PropertyBag store;
        rep.WriteProperties(store);
        EXPECT_FALSE(store.contains("ImpresoraCheckable"));
        TBarRep again;
        again.ReadProperties(store);
        EXPECT_TRUE(again.ImpresoraCheckable());
    }
}

// A non-boolean value for ConsultaEnabled makes the restore stop with error number 13. Values read
// before that point remain, and the update bracket is balanced. A later property change triggers
// exactly one relayout, which places all five items with the first top at -90, as set by
// TopBotones -30.
TEST_F(Persistence, ARestoreThatFailsMidwayStillLaysTheBarOut)
{
    PropertyBag store;
    store.WriteProperty("TopBotones", -30.0f);
    store.WriteProperty("NuevoEnabled", false);
    store.WriteProperty("ConsultaEnabled", QStringLiteral("quizas"));
    TBarRep rep;
    rep.resize(600, 80);
    const VbError error = rep.ReadProperties(store);
    EXPECT_EQ(error.Number, 13);
    EXPECT_EQ(rep.updateNesting(), 0) << "the update bracket was closed on the way out";
    EXPECT_EQ(rep.TopOffset(), -30.0f) << "values set before the error stay";
    const int count = rep.relayoutCount();
    rep.setProperty("GroupGap", 10.0f);
    EXPECT_EQ(rep.relayoutCount(), count + 1);
    EXPECT_EQ(rep.lastLayout().placed.size(), 5u);
    EXPECT_EQ(rep.lastLayout().placed[0].cell.top, -90);
}
