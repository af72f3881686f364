// The bars on the offscreen platform: colours at probe pixels, check box and attention mark,
// icons from the image folder, screenshots of the palettes, and a small host form driven with
// QTest the way the main form drives its bar.

#include <gtest/gtest.h>

#include <stdexcept>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "bar_test_helpers.h"
#include "commandbar/tbar_rep.h"
#include "commandbar/util_net.h"
#include "support/test_support.h"

using namespace commandbar;
using bar_test::PixelAtTwips;
using bar_test::Rgb;

namespace {

// Fixture for every pixel and host-form test. The program-folder scope and the neutral environment
// from the bar helpers last for the whole test. As members they are torn down in reverse order,
// the environment first.
class BarPixels : public ::testing::Test {
protected:
    testing_support::ProgramFolderScope folder_;
    bar_test::EnvScope env_ = bar_test::NeutralEnvironment();
};

// A bar of the report set, 600 x 80 pixels, its row starting at the top edge.
void Prepare(CommandBar& bar, int style)
{
    bar.resize(600, 80);
    bar.InitProperties();
    // The tests below probe fixed twip positions, so they all depend on this offset of 60 and on
    // the 600 x 80 size.
    bar.setProperty("TopOffset", 60.0f);
    bar.ApplyColorStyle(style);
}

// How many pixels of a region (twips) have the colour.
int CountColour(const QImage& image, const RectT& r, const QColor& colour)
{
    int n = 0;
    // Both edges are divided by 15 and truncated, so the scan is half-open. For the CheckGlyph
    // box, left 1676 gives column 111 and top 14 gives row 0. The bounds test lets a region run
    // past the image without reading outside it, and those pixels do not count. Colours must match
    // exactly.
    for (int y = int(r.top / 15); y < int(r.bottom() / 15); ++y)
        for (int x = int(r.left / 15); x < int(r.right() / 15); ++x)
            n += (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                  image.pixelColor(x, y) == colour);
    return n;
}

// Simple white icons for the report keys, so the screenshots show what a workstation sees.
void WriteIcons(const QString& folder)
{
    // The switch below picks each key's drawing by its index, so this list and the cases must stay
    // in step. The last key, and any added after it, gets the cross.
    const QStringList keys = {"PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR", "CERRAR"};
    for (int i = 0; i < keys.size(); ++i) {
        // A transparent 64 x 64 ARGB canvas, larger than the 42-pixel icon size the dark bar
        // reports below, so only the white strokes cover the cell colour.
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 5));
        switch (i) {
            case 0:
                p.drawRect(8, 12, 48, 32), p.drawLine(24, 54, 40, 54);
                break;
            case 1:
                p.drawRect(14, 8, 36, 20), p.drawRect(8, 28, 48, 22);
                break;
            case 2:
                p.drawEllipse(10, 10, 32, 32), p.drawLine(38, 38, 56, 56);
                break;
            case 3:
                p.drawRect(8, 14, 48, 36), p.drawLine(8, 14, 32, 36), p.drawLine(56, 14, 32, 36);
                break;
            default:
                p.drawLine(14, 14, 50, 50), p.drawLine(50, 14, 14, 50);
                break;
        }
        // The painter is ended before saving, so the strokes are complete in the image that is
        // written.
        p.end();
        // With no format given, QImage::save picks PNG from the suffix; the file names are the
        // keys in capitals.
        image.save(folder + "/" + keys[i] + ".png");
    }
}

}  // namespace

// Each palette gets a fresh bar, so nothing from the previous one carries over. The probes sit
// inside the first cell (it spans 120 to 960 twips), in the gap before the second cell at 1080,
// and in the band below the row, whose colour is normalBack shaded by 28.
TEST_F(BarPixels, PalettesAtProbePixels)
{
    for (int style = 1; style <= 5; ++style) {
        TBarRep bar;
        Prepare(bar, style);
        const QImage image = bar.grab().toImage();
        const Palette p = PaletteOf(style);
        EXPECT_EQ(PixelAtTwips(image, 300, 200), Rgb(p.normalBack)) << "cell, palette " << style;
        EXPECT_EQ(PixelAtTwips(image, 1010, 200), Rgb(p.normalBack)) << "between cells, palette " << style;
        EXPECT_EQ(PixelAtTwips(image, 1010, 1150), Rgb(ShadeColor(p.normalBack, 28)))
            << "band, palette " << style;
    }
}

