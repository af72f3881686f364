// The code search box on a host form over the demo database, driven by keys and clicks as a
// user drives it: type-ahead search, picking, Esc, the calendar, the direct add, placement.

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "codesearch/sentencias_busqueda.h"
#include "codesearch_test_db.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "support/test_support.h"

using namespace codesearch;
using namespace db;
using namespace forms;

using codesearch_test::DemoBusquedaTest;

namespace {

QStringList Descripciones(const BusquedaCodigo& b)
{
    QStringList out;
    for (int i = 0; i < b.LstBusqueda()->count(); ++i)
        out << codesearch::DescripcionDeFila(b.LstBusqueda()->item(i)->text());
    return out;
}

QStringList Codigos(const BusquedaCodigo& b)
{
    QStringList out;
    for (int i = 0; i < b.LstBusqueda()->count(); ++i)
        out << codesearch::CodigoDeFila(b.LstBusqueda()->item(i)->text());
    out.sort();
    return out;
}

struct Cliente {
    QString codigo, nombre;
};

class BusquedaCodigoTest : public DemoBusquedaTest {
protected:
    void AgregarCliente(const QString& codigo, const QString& nombre, bool baja = false)
    {
        exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES (%1, %2)")
                 .arg(DB_Dll::SQLValue(codigo), DB_Dll::SQLValue(nombre)));
        exec(QStringLiteral(
                 "INSERT INTO MA_CUENTASADIC (CODIGO, TIPO, RAZON_SOCIAL, Dada_De_Baja) VALUES (%1, 'C', "
                 "%2, %3)")
                 .arg(DB_Dll::SQLValue(codigo), DB_Dll::SQLValue(nombre),
                      baja ? QStringLiteral("1") : QStringLiteral("0")));
    }

    // The active customers whose name or code holds the words in order, ordered by name: what
    // the list must show, worked out apart from the box's statement.
    std::vector<Cliente> Esperados(const QRegularExpression& re)
    {
        std::vector<Cliente> out;
        const QStringList filas =
            rows(QStringLiteral("SELECT CODIGO, RAZON_SOCIAL FROM VT_CLIENTES WHERE Dada_De_Baja = 0"))
                .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& f : filas) {
            const Cliente c{f.section(QLatin1Char('|'), 0, 0), f.section(QLatin1Char('|'), 1)};
            if (re.match(c.nombre).hasMatch() || re.match(c.codigo).hasMatch()) out.push_back(c);
        }
        std::stable_sort(out.begin(), out.end(), [](const Cliente& a, const Cliente& b) {
            return a.nombre.compare(b.nombre, Qt::CaseInsensitive) < 0;
        });
        if (out.size() > 100) out.resize(100);
        return out;
    }

    void Tipear(QLineEdit* campo, const QString& texto)
    {
        campo->setFocus();
        QTest::keyClicks(campo, texto.left(1));
        ASSERT_TRUE(caja_->isVisible());
        QTest::keyClicks(caja_->TxtBusqueda(), texto.mid(1));
    }
};

TEST_F(BusquedaCodigoTest, TypingJuanPerShowsTheMatchingCustomersInDescriptionOrder)
{
    // The demo names customers "SURNAME NAME", so these carry "juan" before "per".
    AgregarCliente(QStringLiteral("90003"), QStringLiteral("SAN JUAN PERFUMERIA S.A."));
    AgregarCliente(QStringLiteral("90001"), QStringLiteral("JUAN PERALTA"));
    AgregarCliente(QStringLiteral("90002"), QStringLiteral("MARIA JUANA PEREYRA"));
    AgregarCliente(QStringLiteral("90004"), QStringLiteral("JUAN PERON DADO DE BAJA"), true);
    CrearFormulario();
    Tipear(cliente_, QStringLiteral("juan per"));
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("juan per"));
    EXPECT_EQ(Descripciones(*caja_),
              (QStringList{QStringLiteral("JUAN PERALTA"), QStringLiteral("MARIA JUANA PEREYRA"),
                           QStringLiteral("SAN JUAN PERFUMERIA S.A.")}));
    EXPECT_EQ(Codigos(*caja_),
              (QStringList{QStringLiteral("90001"), QStringLiteral("90002"), QStringLiteral("90003")}));
    // The demo's own customers ("GONZALEZ MARIA", "RAMIREZ MARTA", ...).
    QTest::keyClick(caja_->TxtBusqueda(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja_->TxtBusqueda(), QStringLiteral("ez ma"));
    const auto esperados =
        Esperados(QRegularExpression(QStringLiteral("ez.*ma"), QRegularExpression::CaseInsensitiveOption));
    ASSERT_GT(esperados.size(), 2u);
    QStringList nombres, codigos;
    for (const auto& c : esperados) nombres << c.nombre, codigos << c.codigo;
    codigos.sort();
    EXPECT_EQ(Descripciones(*caja_), nombres);
    EXPECT_EQ(Codigos(*caja_), codigos);
}

