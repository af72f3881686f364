// The widget-free parts of the command bar: colours, vocabulary, key mapping, layout arithmetic,
// caption fitting, unit conversions and icon fitting.

#include <gtest/gtest.h>

#include <QStringList>
#include "commandbar/command_bar_layout.h"

#include "commandbar/command_bar_style.h"

using namespace commandbar;

// ShadeColor adds the offset to each channel and clamps the result. For example, 250+28 saturates
// at 255, 10+28 gives 38 and 128+28 gives 156, while 5-6 clamps to 0. ClampByte keeps any int
// within 0..255.
TEST(CommandBarColours, ShadeAndClamp)
{
    EXPECT_EQ(ShadeColor(RGB(250, 10, 128), 28), RGB(255, 38, 156));
    EXPECT_EQ(ShadeColor(RGB(5, 5, 5), -6), RGB(0, 0, 0));
    EXPECT_EQ(ClampByte(-1), 0);
    EXPECT_EQ(ClampByte(256), 255);
    EXPECT_EQ(ClampByte(17), 17);
}

// Styles 1 to 5 each have their own palette. Styles 0 and 9 get the same colours as style 2, so an
// unknown style falls back to that palette.
TEST(CommandBarColours, PalettesAndFallback)
{
    struct Case {
        int style;
        VbColor normal, active, bar;
    } cases[] = {
        {1, RGB(96, 138, 204), RGB(20, 78, 170), RGB(170, 205, 245)},
        {2, RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)},
        {3, RGB(160, 155, 135), RGB(130, 125, 105), RGB(70, 70, 70)},
        {4, RGB(135, 133, 150), RGB(105, 103, 125), RGB(35, 75, 150)},
        {5, RGB(122, 122, 122), RGB(88, 88, 88), RGB(212, 212, 212)},
        {0, RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)},
        {9, RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)},
    };
    for (const auto& c : cases) {
        const Palette p = PaletteOf(c.style);
        EXPECT_EQ(p.normalBack, c.normal) << c.style;
        EXPECT_EQ(p.activeBack, c.active) << c.style;
        EXPECT_EQ(p.activeBar, c.bar) << c.style;
    }
    // Shading works per channel on the palette colours: 42+28 gives 70 and 96-6 gives 90. A
    // DarkLook result of 80 after +28 means its normal back is grey 52.
    EXPECT_EQ(ShadeColor(PaletteOf(2).normalBack, 28), RGB(70, 70, 70));
    EXPECT_EQ(ShadeColor(DarkLook().normalBack, 28), RGB(80, 80, 80));
    EXPECT_EQ(ShadeColor(PaletteOf(1).normalBack, -6), RGB(90, 132, 198));
    EXPECT_EQ(ShadeColor(PaletteOf(5).normalBack, -20), RGB(102, 102, 102));
}

// Only counts from 1 to 99 are shown as digits. From 100 up the text is capped at "99+", and zero
// or negative counts give an empty badge.
TEST(CommandBarColours, BadgeText)
{
    EXPECT_EQ(BadgeText(99), "99");
    EXPECT_EQ(BadgeText(100), "99+");
    EXPECT_EQ(BadgeText(5000), "99+");
    EXPECT_EQ(BadgeText(0), "");
    EXPECT_EQ(BadgeText(-3), "");
}

// The lookup ignores case and surrounding blanks ("  CAJA "), and it returns -1 for an empty or
// unknown key. The vocabulary depends on the version: CONSULTA has an icon under TBarRep but not
// under UtilNet.
TEST(CommandBarVocabulary, BaseIconIndexAndStandardKeys)
{
    EXPECT_EQ(BaseIconIndex("procesar con i.a.", Version::UtilNet), 14);
    EXPECT_EQ(BaseIconIndex("  CAJA ", Version::TBarRep), 11);
    EXPECT_EQ(BaseIconIndex("CHANGE", Version::UtilNet), 12);
    EXPECT_EQ(BaseIconIndex("", Version::UtilNet), -1);
    EXPECT_EQ(BaseIconIndex("CONSULTA", Version::TBarRep), 3);
    EXPECT_EQ(BaseIconIndex("CONSULTA", Version::UtilNet), -1);
    EXPECT_EQ(BaseIconIndex("files", Version::TBarRep), -1);
    EXPECT_TRUE(IsStandardKey("consultar"));
    EXPECT_FALSE(IsStandardKey("PLANILLA"));
}