// In palette 1 the disabled first cell comes out 6 lower in each channel than the normal colour
// (90, 132, 198 against 96, 138, 204). The active third cell, probed at 2200 twips, keeps the
// normal colour.
TEST_F(BarPixels, ItemStatesShadeTheCell)
{
    TBarRep one;
    Prepare(one, 1);
    one.SetItemEnabled("PANTALLA", false);
    one.SetActive("CONSULTAR");
    QImage image = one.grab().toImage();
    EXPECT_EQ(PixelAtTwips(image, 300, 200), QColor(90, 132, 198)) << "not usable";
    EXPECT_EQ(PixelAtTwips(image, 2200, 200), QColor(96, 138, 204)) << "active keeps the normal colour";

    TBarRep five;
    // In palette 5 the same active cell is darkened instead, to grey 102.
    Prepare(five, 5);
    five.SetActive("CONSULTAR");
    image = five.grab().toImage();
    EXPECT_EQ(PixelAtTwips(image, 2200, 200), QColor(102, 102, 102)) << "palette 5 darkens the active item";

    // The active item is disabled and the active mark moved to slot 0. Slot 2 then shows grey 122
    // shaded by -6. The caption colours tell the three states apart: 138 for disabled slot 2, 250
    // for active slot 0 and 255 for plain slot 1.
    five.SetItemEnabled("CONSULTAR", false);
    five.SetActive("PANTALLA");
    five.setProperty("Enabled", true);
    image = five.grab().toImage();
    EXPECT_EQ(PixelAtTwips(image, 2200, 200), Rgb(ShadeColor(RGB(122, 122, 122), -6)));
    EXPECT_EQ(five.LookOf(2).captionColor, RGB(138, 138, 138));
    EXPECT_EQ(five.LookOf(0).captionColor, RGB(250, 250, 250));
    EXPECT_EQ(five.LookOf(1).captionColor, RGB(255, 255, 255));
}

// Only IMPRESORA's checkable and checked flags change between the grabs, so they alone decide what
// the glyph region shows. The counts are lower bounds, which leaves room for antialiasing.
TEST_F(BarPixels, CheckGlyph)
{
    TBarRep bar;
    Prepare(bar, 2);
    // The box of IMPRESORA (slot 1, cell from 1080 twips), in the cell's top right corner.
    const RectT glyph{1080 + 596, 14, 232, 232};
    const QColor frame(238, 238, 238);
    EXPECT_EQ(CountColour(bar.grab().toImage(), glyph, frame), 0) << "not checkable: only the erase box";

    bar.setImpresoraCheckable(true);
    QImage image = bar.grab().toImage();
    // Once the item is checkable, the frame and a faint tick appear but no pure white. White shows
    // only after the item is checked.
    EXPECT_GT(CountColour(image, glyph, frame), 20);
    EXPECT_GT(CountColour(image, glyph, Rgb(ShadeColor(RGB(42, 42, 42), 34))), 5) << "faint tick";
    EXPECT_EQ(CountColour(image, glyph, QColor(255, 255, 255)), 0);

    bar.setImpresoraChecked(true);
    image = bar.grab().toImage();
    EXPECT_GT(CountColour(image, glyph, QColor(255, 255, 255)), 10) << "tick highlight";
}