TEST_F(BusquedaCodigoTest, DownAndEnterHandTheCodeBackToTheField)
{
    AgregarCliente(QStringLiteral("90001"), QStringLiteral("JUAN PERALTA"));
    CrearFormulario();
    QSignalSpy eventos(caja_, &BusquedaCodigo::CodigoSeleccionado);
    Tipear(cliente_, QStringLiteral("juan per"));
    ASSERT_EQ(caja_->LstBusqueda()->count(), 1);
    QTest::keyClick(caja_->TxtBusqueda(), Qt::Key_Down);
    EXPECT_TRUE(caja_->LstBusqueda()->hasFocus());
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("JUAN PERALTA"));
    EXPECT_EQ(caja_->LstBusqueda()->count(), 1);  // writing the description searched nothing
    QTest::keyClick(caja_->LstBusqueda(), Qt::Key_Return);
    EXPECT_EQ(eventos.count(), 1);
    EXPECT_EQ(caja_->Codigo, QStringLiteral("90001"));
    EXPECT_EQ(cliente_->text(), QStringLiteral("90001"));
    EXPECT_FALSE(caja_->isVisible());
}

// Backspace let go in the list takes the last character off the typed text and searches again,
// while the focus stays in the list; a double click hands the row's code back.
TEST_F(BusquedaCodigoTest, BackspaceInTheListSearchesAgainAndADoubleClickPicks)
{
    AgregarCliente(QStringLiteral("90001"), QStringLiteral("JUAN PERALTA"));
    AgregarCliente(QStringLiteral("90002"), QStringLiteral("JUAN PEREYRA"));
    CrearFormulario();
    Tipear(cliente_, QStringLiteral("juan pera"));
    ASSERT_EQ(caja_->LstBusqueda()->count(), 1);
    QListWidget* l = caja_->LstBusqueda();
    QTest::keyClick(caja_->TxtBusqueda(), Qt::Key_Down);
    ASSERT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("JUAN PERALTA"));
    for (int i = 0; i < 4; ++i) QTest::keyRelease(l, Qt::Key_Backspace);
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("JUAN PER"));
    EXPECT_EQ(Descripciones(*caja_),
              (QStringList{QStringLiteral("JUAN PERALTA"), QStringLiteral("JUAN PEREYRA")}));
    EXPECT_TRUE(l->hasFocus());
    QApplication::processEvents();  // the list lays its new rows out
    // A double click as the mouse makes it: a click, then a second press that doubles it.
    const QPoint fila = l->visualItemRect(l->item(1)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, fila);
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("JUAN PEREYRA"));
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, fila);
    EXPECT_EQ(cliente_->text(), QStringLiteral("90002"));
    EXPECT_FALSE(caja_->isVisible());
}

