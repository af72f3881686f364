/*
 * Records message recipients as contacts and looks them up again. BuscarContacto reads the
 * vt_e_mail view for what the panel shows, and ObtenerIdContacto reads MA_CONTACTOS for a
 * contact's id. GrabarContacto splits the recipient list and hands each address to
 * GrabarUnContacto. For each address, that function checks the view and resolves the id. It then
 * builds an insert or update through db::AgregarCampoValor followed by db::ArmarInsertUpdate,
 * which share the field list in db::gCamposSQL. It runs the result as a batch, then reads the id
 * again so it can link the account in MA_CONTACTOS_CUENTAS. ActualizaContestado writes to the send
 * log, V_MA_EMAILMOV.
 */
#include "messaging/contactos.h"

#include <optional>
#include <vector>

#include "core/error_reporter.h"
#include "core/statement_batch.h"
#include "db/db_dll.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

namespace {

// "email = 'a' or email = 'b'" over the non-empty addresses, each once.
QString CondicionEmail(const QStringList& direcciones)
{
    // Duplicates are compared case-insensitively, so {"a@x", "", "A@X", "b@y"} gives two terms. An
    // all-empty list gives an empty string, which the caller must check before querying.
    QStringList partes;
    QStringList vistas;
    for (const QString& d : direcciones) {
        if (d.isEmpty() || vistas.contains(d, Qt::CaseInsensitive)) continue;
        vistas << d;
        partes << QStringLiteral("email = ") + db::DB_Dll::SQLValue(d);
    }
    return partes.join(QStringLiteral(" or "));
}

// GActualizarDatoScript fills the error flag, native code, batch and text, but they are kept only
// in locals here, so the caller learns nothing of the batch's outcome.
void EjecutarLote(const QStringList& sentencias)
{
    bool hayError = false;
    qint32 nativo = 0;
    QString lote;
    QString texto;
    core::GActualizarDatoScript(sentencias, hayError, nativo, false, false, lote, texto, true);
}

// Whether vt_e_mail knows the address; nullopt when the lookup failed.
std::optional<bool> ExisteEnVista(const QString& direccion)
{
    ado::Recordset rs;
    db::gDB->AbrirRecordset(
        QStringLiteral("select Contacto as Nombre_y_Apellido, Cargo, Telefono, email  from vt_e_mail "
                       "where email = ") +
            db::DB_Dll::SQLValue(direccion),
        rs);
    // A lookup that could not open returns nullopt, so the caller can tell a failed query from an
    // address that is not in the view.
    if (rs.State() != ado::adStateOpen) return std::nullopt;
    const bool existe = !rs.Eof();
    db::gDB->CierraRecordset(rs);
    return existe;
}

// The answer MostrarError gives is not read, so reporting never retries; the caller returns right
// after it.
void ReportarError(const QString& descripcion)
{
    vb::VbError e;
    e.Number = ado::kErrUnspecified;
    e.Description = descripcion;
    e.Source = QStringLiteral("FrmEnviar");
    core::MostrarError(e, -1, QStringLiteral("GrabarContacto"));
}

// Apostrophes typed in a value are dropped, as the contacts have always been stored.
QString SinApostrofes(QString s)
{
    return s.remove(QLatin1Char('\''));
}

void GrabarUnContacto(const QString& direccion, const DatosPanelContacto& panel, bool conPanel,
                      const QString& cuenta, const QString& nombreCuenta)
{
    // The view only decides whether an id is looked for at all. For an address the view lacks,
    // idContacto stays empty and the write below becomes an insert.
    const std::optional<bool> existe = ExisteEnVista(direccion);
    if (!existe) {
        ReportarError(QStringLiteral("No se pudo consultar el contacto ") + direccion);
        return;
    }
    QString idContacto;
    if (*existe) idContacto = QString::number(ObtenerIdContacto(QString(), direccion));
    // A known recipient is only rewritten when the caller names the account it belongs to.
    if (!idContacto.isEmpty() && nombreCuenta.isEmpty()) return;

    // The panel's values apply only when the list holds exactly one recipient. Otherwise the name
    // may still come from the account name on the next line.
    QString nombre = conPanel ? panel.Nombre : QString();
    QString cargo = conPanel ? panel.Cargo : QString();
    QString celular = conPanel ? panel.Celular : QString();
    QString email = direccion;
    if (nombre.isEmpty() && !nombreCuenta.isEmpty()) nombre = nombreCuenta;
    nombre = SinApostrofes(nombre);
    cargo = SinApostrofes(cargo);
    celular = SinApostrofes(celular);
    email = SinApostrofes(email);

    QStringList sentencias;
    // The first field is added with true and the rest with false. The list builds up in
    // db::gCamposSQL, which ArmarInsertUpdate reads, so no other field may be added between these
    // calls.
    db::AgregarCampoValor(QStringLiteral("Nombre_y_Apellido"), nombre, QStringLiteral("'"), true);
    db::AgregarCampoValor(QStringLiteral("Cargo"), cargo, QStringLiteral("'"), false);
    db::AgregarCampoValor(QStringLiteral("CELULAR"), celular, QStringLiteral("'"), false);
    db::AgregarCampoValor(QStringLiteral("email"), email, QStringLiteral("'"), false);
    QString condicion =
        QStringLiteral(" where idcontacto = ") + db::DB_Dll::SQLValue(idContacto, QStringLiteral("@"));
    // A non-empty idContacto makes this an update limited by the condition above; an empty one
    // makes it an insert, and the condition is then unused.
    db::ArmarInsertUpdate(db::gCamposSQL, sentencias, QStringLiteral("MA_CONTACTOS"), !idContacto.isEmpty(),
                          condicion, false);
    EjecutarLote(sentencias);

    if (vb::Trim(cuenta).isEmpty()) return;
    // The id is read again after the write so that a contact inserted just now gets its new id.
    const qint32 id = ObtenerIdContacto(QString(), direccion);
    // A contact that was not written cannot be linked (the link would name contact 0).
    if (id == 0) return;
    const QString cuentaRecortada = vb::Trim(cuenta);
    // The same condition serves both as the existence query and as the where clause of the update
    // below.
    QString condicionVinculo = QStringLiteral("where IDCONTACTO = ") + QString::number(id) +
                               QStringLiteral(" AND CUENTA = ") + db::DB_Dll::SQLValue(cuentaRecortada);
    ado::Recordset rs;
    db::gDB->AbrirRecordset(QStringLiteral("SELECT * FROM MA_CONTACTOS_CUENTAS ") + condicionVinculo, rs);
    if (rs.State() != ado::adStateOpen) {
        ReportarError(QStringLiteral("No se pudo consultar el vinculo del contacto con la cuenta ") +
                      cuentaRecortada);
        return;
    }
    const bool vinculado = !rs.Eof();
    db::gDB->CierraRecordset(rs);
    QStringList vinculo;
    QString idTexto = QString::number(id);
    QString cuentaValor = cuentaRecortada;
    db::AgregarCampoValor(QStringLiteral("IDCONTACTO"), idTexto, QStringLiteral("@"), true);
    db::AgregarCampoValor(QStringLiteral("CUENTA"), cuentaValor, QStringLiteral("'"), false);
    // An existing link is updated with the same two values; a missing link is inserted.
    db::ArmarInsertUpdate(db::gCamposSQL, vinculo, QStringLiteral("MA_CONTACTOS_CUENTAS"), vinculado,
                          condicionVinculo, false);
    EjecutarLote(vinculo);
}

}  // namespace

