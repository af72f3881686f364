// The text-box array helper on real widgets: field lookup, focus keys, the per-keystroke masks
// typed with QTest, tab numbering and the limits from a real database's catalogue.

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include "forms_test_support.h"

using namespace db;
using namespace forms;

namespace {

using forms_test::AddTextField;

// Fixture for the text-box helper's tests. Each test builds its boxes as children of a fresh
// parentless widget, so they are deleted with it. The tests read what the helper would have shown
// in a message box through the scripted answerer's asked().
class DllTextoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scripted answerer stands in for the message boxes and records their prompt, title
        // and icon, so a test can check that a call raised one or that it raised none.
        boxes_ = testing_support::ScriptBoxes();
        form_ = std::make_unique<QWidget>();
        form_->setObjectName(QStringLiteral("FrmPrueba"));
        form_->resize(300, 300);
    }
    // Releases the shared helper after each test. LimitaTextosTest derives from a different
    // fixture, so it calls Release itself at the end of its tests.
    void TearDown() override { gTexto.Release(); }

    // A box with the mask, shown with the key router installed and focused.
    QLineEdit* maskedBox(const QString& tag, int maxLength)
    {
        // Element 0 of the array, bound to field "Campo". The tag picks the keystroke mask; an
        // empty tag with limit 0 gives the numeric box used further down.
        QLineEdit* box = AddTextField(form_.get(), 0, QStringLiteral("Campo"), tag, maxLength);
        // The router is built after the box exists and reads the array as it stands then, so the
        // new box takes part in the key handling.
        new forms::TextBoxKeyRouter(form_.get(), MatrizControles::DeFormulario(form_.get()));
        // A failed wait is recorded as a test failure, but the box is still returned. Keys typed
        // before the window is active would not reach the focused box.
        EXPECT_TRUE(forms_test::ShowActive(form_.get()));
        box->setFocus();
        return box;
    }

    std::unique_ptr<QWidget> form_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
};

TEST_F(DllTextoTest, ClsIdFindsByFieldIgnoringCaseAcrossGaps)
{
    AddTextField(form_.get(), 0, QStringLiteral("Codigo"));
    AddTextField(form_.get(), 1, QStringLiteral("Nombre"));
    AddTextField(form_.get(), 3, QStringLiteral("Para"));  // no element 2
    const MatrizControles txt = MatrizControles::DeFormulario(form_.get());
    EXPECT_EQ(txt.LBound(), 0);
    EXPECT_EQ(txt.UBound(), 3);
    // A missing index reads as nullptr, while LBound and UBound still span 0 to 3 across the gap.
    EXPECT_EQ(txt(2), nullptr);
    // "para" matches "Para" ignoring case and yields 3, even though element 2 does not exist.
    EXPECT_EQ(gTexto->ClsID(QStringLiteral("para"), txt), 3);
    EXPECT_EQ(gTexto->ClsID(QStringLiteral("NOMBRE"), txt), 1);
    // Successful lookups raise no message.
    EXPECT_TRUE(boxes_->asked().empty());

    // Not found: the programmer's message and element 0; silent when MostrarError is false.
    EXPECT_EQ(gTexto->ClsID(QStringLiteral("Falta"), txt), 0);
    // Exactly one message for the failed lookup, and no more.
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt, QStringLiteral("ERROR NO CODIFICADO, Campo Buscado: Falta"));
    EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("AVISO AL PROGRAMADOR"));
    EXPECT_EQ(boxes_->asked()[0].icon(), vb::vbCritical);
    // MostrarError travels as a QVariant pointer. Passing 0 silences the message, and ClsID
    // rewrites the variant as a bool in place.
    QVariant mostrar = 0;
    EXPECT_EQ(gTexto->ClsID(QStringLiteral("Falta"), txt, &mostrar), 0);
    EXPECT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(mostrar.typeId(), QMetaType::Bool);  // converted in place
}

TEST_F(DllTextoTest, ClsValidarOnlyForEnterUpDown)
{
    // 13, 38 and 40 are the Windows virtual-key codes for Enter, Up and Down. Tab (9), Left (37),
    // Right (39) and 'A' (65) must not validate.
    const struct {
        qint16 key;
        bool expected;
    } cases[] = {{13, true}, {38, true}, {40, true}, {9, false}, {37, false}, {39, false}, {65, false}};
    for (const auto& c : cases) EXPECT_EQ(gTexto->ClsValidar(c.key), c.expected) << c.key;
}