// Both versions build the same five keys in the same order. Only the share item's caption and
// tooltip differ, "Mensaje" against "Compartir". The 24 key-state rows each yield an Enabled and a
// Visible entry, which is the 48 that the persistence tests count.
TEST(CommandBarVocabulary, ReportSetDiffersOnlyInShareCaption)
{
    const auto rep = ReportSet(Version::TBarRep);
    const auto net = ReportSet(Version::UtilNet);
    ASSERT_EQ(rep.size(), 5u);
    const QStringList keys = {"PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR", "CERRAR"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rep[size_t(i)].key, keys[i]);
    EXPECT_EQ(rep[3].caption, "Mensaje");
    EXPECT_EQ(rep[3].toolTip, "Mensaje");
    EXPECT_EQ(net[3].caption, "Compartir");
    EXPECT_EQ(KeyStateRows().size(), 24u);
}

// The codes follow the VB key numbering, where F1 is 112. Escape, F2 to F6 and F10 map to standard
// keys, while F1, F7 to F9, F11, F12 and Enter map to an empty key.
TEST(CommandBarKeys, StandardKeyOfKeyCode)
{
    const std::pair<int, const char*> cases[] = {
        {27, "CANCELAR"},  {113, "GRABAR"}, {114, "NUEVO"}, {115, "REPORTE"}, {116, "CONSULTAR"},
        {117, "PLANILLA"}, {121, "BORRAR"}, {112, ""},      {118, ""},        {119, ""},
        {120, ""},         {122, ""},       {123, ""},      {13, ""}};
    for (const auto& [code, key] : cases)
        EXPECT_EQ(StandardKeyOfKeyCode(code), QString::fromLatin1(key)) << code;
    EXPECT_EQ(VbKeyCode(Qt::Key_F5), 116);
    EXPECT_EQ(VbKeyCode(Qt::Key_Escape), 27);
    EXPECT_EQ(VbKeyCode(Qt::Key_F10), 121);
}

// A capacity that already covers the need is returned unchanged. Otherwise it grows to twice plus
// one (18 to 37, 37 to 75), or straight to the need when that is larger (19455). A need of 19456
// yields nullopt.
TEST(CommandBarCapacity, GrowthDoublesUntilSixteenBitsRunOut)
{
    EXPECT_EQ(GrownCapacity(18, 18), 18);
    EXPECT_EQ(GrownCapacity(18, 19), 37);
    EXPECT_EQ(GrownCapacity(37, 38), 75);
    EXPECT_EQ(GrownCapacity(18, 19455), 19455);
    EXPECT_EQ(GrownCapacity(19455, 19456), std::nullopt);  // at most 19,456 items
}

namespace {

// This builds a bar input with an 840 by 720 first cell and item height 840 for TBarRep or 520 for
// UtilNet. It adds items K0 to K(n-1), all of them visible.
BarLayoutInput Bar(bool utilNet, double w, double h, int items)
{
    BarLayoutInput in;
    in.utilNet = utilNet;
    in.innerWidth = w;
    in.innerHeight = h;
    in.cell0Width = 840;
    in.cell0Height = 720;
    in.itemHeight = utilNet ? 520 : 840;
    in.itemGap = 0;
    in.lastSlot = 18;
    for (int i = 0; i < items; ++i) in.items.push_back({QStringLiteral("K%1").arg(i), true});
    return in;
}

std::vector<double> Lefts(const BarLayout& l)
{
    std::vector<double> out;
    for (const auto& p : l.placed) out.push_back(p.cell.left);
    return out;
}

std::vector<double> Tops(const BarLayout& l)
{
    std::vector<double> out;
    for (const auto& p : l.placed) out.push_back(p.cell.top);
    return out;
}

}  // namespace

// Each step across is 960, the cell width of 840 plus 120. K2 is hidden, and the break tag " k1 "
// matches K1 after trimming and case folding, so 300 more is added after it: 1080+960+300 gives
// 2340. The band fills the strip below 975, so a bar only 975 high gets no band.
TEST(CommandBarLayout, HorizontalRowWithNegativeTopOffsetAndGroupGap)
{
    BarLayoutInput in = Bar(false, 7500, 1200, 5);
    in.topOffset = -30;
    in.items[2].visible = false;
    in.groupGap = 300;
    in.groupBreakTag = " k1 ";
    const BarLayout l = ComputeBarLayout(in);
    EXPECT_TRUE(l.horizontal);
    EXPECT_EQ(Lefts(l), (std::vector<double>{120, 1080, 2340, 3300}));  // hidden K2 leaves no hole
    EXPECT_EQ(l.placed[0].cell, (RectT{120, -90, 840, 720}));
    ASSERT_TRUE(l.band);
    EXPECT_EQ(*l.band, (RectT{0, 975, 7500, 225}));

    in.innerHeight = 975;
    EXPECT_FALSE(ComputeBarLayout(in).band);
}