QString MensajePrueba()
{
    return QStringLiteral(
        "Este es un mensaje de prueba para ajustar el envio de e-mail, si lo recibe le agradecira "
        "responder. \r\nMuchas gracias\r\n\r\nDepartamento de Sistemas\r\nProgracion Zelt Net");
}

// The check trims whitespace from the part before testing it for emptiness.
bool ParteEnBlanco(const QString& parte)
{
    return parte.trimmed().isEmpty();
}

QStringList DireccionesDeLista(const QString& lista)
{
    QStringList out;
    for (const QString& parte : lista.split(QLatin1Char(';')))
        if (!ParteEnBlanco(parte)) out << vb::Trim(parte);
    return out;
}

ContactoMostrado BuscarContacto(const QString& para)
{
    ContactoMostrado c;
    const QStringList direcciones = DireccionesDeLista(para);
    // No address, or more than one, returns the default NoEncontrado without running a query.
    if (direcciones.size() != 1) return c;
    ado::Recordset rs;
    db::gDB->AbrirRecordset(
        QStringLiteral("select Contacto as Nombre_y_Apellido, Cargo, Telefono, email  from vt_e_mail "
                       "where email = ") +
            db::DB_Dll::SQLValue(direcciones.first()),
        rs);
    if (rs.State() != ado::adStateOpen) {
        c.estado = ContactoMostrado::Estado::Error;
        return c;
    }
    // An empty result leaves the NoEncontrado state. The email column is selected but not read.
    if (!rs.Eof()) {
        c.estado = ContactoMostrado::Estado::Encontrado;
        c.Nombre = platform::TextoCampo(rs.Value(QStringLiteral("Nombre_y_Apellido")));
        c.Cargo = platform::TextoCampo(rs.Value(QStringLiteral("Cargo")));
        c.Telefono = platform::TextoCampo(rs.Value(QStringLiteral("Telefono")));
    }
    db::gDB->CierraRecordset(rs);
    return c;
}