TEST_F(BarPixels, BadgeAndAttentionMark)
{
    // NUEVO is slot 0 here, so its mark and badge sit in the first cell. The setup repeats
    // Prepare's steps, with palette 2, on a UtilNet.
    UtilNet net;
    net.resize(600, 80);
    net.InitProperties();
    net.setProperty("TopOffset", 60.0f);
    net.ApplyColorStyle(2);
    net.SetItemAttention("NUEVO", true);
    QImage image = net.grab().toImage();
    // Mark centred at (W - 98, 98) of the first cell (left 120).
    EXPECT_EQ(PixelAtTwips(image, 120 + 742, 98), QColor(220, 64, 64));
    // Attention alone draws only the mark; the badge stays hidden until a count is set.
    EXPECT_FALSE(net.slot(0).geo.badgeVisible);

    net.SetItemBadge("NUEVO", 3);
    image = net.grab().toImage();
    EXPECT_TRUE(net.slot(0).geo.badgeVisible);
    EXPECT_EQ(PixelAtTwips(image, 120 + 840 - 300, 90), QColor(220, 64, 64))
        << "badge on the attention colour";

    // With attention off, the same badge point shows (0, 120, 215), so the red there came from the
    // attention state.
    net.SetItemAttention("NUEVO", false);
    image = net.grab().toImage();
    EXPECT_EQ(PixelAtTwips(image, 120 + 840 - 300, 90), QColor(0, 120, 215));
}

TEST_F(BarPixels, IconsFromTheImageFolderIgnoringCase)
{
    // The folder holds a normal picture whose name and suffix are in mixed case, hover and
    // disabled pictures for PANTALLA, and only a hover picture for IMPRESORA.
    QTemporaryDir icons;
    QImage wide(100, 50, QImage::Format_ARGB32);
    wide.fill(QColor(255, 0, 0));
    wide.save(icons.filePath("pantalla.PNG"), "PNG");
    QImage over(10, 10, QImage::Format_ARGB32);
    over.fill(QColor(0, 255, 0));
    over.save(icons.filePath("PANTALLA_over.png"), "PNG");
    over.save(icons.filePath("Pantalla_DIS.png"), "PNG");
    over.save(icons.filePath("IMPRESORA_over.png"), "PNG");

    TBarRep bar;
    Prepare(bar, 2);
    bar.LoadIconsFromFolder(icons.path());
    // Both the stored folder and the resolved one gain a trailing slash.
    EXPECT_EQ(bar.ImageFolder(), icons.path() + "/");
    EXPECT_EQ(bar.ResolveImageFolder(), icons.path() + "/");
    ASSERT_TRUE(bar.slot(0).mHasImage);
    EXPECT_EQ(bar.slot(0).mImgNormal, icons.filePath("pantalla.PNG"));
    EXPECT_EQ(bar.slot(0).mImgDis, icons.filePath("Pantalla_DIS.png"))
        << "names match without regard to case";
    EXPECT_FALSE(bar.slot(1).mHasImage) << "a hover file alone shows no image";
    // CurrentImageFile picks the file by state: the normal one at rest, the _over file while slot
    // 0 is hovered, and the _DIS file while the item is disabled.
    EXPECT_EQ(bar.CurrentImageFile(0), icons.filePath("pantalla.PNG"));
    bar.HoverItem(0);
    EXPECT_EQ(bar.CurrentImageFile(0), icons.filePath("PANTALLA_over.png"));

    bar.SetItemEnabled("PANTALLA", false);
    EXPECT_EQ(bar.CurrentImageFile(0), icons.filePath("Pantalla_DIS.png"));
    bar.SetItemEnabled("PANTALLA", true);
    // The item is enabled again and the hover cleared with -1, so the grab shows the normal red
    // picture.
    bar.HoverItem(-1);
    const QImage image = bar.grab().toImage();
    // 100 x 50 in a 42-pixel icon size: 42 x 21, centred in the 56 x 48 cell at (8, 0).
    EXPECT_EQ(image.pixelColor(8 + 7 + 21, 13 + 10), QColor(255, 0, 0));
    // Column 11 lies left of the icon, which starts at 15, and row 11 lies above its top at 13.
    // Both show the cell colour, grey 42.
    EXPECT_EQ(image.pixelColor(8 + 3, 13 + 10), QColor(42, 42, 42));
    EXPECT_EQ(image.pixelColor(8 + 7 + 21, 13 - 2), QColor(42, 42, 42));

    // Only the normal file gives a slot its image. Once it is gone, RefreshIcons clears mHasImage
    // although the hover and disabled files remain.
    QFile::remove(icons.filePath("pantalla.PNG"));
    bar.RefreshIcons();
    EXPECT_FALSE(bar.slot(0).mHasImage);
}