// With an item gap of 60 the step becomes 840+120+60 = 1020, and the cells take UtilNet's item
// height of 520 instead of the cell height.
TEST(CommandBarLayout, UtilNetHorizontalAddsItemGapAndUsesItemHeight)
{
    BarLayoutInput in = Bar(true, 7500, 900, 3);
    in.itemGap = 60;
    const BarLayout l = ComputeBarLayout(in);
    EXPECT_EQ(Lefts(l), (std::vector<double>{120, 1140, 2160}));
    EXPECT_EQ(l.placed[0].cell.height, 520);
    EXPECT_FALSE(l.band);
}

// A width of 1500 under a height of 9000 makes the bar vertical. The band is the 480-wide strip to
// the right of 1020. In the third case the space left over is 3526-60-90-2160-1200 = 16, split
// over two gaps, so each gap is 8 and the step is 1128.
TEST(CommandBarLayout, VerticalColumnGapShrinksToZero)
{
    // Enough room: the gap stays 20 (step h + 400 + 20).
    BarLayoutInput in = Bar(false, 1500, 9000, 3);
    BarLayout l = ComputeBarLayout(in);
    EXPECT_FALSE(l.horizontal);
    EXPECT_EQ(Tops(l), (std::vector<double>{90, 1230, 2370}));
    EXPECT_EQ(l.placed[1].cell.left, 120);
    ASSERT_TRUE(l.band);
    EXPECT_EQ(*l.band, (RectT{1020, 0, 480, 9000}));

    // Too little room: g = (3000 - 60 - 90 - 3*720 - 3*400) / 2 < 0, so the gap is 0.
    in.innerHeight = 3000;
    l = ComputeBarLayout(in);
    EXPECT_EQ(Tops(l), (std::vector<double>{90, 1210, 2330}));

    // A little room: the gap shrinks to what fits.
    in.innerHeight = 60 + 90 + 3 * 1120 + 2 * 8;
    l = ComputeBarLayout(in);
    EXPECT_EQ(Tops(l), (std::vector<double>{90, 1218, 2346}));
}

TEST(CommandBarLayout, UtilNetVerticalWithoutCaptionsStepsByItemGapOnly)
{
    // Without captions the step is the item height plus the gap, 520+50 = 570. Showing captions
    // lengthens it to 990.
    BarLayoutInput in = Bar(true, 900, 9000, 3);
    in.showCaptions = false;
    in.itemGap = 50;
    EXPECT_EQ(Tops(ComputeBarLayout(in)), (std::vector<double>{90, 660, 1230}));
    in.showCaptions = true;
    EXPECT_EQ(Tops(ComputeBarLayout(in)), (std::vector<double>{90, 1080, 2070}));
}

TEST(CommandBarLayout, OrientationFollowsAutoOrHorizontal)
{
    // Under auto orientation the bar is horizontal when the width is at least the height. Turning
    // auto off lets the horizontal flag decide.
    BarLayoutInput in = Bar(false, 1000, 1000, 1);
    EXPECT_TRUE(ComputeBarLayout(in).horizontal);  // square: horizontal
    in.innerWidth = 999;
    EXPECT_FALSE(ComputeBarLayout(in).horizontal);
    in.autoOrientacion = false;
    in.horizontal = true;
    EXPECT_TRUE(ComputeBarLayout(in).horizontal);
}

namespace {
// Every character is 100 twips wide.
double FixedWidth(const QString& s)
{
    return 100.0 * s.size();
}
}  // namespace

// The caption is trimmed first and returned whole if it fits. Otherwise it keeps the longest
// prefix that fits together with "...". For example, "Pantallas" is 900 wide, so it becomes
// "Panta..." at 800, and "Mensaje" at 200 keeps only "...".
TEST(CommandBarLayout, FitCaption)
{
    const struct {
        const char* text;
        double width;
        const char* expected;
    } cases[] = {
        {"   ", 800, ""},
        {"Pantalla", 800, "Pantalla"},
        {"Pantallas", 800, "Panta..."},
        {"ab cdefgh", 600, "ab ..."},  // a cut after a blank keeps the blank
        {"Mensaje", 200, "..."},
        {"Linea\r\n", 800, "Linea  "},  // breaks become blanks after the trim
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitCaption(QString::fromLatin1(c.text), c.width, FixedWidth),
                  QString::fromLatin1(c.expected))
            << c.text;
}

