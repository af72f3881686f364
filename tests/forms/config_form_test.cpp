// Saved form settings on a real SQLite database: two saves and a restore of the control kinds,
// the shared and per-user sets, the window rules and the apostrophes of typed text.

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>

#include "forms/config_form.h"
#include "forms_test_support.h"
#include "platform/runtime/vb_runtime.h"

using namespace core;
using namespace db;
using namespace forms;

namespace {

using forms_test::AddTextField;

// The scheduled-task form's kinds of control, with their design-time values.
struct TaskForm {
    // The form is held by a unique_ptr and takes every child with it, so values saved from one
    // instance and read into a fresh one must have come from the database.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QLineEdit* codigo;
    QLineEdit* nombre;
    QLineEdit* otro;
    QComboBox* cboPeriodo;
    QComboBox* cboPlantilla;
    QCheckBox* chkDias3;
    QCheckBox* chkActivo;
    QRadioButton* optDiaria;
    QListWidget* lstDestinos;
    QTreeWidget* lvwTareas;

    TaskForm()
    {
        form->setObjectName(QStringLiteral("FrmTarea"));
        // Both boxes are bound to IDCliente with indices 0 and 1. The save skips element 0 bound
        // to an ID field but keeps element 1.
        codigo = AddTextField(form.get(), 0, QStringLiteral("IDCliente"));
        nombre = AddTextField(form.get(), 1, QStringLiteral("IDCliente"));
        otro = new QLineEdit(form.get());
        otro->setObjectName(QStringLiteral("TxtAsunto"));
        forms::SetDataField(otro, QStringLiteral("Asunto"));
        cboPeriodo = Combo(QStringLiteral("CboPeriodo"));
        cboPlantilla = Combo(QStringLiteral("CboPlantilla"));
        chkDias3 = new QCheckBox(form.get());
        chkDias3->setObjectName(QStringLiteral("ChkDias"));
        // Index 3 is what the save writes to DATAFIELD for ChkDias, giving the row 3|1.
        forms::SetArrayIndex(chkDias3, 3);
        chkActivo = new QCheckBox(form.get());
        chkActivo->setObjectName(QStringLiteral("ChkActivo"));
        forms::SetDataField(chkActivo, QStringLiteral("Activo"));
        optDiaria = new QRadioButton(form.get());
        optDiaria->setObjectName(QStringLiteral("OptDiaria"));
        optDiaria->setAutoExclusive(false);
        lstDestinos = new QListWidget(form.get());
        lstDestinos->setObjectName(QStringLiteral("LstDestinos"));
        lstDestinos->addItems({QStringLiteral("a@b.com"), QStringLiteral("c@d.com")});
        lvwTareas = new QTreeWidget(form.get());
        lvwTareas->setObjectName(QStringLiteral("LvwTareas"));
        lvwTareas->setHeaderLabels({QStringLiteral("Tarea"), QStringLiteral("Hora")});
        // This geometry becomes the window rows: position 100,80 and size 500x400.
        form->setGeometry(100, 80, 500, 400);
    }

