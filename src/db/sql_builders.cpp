// The SQL text builders shared by the whole program (the field list gCamposSQL) and the server's
// date.

#include "db/db_dll.h"
#include "db/oracle_dialect.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace db {

std::vector<CampoValor> gCamposSQL;

void AgregarCampoValor(const QString& Campo, QString& Valor, const QString& Tipo, bool Inicio)
{
    // A list that was erased still keeps its empty entry 0 in front of the columns.
    if (Inicio || gCamposSQL.empty()) gCamposSQL.assign(1, CampoValor{});
    gCamposSQL.push_back(CampoValor{});
    CampoValor& ultimo = gCamposSQL.back();
    ultimo.Campo = Campo;
    // The value keeps its apostrophes: SQLValue doubles them inside the literal.
    QString sinComillas = Valor;
    sinComillas.remove(QLatin1Char('\''));
    if (sinComillas.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        ultimo.Valor = QStringLiteral("Null");
    else
        ultimo.Valor = gDB->SQLValue(Valor, Tipo);
}

namespace {
QString JoinFields(const std::vector<CampoValor>& campos, bool nombres)
{
    QStringList partes;
    for (std::size_t i = 1; i < campos.size(); ++i) partes << (nombres ? campos[i].Campo : campos[i].Valor);
    return partes.join(QLatin1Char(','));
}
}  // namespace

void ArmarInsertUpdate(std::vector<CampoValor>& Campos, QStringList& Sentencias, const QString& Tabla,
                       bool Actualizar, QString& Condicion, bool Mantener)
{
    QString sentencia;
    if (!Actualizar) {
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" ") + QStringLiteral("(") +
                    JoinFields(Campos, true) + QStringLiteral(")") + QStringLiteral(" VALUES (") +
                    JoinFields(Campos, false) + QStringLiteral(")");
    } else {
        if (!Condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        QStringList pares;
        for (std::size_t i = 1; i < Campos.size(); ++i)
            pares << Campos[i].Campo + QStringLiteral(" = ") + Campos[i].Valor;
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") +
                    pares.join(QLatin1Char(',')) + QStringLiteral(" ") + Condicion;
    }
    Sentencias << sentencia << QString();
    if (!Mantener) Campos.assign(1, CampoValor{});
}

void ArmarCamposValores(QString& Sentencia, std::vector<CampoValor>& Campos, bool Borrar)
{
    Sentencia += QStringLiteral("(") + JoinFields(Campos, true) + QStringLiteral(")") +
                 QStringLiteral(" VALUES (") + JoinFields(Campos, false) + QStringLiteral(")");
    if (Borrar) Campos.clear();
}

QString AdaptarTopOracle(const QString& Sentencia)
{
    return db::AdaptarTopOracle(Sentencia, gDB->gConnString);
}

QDateTime FechaServidor()
{
    ado::Recordset rs;
    gDB->AbrirRecordset(QStringLiteral("select  getDate() as fecha"), rs);
    std::optional<QDateTime> fecha;
    if (rs.State() == ado::adStateOpen && !rs.Eof()) {
        const QVariant valor = rs.Value(QStringLiteral("fecha"));
        if (valor.metaType().id() == QMetaType::QDateTime && valor.toDateTime().isValid())
            fecha = valor.toDateTime();
        else
            fecha = vb::ParseDate(valor.toString());
        // The suite keeps whole seconds: the value goes through "dd/mm/yyyy hh:mm:ss".
        if (fecha)
            fecha = QDateTime(fecha->date(),
                              QTime(fecha->time().hour(), fecha->time().minute(), fecha->time().second()));
    }
    gDB->CierraRecordset(&rs);
    if (fecha && fecha->isValid()) return *fecha;
    // No answer from the server, whether no row or a failed query: the configured operation
    // date, or the workstation's clock.
    if (CurrentDbHooks().utilizarFechaDia()) {
        const QString hasta = CurrentDbHooks().cfg(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("DATOS"));
        if (vb::IsDate(hasta)) {
            if (const auto f = vb::ParseDate(hasta)) return *f;
        }
    }
    return QDateTime::currentDateTime();
}

}  // namespace db