// The chosen face is the first one in which every trimmed caption fits. For example, "Consultar"
// is 900 wide under face 0 but 810 under face 1. "Whatsapp" at 11 points needs face 2, which gives
// 782. "Unidad de Negocio" never fits, and faces 1 and 2 both fit the other two captions, so face
// 1 wins.
TEST(CommandBarLayout, CaptionFaceKeepsTheCaptionsWhole)
{
    // Three candidate faces, preferred first, each character as wide as given (twips at 9
    // points, growing with the size); a caption may take 820 twips, as under an 840-twip cell.
    const double perChar[] = {100, 90, 80};
    const FaceTextWidthFn width = [&](int face, double pointSize, const QString& s) {
        return perChar[face] * pointSize / 9 * double(s.size());
    };
    const struct {
        const char* why;
        std::vector<CaptionToFit> captions;
        int face;
    } cases[] = {
        {"the preferred face keeps them whole", {{"Pantalla", 9}, {"Cerrar", 9}}, 0},
        {"the first face that keeps them all", {{"Pantalla", 9}, {"Consultar", 9}}, 1},
        {"an item without picture has larger captions", {{"Consultar", 9}, {"Whatsapp", 11}}, 2},
        {"none keeps them all: the first of those that keep the most",
         {{"Unidad de Negocio", 9}, {"Consultar", 9}, {"Cerrar", 9}},
         1},
        {"measured as drawn, without the blanks around", {{"  Pantalla  ", 9}, {"Consultar", 9}}, 1},
        {"blank captions fit anywhere", {{"   ", 9}, {"Consultar", 9}}, 1},
        {"no captions", {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseCaptionFace(3, c.captions, CaptionTextWidth(840), width), c.face) << c.why;
    // With one face no measuring decides, even though "Consultar" at 900 exceeds 820.
    EXPECT_EQ(ChooseCaptionFace(1, {{"Consultar", 9}}, 820, width), 0) << "a single face is the face";
}

// Blanks in the caption become non-breaking spaces (char 160). The side bar runs from the cell top
// at -90 down to the caption's bottom, 618+400, which gives a height of 1108.
TEST(CommandBarLayout, ItemSubLayout)
{
    ItemLayoutInput in;
    in.cell = RectT{120, -90, 840, 720};
    in.agHeight = 200;
    in.caption = "Ver todo";
    in.textWidth = FixedWidth;
    in.badge = 3;
    ItemLayout l = ComputeItemLayout(in);
    EXPECT_EQ(l.caption, (RectT{120, 618, 840, 400}));
    EXPECT_EQ(l.captionText, QString("Ver") + QChar(160) + "todo");
    EXPECT_EQ(l.bar, (RectT{40, -90, 60, 1108}));
    EXPECT_EQ(l.badge, (RectT{645, -15, 240, 225}));
    EXPECT_TRUE(l.badgeVisible);

    // Under UtilNet the caption rectangle and the badge geometry change. A zero badge count keeps
    // the badge hidden even though attention is set.
    in.utilNet = true;
    in.badge = 0;
    in.attention = true;
    in.agHeight = 500;
    l = ComputeItemLayout(in);
    EXPECT_EQ(l.caption, (RectT{120, 640, 840, 545}));
    EXPECT_EQ(l.badge, (RectT{750, -30, 180, 180}));
    EXPECT_FALSE(l.badgeVisible);
}

TEST(CommandBarIcons, FitShrinksOnlyAndCentres)
{
    // The picture is scaled down only, within the last two sizes and keeping its aspect, then
    // centred in the middle two. For example, 100x50 becomes 42x21 at (56-42)/2 = 7 and (48-21)/2
    // = 13 after truncation. A 16x16 picture stays 16x16. Zero sizes give nullopt.
    EXPECT_EQ(FitIconPixels(100, 50, 56, 48, 42, 42), (IconFit{7, 13, 42, 21}));
    EXPECT_EQ(FitIconPixels(16, 16, 56, 48, 42, 42), (IconFit{20, 16, 16, 16}));
    EXPECT_EQ(FitIconPixels(30, 100, 56, 48, 42, 42), (IconFit{21, 3, 13, 42}));
    EXPECT_EQ(FitIconPixels(0, 10, 56, 48, 42, 42), std::nullopt);
    EXPECT_EQ(FitIconPixels(10, 10, 0, 48, 42, 42), std::nullopt);
}