TEST_F(BarPixels, Screenshots)
{
    QTemporaryDir icons;
    WriteIcons(icons.path());
    const QString dir = testing_support::ScreenshotFolder();
    // The saved pictures are checked only for being written. The dark bar's icon size, item
    // height, vertical layout and band colour are asserted.
    for (int style = 1; style <= 5; ++style) {
        TBarRep bar;
        bar.resize(420, 80);
        bar.InitProperties();
        // This is the host form's offset of -30, so these shots match what HostForm shows.
        bar.setProperty("TopOffset", -30.0f);
        // Icons load before the palette is applied, and one item is set active and one disabled,
        // so every shot shows all three cell states.
        bar.LoadIconsFromFolder(icons.path());
        bar.ApplyColorStyle(style);
        bar.SetActive("CONSULTAR");
        bar.SetItemEnabled("CERRAR", false);
        EXPECT_TRUE(bar.grab().save(QStringLiteral("%1/palette%2.png").arg(dir).arg(style)));
    }
    UtilNet dark;
    dark.resize(90, 560);
    dark.InitProperties();
    dark.LoadDefaultItemsReportes();
    dark.LoadIconsFromFolder(icons.path());
    dark.AplicarEstiloVSCode(true, 64);
    // A count of 120 and an attention mark on the last item put both marks into the dark style.
    dark.SetItemBadge("CONSULTAR", 120);
    dark.SetItemAttention("CERRAR", true);
    EXPECT_EQ(dark.IconPx(), 42);
    EXPECT_EQ(dark.ItemHeight(), 520.0f);
    EXPECT_FALSE(dark.lastLayout().horizontal);
    EXPECT_EQ(PixelAtTwips(dark.grab().toImage(), 1200, 30), QColor(80, 80, 80)) << "band right of 1020";
    EXPECT_TRUE(dark.grab().save(dir + "/dark.png"));
}

namespace {

// A form that hosts the report bar as the main form does: TopOffset -30, a filter field that
// holds the focus, and the keys that nobody else takes handed on to the bar.
class HostForm : public QWidget {
public:
    HostForm()
    {
        // The bar takes the form's top 600 x 80 pixels and the field sits below it at y 120, so
        // clicks at y 20 hit the bar, never the field.
        bar = new TBarRep(this);
        bar->setGeometry(0, 0, 600, 80);
        bar->InitProperties();
        bar->setProperty("TopOffset", -30.0f);
        // Every ItemClick text is recorded in clicks, in the order the clicks arrive.
        QObject::connect(bar, &CommandBar::ItemClick, this, [this](const QString& t) { clicks << t; });
        field = new QLineEdit(this);
        field->setGeometry(20, 120, 200, 24);
        resize(600, 300);
    }
    // Qt passes a key press that the focused line edit leaves unhandled on to its parent, this
    // form. The form hands every key it gets to KeyAnalisis as a VbKeyCode.
    void keyPressEvent(QKeyEvent* event) override { bar->KeyAnalisis(VbKeyCode(event->key())); }

    // Both widgets are children of the form and are deleted with it.
    TBarRep* bar = nullptr;
    QLineEdit* field = nullptr;
    QStringList clicks;
};

}  // namespace

