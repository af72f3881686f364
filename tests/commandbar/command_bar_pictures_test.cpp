// The pictures the repository ships for the bars (data/img_menu): one for every standard item,
// each a 48x48 PNG named after its key in capitals, and each named in the folder's licence with
// the icon it was copied from.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "bar_test_helpers.h"
#include "commandbar/util_net.h"
#include "support/test_support.h"

using namespace commandbar;

namespace {

const QString kFolder = QStringLiteral(SALDOS_SOURCE_DIR "/data/img_menu");

}  // namespace

TEST(CommandBarPictures, EveryShippedPictureIsAnIconNamedInTheLicence)
{
    QFile licenceFile(kFolder + QStringLiteral("/LICENSE.txt"));
    ASSERT_TRUE(licenceFile.open(QIODevice::ReadOnly));
    const QString licence = QString::fromUtf8(licenceFile.readAll());
    const QStringList pictures = QDir(kFolder).entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& file : pictures) {
        const QString key = file.chopped(4);
        EXPECT_EQ(key, key.toUpper()) << file.toStdString() << ": the bars look the key up in capitals";
        const QImage image(kFolder + QLatin1Char('/') + file);
        EXPECT_EQ(image.size(), QSize(48, 48)) << file.toStdString();
        const QRegularExpression source(QStringLiteral("(^|\\s)") + QRegularExpression::escape(key) +
                                        QStringLiteral("\\s+[a-z]+/[a-z-]+\\.png"));
        EXPECT_TRUE(source.match(licence).hasMatch())
            << file.toStdString() << ": its source is not in LICENSE.txt";
    }
    // ... and the licence names no picture the folder lacks.
    const QRegularExpression row(QStringLiteral("([A-Z_0-9]+)\\s+[a-z]+/[a-z-]+\\.png"));
    for (auto it = row.globalMatch(licence); it.hasNext();) {
        const QString key = it.next().captured(1);
        EXPECT_TRUE(pictures.contains(key + QStringLiteral(".png"))) << key.toStdString();
    }
}

TEST(CommandBarPictures, EveryStandardItemHasItsPicture)
{
    testing_support::ProgramFolderScope program;
    auto env = bar_test::NeutralEnvironment();
    UtilNet bar;
    bar.resize(600, 80);
    bar.InitProperties();
    bar.LoadDefaultItems();
    bar.LoadIconsFromFolder(kFolder);
    ASSERT_EQ(bar.mCount(), 19);
    for (int i = 0; i < bar.mCount(); ++i)
        EXPECT_TRUE(bar.slot(i).mHasImage) << bar.slot(i).mKey.toStdString();
}
