// Recipients recorded as contacts, found again, and the answered mark of a logged mail.

#include "messaging/contactos.h"
#include "messaging_test_support.h"

using namespace messaging;

using messaging_test::DemoDbTest;
using messaging_test::MensajeriaDbTest;

namespace {

class ContactosTest : public MensajeriaDbTest {
protected:
    void SetUp() override
    {
        MensajeriaDbTest::SetUp();
        // Contacts get IdContacto 1, 2 and 3 in insert order. The third has no email, and the
        // cases below use it to show an empty address never matches.
        exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('000123', 'Cliente')"));
        exec(QStringLiteral(
            "INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Cargo, Telefono, CELULAR, email) VALUES "
            "('Ana Perez', 'Compras', '341-555', '', 'ana@x.example'), "
            "(NULL, 'Pagos', '', '', 'pagos@x.example'), "
            "('Sin correo', '', '', '', '')"));
    }
    QString contactos()
    {
        // NULL shows as "-", while an empty string stays empty, which is how the second contact's
        // name differs from a blank.
        return rows(
            QStringLiteral("select IdContacto, ifnull(Nombre_y_Apellido,'-'), ifnull(Cargo,'-'), "
                           "ifnull(CELULAR,'-'), email from MA_CONTACTOS order by IdContacto"));
    }
    static const QString kIniciales;
};

const QString ContactosTest::kIniciales =
    QStringLiteral("1|Ana Perez|Compras||ana@x.example;2|-|Pagos||pagos@x.example;3|Sin correo|||");

}  // namespace

TEST_F(ContactosTest, AddressesOfARecipientList)
{
    // The list splits on ";", each part is trimmed, and empty parts are dropped.
    EXPECT_EQ(DireccionesDeLista(QStringLiteral(" a@x ; b@y;;")),
              (QStringList{QStringLiteral("a@x"), QStringLiteral("b@y")}));
    EXPECT_TRUE(DireccionesDeLista(QStringLiteral(" ; ")).isEmpty());
    // A part of tabs or line breaks only (a list pasted with its line break) names nobody either.
    EXPECT_EQ(DireccionesDeLista(QStringLiteral("a@x;\r\n")), QStringList{QStringLiteral("a@x")});
    EXPECT_EQ(DireccionesDeLista(QStringLiteral("\t;a@x;\t")), QStringList{QStringLiteral("a@x")});
}

TEST_F(ContactosTest, ContactShownForAnAddress)
{
    // Matching ignores case, the surrounding blanks and a single trailing ";".
    ContactoMostrado c = BuscarContacto(QStringLiteral(" ANA@x.example; "));
    EXPECT_EQ(c.estado, ContactoMostrado::Estado::Encontrado);
    EXPECT_EQ(c.Nombre, QStringLiteral("Ana Perez"));
    EXPECT_EQ(c.Cargo, QStringLiteral("Compras"));
    EXPECT_EQ(c.Telefono, QStringLiteral("341-555"));
    c = BuscarContacto(QStringLiteral("pagos@x.example"));
    EXPECT_EQ(c.estado, ContactoMostrado::Estado::Encontrado);
    // The NULL name of contact 2 comes back as an empty string.
    EXPECT_EQ(c.Nombre, QString());
    // Several addresses show no contact; an unknown one neither.
    EXPECT_EQ(BuscarContacto(QStringLiteral("ana@x.example;pagos@x.example")).estado,
              ContactoMostrado::Estado::NoEncontrado);
    // An address with an apostrophe finds nothing and shows no error box.
    EXPECT_EQ(BuscarContacto(QStringLiteral("o'brien@x.example")).estado,
              ContactoMostrado::Estado::NoEncontrado);
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ContactosTest, IdOfAContactAndNoMatchForAnEmptyAddress)
{
    EXPECT_EQ(ObtenerIdContacto(QStringLiteral("pagos@x.example")), 2);
    // With the first argument empty, the second address is the one looked up.
    EXPECT_EQ(ObtenerIdContacto(QString(), QStringLiteral("ana@x.example")), 1);
    EXPECT_EQ(ObtenerIdContacto(QStringLiteral("nadie@x.example;ana@x.example;")), 1);
    // The contact stored without an address never answers an empty one.
    EXPECT_EQ(ObtenerIdContacto(QString(), QString()), 0);
    EXPECT_EQ(ObtenerIdContacto(QStringLiteral(" ; "), QStringLiteral(" ")), 0);
    // A quoted injection-style address matches no row and returns 0.
    EXPECT_EQ(ObtenerIdContacto(QStringLiteral("x' or ''='")), 0);
}