TEST_F(BarPixels, HostFormDrivesTheBar)
{
    HostForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.field->setFocus();
    QCoreApplication::processEvents();
    // The keys below must come through the field, so the test stops here if the field does not
    // hold the focus.
    ASSERT_EQ(QApplication::focusWidget(), form.field);

    // Keys typed in the filter field reach the bar through the form.
    QTest::keyClick(form.field, Qt::Key_F5);
    QTest::keyClick(form.field, Qt::Key_Escape);
    QTest::keyClick(form.field, Qt::Key_F7);
    // F5 gives CONSULTAR and Escape gives CERRAR; F7 adds nothing.
    EXPECT_EQ(form.clicks, (QStringList{"CONSULTAR", "CERRAR"}));

    // The fourth cell: left 120 + 3 x 960 twips = 200 pixels; its row starts 90 twips above.
    QTest::mouseClick(form.bar, Qt::LeftButton, {}, QPoint(228, 20));
    // x 68 is 1020 twips, between the first cell's end at 960 and the second's start at 1080, so
    // nothing is recorded.
    QTest::mouseClick(form.bar, Qt::LeftButton, {}, QPoint(68, 20));  // between cells
    EXPECT_EQ(form.clicks, (QStringList{"CONSULTAR", "CERRAR", "Mensaje"}));
    // The click also makes the fourth item active, and its placed cell matches the numbers used
    // above.
    EXPECT_EQ(form.bar->mActive(), 3);
    EXPECT_EQ(form.bar->lastLayout().placed[3].cell, (RectT{3000, -90, 840, 720}));

    // With the focus on the bar after the click, the keys still reach it through the form.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_F5);
    EXPECT_EQ(form.clicks.last(), "CONSULTAR");

    // A press on one item released over another is no click.
    QTest::mousePress(form.bar, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseRelease(form.bar, Qt::LeftButton, {}, QPoint(228, 20));
    EXPECT_EQ(form.clicks.size(), 4);

    // A double click is one click.
    const QPointF fourth(228, 20);
    // Press, release, double click, release, sent straight to the bar. The releases carry no held
    // button and the others carry the left one; only one Mensaje is added.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, fourth, form.bar->mapToGlobal(fourth), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.bar, &event);
    }
    EXPECT_EQ(form.clicks, (QStringList{"CONSULTAR", "CERRAR", "Mensaje", "CONSULTAR", "Mensaje"}));
    // Only checks that a screenshot path comes back.
    EXPECT_TRUE(!testing_support::SaveScreenshot(form, "host_form").isEmpty());
}

TEST_F(BarPixels, HandlerFailuresStayInsideTheClick)
{
    HostForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The form's own recorder was connected in its constructor, before this throwing handler, so
    // it still records Mensaje. The exception must not leave the mouse event, and the active index
    // still moves to 3.
    QObject::connect(form.bar, &CommandBar::ItemClick,
                     [](const QString&) { throw std::runtime_error("host"); });
    QTest::mouseClick(form.bar, Qt::LeftButton, {}, QPoint(228, 20));
    EXPECT_EQ(form.clicks, QStringList{"Mensaje"});
    EXPECT_EQ(form.bar->mActive(), 3);

    UtilNet net;
    net.resize(600, 80);
    net.InitProperties();
    net.ClearItems();
    // A single item, EMAIL, added with the last argument true; the click at (20, 10) lands on it.
    net.AddItem("EMAIL", "Email", "", true);
    QStringList items;
    QObject::connect(&net, &CommandBar::CheckClick,
                     [](const QString&, bool) { throw std::runtime_error("x"); });
    QObject::connect(&net, &CommandBar::ItemClick, [&items](const QString& t) { items << t; });
    net.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&net));
    QTest::mouseClick(&net, Qt::LeftButton, {}, QPoint(20, 10));
    // The item ends up checked even though its CheckClick handler throws, and no ItemClick
    // follows.
    EXPECT_TRUE(items.isEmpty()) << "a failing CheckClick ends the click path";
    EXPECT_TRUE(net.ItemChecked("EMAIL"));
}