TEST_F(DllTextoTest, ClsTabindexNumbersConsecutivelyOverGaps)
{
    QLineEdit* a = AddTextField(form_.get(), 0, QStringLiteral("A"));
    QLineEdit* b = AddTextField(form_.get(), 1, QStringLiteral("B"));
    QLineEdit* d = AddTextField(form_.get(), 3, QStringLiteral("D"));
    const MatrizControles txt = MatrizControles::DeFormulario(form_.get());
    // The two nullopts leave the range open, so every element is numbered. 5 is PrimerTab:
    // elements 0, 1 and 3 get 5, 6 and 7, and the missing element 2 takes no number.
    gTexto->ClsTabindex(txt, std::nullopt, std::nullopt, 5);
    EXPECT_EQ(a->property("TabIndex").toInt(), 5);
    EXPECT_EQ(b->property("TabIndex").toInt(), 6);
    EXPECT_EQ(d->property("TabIndex").toInt(), 7);
    // The Qt focus chain follows the numbering, not only the TabIndex property.
    EXPECT_EQ(a->nextInFocusChain(), b);
    // Without PrimerTab numbering starts at 0; a range numbers only its elements.
    gTexto->ClsTabindex(txt, 1, 3);
    EXPECT_EQ(a->property("TabIndex").toInt(), 5);
    EXPECT_EQ(b->property("TabIndex").toInt(), 0);
    EXPECT_EQ(d->property("TabIndex").toInt(), 1);
}

TEST_F(DllTextoTest, EnterAndDownMoveForwardUpMovesBack)
{
    QLineEdit* a = AddTextField(form_.get(), 0, QStringLiteral("A"), QStringLiteral("Descripcion"), 20);
    QLineEdit* b = AddTextField(form_.get(), 1, QStringLiteral("B"), QStringLiteral("Descripcion"), 20);
    QLineEdit* c = AddTextField(form_.get(), 2, QStringLiteral("C"), QStringLiteral("Descripcion"), 20);
    new forms::TextBoxKeyRouter(form_.get(), MatrizControles::DeFormulario(form_.get()));
    ASSERT_TRUE(forms_test::ShowActive(form_.get()));
    a->setFocus();
    // QTRY_COMPARE polls because the focus change may land only once the event loop runs.
    QTest::keyClick(a, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), b);
    EXPECT_EQ(a->text(), QString());  // Enter never reaches a box as a character
    QTest::keyClick(b, Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), c);
    QTest::keyClick(c, Qt::Key_Up);
    QTRY_COMPARE(QApplication::focusWidget(), b);
    // A plain box (tag "Descripcion", a limit) takes every other key.
    QTest::keyClicks(b, QStringLiteral("a.1-"));
    EXPECT_EQ(b->text(), QStringLiteral("a.1-"));
}

TEST_F(DllTextoTest, DateMaskTypedKeyByKey)
{
    QLineEdit* box = maskedBox(QStringLiteral("FECHA"), 10);
    // One digit lays out the whole 10-character mask with slashes at positions 2 and 5.
    QTest::keyClick(box, Qt::Key_1);
    EXPECT_EQ(box->text(), QStringLiteral("1 /  /    "));
    EXPECT_EQ(box->cursorPosition(), 2);
    // The seven digits fill positions 1, 3, 4 and 6 to 9, stepping over both slashes.
    QTest::keyClicks(box, QStringLiteral("2052024"));
    EXPECT_EQ(box->text(), QStringLiteral("12/05/2024"));
    EXPECT_EQ(box->cursorPosition(), 0);  // after the last position the caret goes to the start

    // A letter changes nothing and is swallowed.
    box->setCursorPosition(4);
    // The caret stays at 4 as well, so a rejected key moves nothing.
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_EQ(box->text(), QStringLiteral("12/05/2024"));
    EXPECT_EQ(box->cursorPosition(), 4);

    // Backspace at the caret 3 blanks position 2 and the caret goes to 1.
    box->setCursorPosition(3);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("1 /05/2024"));
    EXPECT_EQ(box->cursorPosition(), 1);
}