TEST_F(ContactosTest, NewRecipientRecordedWithThePanelValues)
{
    QString email, cuenta, nombreCuenta;
    // The address is trimmed and written back to email. No account is given, so no account link is
    // made.
    GrabarContacto(
        QStringLiteral(" nuevo@x.example "),
        {QStringLiteral("Jos\u00E9 O'Neil"), QStringLiteral("Gerente"), QStringLiteral("341 15 555")}, email,
        cuenta, nombreCuenta);
    EXPECT_EQ(email, QStringLiteral("nuevo@x.example"));
    EXPECT_EQ(contactos(),
              kIniciales + QStringLiteral(";4|Jos\u00E9 ONeil|Gerente|341 15 555|nuevo@x.example"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from MA_CONTACTOS_CUENTAS")), QStringLiteral("0"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ContactosTest, RecipientListSplitIntoOneContactPerAddress)
{
    QString email, cuenta = QStringLiteral(" 000123 "), nombreCuenta;
    // The panel name is not applied when the list holds several addresses.
    GrabarContacto(QStringLiteral("uno@x.example;ana@x.example;dos@x.example;"),
                   {QStringLiteral("Nombre del panel"), QString(), QString()}, email, cuenta, nombreCuenta);
    // The known address stays as it was; the two new ones carry no panel values.
    EXPECT_EQ(contactos(), kIniciales + QStringLiteral(";4|||||uno@x.example;5|||||dos@x.example")
                                            .replace(QStringLiteral("|||||"), QStringLiteral("||||")));
    EXPECT_EQ(rows(QStringLiteral("select IDCONTACTO, CUENTA from MA_CONTACTOS_CUENTAS order by IDCONTACTO")),
              QStringLiteral("4|000123;5|000123"));
    // Found again, each on its own.
    EXPECT_EQ(BuscarContacto(QStringLiteral("dos@x.example;")).estado, ContactoMostrado::Estado::Encontrado);
    EXPECT_EQ(ObtenerIdContacto(QStringLiteral("uno@x.example")), 4);
}

TEST_F(ContactosTest, KnownRecipientUpdatedOnlyWithAnAccountName)
{
    QString email = QStringLiteral("pagos@x.example"), cuenta = QStringLiteral("000123"),
            nombreCuenta = QStringLiteral("Cliente SA");
    // With no list given, the address already in email is used. The account name fills the
    // contact's name and the panel's Tesoreria fills the position.
    GrabarContacto(QString(), {QString(), QStringLiteral("Tesoreria"), QString()}, email, cuenta,
                   nombreCuenta);
    EXPECT_EQ(
        contactos(),
        QString(kIniciales).replace(QStringLiteral("2|-|Pagos|"), QStringLiteral("2|Cliente SA|Tesoreria|")));
    EXPECT_EQ(rows(QStringLiteral("select IDCONTACTO, CUENTA from MA_CONTACTOS_CUENTAS")),
              QStringLiteral("2|000123"));
    // Again: the link exists and is kept once.
    GrabarContacto(QString(), {}, email, cuenta, nombreCuenta);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from MA_CONTACTOS_CUENTAS")), QStringLiteral("1"));
}

TEST_F(ContactosTest, NothingRecordedForMultipleSelectionOrNoAddress)
{
    // Multiple Selection in any case or padding, an empty list and a blank list all record
    // nothing.
    for (const char* para : {"Seleccion Multiple", "  SELECCION MULTIPLE ", "", " ; "}) {
        QString email, cuenta = QStringLiteral("000123"), nombreCuenta = QStringLiteral("X");
        GrabarContacto(QLatin1String(para), {QStringLiteral("N"), QString(), QString()}, email, cuenta,
                       nombreCuenta);
        EXPECT_EQ(contactos(), kIniciales) << para;
    }
    EXPECT_EQ(rows(QStringLiteral("select count(*) from MA_CONTACTOS_CUENTAS")), QStringLiteral("0"));
}

TEST_F(ContactosTest, AnsweredMarkOfALoggedMail)
{
    exec(QStringLiteral("INSERT INTO MA_EMAILMOV (uidl, Status) VALUES ('U1', 'OK'), ('U2', 'OK')"));
    QString usuario = QStringLiteral(" O'Hara "), uidl = QStringLiteral("U1"), cuenta;
    // The matched mail gets Status HTML and the user's name trimmed, with its apostrophe kept in
    // contestadopor.
    ActualizaContestado(usuario, uidl, cuenta);
    QString blanco = QStringLiteral("   ");
    // A blank uidl updates no row, so U2 keeps OK and no user.
    ActualizaContestado(usuario, blanco, cuenta);
    EXPECT_EQ(
        rows(QStringLiteral("select uidl, Status, ifnull(contestadopor, '-') from MA_EMAILMOV order by id")),
        QStringLiteral("U1|HTML|O'Hara;U2|OK|-"));
}

TEST_F(DemoDbTest, DemoContactsRecordedAndFoundAgain)
{
    const QString antes = rows(QStringLiteral("select count(*) from MA_CONTACTOS"));
    const QString conocido = rows(QStringLiteral("select email from vt_e_mail order by IdContacto limit 1"));
    ASSERT_FALSE(conocido.isEmpty());
    QString email, cuenta, nombreCuenta;
    // The known demo address gets no new row, and only the new address is added, which makes the
    // count grow by exactly one.
    GrabarContacto(conocido + QStringLiteral(";nuevo.demo@x.example;"), {}, email, cuenta, nombreCuenta);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from MA_CONTACTOS")), QString::number(antes.toInt() + 1));
    EXPECT_GT(ObtenerIdContacto(QStringLiteral("nuevo.demo@x.example")), 0);
    EXPECT_EQ(BuscarContacto(conocido + QStringLiteral(";")).estado, ContactoMostrado::Estado::Encontrado);
}