TEST_F(BusquedaCodigoTest, EnterInTheTypingFieldHandsBackTheTypedText)
{
    CrearFormulario();
    Tipear(cliente_, QStringLiteral("perez"));
    ASSERT_GT(caja_->LstBusqueda()->count(), 0);
    QTest::keyClick(caja_->TxtBusqueda(), Qt::Key_Return);
    EXPECT_EQ(cliente_->text(), QStringLiteral("perez"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(BusquedaCodigoTest, EscGivesAnEmptyCodeOnce)
{
    CrearFormulario();
    QSignalSpy eventos(caja_, &BusquedaCodigo::CodigoSeleccionado);
    Tipear(cliente_, QStringLiteral("gar"));
    ASSERT_TRUE(caja_->isVisible());
    QTest::keyClick(caja_->TxtBusqueda(), Qt::Key_Escape);
    EXPECT_EQ(eventos.count(), 1);
    EXPECT_EQ(caja_->Codigo, QString());
    EXPECT_EQ(cliente_->text(), QString());
    EXPECT_FALSE(caja_->isVisible());
}

TEST_F(BusquedaCodigoTest, AClickedRowWritesItsDescriptionAndTheNextKeySearchesAgain)
{
    AgregarCliente(QStringLiteral("90001"), QStringLiteral("JUAN PERALTA"));
    CrearFormulario();
    Tipear(cliente_, QStringLiteral("JUAN PERALTA"));
    ASSERT_EQ(caja_->LstBusqueda()->count(), 1);
    // The row's description equals the typed text: the click changes nothing...
    QListWidget* l = caja_->LstBusqueda();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("JUAN PERALTA"));
    // ...and the next typed key still searches.
    QTest::keyClick(caja_->TxtBusqueda(), Qt::Key_X);
    EXPECT_EQ(caja_->LstBusqueda()->count(), 0);
}

TEST_F(BusquedaCodigoTest, ADateFieldOpensTheCalendarAndThePickedDateLandsInTheField)
{
    CrearFormulario();
    fecha_->setText(QStringLiteral("15/03/2024"));
    fecha_->setFocus();
    QTest::keyClick(fecha_, Qt::Key_F5);
    ASSERT_TRUE(caja_->isVisible());
    EXPECT_TRUE(caja_->CalendarioVisible());
    EXPECT_FALSE(caja_->LstBusqueda()->isVisible());
    EXPECT_EQ(caja_->CmbMes()->currentText(), QStringLiteral("Marzo"));
    EXPECT_EQ(caja_->CmbAño()->currentText(), QStringLiteral("2024"));
    // March 2024 begins on a Friday: day 1 in cell 5, day 15 in cell 19, selected.
    EXPECT_EQ(caja_->OptDia(4)->text(), QStringLiteral("."));
    EXPECT_EQ(caja_->OptDia(5)->text(), QStringLiteral("1"));
    EXPECT_TRUE(caja_->OptDia(19)->isChecked());
    EXPECT_EQ(caja_->width(), vb::TwipsToPixels(2775));
    EXPECT_FALSE(testing_support::SaveScreenshot(*form_, QStringLiteral("codesearch_calendar")).isEmpty());
    QTest::mouseDClick(caja_->OptDia(24), Qt::LeftButton);
    EXPECT_EQ(fecha_->text(), QStringLiteral("20/03/2024"));
    EXPECT_FALSE(caja_->isVisible());
}

// The calendar's lists and day cells: a month or a year chosen in a list lays that month out and
// keeps the typed date; a click on a day writes its date, Enter on the day hands it back.
TEST_F(BusquedaCodigoTest, TheCalendarsListsAndEnterOnADay)
{
    CrearFormulario();
    fecha_->setText(QStringLiteral("15/03/2024"));
    fecha_->setFocus();
    QTest::keyClick(fecha_, Qt::Key_F5);
    ASSERT_TRUE(caja_->CalendarioVisible());
    const auto elegir = [](QComboBox* lista, const QString& texto) {
        lista->lineEdit()->selectAll();
        QTest::keyClicks(lista->lineEdit(), texto);
        QTest::keyClick(lista->lineEdit(), Qt::Key_Return);
    };
    // June 2024 begins on a Saturday; June 2025 on a Sunday.
    elegir(caja_->CmbMes(), QStringLiteral("Junio"));
    EXPECT_EQ(caja_->OptDia(6)->text(), QStringLiteral("1"));
    elegir(caja_->CmbAño(), QStringLiteral("2025"));
    EXPECT_EQ(caja_->OptDia(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(caja_->isVisible());
    QTest::mouseClick(caja_->OptDia(9), Qt::LeftButton);
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("10/06/2025"));
    QTest::keyClick(caja_->OptDia(9), Qt::Key_Return);
    EXPECT_EQ(fecha_->text(), QStringLiteral("10/06/2025"));
    EXPECT_FALSE(caja_->isVisible());
}

TEST_F(BusquedaCodigoTest, CalendarLaysOutMonthsSundayFirst)
{
    CrearFormulario();
    caja_->BusquedaDisponible(QStringLiteral("FECHA"));
    caja_->ArmarAlmanaque(2, 2024);
    for (int i = 0; i < 42; ++i) {
        const QString esperado = i < 4 || i > 32 ? QStringLiteral(".") : QString::number(i - 3);
        EXPECT_EQ(caja_->OptDia(i)->text(), esperado) << i;
        EXPECT_EQ(caja_->OptDia(i)->isEnabled(), esperado != QLatin1String(".")) << i;
    }
    // Sunday the 4th and Saturday the 10th in red, Wednesday the 7th in blue.
    EXPECT_EQ(caja_->OptDia(7)->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_EQ(caja_->OptDia(13)->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_EQ(caja_->OptDia(10)->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    EXPECT_EQ(caja_->OptDia(0)->palette().color(QPalette::ButtonText), QColor(Qt::black));
    caja_->ArmarAlmanaque(3, QStringLiteral("2025"));
    EXPECT_EQ(caja_->OptDia(6)->text(), QStringLiteral("1"));
    EXPECT_EQ(caja_->OptDia(36)->text(), QStringLiteral("31"));
    EXPECT_EQ(BusquedaCodigo::CantidadDeDiasDelmes(2, 2023), 28);
    EXPECT_EQ(BusquedaCodigo::CantidadDeDiasDelmes(12, 2023), 31);
    EXPECT_EQ(caja_->CmbAño()->itemText(0), QStringLiteral("1930"));
    EXPECT_EQ(caja_->CmbAño()->itemText(caja_->CmbAño()->count() - 1), QStringLiteral("2049"));
}

TEST_F(BusquedaCodigoTest, DateMaskOverwritesDigitsAndKeepsTheSlashes)
{
    CrearFormulario();
    caja_->BusquedaDisponible(QStringLiteral("FECHA"));
    QLineEdit* t = caja_->TxtBusqueda();
    forms::SetTextLikeVb(t, QStringLiteral("15/03/2024"));
    t->setCursorPosition(1);
    qint16 k = '2';
    caja_->ClsDatosOk(t, k);
    EXPECT_EQ(t->text(), QStringLiteral("25/03/2024"));
    EXPECT_EQ(t->cursorPosition(), 2);
    EXPECT_EQ(k, 0);
    t->setCursorPosition(3);
    k = '1';
    caja_->ClsDatosOk(t, k);
    EXPECT_EQ(t->text(), QStringLiteral("25/13/2024"));
    k = 'x';
    caja_->ClsDatosOk(t, k);
    EXPECT_EQ(t->text(), QStringLiteral("25/13/2024"));
    // An empty field takes a date typed digit by digit.
    forms::SetTextLikeVb(t, QString());
    for (char c : QByteArray("07032024")) {
        k = c;
        caja_->ClsDatosOk(t, k);
    }
    EXPECT_EQ(t->text(), QStringLiteral("07/03/2024"));
}

// A date keeps its ten places on its way into the box: a blanked first place stays blank, so no
// digit or slash moves left. Enter hands a real date back in its ten places, and a text that is no
// date as it was typed, for the host to judge.
TEST_F(BusquedaCodigoTest, ADateKeepsItsPlacesInTheBoxAndComesBackWhole)
{
    CrearFormulario();
    const struct {
        const char* enElCampo;
        const char* teclas;
        const char* devuelto;
    } casos[] = {
        {" 3/12/2026", "", "03/12/2026"},
        {" 9/02/2026", "2", "29/02/2026"},  // no such day: handed back as typed
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.enElCampo);
        fecha_->setText(QString::fromLatin1(c.enElCampo));
        fecha_->setFocus();
        fecha_->setCursorPosition(0);
        QTest::keyClick(fecha_, Qt::Key_Backspace);
        ASSERT_TRUE(caja_->CalendarioVisible());
        EXPECT_EQ(caja_->TxtBusqueda()->text(), QString::fromLatin1(c.enElCampo));
        EXPECT_EQ(caja_->TxtBusqueda()->cursorPosition(), 0);
        QTest::keyClicks(caja_->TxtBusqueda(), QString::fromLatin1(c.teclas));
        QTest::keyClick(caja_->TxtBusqueda(), Qt::Key_Return);
        EXPECT_EQ(caja_->Codigo, QString::fromLatin1(c.devuelto));
        EXPECT_EQ(fecha_->text(), QString::fromLatin1(c.devuelto));
        EXPECT_FALSE(caja_->isVisible());
    }
}

// A key that opens the box lands in it, in its place, however quickly the next ones follow. A new
// form's box opens its connection on its first key and yields to the message loop meanwhile: the
// keys typed by then wait for the box and go on where the first one left the caret, so a date
// typed at once reads as typed and a name searches as typed.
TEST_F(BusquedaCodigoTest, KeysTypedAtOnceIntoANewFormLandInTheBoxInTheirPlaces)
{
    AgregarCliente(QStringLiteral("90001"), QStringLiteral("GARAY JUAN"));
    QStringList conGar;
    for (const auto& c :
         Esperados(QRegularExpression(QStringLiteral("gar"), QRegularExpression::CaseInsensitiveOption)))
        conGar << c.nombre;
    ASSERT_GT(conGar.size(), 1);
    CrearFormulario();
    fecha_->setFocus();
    testing_support::TypeAtOnce(*form_, QStringLiteral("13122026"));
    ASSERT_TRUE(caja_->CalendarioVisible());
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("13/12/2026"));
    EXPECT_TRUE(caja_->TxtBusqueda()->hasFocus());
    testing_support::TypeAtOnce(*form_, QStringLiteral("\r"));
    EXPECT_EQ(fecha_->text(), QStringLiteral("13/12/2026"));
    EXPECT_FALSE(caja_->isVisible());
    // The same form's box again, over a name field: it is open, so nothing waits.
    cliente_->setFocus();
    testing_support::TypeAtOnce(*form_, QStringLiteral("gar"));
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("gar"));
    EXPECT_EQ(Descripciones(*caja_), conGar);
    // A name field as a new form's first: the list is that of the whole typed text, and the field
    // kept only the key that opened the box.
    CrearFormulario();
    cliente_->setFocus();
    testing_support::TypeAtOnce(*form_, QStringLiteral("gar"));
    ASSERT_TRUE(caja_->isVisible());
    EXPECT_EQ(caja_->TxtBusqueda()->text(), QStringLiteral("gar"));
    EXPECT_EQ(Descripciones(*caja_), conGar);
    EXPECT_EQ(cliente_->text(), QStringLiteral("g"));
}

TEST_F(BusquedaCodigoTest, TheAddPathWritesOneRowAndHandsBackItsCode)
{
    CrearFormulario();
    const QString antes = rows(QStringLiteral("SELECT COUNT(*) FROM TA_CLASIFICACIONES"));
    boxes_->push(vb::vbYes);
    Tipear(tabla_, QStringLiteral("CLASE NUEVA, O'HARA"));
    ASSERT_TRUE(caja_->imgMas()->isVisibleTo(caja_));
    EXPECT_EQ(caja_->LstBusqueda()->count(), 0);
    QTest::keyClick(caja_->TxtBusqueda(), Qt::Key_Return);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt,
              QStringLiteral("CLASIFICACIONES\r\nDesea dar de alta un registro nuevo?"));
    EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TA_CLASIFICACIONES")),
              QString::number(antes.toInt() + 1));
    const QString fila =
        rows(QStringLiteral("SELECT Codigo FROM TA_CLASIFICACIONES WHERE Descripcion = 'CLASE NUEVA OHARA'"));
    ASSERT_EQ(fila.size(), 4) << fila.toStdString();
    EXPECT_EQ(tabla_->text(), fila.trimmed());
    EXPECT_FALSE(caja_->isVisible());
    // The same description again is refused.
    tabla_->clear();
    Tipear(tabla_, QStringLiteral("CLASE NUEVA OHARA"));
    caja_->imgMas_Click();
    EXPECT_EQ(boxes_->asked().back().prompt,
              QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TA_CLASIFICACIONES")),
              QString::number(antes.toInt() + 1));
}

TEST_F(BusquedaCodigoTest, TheBoxLiesOverAFieldInsideAGroupBox)
{
    exec(
        QStringLiteral("INSERT INTO TA_CLASIFICACIONES (Codigo, Descripcion) VALUES ('  11', 'CLASE A'), "
                       "('  12', 'CLASE B MAYORISTAS'), ('  13', 'PRIMERA CLASE')"));
    CrearFormulario();
    tabla_->setText(QStringLiteral("A"));
    tabla_->setFocus();
    QTest::keyClick(tabla_, Qt::Key_F5);
    ASSERT_TRUE(caja_->isVisible());
    const QPoint campo = tabla_->mapTo(form_.get(), QPoint(0, 0));
    EXPECT_EQ(caja_->pos(), campo - QPoint(0, vb::TwipsToPixels(20)));
    EXPECT_EQ(caja_->width(), vb::TwipsToPixels(3900));
    EXPECT_EQ(caja_->height(), 10 * tabla_->height());
    // A key while the box is shown searches again without moving it; F5 places it again.
    caja_->move(0, 0);
    tabla_->setText(QStringLiteral("B"));
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, tabla_, 66, QStringLiteral("0"));
    EXPECT_EQ(caja_->pos(), QPoint(0, 0));
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, tabla_, 116, QStringLiteral("0"));
    EXPECT_EQ(caja_->pos(), campo - QPoint(0, vb::TwipsToPixels(20)));
    caja_->TxtBusqueda()->setText(QStringLiteral("clase"));
    EXPECT_EQ(caja_->LstBusqueda()->count(), 3);
    EXPECT_FALSE(testing_support::SaveScreenshot(*form_, QStringLiteral("codesearch_box")).isEmpty());
}