TEST_F(DllTextoTest, DateMaskEnterEmptiesAnInvalidDate)
{
    QLineEdit* box = maskedBox(QStringLiteral("fecha"), 10);  // tags compare ignoring case
    const struct {
        const char* text;
        const char* after;
    } cases[] = {{"31/02/2024", ""},
                 {"12/05/2024", "12/05/2024"},
                 {"1 /  /    ", ""},
                 {"/2 /026", ""},
                 {" 3/12/2026", " 3/12/2026"},
                 // A real date short of the places is written out in them, not cut at 3 and 6.
                 {"3/12/2026", "03/12/2026"},
                 {"1/2/2026", "01/02/2026"}};
    // Each case sets the text directly and presses Enter through ClsDatosOk. A nonexistent date
    // (31 February) and partly filled masks are emptied. " 3/12/2026" is kept as it stands. The 9-
    // and 8-character real dates are padded into the 10 places.
    for (const auto& c : cases) {
        box->setText(QString::fromLatin1(c.text));
        qint16 key = 13;
        gTexto->ClsDatosOk(box, key);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.after)) << c.text;
        // In every case the key comes back as 0, so Enter never reaches the box as a character.
        EXPECT_EQ(key, 0);
    }
}

TEST_F(DllTextoTest, DateTypedThenEnterEmptiesAndMovesOn)
{
    QLineEdit* fecha = AddTextField(form_.get(), 0, QStringLiteral("Alta"), QStringLiteral("FECHA"), 10);
    QLineEdit* nota = AddTextField(form_.get(), 1, QStringLiteral("Nota"), QStringLiteral("Descripcion"), 30);
    new forms::TextBoxKeyRouter(form_.get(), MatrizControles::DeFormulario(form_.get()));
    ASSERT_TRUE(forms_test::ShowActive(form_.get()));
    fecha->setFocus();
    // The mask inserts the slashes as the eight digits are typed.
    QTest::keyClicks(fecha, QStringLiteral("31022024"));
    EXPECT_EQ(fecha->text(), QStringLiteral("31/02/2024"));
    // Emptying the invalid date does not stop Enter from moving the focus to the next box.
    QTest::keyClick(fecha, Qt::Key_Return);
    EXPECT_EQ(fecha->text(), QString());  // no such date
    QTRY_COMPARE(QApplication::focusWidget(), nota);
}

TEST_F(DllTextoTest, TimeMaskTyped)
{
    // Tag FMTHORA with limit 5: "0930" is laid out as 09:30.
    QLineEdit* box = maskedBox(QStringLiteral("FMTHORA"), 5);
    QTest::keyClicks(box, QStringLiteral("0930"));
    EXPECT_EQ(box->text(), QStringLiteral("09:30"));
    // A letter is swallowed; Enter keeps a valid time and empties an invalid one.
    qint16 key = 'a';
    gTexto->ClsDatosOk(box, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box->text(), QStringLiteral("09:30"));
    key = 13;
    gTexto->ClsDatosOk(box, key);
    EXPECT_EQ(box->text(), QStringLiteral("09:30"));
    // 29 hours and 75 minutes are both out of range, so Enter empties the box.
    box->setText(QStringLiteral("29:75"));
    key = 13;
    gTexto->ClsDatosOk(box, key);
    EXPECT_EQ(box->text(), QString());
}

TEST_F(DllTextoTest, PlateMaskTyped)
{
    // Tag FMTPATENTE with limit 7: letters are upper-cased and a space is placed at index 3, so
    // "abc123" becomes "ABC 123".
    QLineEdit* box = maskedBox(QStringLiteral("FMTPATENTE"), 7);
    QTest::keyClicks(box, QStringLiteral("abc123"));
    EXPECT_EQ(box->text(), QStringLiteral("ABC 123"));

    // A digit at position 1 is blanked; Enter with position 3 not a letter empties the box.
    box->clear();
    // A digit where the mask wants a letter leaves all seven places blank.
    QTest::keyClicks(box, QStringLiteral("1"));
    EXPECT_EQ(box->text(), QStringLiteral("       "));
    box->setText(QStringLiteral("AB  123"));
    qint16 key = 13;
    gTexto->ClsDatosOk(box, key);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(key, 0);
}

