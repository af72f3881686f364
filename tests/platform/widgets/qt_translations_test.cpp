// Qt's own texts in the program's language: the standard buttons, the file dialog (its kinds of
// entry, dates and sizes too) and the print preview in Spanish once Qt's translations for es-AR are
// installed, and Qt's English ones again when a language has none.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/widgets/program_start.h"
#include "support/test_support.h"

namespace {

// A standard button's text, without the mnemonic's "&" some styles add.
QString Boton(QDialogButtonBox::StandardButton cual)
{
    QDialogButtonBox caja(cual);
    return caja.button(cual)->text().remove(u'&');
}

QStringList Etiquetas(const QWidget& w)
{
    QStringList textos;
    for (const QLabel* l : w.findChildren<QLabel*>()) textos << l->text();
    return textos;
}

class QtTranslationsTest : public ::testing::Test {
protected:
    // The texts of the other tests of this program stay Qt's own.
    void TearDown() override { platform::InstallQtTranslations(QLocale::c()); }
};

TEST_F(QtTranslationsTest, StandardButtonsAndTheFileDialogSpeakSpanish)
{
    ASSERT_TRUE(platform::InstallQtTranslations(QLocale(QStringLiteral("es_AR"))))
        << "Qt's translations are missing (Debian's qt6-translations-l10n, tools/install-deps.sh)";
    struct Caso {
        QDialogButtonBox::StandardButton boton;
        const char* texto;
    };
    const Caso casos[] = {
        {QDialogButtonBox::Ok, "Aceptar"},
        {QDialogButtonBox::Cancel, "Cancelar"},
        {QDialogButtonBox::Save, "Guardar"},
        {QDialogButtonBox::Close, "Cerrar"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Boton(c.boton), QString::fromUtf8(c.texto)) << c.texto;

    // The file dialog, Qt's own as the program shows it.
    QFileDialog dialogo(nullptr, QStringLiteral("Guardar el reporte"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    QTemporaryDir carpeta;
    QDir(carpeta.path()).mkdir(QStringLiteral("ENVIOS"));
    for (const char* nombre : {"Lista_Clientes_2025-06-30_102030.xlsx", "0001231.PDF"}) {
        QFile f(QDir(carpeta.path()).filePath(QLatin1String(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536000, 'x'));
    }
    dialogo.setDirectory(carpeta.path());
    dialogo.resize(760, 480);
    dialogo.show();
    // The folder's entries are read in the background.
    const QFileSystemModel* modelo = dialogo.findChild<QFileSystemModel*>();
    ASSERT_TRUE(modelo);
    EXPECT_TRUE(QTest::qWaitFor([&] { return modelo->rowCount(modelo->index(carpeta.path())) == 3; }, 5000));
    QApplication::processEvents();
    const QStringList etiquetas = Etiquetas(dialogo);
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("Ver en:"))) << etiquetas.join(u'|').toStdString();
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("&Nombre de fichero:")));
    EXPECT_FALSE(etiquetas.contains(QStringLiteral("Look in:")));
    // The folder's kind, every entry's date and a file's size, as the list of entries shows them.
    const QModelIndex envios = modelo->index(QDir(carpeta.path()).filePath(QStringLiteral("ENVIOS")));
    EXPECT_EQ(envios.siblingAtColumn(2).data().toString(), QStringLiteral("Carpeta"));
    const QModelIndex pdf = modelo->index(QDir(carpeta.path()).filePath(QStringLiteral("0001231.PDF")));
    EXPECT_EQ(pdf.siblingAtColumn(1).data().toString(), QStringLiteral("1,46 MiB"));
    for (const QFileInfo& entrada :
         QDir(carpeta.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QModelIndex i = modelo->index(entrada.filePath());
        EXPECT_EQ(i.siblingAtColumn(3).data().toString(),
                  QLocale(QStringLiteral("es_AR")).toString(modelo->lastModified(i), QLocale::ShortFormat))
            << entrada.fileName().toStdString();
    }
    QStringList botones;
    for (const QAbstractButton* b : dialogo.findChildren<QDialogButtonBox*>().value(0)->buttons())
        botones << b->text().remove(u'&');
    EXPECT_TRUE(botones.contains(QStringLiteral("Cancelar"))) << botones.join(u'|').toStdString();
    EXPECT_FALSE(testing_support::SaveScreenshot(dialogo, QStringLiteral("dialogo_archivo_es")).isEmpty());
    dialogo.close();
}

TEST_F(QtTranslationsTest, ALanguageWithoutTranslationsGivesQtsOwnTexts)
{
    ASSERT_TRUE(platform::InstallQtTranslations(QLocale(QStringLiteral("es_AR"))));
    EXPECT_EQ(Boton(QDialogButtonBox::Cancel), QStringLiteral("Cancelar"));
    EXPECT_FALSE(platform::InstallQtTranslations(QLocale::c()));
    EXPECT_EQ(Boton(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
}

}  // namespace
