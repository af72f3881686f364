// The picture viewer: the proportional fit, the drawn rectangle, real picture files loaded by
// path relative to the program folder, and the absolute-path rule.

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include "messaging/rt_img_thumbs.h"
#include "messaging/widgets/frm_img_new.h"
#include "platform/runtime/app_info.h"
#include "support/test_support.h"

using namespace messaging;

namespace {

// Each row gives a source size, a box and the size the row expects, and the expectations follow
// the smaller of the two box-to-side ratios, capped at 1. For example, 3000 x 2000 in 1100 x 950
// has ratios 0.3667 and 0.475, so it gives 1100 x 733.33. The 800 x 600 row shows that a picture
// smaller than the box keeps its size.
TEST(AjustarProporcionTest, FitsWithoutEnlarging)
{
    // The zero-width row expects 0 x 500 in 100 x 100 to come back as 0 x 100, so a zero side is
    // still fitted by the other side and is not rejected.
    const struct {
        float w, h, maxW, maxH, outW, outH;
    } cases[] = {
        {4000, 1000, 2000, 2000, 2000, 500}, {1000, 4000, 2000, 2000, 500, 2000},
        {800, 600, 1100, 950, 800, 600},     {1100, 950, 1100, 950, 1100, 950},
        {2200, 950, 1100, 950, 1100, 475},   {1000, 2000, 1100, 950, 475, 950},
        {1101, 951, 1100, 950, 1100, 950},   {3000, 2000, 1100, 950, 1100, 733.333f},
        {0, 500, 100, 100, 0, 100},
    };
    for (const auto& c : cases) {
        const QSizeF s = FrmImgNew::AjustarProporcion(c.w, c.h, c.maxW, c.maxH);
        // The 0.5 tolerance lets the fractional 733.333 row and any float rounding pass, while
        // still catching a one-pixel error.
        EXPECT_NEAR(s.width(), c.outW, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(s.height(), c.outH, 0.5) << c.w << "x" << c.h;
    }
    // ReducirLado works in place: it brings the first side down to the limit and scales the second
    // by the same factor. Here 4000 / 2000 = 2, so 1000 becomes 500, and the results are compared
    // exactly.
    float a = 4000, b = 1000;
    FrmImgNew::ReducirLado(a, b, 2000);
    EXPECT_EQ(a, 2000.0f);
    EXPECT_EQ(b, 500.0f);
}

TEST(AjustarProporcionTest, DrawnCentred)
{
    // Pixels: 4000 x 1000 twips is 266.67 x 66.67 pixels; in a 2000 x 2000 twips window.
    const QRectF wide = FrmImgNew::RectanguloDibujo(QSize(400, 100), QSize(200, 200));
    // 400 x 100 in 200 x 200 is halved to 200 x 50. That leaves 150 of spare height, split evenly,
    // so y = 75 and x = 0.
    EXPECT_NEAR(wide.x(), 0, 0.01);
    EXPECT_NEAR(wide.y(), 75, 0.01);
    EXPECT_NEAR(wide.width(), 200, 0.01);
    EXPECT_NEAR(wide.height(), 50, 0.01);
    // This is the tall mirror of the case above: 100 x 400 becomes 50 x 200, so x = (200 - 50) / 2
    // = 75 and y = 0.
    const QRectF tall = FrmImgNew::RectanguloDibujo(QSize(100, 400), QSize(200, 200));
    EXPECT_NEAR(tall.x(), 75, 0.01);
    EXPECT_NEAR(tall.y(), 0, 0.01);
    // A picture smaller than the window is not enlarged, only centred: x = (200 - 50) / 2 = 75 and
    // y = (200 - 20) / 2 = 90.
    const QRectF small = FrmImgNew::RectanguloDibujo(QSize(50, 20), QSize(200, 200));
    EXPECT_EQ(small, QRectF(75, 90, 50, 20));
}

TEST(RutaAbsolutaTest, Rules)
{
    // The expected results below add "/" after the folder themselves, so ProgramFolder is taken to
    // have no trailing separator.
    const QString folder = platform::ProgramFolder();
    // A two-character input gives an empty string, as "/a" does in the table below, so a name this
    // short loads nothing.
    EXPECT_EQ(messaging::Rt_ImgThumbs::RutaAbsoluta(QStringLiteral("ab")), QString());
    // A name with no dot is treated as a folder: it goes under the program folder and gains a
    // trailing "/".
    EXPECT_EQ(messaging::Rt_ImgThumbs::RutaAbsoluta(QStringLiteral("IMAGENES")),
              folder + QStringLiteral("/IMAGENES/"));
    // A drive-letter path comes back untouched, backslashes included, with no program folder in
    // front.
    EXPECT_EQ(messaging::Rt_ImgThumbs::RutaAbsoluta(QStringLiteral("C:\\fotos\\a.jpg")),
              QStringLiteral("C:\\fotos\\a.jpg"));
    EXPECT_EQ(messaging::Rt_ImgThumbs::RutaAbsoluta(QStringLiteral("/srv/fotos/a.jpg")),
              QStringLiteral("/srv/fotos/a.jpg"));
    // A relative name with a dot is a file: it goes under the program folder and gets no trailing
    // separator.
    EXPECT_EQ(messaging::Rt_ImgThumbs::RutaAbsoluta(QStringLiteral("a.jpg")),
              folder + QStringLiteral("/a.jpg"));
    // Backslashes in a relative path come back as "/", so "IMAGENES\foto.jpg" joins the folder as
    // "/IMAGENES/foto.jpg".
    EXPECT_EQ(messaging::Rt_ImgThumbs::RutaAbsoluta(QStringLiteral("IMAGENES\\foto.jpg")),
              folder + QStringLiteral("/IMAGENES/foto.jpg"));
    // A dot only in first place does not make a file, so ".oculta" is a folder and gains a
    // trailing "/".
    EXPECT_EQ(messaging::Rt_ImgThumbs::RutaAbsoluta(QStringLiteral(".oculta")),
              folder + QStringLiteral("/.oculta/"));
    // More absolute forms: "/" and "\\" starts are kept as given; a folder gets its separator.
    const struct {
        const char* in;
        const char* out;
    } absolutas[] = {
        {"/a", ""},  // two characters: nothing
        {"/srv/fotos", "/srv/fotos/"},
        {"/srv/fotos/", "/srv/fotos/"},
        {"\\\\srv\\fotos\\a.jpg", "\\\\srv\\fotos\\a.jpg"},
        {"/srv/v1.2/fotos", "/srv/v1.2/fotos"},  // a "." anywhere after the first makes it a file
    };
    // The inputs are plain Latin-1 text, so they are turned into QString the same way as the
    // expected outputs.
    for (const auto& c : absolutas)
        EXPECT_EQ(messaging::Rt_ImgThumbs::RutaAbsoluta(QString::fromLatin1(c.in)),
                  QString::fromLatin1(c.out))
            << c.in;
    // A leading "." is not the one that makes a file: "./foto.jpg" is a file, not a folder.
    const QString puntoInicial = messaging::Rt_ImgThumbs::RutaAbsoluta(QStringLiteral("./foto.jpg"));
    // Only the prefix and the suffix are checked, so the test does not fix whether "./" is kept in
    // the middle.
    EXPECT_TRUE(puntoInicial.startsWith(folder + QLatin1Char('/'))) << puntoInicial.toStdString();
    EXPECT_TRUE(puntoInicial.endsWith(QStringLiteral("/foto.jpg"))) << puntoInicial.toStdString();
}

TEST(FrmImgNewTest, LoadsFitsAndRefitsOnResize)
{
    QImage img(400, 100, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // The file goes into the program folder because a bare relative name is resolved against that
    // folder by the rule above. It is removed at the end of the test.
    ASSERT_TRUE(img.save(platform::ProgramFolder() + QStringLiteral("/Ancha.png")));
    // Every message box is recorded here. The check at the end that nothing was asked proves that
    // a good load raises no box.
    auto boxes = testing_support::ScriptBoxes();
    FrmImgNew viewer;
    viewer.pImagen = QStringLiteral("ancha.png");  // found without regard to case
    viewer.show();
    // The title shows the name exactly as given ("ancha.png"), not the case of the file on disk.
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("ancha.png"));
    ASSERT_FALSE(viewer.Image1().isNull());
    // The picture is painted again on Picture1 at each resize: 400 x 100 in 200 x 200 stands
    // 200 x 50 at y 75, blue in the middle and nothing above or below it.
    const auto pintado = [&] {
        // The helper gives a null image until Picture1 holds a pixmap, so the size comparisons
        // below simply keep waiting.
        const QPixmap pm = viewer.Picture1->pixmap();
        return pm.isNull() ? QImage() : pm.toImage();
    };
    const auto esAzul = [](const QImage& imagen, int x, int y) {
        return imagen.valid(x, y) && imagen.pixelColor(x, y) == QColor(Qt::blue);
    };
    viewer.resize(200, 200);
    // The repaint after a resize is not immediate. The test polls for up to 20 s until the painted
    // pixmap reaches the window size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pintado().size() == QSize(200, 200); }, 20000));
    QImage pintura = pintado();
    // The blue band covers y 75 to 125. Point (0,100) is inside it at the left edge and (199,76)
    // is just inside it at the top right, while y 70 and y 130 fall above and below it.
    EXPECT_TRUE(esAzul(pintura, 0, 100));
    EXPECT_TRUE(esAzul(pintura, 199, 76));
    EXPECT_FALSE(esAzul(pintura, 100, 70));
    EXPECT_FALSE(esAzul(pintura, 100, 130));
    // In 100 x 300 the factor is 100 / 400 = 0.25, so the picture is 100 x 25 at y (300 - 25) / 2
    // = 137.5. The band runs from about 137.5 to 162.5.
    viewer.resize(100, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pintado().size() == QSize(100, 300); }, 20000));
    pintura = pintado();
    // 100 x 25 at y 137.5.
    EXPECT_TRUE(esAzul(pintura, 50, 150));
    // y 130 and y 170 lie just outside the band, so the blank margins must not be painted blue.
    EXPECT_FALSE(esAzul(pintura, 50, 130));
    EXPECT_FALSE(esAzul(pintura, 50, 170));
    EXPECT_FALSE(testing_support::SaveScreenshot(viewer, QStringLiteral("frm_img_new")).isEmpty());
    EXPECT_TRUE(boxes->asked().empty());
    QFile::remove(platform::ProgramFolder() + QStringLiteral("/Ancha.png"));
}

