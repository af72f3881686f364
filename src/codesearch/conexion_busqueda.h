#pragma once
// The code search box's own database connection and what runs over it: the open from the host's
// connection text with the two switches read through the configuration procedure, the search of
// each keystroke, the salesperson and add-right lookups, and the direct add of a row. The box
// (widgets) shows and picks; everything that touches the database is here.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "codesearch/catalogo_busqueda.h"
#include "platform/runtime/vb_error.h"

namespace ado {
class Connection;
}

namespace codesearch {

// The box's own error box: no box and 0 for error number 0; otherwise the suite's message,
// titled with the error's source, " - " and the routine when given, and " Aviso al operador!!! ",
// with Abort, Retry and Ignore unless other buttons are asked for. No log line.
int TratamientoErrores(const vb::VbError& CodErr, std::optional<int> Botones = std::nullopt,
                       const QString& Rutina = QString());
QString TituloError(const vb::VbError& CodErr, const QString& Rutina);

// Who answers a failing step: TratamientoErrores by default; the answer decides (4 Retry, 5
// Ignore, anything else leaves).
using ReporteError = std::function<int(const vb::VbError& error, const QString& rutina)>;

struct FilaBusqueda {
    QString descripcion;
    QString codigo;
};

class ConexionBusqueda {
public:
    ConexionBusqueda();
    ~ConexionBusqueda();  // closes the connection with the box
    ConexionBusqueda(const ConexionBusqueda&) = delete;
    ConexionBusqueda& operator=(const ConexionBusqueda&) = delete;

    // The connection object, created empty by whichever call touches it first.
    ado::Connection& Conexion();
    bool ConexionAbierta() const { return abierta_; }

    struct Interruptores {
        bool articulos = false;  // "DeshabilitaBusquedaCodigoArt" reads "SI"
        bool todos = false;      // "DeshabilitaBusquedaCodigo" reads "SI"
    };
    // AbrirConexion. A blank text opens nothing. The switches come back when the connection
    // opened. The connection text is never shown or logged: error texts carry no password.
    std::optional<Interruptores> AbrirConexion(const QString& connectionText,
                                               const ReporteError& reportar = {});
    // sp_Cfg: the key's value (" " when the key has no row) and its second value.
    QString sp_Cfg(const QString& Campo, QString* ValorAux = nullptr, const ReporteError& reportar = {});

    // One search: the rows of the statement in order; none (and ok false) when it fails.
    std::vector<FilaBusqueda> Buscar(const EstadoCatalogo& e, const QString& buscar, const QString& idLista,
                                     bool* ok = nullptr);
    // The salesperson of a user (none when the user has no row, no salesperson, or the lookup fails).
    std::optional<QString> VendedorDeUsuario(const QString& usuario);
    // Whether the user holds the task; none when the lookup fails.
    std::optional<bool> TieneTarea(const QString& tarea, const QString& usuario);

    // The direct add.
    struct ResultadoAlta {
        enum Estado { Nada, Duplicado, Error, Hecho, HechoSinInput } estado = Nada;
        QString codigo;   // the new code with its leading blanks
        QString mensaje;  // the message to show (duplicate or failure)
    };
    ResultadoAlta Alta(const EstadoCatalogo& e, const QString& tecleado, const QString& cuenta,
                       const QDate& hoy);

private:
    std::unique_ptr<ado::Connection> cnn_;
    bool abierta_ = false;
    QString textoConexion_;
};

}  // namespace codesearch
