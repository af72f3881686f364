#pragma once
// The recipients of the message form as contacts: the contact shown for an address (vt_e_mail),
// a recipient recorded in MA_CONTACTOS and linked to an account in MA_CONTACTOS_CUENTAS, the id
// of a contact, the answered mark of a logged mail and the form's test mode.

#include <QString>
#include <QStringList>

namespace messaging {

// The text "Para" holds when several addresses were picked in the address lookup.
inline const QString kSeleccionMultiple = QStringLiteral("Seleccion Multiple");

// Cue texts of the contact panel's boxes.
inline const QString kCueNombre = QStringLiteral("Ingrese el Nombre");
inline const QString kCueCargo = QStringLiteral("Ingrese el Cargo");
inline const QString kCueTelefono = QStringLiteral("Ingrese el Celular");

// The command-line value of "@ParametroAdicional" that fills the form with a test message.
inline const QString kParametroPrueba = QStringLiteral("Email_Prueba");
inline const QString kAsuntoPrueba = QStringLiteral("MENSAJE DE PRUEBA ZELT NET");
QString MensajePrueba();

// A part of a recipient list that names nobody: nothing is left of it once blanks, tabs and line
// breaks are trimmed from its ends (a list typed or pasted as "a@b.test;" and a line break ends in
// one, as "a@b.test;" ends in an empty one).
bool ParteEnBlanco(const QString& parte);

// The addresses of a recipient list ("a;b;"): each part trimmed, the parts that name nobody dropped.
QStringList DireccionesDeLista(const QString& lista);

// The contact of an address as the panel shows it; a Null or empty column gives an empty text.
struct ContactoMostrado {
    enum class Estado { Encontrado, NoEncontrado, Error } estado = Estado::NoEncontrado;
    QString Nombre, Cargo, Telefono;
};
// Looks up the recipient in vt_e_mail. A list of several addresses shows no contact; a single
// address followed by ";" (as the main window writes it) is that address.
ContactoMostrado BuscarContacto(const QString& para);

// The IdContacto of the first MA_CONTACTOS row whose email is one of the addresses of `para` or
// of `email`; 0 when there is none. An empty address never matches a contact stored without one.
qint32 ObtenerIdContacto(const QString& para, const QString& email = QString());

// What the panel holds for a recipient being recorded (cue texts already turned into "").
struct DatosPanelContacto {
    QString Nombre, Cargo, Celular;
};

// Records the recipient(s) as contacts: each address of EMail (the trimmed "Para" when EMail is
// empty, in the caller's variable too) not yet known is inserted, a known one is updated only
// when NombreCuenta is given; with Cuenta each is linked to the account. The panel's values
// belong to a single recipient: a list of several records its addresses without them.
// "Seleccion Multiple" records nothing. Errors go to MostrarError ("GrabarContacto").
void GrabarContacto(const QString& para, const DatosPanelContacto& panel, QString& EMail, QString& Cuenta,
                    QString& NombreCuenta);

// Marks the send-log row of the UIDL as answered by the user; a blank UIDL runs nothing.
void ActualizaContestado(QString& Usuario, QString& UIDL, QString& CuentaEmail);

}  // namespace messaging