    // Three items give indices 0 to 2; a saved 0 or -1 is not restored.
    QComboBox* Combo(const QString& name)
    {
        auto* c = new QComboBox(form.get());
        c->setObjectName(name);
        c->addItems({QStringLiteral("cero"), QStringLiteral("uno"), QStringLiteral("dos")});
        return c;
    }
};

// Fixture that logs ana in before each test; saved rows carry this user.
class ConfigFormTest : public core_test::CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        gUsuarioLogeado = QStringLiteral("ana");
    }
    // Counts TA_CONFIG_FORM rows, filtered by the given condition when one is passed.
    QString count(const QString& where = QString())
    {
        return rows(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM") +
                    (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    }
};

TEST_F(ConfigFormTest, TwiceSavedAndRestored)
{
    {
        TaskForm t;
        t.codigo->setText(QStringLiteral("  clave "));
        t.nombre->setText(QStringLiteral("  O'Brien "));
        t.otro->setText(QStringLiteral("asunto"));
        t.cboPeriodo->setCurrentIndex(2);
        t.cboPlantilla->setCurrentIndex(2);
        t.chkDias3->setChecked(true);
        t.chkActivo->setChecked(true);
        t.optDiaria->setChecked(true);
        t.lvwTareas->setColumnWidth(0, 120);
        // No suffix and no control name saves the whole form for the logged user, window rows
        // included. The last argument false leaves list items out.
        GuardarConfigForm(t.form.get(), QString(), QString(), false);
        const QString first = count();
        // The second save replaces the rows of the first, so the count stays the same.
        GuardarConfigForm(t.form.get(), QString(), QString(), false);
        EXPECT_EQ(count(), first);  // one row per property, not two
    }
    // The element 0 bound to an "ID" field is not kept; element 1 is, with its blanks.
    EXPECT_EQ(count(QStringLiteral("NOMBRE='txtfields'")), QStringLiteral("1"));
    // The value is stored untrimmed, and its apostrophe is kept as data.
    EXPECT_EQ(rows(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE NOMBRE='txtfields'")),
              QStringLiteral("  O'Brien "));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT rtrim(DATAFIELD), VALOR FROM TA_CONFIG_FORM WHERE NOMBRE='ChkDias'")),
        QStringLiteral("3|1"));
    // Without a data field or an index, DATAFIELD holds the control's own name, and a checked
    // radio stores True.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT rtrim(DATAFIELD), VALOR FROM TA_CONFIG_FORM WHERE NOMBRE='OptDiaria'")),
        QStringLiteral("OptDiaria|True"));
    EXPECT_EQ(count(QStringLiteral("NOMBRE='LstDestinos'")), QStringLiteral("0"));  // lists not asked for
    // One ColWidth row per column: two header labels give 2 rows.
    EXPECT_EQ(count(QStringLiteral("NOMBRE='LvwTareas' AND PROPIEDAD='ColWidth'")), QStringLiteral("2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT rtrim(USUARIO) FROM TA_CONFIG_FORM WHERE PROPIEDAD='Top'")),
              QStringLiteral("ana"));

    // Fresh controls with design values. Plantilla is set to 1 to show the load leaves it alone.
    TaskForm t;
    t.cboPlantilla->setCurrentIndex(1);
    CargarConfigForm(t.form.get(), QString(), QString());
    // The reader has no rule for element 0: rows are matched by field, so it takes element 1's.
    EXPECT_EQ(t.codigo->text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(t.nombre->text(), QStringLiteral("O'Brien"));  // restored trimmed
    EXPECT_EQ(t.otro->text(), QStringLiteral("asunto"));
    EXPECT_EQ(t.cboPeriodo->currentIndex(), 2);
    EXPECT_EQ(t.cboPlantilla->currentIndex(), 1);  // never restored
    EXPECT_TRUE(t.chkDias3->isChecked());
    EXPECT_TRUE(t.chkActivo->isChecked());
    EXPECT_TRUE(t.optDiaria->isChecked());
    EXPECT_EQ(t.lvwTareas->columnWidth(0), 120);
    // The window rows are found although a list view was the last control written.
    EXPECT_EQ(t.form->pos(), QPoint(100, 80));
    EXPECT_EQ(t.form->size(), QSize(500, 400));

    // Another user finds nothing of ana's set.
    gUsuarioLogeado = QStringLiteral("otro");
    TaskForm u;
    CargarConfigForm(u.form.get(), QString(), QString());
    EXPECT_EQ(u.otro->text(), QString());
    EXPECT_FALSE(u.chkActivo->isChecked());
}