TEST_F(DllTextoTest, NumericBoxUnderTheDecimalComma)
{
    // The expectations depend on the comma decimal separator. The ASSERT stops the test under a
    // locale with any other separator.
    ASSERT_EQ(gTexto->SimboloDec(), QStringLiteral(","));
    QLineEdit* box = maskedBox(QString(), 0);
    QTest::keyClicks(box, QStringLiteral("12.5"));
    EXPECT_EQ(box->text(), QStringLiteral("12,5"));  // "." becomes the locale's separator
    QTest::keyClicks(box, QStringLiteral(",.a"));    // a second separator and a letter are swallowed
    EXPECT_EQ(box->text(), QStringLiteral("12,5"));
    QTest::keyClicks(box, QStringLiteral("-"));
    EXPECT_EQ(box->text(), QStringLiteral("12,5-"));  // minus passes anywhere
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("12,5"));

    const struct {
        qint16 in, out;
    } keys[] = {{'7', '7'}, {'-', '-'}, {8, 8}, {'a', 0}, {13, 0}, {',', 0}};
    for (const auto& k : keys) {
        qint16 key = k.in;
        gTexto->ClsDatosOk(box, key);
        EXPECT_EQ(key, k.out) << k.in;
    }
}

TEST_F(DllTextoTest, ClsInicializaClearsBoxesAndLabels)
{
    QLineEdit* a = AddTextField(form_.get(), 0, QStringLiteral("A"));
    QLineEdit* b = AddTextField(form_.get(), 2, QStringLiteral("B"));
    a->setText(QStringLiteral("uno"));
    b->setText(QStringLiteral("dos"));
    auto* desc = new QLabel(QStringLiteral("desc"), form_.get());
    desc->setObjectName(QStringLiteral("lblDescripcion"));
    auto* otra = new QLabel(QStringLiteral("otra"), form_.get());
    otra->setObjectName(QStringLiteral("lblOtra"));
    auto* chk = new QCheckBox(form_.get());
    chk->setObjectName(QStringLiteral("ChkDias"));
    chk->setChecked(true);

    // Desde 1 clears elements from index 1 up, so b at index 2 is emptied while a at index 0 keeps
    // its text. lblDescripcion is emptied too, but lblOtra is not.
    gTexto->ClsInicializa(form_.get(), 1);
    EXPECT_EQ(a->text(), QStringLiteral("uno"));  // below Desde
    EXPECT_EQ(b->text(), QString());
    EXPECT_EQ(desc->text(), QString());
    EXPECT_EQ(otra->text(), QStringLiteral("otra"));
    // The third argument names an extra label, matched ignoring case. Without Desde every element
    // is cleared, a included.
    gTexto->ClsInicializa(form_.get(), std::nullopt, QStringLiteral("LBLOTRA"));
    EXPECT_EQ(otra->text(), QString());
    EXPECT_EQ(a->text(), QString());
    // The fourth argument names a check box, matched ignoring case, and unchecks it.
    gTexto->ClsInicializa(form_.get(), std::nullopt, std::nullopt, QStringLiteral("chkdias"));
    EXPECT_FALSE(chk->isChecked());
}

class LimitaTextosTest : public core_test::CoreDbTest {
protected:
    QString extraSchema() const override
    {
        // The five columns exercise the catalogue paths: a plain length, a date, a money type,
        // NTEXT and a length beyond the cap.
        return QStringLiteral(
            "CREATE TABLE PRUEBA_LIMITES (Nota VARCHAR(300), Alta DATETIME, Importe MONEY, Largo NTEXT, "
            "Enorme VARCHAR(60000))");
    }
};