// The tick, the plus and the cross beside the typing field stand apart, over a table's list and
// over the calendar: drawn, their dark squares have the box's white between them and after the
// field, and the last one ends inside the box.
TEST_F(BusquedaCodigoTest, TheBoxsPicturesStandApart)
{
    CrearFormulario();
    for (QLineEdit* campo : {tabla_, fecha_}) {
        SCOPED_TRACE(forms::Tag(campo).toStdString());
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_F5);
        ASSERT_TRUE(caja_->isVisible());
        const QImage imagen = caja_->grab().toImage();
        // The stretches of columns with dark in them, right of the typing field, over the
        // pictures' height (the white strokes on the squares cross no whole column).
        const int arriba = std::min({caja_->IMGOK()->y(), caja_->imgMas()->y(), caja_->ImgX()->y()});
        const int abajo = caja_->IMGOK()->geometry().bottom();
        const int desde = caja_->TxtBusqueda()->geometry().right() + 1;
        std::vector<std::pair<int, int>> oscuros;
        for (int x = desde; x < imagen.width(); ++x) {
            bool oscura = false;
            for (int y = arriba; y <= abajo && !oscura; ++y)
                oscura = imagen.pixelColor(x, y).lightness() < 128;
            if (!oscura) continue;
            if (oscuros.empty() || oscuros.back().second != x - 1)
                oscuros.emplace_back(x, x);
            else
                oscuros.back().second = x;
        }
        const int dibujos = 2 + (caja_->imgMas()->isHidden() ? 0 : 1);
        ASSERT_EQ(int(oscuros.size()), dibujos);
        EXPECT_GE(oscuros[0].first - desde, 3);
        for (int i = 1; i < dibujos; ++i)
            EXPECT_GE(oscuros[size_t(i)].first - oscuros[size_t(i) - 1].second, 4);
        EXPECT_LE(caja_->ImgX()->geometry().right(), caja_->width() - 1);
        QTest::keyClick(caja_->TxtBusqueda(), Qt::Key_Escape);
        ASSERT_FALSE(caja_->isVisible());
    }
}

