#include <gtest/gtest.h>

#include <QObject>
#include <QRect>

#include "platform/runtime/settings.h"
#include "platform/suite/utilidades_suite.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace platform;
using namespace vb;

namespace {

UtilidadesSuite& U()
{
    return gUtilidades.get();
}

TEST(UtilidadesTexto, CortarTextoGivesExactlyNCharacters)
{
    const struct {
        const char* text;
        int n;
        const char* expected;
    } cases[] = {{"abcdef", 3, "abc"}, {"ab", 5, "ab   "}, {"abc", 3, "abc"},
                 {"", 2, "  "},        {"abc", 0, ""},     {"abc", -1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(U().CortarTexto(QString::fromLatin1(c.text), c.n), QString::fromLatin1(c.expected))
            << c.text << c.n;
}

TEST(UtilidadesTexto, AjustarCodigoRightAlignsAndCompletarTextoFillsOnTheLeft)
{
    // AjustarCodigo trims the code and right-aligns it to the width. A longer code is kept whole,
    // as in " 12345 " becoming "12345". An empty code becomes all blanks.
    EXPECT_EQ(U().AjustarCodigo(QStringLiteral("1"), 4), QStringLiteral("   1"));
    EXPECT_EQ(U().AjustarCodigo(QStringLiteral(" 12 "), 4), QStringLiteral("  12"));
    EXPECT_EQ(U().AjustarCodigo(QStringLiteral("1234"), 4), QStringLiteral("1234"));
    EXPECT_EQ(U().AjustarCodigo(QStringLiteral(" 12345 "), 4), QStringLiteral("12345"));
    EXPECT_EQ(U().AjustarCodigo(QString(), 4), QStringLiteral("    "));
    EXPECT_EQ(U().CompletarTexto(QStringLiteral("1.234,50"), 12), QStringLiteral("    1.234,50"));
    // CompletarTexto never cuts: a text longer than the width comes back unchanged.
    EXPECT_EQ(U().CompletarTexto(QStringLiteral("123456"), 3), QStringLiteral("123456"));
}

TEST(UtilidadesTexto, CleaningAndReplacing)
{
    // QuitarCaracteres takes any number of strings to remove, and each of them is dropped wherever
    // it appears.
    EXPECT_EQ(U().QuitarCaracteres(QStringLiteral("a|b=c,d"), QStringLiteral("|"), QStringLiteral("="),
                                   QStringLiteral(",")),
              QStringLiteral("abcd"));
    EXPECT_EQ(U().QuitarCaracteres(QStringLiteral("a-b"), QStringLiteral("-")), QStringLiteral("ab"));
    EXPECT_EQ(U().ReemplazarTexto(QStringLiteral("1,5,7"), QStringLiteral(","), QStringLiteral(".")),
              QStringLiteral("1.5.7"));
    // An empty search string changes nothing.
    EXPECT_EQ(U().ReemplazarTexto(QStringLiteral("abc"), QString(), QStringLiteral("x")),
              QStringLiteral("abc"));
    // Runs of blanks and tabs collapse to one space, and the ends are trimmed. Control characters
    // such as \x01 are dropped, but the newline is kept; the blanks around it become single
    // spaces.
    EXPECT_EQ(U().NormalizarTexto(QStringLiteral("  Hola\t\t mundo \x01\n  x  ")),
              QStringLiteral("Hola mundo \n x"));
    EXPECT_EQ(U().ContarPalabras(QStringLiteral("  uno  dos tres ")), 3);
    EXPECT_EQ(U().ContarPalabras(QString()), 0);
    // Trailing blanks and NUL characters are cut, but leading blanks stay, as the next line shows.
    EXPECT_EQ(U().TextoCampoFijo(QStringLiteral("abc  ") + QChar(0) + QChar(0)), QStringLiteral("abc"));
    EXPECT_EQ(U().TextoCampoFijo(QStringLiteral(" a b ")), QStringLiteral(" a b"));
    // The comparison ignores case.
    EXPECT_TRUE(U().EstaEnLista(QStringLiteral("pdf"), {QStringLiteral("RPT"), QStringLiteral("PDF")}));
    EXPECT_FALSE(U().EstaEnLista(QStringLiteral("doc"), {QStringLiteral("RPT"), QStringLiteral("PDF")}));
}

TEST(UtilidadesNumeros, TextoANumeroReadsEsArAndPlainNumbers)
{
    const struct {
        const char* text;
        // raw holds the number times 10000, with four decimals. For example, "1.500,25" becomes
        // 1500.2500, which gives 15002500.
        qint64 raw;
    } cases[] = {{"1.500,25", 15002500},
                 {"1500.25", 15002500},
                 {"1500,25", 15002500},
                 {"$ 1.234.567,5", 12345675000},
                 {"1.500.000", 15000000000},
                 {"-12,5", -125000},
                 {"", 0},
                 {"abc", 0},
                 {"12abc", 120000},
                 {"0,00005", 0},
                 {"0,00015", 2}};
    for (const auto& c : cases) EXPECT_EQ(U().TextoANumero(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;
    // TextoAEntero rounds halves to even in the same way: 1234.5 gives 1234, and 1235.5 gives
    // 1236.
    EXPECT_EQ(U().TextoAEntero(QStringLiteral("1.234,5")), 1234);
    EXPECT_EQ(U().TextoAEntero(QStringLiteral("1.235,5")), 1236);
    EXPECT_EQ(U().TextoAEntero(QStringLiteral("x")), 0);
}

TEST(UtilidadesFechas, FechaSqlIsAWholeLiteral)
{
    // A time of exactly midnight gives a {d} literal; any other time gives a {ts} literal with
    // seconds. An invalid date gives NULL.
    EXPECT_EQ(U().FechaSQL(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("{d '2024-03-05'}"));
    EXPECT_EQ(U().FechaSQL(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("{ts '2024-03-05 14:07:09'}"));
    EXPECT_EQ(U().FechaSQL(QDateTime()), QStringLiteral("NULL"));
    EXPECT_EQ(U().FechaSQL(QStringLiteral("05/03/2024")), QStringLiteral("{d '2024-03-05'}"));
    // Text is read as day/month, with a two-digit year taken as 20xx and a missing seconds field
    // written as 00.
    EXPECT_EQ(U().FechaSQL(QStringLiteral("5/3/24 8:05")), QStringLiteral("{ts '2024-03-05 08:05:00'}"));
    EXPECT_EQ(U().FechaSQL(QString()), QStringLiteral("NULL"));
    // An impossible day such as 31 February gives NULL rather than a shifted date.
    EXPECT_EQ(U().FechaSQL(QStringLiteral("31/02/2024")), QStringLiteral("NULL"));
    // Text that is not a date never reaches the statement.
    EXPECT_EQ(U().FechaSQL(QStringLiteral("01/01/2024'); DROP TABLE x; --")), QStringLiteral("NULL"));
    // The formula form writes month and day with two digits.
    EXPECT_EQ(U().FechaFormula(QDateTime(QDate(2024, 3, 5), QTime(0, 0))),
              QStringLiteral("Date(2024,03,05)"));
}

TEST(UtilidadesCampos, ValorCampoIsNeverNull)
{
    // Each of these is either invalid or a typed null. All of them must come back as a valid,
    // non-null value that reads as an empty string.
    const QVariant values[] = {QVariant(), QVariant(QMetaType::fromType<QString>()),
                               QVariant(QMetaType::fromType<int>()),
                               QVariant(QMetaType::fromType<QDateTime>())};
    for (const QVariant& v : values) {
        const QVariant r = U().ValorCampo(v);
        EXPECT_TRUE(r.isValid());
        EXPECT_FALSE(r.isNull());
        EXPECT_EQ(r.toString(), QString());
    }
    // Values that are not null pass through unchanged.
    EXPECT_EQ(U().ValorCampo(QVariant(42)), QVariant(42));
    EXPECT_EQ(U().ValorCampo(QVariant(QStringLiteral("x"))), QVariant(QStringLiteral("x")));
}

TEST(UtilidadesCampos, TextoCampoWritesAFieldAsVbDoes)
{
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(), QString()},
        {QVariant(QMetaType::fromType<QString>()), QString()},
        {QVariant(QMetaType::fromType<double>()), QString()},
        {QVariant(QStringLiteral("ab  ")), QStringLiteral("ab  ")},  // blanks kept
        {QVariant(42), QStringLiteral("42")},
        {QVariant(1234.5), QStringLiteral("1234,5")},  // the program's locale, no grouping
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("05/03/2024")},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 1))), QStringLiteral("05/03/2024 09:07:01")},
        {QVariant(true), QStringLiteral("True")},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(TextoCampo(value), text) << value.typeName();
}

TEST(UtilidadesRutas, DividirRutaAndAgregarBarra)
{
    // carpeta keeps its trailing separator. extension is what follows the last dot, and nombre is
    // everything before the last dot.
    const PartesRuta p = U().DividirRuta(QStringLiteral("/srv/datos/Carta.Saldos.rpt"));
    EXPECT_EQ(p.carpeta, QStringLiteral("/srv/datos/"));
    EXPECT_EQ(p.archivo, QStringLiteral("Carta.Saldos.rpt"));
    EXPECT_EQ(p.extension, QStringLiteral("rpt"));
    EXPECT_EQ(p.nombre, QStringLiteral("Carta.Saldos"));
    // Backslash is also a separator. A file without a dot has an empty extension, and its nombre
    // is the whole file name.
    const PartesRuta w = U().DividirRuta(QStringLiteral("C:\\Sistema\\LEEME"));
    EXPECT_EQ(w.carpeta, QStringLiteral("C:\\Sistema\\"));
    EXPECT_EQ(w.archivo, QStringLiteral("LEEME"));
    EXPECT_EQ(w.extension, QString());
    EXPECT_EQ(w.nombre, QStringLiteral("LEEME"));
    EXPECT_EQ(U().DividirRuta(QStringLiteral("a.txt")).carpeta, QString());

    EXPECT_EQ(U().AgregarBarra(QStringLiteral("/srv/datos")), QStringLiteral("/srv/datos/"));
    EXPECT_EQ(U().AgregarBarra(QStringLiteral("/srv/datos/")), QStringLiteral("/srv/datos/"));
    // A path already ending in a backslash gets no extra slash.
    EXPECT_EQ(U().AgregarBarra(QStringLiteral("C:\\x\\")), QStringLiteral("C:\\x\\"));
}

TEST(UtilidadesCondicion, ArmarCondicionReplacesWithoutRegardToCase)
{
    // The field name is matched without regard to case: the search for "cuenta" replaces "Cuenta".
    EXPECT_EQ(U().ArmarCondicion(QStringLiteral("BETWEEN 1 AND 9 OR Cuenta = 12"), QStringLiteral("cuenta"),
                                 QStringLiteral("codigo")),
              QStringLiteral("BETWEEN 1 AND 9 OR codigo = 12"));
    // A condition that never names the field comes back unchanged.
    EXPECT_EQ(U().ArmarCondicion(QStringLiteral("> 100"), QStringLiteral("cuenta"), QStringLiteral("codigo")),
              QStringLiteral("> 100"));
}

TEST(UtilidadesClaves, TransformIsReversibleAndSafeForTheFilesThatKeepIt)
{
    // Overrides are cleared so that the default key is used, whatever an earlier test set.
    platform::ClearSettingOverrides();
    const QString texts[] = {QStringLiteral("secreto"), QStringLiteral("a,b\"c\nd"),
                             QStringLiteral("ñandú €"), QStringLiteral("\"quoted"),
                             QStringLiteral("x"),       QString()};
    for (const QString& t : texts) {
        const QString stored = U().TransformarClave(t);
        EXPECT_EQ(U().RevertirClave(stored), t);
        for (QChar c : stored) {
            EXPECT_TRUE((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('F')))
                << stored.toStdString();
        }
        if (!t.isEmpty()) {
            EXPECT_NE(stored, t);
        }
    }
    // The same character does not give the same pair of hex digits at positions one and two, so
    // repeated letters do not repeat in the stored text.
    EXPECT_NE(U().TransformarClave(QStringLiteral("aaaa")).left(2),
              U().TransformarClave(QStringLiteral("aaaa")).mid(2, 2));
}

TEST(UtilidadesClaves, TheKeyComesFromTheSetting)
{
    platform::ClearSettingOverrides();
    const QString withDefault = U().TransformarClave(QStringLiteral("secreto"));
    platform::SetSettingOverride(QStringLiteral("Claves/Transformacion"), QStringLiteral("otra clave"));
    const QString withSite = U().TransformarClave(QStringLiteral("secreto"));
    EXPECT_NE(withSite, withDefault);
    EXPECT_EQ(U().RevertirClave(withSite), QStringLiteral("secreto"));
    platform::ClearSettingOverrides();
    EXPECT_NE(U().RevertirClave(withSite), QStringLiteral("secreto"));
    // A value that never went through the transform is taken as it stands.
    EXPECT_EQ(U().RevertirClave(QStringLiteral("PcwApty")), QStringLiteral("PcwApty"));
}

TEST(UtilidadesDialogo, DialogoErrorAsksThroughTheMessageBox)
{
    // The scripted boxes answer Retry to the first box and Ignore to the second, and they record
    // what each box was asked.
    auto boxes = testing_support::ScriptBoxes({vb::vbRetry, vb::vbIgnore});
    VbError error;
    error.Number = 3021;
    error.Description = QStringLiteral("No hay registro actual.");
    error.Source = QStringLiteral("ADODB.Recordset");
    EXPECT_EQ(U().DialogoError(error, -1, QStringLiteral("CargarClientes")), vb::vbRetry);
    // A style that is given explicitly is passed to the box unchanged.
    EXPECT_EQ(U().DialogoError(error, vb::vbOKOnly | vb::vbExclamation), vb::vbIgnore);
    ASSERT_EQ(boxes->asked().size(), 2u);
    const auto& first = boxes->asked()[0];
    EXPECT_EQ(first.style, vb::vbAbortRetryIgnore | vb::vbCritical);
    EXPECT_TRUE(first.prompt.contains(QStringLiteral("3021")));
    EXPECT_TRUE(first.prompt.contains(QStringLiteral("No hay registro actual.")));
    EXPECT_TRUE(first.prompt.contains(QStringLiteral("CargarClientes")));
    EXPECT_EQ(boxes->asked()[1].style, vb::vbOKOnly | vb::vbExclamation);
}

QString FixedDate()
{
    return QStringLiteral("05/03/2024");
}

TEST(UtilidadesFormularios, ElegirFechaUsesTheInstalledPicker)
{
    SetDatePicker(nullptr);
    EXPECT_EQ(U().ElegirFecha(), QString());
    SetDatePicker(&FixedDate);
    EXPECT_EQ(U().ElegirFecha(), QStringLiteral("05/03/2024"));
    SetDatePicker(nullptr);
}

// A stand-in for a form: anything with a "geometry" property.
class FakeForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QRect geometry READ geometry WRITE setGeometry)
public:
    QRect geometry() const { return geometry_; }
    void setGeometry(const QRect& r) { geometry_ = r; }