TEST(FrmImgNewTest, MissingFileShowsTheErrorAndShortPathShowsNothing)
{
    // The one scripted answer, vbIgnore, is spent on the load error box of the first viewer.
    auto boxes = testing_support::ScriptBoxes({vb::vbIgnore});
    {
        FrmImgNew viewer;
        viewer.pImagen = QStringLiteral("no_existe.jpg");
        viewer.show();
        // The missing file raises exactly one box. Its text carries error number 53, and its title
        // contains "Load".
        ASSERT_EQ(boxes->asked().size(), 1u);
        EXPECT_TRUE(boxes->asked()[0].title.contains(QStringLiteral("Load")));
        EXPECT_EQ(boxes->asked()[0].prompt,
                  QStringLiteral("Ha ocurrido el Siguiente Error (53) No se encontró el archivo"));
        // A failed load leaves Image1 null rather than keeping any earlier picture.
        EXPECT_TRUE(viewer.Image1().isNull());
    }
    {
        FrmImgNew viewer;
        // "ab" resolves to an empty path, so no load is tried. The box count stays at 1 and the
        // second scripted answer is never needed.
        viewer.pImagen = QStringLiteral("ab");
        viewer.show();
        EXPECT_EQ(boxes->asked().size(), 1u);
        EXPECT_TRUE(viewer.Image1().isNull());
    }
}

}  // namespace