TEST_F(BusquedaCodigoTest, IgnoredTagsAndKeysPlaceNothing)
{
    CrearFormulario();
    forms::SetTag(otro_, QStringLiteral("ZONA "));
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, otro_, 65, QStringLiteral("0"));
    EXPECT_FALSE(caja_->isVisible());
    for (int tecla : {13, 27, 37, 40}) {
        codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, cliente_, qint16(tecla), QStringLiteral("0"));
        EXPECT_FALSE(caja_->isVisible()) << tecla;
    }
    forms::SetTag(otro_, QStringLiteral("Vt_TA_Cpte"));
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, otro_, 112, QStringLiteral("0"));
    EXPECT_TRUE(caja_->isVisible());
    EXPECT_EQ(caja_->Tabla(), QStringLiteral("V_TA_Cpte"));
    EXPECT_EQ(forms::Tag(otro_), QStringLiteral("Vt_TA_Cpte"));
}

TEST_F(BusquedaCodigoTest, SwitchesComeFromTheConfigurationOnceTheConnectionOpens)
{
    exec(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
                       "'DeshabilitaBusquedaCodigo', 'si')"));
    CrearFormulario();
    caja_->setGConnString(gDB->gConnString);
    EXPECT_TRUE(caja_->BusquedaDisponible(QStringLiteral("VT_CLIENTES")));
    EXPECT_TRUE(caja_->ConexionAbierta());
    EXPECT_TRUE(caja_->DeshabilitarBCTodos);
    EXPECT_FALSE(caja_->BusquedaDisponible(QStringLiteral("VT_CLIENTES")));
    EXPECT_EQ(forms::Tag(caja_->TxtBusqueda()), QStringLiteral("VT_CLIENTES"));
    EXPECT_EQ(caja_->sp_Cfg(QStringLiteral("NoExisteEstaClave")), QStringLiteral(" "));
}