private:
    // The default geometry lets the tests see whether CargarEstadoForm changed anything.
    QRect geometry_{0, 0, 100, 100};
};

TEST(UtilidadesFormularios, FormStateIsKeptPerFormAndKey)
{
    FakeForm form;
    form.setObjectName(QStringLiteral("frmMensaje"));
    form.setGeometry(QRect(10, 20, 300, 200));
    U().GuardarEstadoForm(&form, QStringLiteral("EMPRESA/1"));
    form.setGeometry(QRect(40, 50, 600, 400));
    // An empty key is its own slot and does not overwrite the state saved under EMPRESA/1.
    U().GuardarEstadoForm(&form, QString());

    FakeForm other;
    other.setObjectName(QStringLiteral("frmMensaje"));
    // State is found by object name plus key, so a different object with the same name receives
    // it.
    U().CargarEstadoForm(&other, QStringLiteral("EMPRESA/1"));
    EXPECT_EQ(other.geometry(), QRect(10, 20, 300, 200));
    U().CargarEstadoForm(&other, QString());
    EXPECT_EQ(other.geometry(), QRect(40, 50, 600, 400));

    FakeForm fresh;
    fresh.setObjectName(QStringLiteral("frmOtro"));
    U().CargarEstadoForm(&fresh, QString());
    // A form name with nothing saved leaves the geometry untouched.
    EXPECT_EQ(fresh.geometry(), QRect(0, 0, 100, 100));

    // A position from a screen that is gone is not restored.
    fresh.setGeometry(QRect(50000, 50000, 100, 100));
    U().GuardarEstadoForm(&fresh, QString());
    fresh.setGeometry(QRect(0, 0, 100, 100));
    U().CargarEstadoForm(&fresh, QString());
    EXPECT_EQ(fresh.geometry(), QRect(0, 0, 100, 100));

    // A stored value that does not parse as four numbers is ignored, and the geometry stays as it
    // was.
    platform::WriteSetting(QStringLiteral("EstadoForm/frmRoto"), QStringLiteral("1,2,x,4"));
    fresh.setObjectName(QStringLiteral("frmRoto"));
    U().CargarEstadoForm(&fresh, QString());
    EXPECT_EQ(fresh.geometry(), QRect(0, 0, 100, 100));

    QObject plain;
    // An object carrying a vbIndex property counts as a control array; objects without it, and
    // null, do not.
    plain.setProperty("vbIndex", 2);
    EXPECT_TRUE(U().EsMatrizControles(&plain));
    EXPECT_FALSE(U().EsMatrizControles(&form));
    EXPECT_FALSE(U().EsMatrizControles(nullptr));
}

TEST(Utilidades, SharedInstanceIsCreatedAnewAfterRelease)
{
    UtilidadesSuite* first = &gUtilidades.get();
    EXPECT_TRUE(gUtilidades.exists());
    // After Release, exists() is false, and the next use through -> builds a fresh instance that
    // still works.
    gUtilidades.Release();
    EXPECT_FALSE(gUtilidades.exists());
    EXPECT_EQ(gUtilidades->CortarTexto(QStringLiteral("ab"), 1), QStringLiteral("a"));
    (void)first;
}

}  // namespace

#include "utilidades_suite_test.moc"