qint32 ObtenerIdContacto(const QString& para, const QString& email)
{
    // Both lists are merged before CondicionEmail removes repeats. When neither holds an address,
    // 0 is returned with no query.
    const QString condicion = CondicionEmail(DireccionesDeLista(para) + DireccionesDeLista(email));
    if (condicion.isEmpty()) return 0;
    ado::Recordset rs;
    // TOP 1 has no ORDER BY, so when several contacts share an address, the row returned is
    // whichever the server gives first.
    db::gDB->AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM MA_CONTACTOS where ") + condicion, rs,
                            &db::gDB->Cnn(), ado::adOpenDynamic, ado::adLockOptimistic);
    qint32 id = 0;
    // A failed open, no row, or an IdContacto that TryCLng cannot convert all leave 0.
    if (rs.State() == ado::adStateOpen && !rs.Eof()) vb::TryCLng(rs.Value(QStringLiteral("IdContacto")), id);
    db::gDB->CierraRecordset(rs);
    return id;
}

void GrabarContacto(const QString& para, const DatosPanelContacto& panel, QString& EMail, QString& Cuenta,
                    QString& NombreCuenta)
{
    // The marker is compared after trimming and ignoring case.
    if (vb::Trim(para).compare(kSeleccionMultiple, Qt::CaseInsensitive) == 0) return;
    if (EMail.isEmpty()) EMail = vb::Trim(para);
    const QStringList direcciones = DireccionesDeLista(EMail);
    // conPanel is true only for a single address, so a list of several records every address
    // without the panel's values.
    for (const QString& direccion : direcciones)
        GrabarUnContacto(direccion, panel, direcciones.size() == 1, Cuenta, NombreCuenta);
}

void ActualizaContestado(QString& Usuario, QString& UIDL, QString& CuentaEmail)
{
    Q_UNUSED(CuentaEmail);
    // Usuario is trimmed before it is quoted, but UIDL is quoted as it is. The row's STATUS
    // becomes 'HTML'.
    if (vb::Trim(UIDL).isEmpty()) return;
    db::gDB->EjecutaConsultaSQL(QStringLiteral("Update V_MA_EMAILMOV set STATUS='HTML',contestadopor=") +
                                db::DB_Dll::SQLValue(vb::Trim(Usuario)) + QStringLiteral(" where uidl=") +
                                db::DB_Dll::SQLValue(UIDL));
}

}  // namespace messaging