// The configuration reader yields to the window's message loop once before its command runs: an
// event already waiting (here one that stores the key read) runs first.
TEST_F(BusquedaCodigoTest, TheConfigurationReaderLetsWaitingEventsRunFirst)
{
    CrearFormulario();
    caja_->setGConnString(gDB->gConnString);
    ASSERT_TRUE(caja_->BusquedaDisponible(QStringLiteral("VT_CLIENTES")));
    ASSERT_TRUE(caja_->ConexionAbierta());
    QTimer::singleShot(0, [this] {
        exec(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', "
                           "'ClaveDeLaEspera', 'LISTO', 'AUX')"));
    });
    QString auxiliar;
    EXPECT_EQ(caja_->sp_Cfg(QStringLiteral("ClaveDeLaEspera"), &auxiliar), QStringLiteral("LISTO"));
    EXPECT_EQ(auxiliar, QStringLiteral("AUX"));
}

// A purchase and sale condition added from the box carries the day it was recorded, as a date
// the database reads whatever its date format.
TEST_F(BusquedaCodigoTest, ANewConditionRecordsTodaysDate)
{
    exec(QStringLiteral(
        "CREATE TABLE V_TA_Cpra_Vta (IDCOND_CPRA_VTA VARCHAR(4), DESCRIPCION VARCHAR(50), CantidadDias INT, "
        "HabilitadoPara VARCHAR(2), DtoMaximo MONEY, FechaHora_Grabacion DATETIME)"));
    exec(QStringLiteral("INSERT INTO V_TA_Cpra_Vta VALUES ('   1', 'CONTADO', 1, 'VC', 100, '2020-01-01')"));
    CrearFormulario();
    caja_->setGConnString(gDB->gConnString);
    ASSERT_TRUE(caja_->BusquedaDisponible(QStringLiteral("V_TA_Cpra_Vta")));
    ASSERT_FALSE(caja_->imgMas()->isHidden());
    caja_->TxtBusqueda()->setText(QStringLiteral("TREINTA DIAS"));
    caja_->imgMas_Click();
    ASSERT_TRUE(boxes_->asked().empty()) << boxes_->asked().front().prompt.toStdString();
    const QString fila = rows(QStringLiteral(
        "SELECT IDCOND_CPRA_VTA, CantidadDias, HabilitadoPara, FechaHora_Grabacion FROM V_TA_Cpra_Vta WHERE "
        "DESCRIPCION = 'TREINTA DIAS'"));
    EXPECT_TRUE(fila.startsWith(QStringLiteral("   2|1|VC|") +
                                QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
        << fila.toStdString();
    EXPECT_EQ(caja_->Codigo, QStringLiteral("2"));
}

TEST_F(BusquedaCodigoTest, TheAddPictureFollowsTheUsersTasks)
{
    exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA'), ('LUIS')"));
    exec(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ANA', 'D010301')"));
    CrearFormulario();
    caja_->setGConnString(gDB->gConnString);
    caja_->BusquedaDisponible(QStringLiteral("TA_PAISES"));
    EXPECT_FALSE(caja_->imgMas()->isHidden());
    caja_->Usuario = QStringLiteral("LUIS");
    caja_->BusquedaDisponible(QStringLiteral("TA_PAISES"));
    EXPECT_TRUE(caja_->imgMas()->isHidden());
    caja_->Usuario = QStringLiteral("ANA");
    caja_->BusquedaDisponible(QStringLiteral("FIS_TA_PAISES"));
    EXPECT_FALSE(caja_->imgMas()->isHidden());
    caja_->BusquedaDisponible(QStringLiteral("V_MA_MANTENIMIENTOS"));
    EXPECT_EQ(caja_->Catalogo().LargoCodigo, 25);
    caja_->BusquedaDisponible(QStringLiteral("VT_CLIENTES"));
    EXPECT_TRUE(caja_->imgMas()->isHidden());
    EXPECT_EQ(caja_->Catalogo().LargoCodigo, 4);
}

TEST_F(BusquedaCodigoTest, ASalespersonUserFindsOnlyHisCustomers)
{
    const QString vendedor =
        rows(QStringLiteral("SELECT idVENDEDOR FROM VT_CLIENTES WHERE idVENDEDOR IS NOT NULL LIMIT 1"));
    ASSERT_FALSE(vendedor.isEmpty());
    exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, IdVendedor) VALUES ('VEND', %1)")
             .arg(DB_Dll::SQLValue(vendedor)));
    CrearFormulario();
    caja_->setGConnString(gDB->gConnString);
    caja_->Usuario = QStringLiteral("VEND ");
    ASSERT_TRUE(caja_->BusquedaDisponible(QStringLiteral("VT_CLIENTES")));
    EXPECT_EQ(caja_->Catalogo().FiltroAdicional,
              QStringLiteral("and Dada_De_Baja = 0 and IDVENDEDOR = ") + DB_Dll::SQLValue(vendedor));
    caja_->TxtBusqueda()->setText(QStringLiteral("a"));
    ASSERT_GT(caja_->LstBusqueda()->count(), 0);
    const QString otros =
        rows(QStringLiteral("SELECT COUNT(*) FROM VT_CLIENTES WHERE idVENDEDOR <> %1 AND CODIGO IN (%2)")
                 .arg(DB_Dll::SQLValue(vendedor), Codigos(*caja_).join(QLatin1Char(','))));
    EXPECT_EQ(otros, QStringLiteral("0"));
}

TEST_F(BusquedaCodigoTest, AConnectionThatFailsShowsNoPasswordAndOpensAgainLater)
{
    CrearFormulario();
    boxes_->push(vb::vbAbort);
    caja_->setGConnString(QStringLiteral("Provider=SQLOLEDB;Server=sqlite:") + dir_.path() +
                          QStringLiteral("/falta/clave_s3creta.db;Database=falta;UId=u;Pwd=clave_s3creta;"));
    caja_->BusquedaDisponible(QStringLiteral("VT_CLIENTES"));
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_FALSE(boxes_->asked()[0].prompt.contains(QStringLiteral("s3creta")));
    EXPECT_TRUE(boxes_->asked()[0].prompt.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (")));
    EXPECT_TRUE(boxes_->asked()[0].title.endsWith(QStringLiteral(" Aviso al operador!!! ")));
    EXPECT_FALSE(caja_->ConexionAbierta());
    caja_->setGConnString(gDB->gConnString);
    caja_->BusquedaDisponible(QStringLiteral("VT_CLIENTES"));
    EXPECT_TRUE(caja_->ConexionAbierta());
}

TEST_F(BusquedaCodigoTest, ABlankConnectionTextOpensNothing)
{
    CrearFormulario();
    caja_->BusquedaDisponible(QStringLiteral("VT_CLIENTES"));
    EXPECT_FALSE(caja_->ConexionAbierta());
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(BusquedaCodigoTest, AddingToAViewWritesTheRowThroughItsTrigger)
{
    CrearFormulario();
    caja_->setGConnString(gDB->gConnString);
    ASSERT_TRUE(caja_->BusquedaDisponible(QStringLiteral("V_TA_DEPOSITO")));
    ASSERT_FALSE(caja_->imgMas()->isHidden());
    QSignalSpy eventos(caja_, &BusquedaCodigo::CodigoSeleccionado);
    caja_->TxtBusqueda()->setText(QStringLiteral("DEPOSITO DEL OESTE 77"));
    caja_->imgMas_Click();
    ASSERT_TRUE(boxes_->asked().empty()) << boxes_->asked().front().prompt.toStdString();
    const QString codigo = rows(
        QStringLiteral("SELECT IDDEPOSITO FROM TA_DEPOSITO WHERE DESCRIPCION = 'DEPOSITO DEL OESTE 77'"));
    EXPECT_EQ(codigo.size(), 4);
    EXPECT_EQ(eventos.count(), 1);
    EXPECT_EQ(caja_->Codigo, codigo.trimmed());
}

TEST_F(BusquedaCodigoTest, PositionsOneAndOtherPlaceTheBoxByTheFieldsOwnPlaceOrAtTheCorner)
{
    CrearFormulario();
    caja_->setGConnString(gDB->gConnString);
    tabla_->setText(QStringLiteral("A"));
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, tabla_, 116, QStringLiteral("1"));
    EXPECT_EQ(caja_->pos(), tabla_->pos() - QPoint(0, vb::TwipsToPixels(20)));
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, tabla_, 116, QStringLiteral("2"));
    EXPECT_EQ(caja_->pos(), QPoint(0, 0));
    // A field directly on the form: both positions agree.
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, cliente_, 116, QStringLiteral("0"));
    const QPoint cero = caja_->pos();
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, cliente_, 116, QStringLiteral("1"));
    EXPECT_EQ(caja_->pos(), cero);
    // A field wider than the box gives the box its width.
    cliente_->resize(vb::TwipsToPixels(4500), cliente_->height());
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(caja_, cliente_, 116, QStringLiteral("0"));
    EXPECT_EQ(caja_->width(), cliente_->width());
}

TEST_F(BusquedaCodigoTest, TheBoxHidesWhenTheFocusGoesToAnotherField)
{
    CrearFormulario();
    Tipear(cliente_, QStringLiteral("gar"));
    ASSERT_TRUE(caja_->isVisible());
    otro_->setFocus();
    EXPECT_FALSE(caja_->isVisible());
}

TEST_F(BusquedaCodigoTest, AFormGetsOneBoxHoweverOftenItsArrayIsAnnounced)
{
    CrearFormulario();
    forms::AdjuntarBusqueda(form_.get(), MatrizControles::DeFormulario(form_.get()));
    EXPECT_EQ(form_->findChildren<BusquedaCodigo*>().size(), 1);
    // Without an installed search a form gets none.
    forms::SetBusquedaFormularios(nullptr);
    QWidget otra;
    auto* t = new QLineEdit(&otra);
    t->setObjectName(QStringLiteral("txtfields"));
    forms::SetArrayIndex(t, 0);
    new forms::TextBoxKeyRouter(&otra, MatrizControles::DeFormulario(&otra));
    EXPECT_TRUE(otra.findChildren<BusquedaCodigo*>().isEmpty());
}

}  // namespace
