// Picture copies, thumbnails and the proportional fit.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include "messaging/rt_img_thumbs.h"
#include "platform/runtime/app_info.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

namespace {

// Each source size is scaled to fit inside 1100x950 with its proportions kept, and a picture
// already inside the box is never enlarged. For 3000x2000 the width limit binds, because 1100/3000
// is smaller than 950/2000, so the result is 1100x733.3, which rounds to 733. For 1000x1200 the
// height binds, giving 791.7x950, which rounds to 792x950. For 1101x951 the height binds by a
// hair, and the width of 1099.8 rounds back to 1100.
TEST(AjustarProporcionTest, FitTableInto1100By950)
{
    // The source size is given as floats, and the expected result as whole pixels after rounding.
    const struct {
        float w, h;
        int ew, eh;
    } casos[] = {
        {800, 600, 800, 600},    {1100, 950, 1100, 950}, {2200, 950, 1100, 475},  {1000, 2000, 475, 950},
        {3000, 2000, 1100, 733}, {2000, 3000, 633, 950}, {1200, 1000, 1100, 917}, {1000, 1200, 792, 950},
        {1101, 951, 1100, 950},  {1, 1, 1, 1},
    };
    for (const auto& c : casos) {
        // The outputs are zeroed first, so a call that leaves them unwritten fails against every
        // expected size, none of which is zero.
        float w = 0, h = 0;
        messaging::Rt_ImgThumbs::AjustarProporcion(c.w, c.h, 1100, 950, w, h);
        // The box is checked on the unrounded floats, so a result slightly over the limit can't
        // hide behind rounding.
        EXPECT_LE(w, 1100.0f);
        EXPECT_LE(h, 950.0f);
        // nearbyint rounds to the nearest value in the current rounding mode, and the failure
        // message names the source size.
        EXPECT_EQ(static_cast<int>(std::nearbyint(w)), c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(static_cast<int>(std::nearbyint(h)), c.eh) << c.w << "x" << c.h;
    }
}

// The first side is reduced by the given amount, and the second side by the same percentage. Here
// 3000 minus 1900 gives 1100. The second side keeps 2000*100/3000 percent of 1100, about 733.33.
// The exact float equality only holds if the percentage is computed first and then applied, all in
// single precision.
TEST(AjustarProporcionTest, ReducirLadoSinglePrecision)
{
    float a = 3000, b = 2000;
    messaging::Rt_ImgThumbs::ReducirLado(a, b, 1900);
    EXPECT_EQ(a, 1100.0f);
    const float p = 2000.0f * 100.0f / 3000.0f;
    EXPECT_EQ(b, 1100.0f * p / 100.0f);
    // When the first side is zero, the second side must come out exactly 0 rather than a value
    // derived from a zero divisor.
    float cero = 0, otro = 50;
    messaging::Rt_ImgThumbs::ReducirLado(cero, otro, 0);
    EXPECT_EQ(otro, 0.0f);
}

// programa_ is the folder that copies and thumbnails land in, and enPrograma resolves paths inside
// it. fuera_ holds the source pictures. boxes_ records every message box the code asks.
class ThumbnailTest : public ::testing::Test {
protected:
    // A fresh scripted answerer per test means asked() starts empty.
    void SetUp() override { boxes_ = testing_support::ScriptBoxes(); }
    // Writes a solid picture of the given size and format into fuera_. A failed save is recorded
    // as a test failure, but the path is still returned.
    QString imagen(const QString& nombre, int w, int h, const char* formato = "PNG")
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString ruta = fuera_.filePath(nombre);
        EXPECT_TRUE(img.save(ruta, formato));
        return ruta;
    }
    // The tests pass the folder with a backslash, as in "IMAGENES\\", yet look for the files with
    // '/', under the program folder.
    QString enPrograma(const QString& relativa) const
    {
        return programa_.path() + QLatin1Char('/') + relativa;
    }

    testing_support::ProgramFolderScope programa_;
    QTemporaryDir fuera_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
};

// The copy is named folder, then name, then "_" and the index, then the source's extension, and it
// is byte for byte the source. The thumbnail goes to the folder's thumbs5 subfolder without the
// index. It is a real BMP, with "BM" at its start, fitted like 3000x2000 in the table to 1100x733.
TEST_F(ThumbnailTest, CopyAndBitmapThumbnailOfTheFittedSize)
{
    const QString origen = imagen(QStringLiteral("grande.jpg"), 3000, 2000, "JPG");
    QString copia;
    ASSERT_TRUE(messaging::Rt_ImgThumbs::GenerarThumbnail(QStringLiteral("IMAGENES\\"), origen,
                                                          QStringLiteral("foto"), 2, copia, 1100, 950));
    EXPECT_EQ(copia, QStringLiteral("IMAGENES\\foto_2.jpg"));
    EXPECT_EQ(testing_support::ReadFile(enPrograma(QStringLiteral("IMAGENES/foto_2.jpg"))),
              testing_support::ReadFile(origen));
    const QString thumb = enPrograma(QStringLiteral("IMAGENES/thumbs5/foto.bmp"));
    QImageReader lector(thumb);
    EXPECT_EQ(lector.format(), QByteArray("bmp"));
    EXPECT_EQ(lector.size(), QSize(1100, 733));
    EXPECT_TRUE(testing_support::ReadFile(thumb).startsWith("BM"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ThumbnailTest, NamesSpacesSmallPicturesAndTheCopyItself)
{
    const QString origen = imagen(QStringLiteral("chica.png"), 640, 480);
    QString copia;
    ASSERT_TRUE(messaging::Rt_ImgThumbs::GenerarThumbnail(QStringLiteral("IMAGENES\\"), origen,
                                                          QStringLiteral(" foto "), 0, copia, 1100, 950));
    // The copy's name is trimmed, the thumbnail's is not; a small picture is never enlarged.
    EXPECT_EQ(copia, QStringLiteral("IMAGENES\\foto.png"));
    // An index of 0 adds no suffix. At 640x480 the picture already fits, so the thumbnail keeps
    // that size.
    EXPECT_EQ(QImageReader(enPrograma(QStringLiteral("IMAGENES/thumbs5/ foto .bmp"))).size(),
              QSize(640, 480));
    // A source that already is the copy is not copied onto itself.
    const QString yaCopia = enPrograma(QStringLiteral("IMAGENES/foto.png"));
    const QByteArray antes = testing_support::ReadFile(yaCopia);
    ASSERT_TRUE(messaging::Rt_ImgThumbs::GenerarThumbnail(QStringLiteral("IMAGENES\\"), yaCopia,
                                                          QStringLiteral("foto"), 0, copia, 1100, 950));
    EXPECT_EQ(testing_support::ReadFile(yaCopia), antes);
    EXPECT_TRUE(QFile::exists(enPrograma(QStringLiteral("IMAGENES/thumbs5/foto.bmp"))));
}

// A missing source returns false and shows a single OK-only box. The box names the source, then
// CRLF, then the target path relative to the program folder.
TEST_F(ThumbnailTest, FailedCopyIsToldNoPictureStillTrue)
{
    QString copia;
    const QString falta = fuera_.filePath(QStringLiteral("no.jpg"));
    EXPECT_FALSE(messaging::Rt_ImgThumbs::GenerarThumbnail(QStringLiteral("IMAGENES\\"), falta,
                                                           QStringLiteral("x"), 0, copia, 1100, 950));
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt, QStringLiteral("No se pudo cargar la imagen ") + falta +
                                             QStringLiteral("\r\nen IMAGENES\\x.jpg"));
    EXPECT_EQ(boxes_->asked()[0].buttons(), vb::vbOKOnly);
    // A file that is no picture is copied and gives no thumbnail, and the call still succeeds.
    const QString texto =
        testing_support::WriteFile(fuera_.filePath(QStringLiteral("t.jpg")), "no soy una imagen");
    EXPECT_TRUE(messaging::Rt_ImgThumbs::GenerarThumbnail(QStringLiteral("IMAGENES\\"), texto,
                                                          QStringLiteral("t"), 0, copia, 1100, 950));
    EXPECT_TRUE(QFile::exists(enPrograma(QStringLiteral("IMAGENES/t.jpg"))));
    EXPECT_FALSE(QFile::exists(enPrograma(QStringLiteral("IMAGENES/thumbs5/t.bmp"))));
}

// CrearCarpeta makes the nested A/B in one call. A null image gives a null picture, and an 8-bit
// indexed 3x2 image keeps its size.
TEST_F(ThumbnailTest, FoldersAndPictures)
{
    const QString carpeta = enPrograma(QStringLiteral("A/B"));
    EXPECT_FALSE(messaging::Rt_ImgThumbs::ExisteCarpeta(carpeta));
    EXPECT_TRUE(messaging::Rt_ImgThumbs::CrearCarpeta(carpeta));
    EXPECT_TRUE(messaging::Rt_ImgThumbs::ExisteCarpeta(carpeta));
    EXPECT_TRUE(messaging::Rt_ImgThumbs::BitmapAPicture(QImage()).isNull());
    QImage bmp(3, 2, QImage::Format_Indexed8);
    bmp.setColorTable({qRgb(1, 2, 3)});
    bmp.fill(0);
    EXPECT_EQ(messaging::Rt_ImgThumbs::BitmapAPicture(bmp).size(), QSize(3, 2));
}

}  // namespace
