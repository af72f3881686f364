// Form appearance on real widgets: the workstation's INI values (or their defaults), fonts on
// the listed kinds only, the flat look, the command bars' palette, the icon and the status bar
// on a real database, and a screenshot of a skinned main window.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "commandbar/util_net.h"
#include "forms/aplicar_skin.h"
#include "forms/cargar_barra_estado.h"
#include "forms_test_support.h"
#include "platform/runtime/app_info.h"
#include "platform/suite/info_equipo.h"
#include "platform/widgets/skin.h"

using namespace commandbar;
using namespace core;
using namespace db;
using namespace forms;
using namespace platform;

namespace {

using forms_test::AddTextField;

// A form with one control of each kind the appearance cares about.
struct SampleForm {
    // Every control below has the form as parent and is deleted with it, so the raw pointers are
    // valid only while this struct lives.
    QWidget form;
    QLabel* marlett;
    QLabel* label;
    QPushButton* big;
    QPushButton* twelve;
    QLineEdit* box;
    QComboBox* combo;
    QCheckBox* check;
    UtilNet* bar;

    explicit SampleForm(const QString& name)
    {
        form.setObjectName(name);
        // A Marlett label is one the skin must leave alone, while the 8-point Courier label must
        // take the INI font.
        marlett = Label(QStringLiteral("lblMarlett"), QStringLiteral("Marlett"), 10);
        label = Label(QStringLiteral("lblNombre"), QStringLiteral("Courier"), 8);
        // 14 points is above the 12-point limit and keeps its size. The 12-point button sits
        // exactly on the limit and follows the INI.
        big = Button(QStringLiteral("cmdGrande"), 14);
        twelve = Button(QStringLiteral("cmdDoce"), 12);
        // The text box comes from the shared test helper, with index 0 and the field name Nombre.
        box = AddTextField(&form, 0, QStringLiteral("Nombre"));
        combo = new QComboBox(&form);
        combo->setObjectName(QStringLiteral("cboTipo"));
        check = new QCheckBox(&form);
        check->setObjectName(QStringLiteral("chkActivo"));
        // The command bar named UtilNet1 is where the tests read the palette through its Theme
        // property.
        bar = new UtilNet(&form);
        bar->setObjectName(QStringLiteral("UtilNet1"));
    }
    // The name is used both as the object name and as the visible text, and the font is set
    // outright with a family and size.
    QLabel* Label(const QString& name, const QString& family, int size)
    {
        auto* l = new QLabel(name, &form);
        l->setObjectName(name);
        l->setFont(QFont(family, size));
        return l;
    }
    // Only the point size changes; the button keeps its default family.
    QPushButton* Button(const QString& name, int size)
    {
        auto* b = new QPushButton(name, &form);
        b->setObjectName(name);
        QFont f = b->font();
        f.setPointSize(size);
        b->setFont(f);
        return b;
    }
};

// Builds on the database fixture and deletes the INI after each test, so a test that writes none
// sees the defaults.
class AparienciaTest : public core_test::CoreDbTest {
protected:
    void TearDown() override
    {
        QFile::remove(platform::ProgramFile(QStringLiteral("qv215tz.ini")));
        CoreDbTest::TearDown();
    }
    // Writes three sections, Font, FontSize and Styles, each prefixed by the workstation identity
    // in upper case plus _EMPRESA. For example, identity pc1 gives [PC1_EMPRESAFont]. The font is
    // written with blanks around it, so the reader must trim it.
    void writeIni(const QString& font, const QString& size, const QString& styles)
    {
        const QString base = gInfoEquipo->Identidad().toUpper() + QStringLiteral("_EMPRESA");
        QFile ini(platform::ProgramFolder() + QStringLiteral("/QV215TZ.INI"));  // found whatever its case
        // ASSERT in a void helper returns only from the helper, so the calling test goes on and
        // fails on its own checks.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // CRLF line ends and Latin-1 bytes.
        ini.write(QStringLiteral(
                      "[%1Font]\r\nFont= %2 \r\n[%1FontSize]\r\nFontSize=%3\r\n[%1Styles]\r\nStyles=%4\r\n")
                      .arg(base, font, size, styles)
                      .toLatin1());
    }
};

// The skin goes through the form's own skin component: loaded with the style's skin, its
// options gaining bit 1 (the others kept), applied to the form; a second pass reuses it.
TEST_F(AparienciaTest, TheFormsSkinComponentLoadsAndAppliesTheStyle)
{
    // Styles 2 selects the WinXP Luna skin, as the SkinPath check shows.
    writeIni(QStringLiteral("Tahoma"), QStringLiteral("8"), QStringLiteral("2"));
    SampleForm s(QStringLiteral("FrmPrueba"));
    // The second argument false leaves the flat look off; only the skin component and fonts are
    // checked here.
    AplicarSkin(&s.form, false);
    platform::SkinFramework* skin =
        s.form.findChild<platform::SkinFramework*>(QStringLiteral("SkinFramework1"));
    ASSERT_NE(skin, nullptr);
    // The component records style 2, and on a fresh component its options become exactly bit 1.
    EXPECT_EQ(skin->Estilo(), 2);
    EXPECT_EQ(skin->ApplyOptions(), 1);
    EXPECT_TRUE(
        s.form.property("SkinPath").toString().endsWith(QStringLiteral("Styles\\WinXP.Luna.cjstyles")));
    EXPECT_TRUE(s.form.styleSheet().contains(QStringLiteral("#ece9d8")));  // Luna's window colour

    // Presetting options to 4 shows that the second pass ORs in bit 1 (4 | 1 = 5) and reuses the
    // one existing component.
    skin->setApplyOptions(4);
    AplicarSkin(&s.form, false);
    EXPECT_EQ(s.form.findChildren<platform::SkinFramework*>().size(), 1);
    EXPECT_EQ(skin->ApplyOptions(), 5);
}

TEST_F(AparienciaTest, WithoutIniDefaultsAndTheListedKindsOnly)
{
    SampleForm s(QStringLiteral("FrmPrueba"));
    // With no INI the defaults apply: style 4 (iTunes skin with Normalitunes.ini), Segoe UI 9, and
    // command bar palette 5.
    AplicarSkin(&s.form, true);
    EXPECT_EQ(gEstiloSkin, 4);
    EXPECT_TRUE(s.form.property("SkinPath").toString().endsWith(QStringLiteral("Styles\\iTunes")));
    EXPECT_EQ(s.form.property("SkinIni").toString(), QStringLiteral("Normalitunes.ini"));
    // The palette is TemaDeEstilo(4), that is 4 + 1 = 5.
    EXPECT_EQ(s.bar->property("Theme").toInt(), 5);

    EXPECT_EQ(s.label->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(s.label->font().pointSizeF(), 9.0);
    EXPECT_EQ(s.marlett->font().family(), QStringLiteral("Marlett"));  // left alone
    EXPECT_EQ(s.big->font().pointSize(), 14);                          // above 12: left alone
    EXPECT_EQ(s.twelve->font().pointSizeF(), 9.0);                     // exactly 12: follows the INI
    EXPECT_EQ(s.box->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(s.check->font().family(), QStringLiteral("Segoe UI"));

    // The flat look on boxes, combos and buttons; nothing on a check box.
    EXPECT_EQ(s.box->property("Appearance").toInt(), 0);
    EXPECT_EQ(s.box->property("BorderStyle").toInt(), 1);
    EXPECT_EQ(s.combo->property("Appearance").toInt(), 0);
    EXPECT_EQ(s.twelve->property("Style").toInt(), 1);
    EXPECT_FALSE(s.check->property("Appearance").isValid());
}

TEST_F(AparienciaTest, StyleSevenAndOtherValues)
{
    // Each case gives the Styles text, the style number read from it and the expected palette.
    // Empty text falls back to 4, "abc" reads as 0, and "2.6" rounds to 3. The palette is style +
    // 1 for styles 0 to 4 and 2 otherwise, so 7 gives 2.
    const struct {
        const char* styles;
        qint16 estilo;
        int palette;
    } cases[] = {{"7", 7, 2}, {"0", 0, 1}, {"", 4, 5}, {"abc", 0, 1}, {"2.6", 3, 4}, {"1", 1, 2}};
    for (const auto& c : cases) {
        // The size " 11 " is read as 11 despite its blanks.
        writeIni(QStringLiteral("DejaVu Sans"), QStringLiteral(" 11 "), QString::fromLatin1(c.styles));
        SampleForm s(QStringLiteral("FrmPrueba"));
        AplicarSkin(&s.form, false);
        EXPECT_EQ(gEstiloSkin, c.estilo) << c.styles;
        EXPECT_EQ(s.bar->property("Theme").toInt(), c.palette) << c.styles;
        EXPECT_EQ(s.label->font().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(s.label->font().pointSizeF(), 11.0);
        EXPECT_FALSE(s.box->property("Appearance").isValid());  // flat flag clear
    }
    // Styles 7 and 0 both map to the Office2007 skin file.
    EXPECT_EQ(platform::SkinParaEstilo(7).ruta, QStringLiteral("Styles\\Office2007.cjstyles"));
    EXPECT_EQ(platform::SkinParaEstilo(0).ruta, QStringLiteral("Styles\\Office2007.cjstyles"));
    // Checks -1 through 5: inside 0..4 the palette is e + 1 (0 gives 1, 4 gives 5), and both -1
    // and 5 give 2.
    for (qint16 e : {qint16(-1), qint16(0), qint16(1), qint16(2), qint16(3), qint16(4), qint16(5)})
        EXPECT_EQ(TemaDeEstilo(e), (e >= 0 && e <= 4) ? e + 1 : 2) << e;
}

TEST_F(AparienciaTest, MdiFormKeepsFontsButBarsGetThePalette)
{
    // A form named frmmdi is skipped for fonts and the flat look even with the flag set, yet its
    // command bars still get palette 5.
    SampleForm s(QStringLiteral("frmmdi"));
    AplicarSkin(&s.form, true);
    EXPECT_EQ(s.label->font().family(), QStringLiteral("Courier"));
    EXPECT_FALSE(s.box->property("Appearance").isValid());
    EXPECT_EQ(s.bar->property("Theme").toInt(), 5);
}

TEST_F(AparienciaTest, IconFromTheProgramFolder)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmPrueba"));
    auto* bar = new UtilNet(&form);
    bar->setObjectName(QStringLiteral("UtilNet1"));
    // A non-zero global flat-toolbar value, set to show that it changes nothing on the bars.
    gFlatToolbars = 1;
    // WA_SetWindowIcon stays false only if setWindowIcon was never called.
    AsignarIcono(&form);  // no icon file: the form keeps what it had
    EXPECT_FALSE(form.testAttribute(Qt::WA_SetWindowIcon));
    // The bars have no StyleBar member: the flat-toolbar value leaves no trace on them.
    EXPECT_FALSE(bar->property("StyleBar").isValid());

    QPixmap pixel(16, 16);
    pixel.fill(Qt::red);
    // A 16x16 red icon saved as ICO under the name the icon lookup expects; ASSERT stops the test
    // if the format can't be written.
    ASSERT_TRUE(pixel.save(platform::ProgramFolder() + QStringLiteral("/pcwapty.ico"), "ICO"));
    AsignarIcono(&form);
    EXPECT_TRUE(form.testAttribute(Qt::WA_SetWindowIcon));
    EXPECT_FALSE(form.windowIcon().availableSizes().isEmpty());
    // Removed so later tests again find no icon file.
    QFile::remove(platform::ProgramFolder() + QStringLiteral("/pcwapty.ico"));
}

// Status bar fixture: a 1000-pixel main window whose bar gets the main window's panels before each
// test, plus a set server and database login.
class BarraEstadoTest : public AparienciaTest {
protected:
    void SetUp() override
    {
        AparienciaTest::SetUp();
        window_.setObjectName(QStringLiteral("FrmPrincipal"));
        window_.resize(1000, 600);
        bar_ = window_.statusBar();
        // The panels must exist before CargarBarraEstado, which finds them by key and by position.
        forms::CrearPanelesBarraEstado(bar_, forms::PanelesVentanaPrincipal());
        gDB->gServidor = QStringLiteral("srv01");
        gDB->gUsuario = QStringLiteral("EMPRESA");
    }
    QString panel(const char* key) { return forms::PanelPorClave(bar_, QString::fromLatin1(key))->text(); }

    QMainWindow window_;
    QStatusBar* bar_ = nullptr;
};

TEST_F(BarraEstadoTest, EmptyCajaBecomesOneAndItsRowIsCreated)
{
    gCaja.clear();
    gUsuarioLogeado.clear();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TA_CAJAS")), QStringLiteral("0"));
    // An empty register code becomes 1, and a TA_CAJAS row is inserted with the id padded to four
    // characters and description CAJA 1. The panel shows code, blank, description.
    CargarBarraEstado(bar_, QString());
    EXPECT_EQ(gCaja, QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT IDCAJAS, DESCRIPCION FROM TA_CAJAS")),
              QStringLiteral("   1|CAJA 1"));
    EXPECT_EQ(panel("CAJA"), QStringLiteral("1 CAJA 1"));
    EXPECT_EQ(panel("SERVER"), QStringLiteral("Srv: srv01"));
    EXPECT_EQ(panel("USUARIO"), QStringLiteral("Uid: EMPRESA"));  // the database login without a user
    EXPECT_EQ(panel("BASEDEDATOS"), QStringLiteral("Db: EMPRESA"));
    // The version panel is V. followed by major, minor and revision, joined by dots.
    EXPECT_EQ(panel("VERSION"), QStringLiteral("V.%1.%2.%3")
                                    .arg(platform::AppMajor())
                                    .arg(platform::AppMinor())
                                    .arg(platform::AppRevision()));
    EXPECT_EQ(forms::PanelPorClave(bar_, QStringLiteral("CAJA"))->toolTip(), QStringLiteral("1 CAJA 1"));
    EXPECT_EQ(forms::PanelPorClave(bar_, QStringLiteral("SERVER"))->toolTip(), QStringLiteral("Srv: srv01"));
    // Position 2 gets 15% of the bar: 1000 pixels give 150.
    EXPECT_EQ(forms::PanelPorPosicion(bar_, 2)->width(), 150);
    // The panels share the bar's 1000 pixels; none is narrower than its text.
    int total = 0;
    // The seven maximum widths must add up to the bar width. Panel 7 takes what remains, so it
    // alone is not required to fit its text.
    for (int i = 1; i <= 7; ++i) {
        QLabel* p = forms::PanelPorPosicion(bar_, i);
        total += p->maximumWidth();
        if (i < 7) {
            EXPECT_GE(p->maximumWidth(), p->sizeHint().width()) << i;
        }
    }
    EXPECT_EQ(total, 1000);
}

TEST_F(BarraEstadoTest, NarrowBarWidensVersionAndRegisterForTheirTexts)
{
    gCaja = QStringLiteral("3");
    // The register row is stored with its id padded to four characters, as CargarBarraEstado
    // created it in the test above.
    exec(QStringLiteral("INSERT INTO TA_CAJAS (IDCAJAS, DESCRIPCION) VALUES ('   3', 'CAJA MOSTRADOR')"));
    window_.resize(600, 300);
    CargarBarraEstado(bar_, QStringLiteral("Listo"));
    // 5% and 10% of 600 pixels cannot hold "V.x.y.z" nor "3 CAJA MOSTRADOR": both get their
    // text's width, taken from the last panel.
    QLabel* version = forms::PanelPorClave(bar_, QStringLiteral("VERSION"));
    QLabel* caja = forms::PanelPorClave(bar_, QStringLiteral("CAJA"));
    // The register panel sits at position 5, 10% of 600 = 60 pixels. Its text needs more, so its
    // maximum width becomes its text width exactly.
    EXPECT_GT(caja->sizeHint().width(), forms::AnchoPanel(5, 600));
    EXPECT_EQ(caja->maximumWidth(), caja->sizeHint().width());
    EXPECT_GE(version->maximumWidth(), version->sizeHint().width());
    // Position 2, 15% of 600 = 90 pixels, holds its text and keeps its fraction.
    EXPECT_EQ(forms::PanelPorPosicion(bar_, 2)->maximumWidth(), forms::AnchoPanel(2, 600));  // fits
    int total = 0;
    // Widths added to narrow panels come out of the last one, so the total stays 600.
    for (int i = 1; i <= 7; ++i) total += forms::PanelPorPosicion(bar_, i)->maximumWidth();
    EXPECT_EQ(total, 600);
}

TEST_F(BarraEstadoTest, SecondCallChangesOnlyTheMessage)
{
    // The code has an apostrophe and statement text in it. TA_CAJAS still has no rows afterwards,
    // so the text went in only as a quoted value and created no row.
    gCaja = QStringLiteral("2'; DROP TABLE TA_CAJAS; --");
    gUsuarioLogeado = QStringLiteral("ana");
    CargarBarraEstado(bar_, QStringLiteral("primero"));
    EXPECT_EQ(panel("USUARIO"), QStringLiteral("Uid: ana"));
    // The register code from the command line is a value, never SQL.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TA_CAJAS")), QStringLiteral("0"));
    // User and server change before the second call, yet only the message panel takes new text;
    // the others keep the first call's.
    gUsuarioLogeado = QStringLiteral("otro");
    gDB->gServidor = QStringLiteral("otro");
    CargarBarraEstado(bar_, QStringLiteral("segundo"));
    EXPECT_EQ(panel("MENSAJE"), QStringLiteral("segundo"));
    EXPECT_EQ(panel("USUARIO"), QStringLiteral("Uid: ana"));
    EXPECT_EQ(panel("SERVER"), QStringLiteral("Srv: srv01"));
}

// Pure width arithmetic with no database. The seven positions take 5, 15, 15, 15, 10, 10 and 30
// percent, which add up to the full width. Position 8 and a zero width give 0.
TEST(AnchoPanelTest, FractionsOfAnyWidth)
{
    // 3000 pixels is 45,000 twips, beyond a 16-bit number: the widths still follow the bar.
    const int widths[] = {150, 450, 450, 450, 300, 300, 900};
    int sum = 0;
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(forms::AnchoPanel(i, 3000), widths[i - 1]) << i;
        sum += forms::AnchoPanel(i, 3000);
    }
    EXPECT_EQ(sum, 3000);
    EXPECT_EQ(forms::AnchoPanel(8, 3000), 0);
    EXPECT_EQ(forms::AnchoPanel(1, 0), 0);
}

TEST_F(BarraEstadoTest, ScreenshotOfASkinnedMainWindow)
{
    gCaja = QStringLiteral("3");
    gUsuarioLogeado = QStringLiteral("ana");
    exec(QStringLiteral("INSERT INTO TA_CAJAS (IDCAJAS, DESCRIPCION) VALUES ('   3', 'CAJA MOSTRADOR')"));
    // Styles 0 selects the Office2007 skin for the screenshot.
    writeIni(QStringLiteral("DejaVu Sans"), QStringLiteral("9"), QStringLiteral("0"));

    auto* central = new QWidget(&window_);
    central->setObjectName(QStringLiteral("central"));
    auto* layout = new QVBoxLayout(central);
    auto* bar = new UtilNet(central);
    bar->setObjectName(QStringLiteral("UtilNet1"));
    // Default items fill the bar so its palette shows in the image.
    bar->LoadDefaultItems();
    bar->setMinimumHeight(64);
    layout->addWidget(bar);
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(
            QStringList{QStringLiteral("Cliente"), QStringLiteral("Desde"), QStringLiteral("Hasta")}[i],
            central);
        caption->setObjectName(QStringLiteral("Label%1").arg(i));
        layout->addWidget(caption);
        // Each box is made by the shared helper with index i and the caption text as its field.
        QLineEdit* box = AddTextField(central, i, caption->text());
        box->setText(i == 0 ? QStringLiteral("0001 - Perez Hnos.") : QStringLiteral("01/0%1/2026").arg(i));
        layout->addWidget(box);
    }
    auto* button = new QPushButton(QStringLiteral("&Aceptar"), central);
    button->setObjectName(QStringLiteral("cmdAceptar"));
    layout->addWidget(button);
    layout->addStretch(1);
    window_.setCentralWidget(central);
    window_.resize(900, 420);

    AplicarSkin(&window_, true);
    AsignarIcono(&window_);
    window_.show();
    CargarBarraEstado(bar_, QStringLiteral("Listo"));
    // Lets pending layout and paint events run before the grab.
    QTest::qWait(50);
    EXPECT_EQ(panel("CAJA"), QStringLiteral("3 CAJA MOSTRADOR"));

    // The image goes to a screenshots folder relative to the test build directory, created if it
    // is missing.
    const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR "/../../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(window_.grab().save(folder + QStringLiteral("/form_status_bar_skin.png")));
}

}  // namespace