// Window rows carry an empty DATAFIELD whatever control was written last, and the reader finds
// them by the same key: after a list view, and after a list box saved with its items.
TEST_F(ConfigFormTest, WindowRowsFoundWhateverControlCameLast)
{
    // The two cases differ only in the kind of control written just before the window rows.
    const struct {
        const char* name;
        bool listBoxLast;
    } cases[] = {{"list view last", false}, {"saved list box last", true}};
    for (const auto& c : cases) {
        // The table is emptied each round so ORDER BY id sees only this save.
        exec(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        auto make = [&](QWidget* form) {
            form->setObjectName(QStringLiteral("FrmUltimo"));
            AddTextField(form, 1, QStringLiteral("Asunto"));
            if (c.listBoxLast) {
                auto* list = new QListWidget(form);
                list->setObjectName(QStringLiteral("LstDestinos"));
                forms::SetDataField(list, QStringLiteral("Destinos"));
                list->addItems({QStringLiteral("a@b.com"), QStringLiteral("c@d.com")});
            } else {
                auto* view = new QTreeWidget(form);
                view->setObjectName(QStringLiteral("LvwTareas"));
                view->setHeaderLabels({QStringLiteral("Tarea"), QStringLiteral("Hora")});
            }
        };
        QWidget saved;
        make(&saved);
        saved.setGeometry(120, 90, 480, 360);
        // With no suffix, the window rows are written last, each with an empty DATAFIELD.
        GuardarConfigForm(&saved, QString(), QString(), true);
        EXPECT_EQ(rows(QStringLiteral("SELECT rtrim(PROPIEDAD), rtrim(DATAFIELD) FROM TA_CONFIG_FORM "
                                      "WHERE NOMBRE='FrmUltimo' ORDER BY id")),
                  QStringLiteral("Top|;Left|;Width|;Height|"))
            << c.name;
        QWidget loaded;
        make(&loaded);
        // A different geometry before loading makes the restored values visible.
        loaded.setGeometry(10, 10, 300, 300);
        CargarConfigForm(&loaded, QString(), QString());
        EXPECT_EQ(loaded.pos(), QPoint(120, 90)) << c.name;
        EXPECT_EQ(loaded.size(), QSize(480, 360)) << c.name;
    }
}

TEST_F(ConfigFormTest, ComboIndexZeroOrNoneKeepsTheLoadedChoice)
{
    // Both 0 and -1 are saved, yet the load leaves the freshly set index 1 in place.
    for (int saved : {0, -1}) {
        TaskForm t;
        t.cboPeriodo->setCurrentIndex(saved);
        GuardarConfigForm(t.form.get(), QStringLiteral("X"), QString(), false);
        TaskForm u;
        u.cboPeriodo->setCurrentIndex(1);
        CargarConfigForm(u.form.get(), QStringLiteral("X"), QString());
        EXPECT_EQ(u.cboPeriodo->currentIndex(), 1) << saved;
    }
}

TEST_F(ConfigFormTest, SharedSuffixAndListsAndNameFilter)
{
    TaskForm t;
    t.otro->setText(QStringLiteral("para todos"));
    t.lstDestinos->item(1)->setSelected(true);
    // The @COMUN suffix stores rows under FrmTarea@COMUN with an empty user, so any user reads
    // them, and writes no window rows. true adds a List row and a Selected row for each item, in
    // item order.
    GuardarConfigForm(t.form.get(), QStringLiteral("@COMUN"), QString(), true);
    EXPECT_EQ(count(QStringLiteral("FORMULARIO='FrmTarea@COMUN' AND USUARIO=''")), count());
    EXPECT_EQ(count(QStringLiteral("PROPIEDAD IN ('Top','Left','Width','Height')")), QStringLiteral("0"));
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT rtrim(PROPIEDAD), VALOR FROM TA_CONFIG_FORM WHERE NOMBRE='LstDestinos' ORDER BY id")),
        QStringLiteral("List|a@b.com;Selected|False;List|c@d.com;Selected|True"));
    gUsuarioLogeado = QStringLiteral("cualquiera");
    TaskForm u;
    CargarConfigForm(u.form.get(), QStringLiteral("@COMUN"), QString());
    EXPECT_EQ(u.otro->text(), QStringLiteral("para todos"));

    // With Nombre only that control's rows are replaced and restored.
    t.chkDias3->setChecked(true);
    t.otro->setText(QStringLiteral("cambiado"));
    // With the name ChkDias only that control's rows are replaced, so TxtAsunto keeps its old text
    // although the box changed.
    GuardarConfigForm(t.form.get(), QStringLiteral("@COMUN"), QStringLiteral("ChkDias"), true);
    EXPECT_EQ(rows(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE NOMBRE='TxtAsunto'")),
              QStringLiteral("para todos"));
    EXPECT_EQ(rows(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE NOMBRE='ChkDias'")),
              QStringLiteral("1"));
    TaskForm w;
    // Loading with the same name restores ChkDias only, and the text box stays empty.
    CargarConfigForm(w.form.get(), QStringLiteral("@COMUN"), QStringLiteral("ChkDias"));
    EXPECT_TRUE(w.chkDias3->isChecked());
    EXPECT_EQ(w.otro->text(), QString());
}

// Window rows as another program of the suite may have left them.
void WriteWindow(core_test::CoreDbTest* test, const char* prop, int value)
{
    (void)test;
    // Values are in twips, quoted by SQLValue, and FORMULARIO, TIPOOBJETO and NOMBRE all hold the
    // form name.
    gDB->EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,"
                       "DATAFIELD,VALOR) VALUES ('FrmVentana','ana','FrmVentana','FrmVentana',") +
        DB_Dll::SQLValue(QString::fromLatin1(prop)) + QStringLiteral(",'cualquiera',") +
        DB_Dll::SQLValue(QString::number(value)) + QStringLiteral(")"));
}