TEST_F(LimitaTextosTest, LimitsFromTheSchemaCatalogue)
{
    QWidget form;
    // Field names are trimmed and compared ignoring case, so " nota " binds to column Nota.
    QLineEdit* nota = AddTextField(&form, 0, QStringLiteral(" nota "));
    QLineEdit* alta = AddTextField(&form, 1, QStringLiteral("ALTA"), QString(), 20);
    QLineEdit* importe = AddTextField(&form, 2, QStringLiteral("Importe"), QString(), 15);
    QLineEdit* largo = AddTextField(&form, 3, QStringLiteral("Largo"));
    QLineEdit* enorme = AddTextField(&form, 4, QStringLiteral("Enorme"));
    QLineEdit* nota2 = AddTextField(&form, 5, QStringLiteral("Nota"));
    const MatrizControles txt = MatrizControles::DeFormulario(&form);

    // Two boxes bound to VARCHAR(300) both get 300. DATETIME sets limit 10 and tag FECHA,
    // replacing the 20 given. MONEY sets 0, which makes a numeric box. NTEXT and VARCHAR(60000)
    // are both capped at 50000.
    gTexto->ClsLimitaTextos(txt, QStringLiteral("PRUEBA_LIMITES"), gDB->gConnString);
    EXPECT_TRUE(boxes_->asked().empty());
    EXPECT_EQ(forms::MaxLength(nota), 300);
    EXPECT_EQ(forms::MaxLength(nota2), 300);  // every element bound to the column
    EXPECT_EQ(forms::MaxLength(alta), 10);
    EXPECT_EQ(forms::Tag(alta), QStringLiteral("FECHA"));
    EXPECT_EQ(forms::MaxLength(importe), 0);  // a numeric box
    EXPECT_EQ(forms::MaxLength(largo), 50000);
    EXPECT_EQ(forms::MaxLength(enorme), 50000);

    // A table the catalogue lacks changes nothing.
    forms::SetMaxLength(nota, 7);
    // An unknown table neither resets the 7 nor raises a message.
    gTexto->ClsLimitaTextos(txt, QStringLiteral("NO_EXISTE"), gDB->gConnString);
    EXPECT_EQ(forms::MaxLength(nota), 7);
    EXPECT_TRUE(boxes_->asked().empty());
    gTexto.Release();
}

TEST_F(LimitaTextosTest, ClsAsignarDatosFillsByFieldAndClsEnfoqueSelects)
{
    exec(QStringLiteral(
        "CREATE TABLE FILA (PeriodoDesde DATETIME, Importe1 MONEY, Nombre VARCHAR(20), Vacio VARCHAR(5))"));
    // One row covering a date, a money value, a padded string and a NULL, to check each
    // conversion.
    exec(QStringLiteral("INSERT INTO FILA VALUES ('2026-03-05 00:00:00', 1234.5, '  Perez  ', NULL)"));
    QWidget form;
    QLineEdit* desde = AddTextField(&form, 0, QStringLiteral("periododesde"));
    QLineEdit* importe = AddTextField(&form, 1, QStringLiteral("Importe1"));
    QLineEdit* nombre = AddTextField(&form, 3, QStringLiteral(" Nombre "));  // no element 2
    QLineEdit* vacio = AddTextField(&form, 4, QStringLiteral("Vacio"));
    QLineEdit* ajeno = AddTextField(&form, 5, QStringLiteral("NoEsta"));
    QLineEdit* sinCampo = AddTextField(&form, 6, QString());
    vacio->setText(QStringLiteral("x"));
    ajeno->setText(QStringLiteral("queda"));
    sinCampo->setText(QStringLiteral("igual"));
    ado::Recordset rs;
    gDB->AbrirRecordset(QStringLiteral("SELECT * FROM FILA"), rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    // Each element takes the column named by its data field. The date shows as 05/03/2026. 1234.5
    // shows as 1.234,50, with a dot for thousands and two decimals after the comma. The text is
    // trimmed. The gap at index 2 is skipped.
    gTexto->ClsAsignarDatos(MatrizControles::DeFormulario(&form), rs);
    EXPECT_EQ(desde->text(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(importe->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Perez"));
    EXPECT_EQ(vacio->text(), QString());                // Null reads as empty
    EXPECT_EQ(ajeno->text(), QStringLiteral("queda"));  // no such column: unchanged
    EXPECT_EQ(sinCampo->text(), QStringLiteral("igual"));
    EXPECT_TRUE(boxes_->asked().empty());

    nombre->setText(QStringLiteral("  Perez  "));
    // Without the second argument nothing is selected.
    gTexto->ClsEnfoque(nombre);
    EXPECT_FALSE(nombre->hasSelectedText());
    // With false the selection starts at 0. Its length is 5, that of the trimmed "Perez", but it
    // is applied to the untrimmed "  Perez  ", so it covers "  Per".
    gTexto->ClsEnfoque(nombre, QVariant(false));
    EXPECT_EQ(nombre->selectionStart(), 0);
    EXPECT_EQ(nombre->selectedText(), QStringLiteral("  Per"));  // the trimmed length from the start
    gTexto.Release();
}

}  // namespace