TEST_F(ConfigFormTest, WindowKeptOnTheScreen)
{
    // The screen size is in pixels; PixelsToTwips gives the same scale the stored rows use.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // 150 twips past the screen's width, so Left is reset to 0.
    WriteWindow(this, "Left", vb::PixelsToTwips(screen.width()) + 150);
    WriteWindow(this, "Top", 300);
    // 1000 twips is below the 3500-twip minimum width, so it is raised, and 3500 / 15 pixels are
    // expected.
    WriteWindow(this, "Width", 1000);
    WriteWindow(this, "Height", vb::PixelsToTwips(screen.height()) * 2);
    QWidget form;
    form.setObjectName(QStringLiteral("FrmVentana"));
    CargarConfigForm(&form, QString(), QString());
    EXPECT_EQ(form.x(), 0);                         // beyond the screen's width
    EXPECT_EQ(form.y(), 20);                        // 300 twips
    EXPECT_EQ(form.width(), 3500 / 15);             // raised to 3500 twips
    EXPECT_EQ(form.height(), screen.height() * 2);  // no upper bound

    // A fixed dialog gets its position back but keeps its size.
    QWidget dialog;
    dialog.setObjectName(QStringLiteral("FrmVentana"));
    // BorderStyle 3 marks a fixed dialog: its position comes back but its size stays as set.
    dialog.setProperty("BorderStyle", 3);
    dialog.resize(400, 300);
    CargarConfigForm(&dialog, QString(), QString());
    EXPECT_EQ(dialog.y(), 20);
    EXPECT_EQ(dialog.size(), QSize(400, 300));
}

// Rules on twip rectangles against a 15000 x 12000 screen. Negative x or y becomes 0, and x or y
// beyond the screen becomes 0, but exactly at its edge is kept. Width is raised to 3500 and capped
// at the screen width, while height is not capped.
TEST(AjustarVentanaTest, Rules)
{
    const QSize screen(15000, 12000);
    const struct {
        QRect in, out;
    } cases[] = {
        {{-10, -5, 6000, 5000}, {0, 0, 6000, 5000}},
        {{15001, 12001, 20000, 1000}, {0, 0, 15000, 3500}},
        {{15000, 12000, 3499, 30000}, {15000, 12000, 3500, 30000}},
    };
    for (const auto& c : cases) EXPECT_EQ(forms::AjustarVentanaAPantalla(c.in, screen), c.out);
}

TEST_F(ConfigFormTest, SuiteGridKeepsPageSizeFieldsAndWidths)
{
    // The grid is a plain widget marked by its vbType property, with PageSize, CamposSel and an
    // inner three-column table.
    auto makeGrid = [](QWidget* form) {
        auto* grid = new QWidget(form);
        grid->setObjectName(QStringLiteral("Grilla"));
        grid->setProperty("vbType", QStringLiteral("KQDBGRID"));
        grid->setProperty("PageSize", QStringLiteral("50"));
        grid->setProperty("CamposSel", QStringLiteral("Codigo,Nombre"));
        auto* inner = new QTableWidget(0, 3, grid);
        inner->setObjectName(QStringLiteral("MsFlexGrid"));
        inner->setHorizontalHeaderLabels(
            {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Saldo")});
        return grid;
    };
    QWidget form;
    form.setObjectName(QStringLiteral("FrmGrilla"));
    QWidget* grid = makeGrid(&form);
    // 200 replaces the design value 50, so the restore can be told apart from the design value.
    grid->setProperty("PageSize", QStringLiteral("200"));
    auto* inner = grid->findChild<QTableWidget*>();
    inner->setColumnWidth(0, 60);
    inner->setColumnWidth(1, 210);
    // PageSize and CamposSel are stored with an empty DATAFIELD, and column widths are keyed by
    // header text in twips at 15 per pixel: 60 gives 900 and 210 gives 3150.
    GuardarConfigForm(&form, QString(), QString(), false);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT rtrim(PROPIEDAD), rtrim(DATAFIELD), VALOR FROM TA_CONFIG_FORM "
                            "WHERE NOMBRE='Grilla' ORDER BY id")),
        QStringLiteral("PageSize||200;CamposSel||Codigo,Nombre;ColWidth|Codigo|900;ColWidth|Nombre|3150;"
                       "ColWidth|Nombre|0"));

    QWidget again;
    again.setObjectName(QStringLiteral("FrmGrilla"));
    QWidget* grid2 = makeGrid(&again);
    CargarConfigForm(&again, QString(), QString());
    EXPECT_EQ(grid2->property("PageSize").toString(), QStringLiteral("200"));
    // The widths come back in pixels: 900 twips give 60 and 3150 give 210.
    EXPECT_EQ(grid2->findChild<QTableWidget*>()->columnWidth(0), 60);
    EXPECT_EQ(grid2->findChild<QTableWidget*>()->columnWidth(1), 210);
}

}  // namespace
