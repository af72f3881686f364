#pragma once
// The program's lookup driver. A caller names a table or view, or hands a ready SELECT, says
// which column it wants back (CampoDevuelto) and whether several rows may be checked (Checks),
// and calls ConsultaSearch; the driver builds a bounded statement (shaped by "consultas.qvt"),
// shows the lookup window modally and hands the picked values back through its members.
//
// The driver reaches the window through VentanasConsulta, installed once from main: the
// default closes every lookup as cancelled without showing anything, which is also what an
// unattended run keeps, so that a scheduled run never waits on a window.

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/runtime/shared_instance.h"

namespace lookup {

// What the driver sets on the list window before showing it.
struct PedidoConsulta {
    bool OrdenarPorLwv = true;  // the list sorts itself (the statement has no ORDER BY)
    QString FiltroInicial;      // text put into the first search box
    QString CampoBusqueda;
    QString sql;  // the final statement
    QString gConnString;
    QString CampoDevuelto;
    bool CheckBoxes = false;
    bool UsaCantidades = false;
    std::optional<QStringList> CmpsDevueltos;  // the caller's names; nothing when it passed none
};

// What the driver reads back once the window has hidden itself.
struct RespuestaConsulta {
    QVariant ValorDevuelto = QString();
    std::optional<QStringList> Valores;  // nothing: the user cancelled
    std::optional<QVariantList> Cantidades;
};

// The two lookup windows as the driver sees them.
class VentanasConsulta {
public:
    virtual ~VentanasConsulta() = default;
    // Lib_FrmCons3 shown modally. The default shows nothing and answers as a cancel.
    virtual RespuestaConsulta MostrarLista(const PedidoConsulta& pedido);
    // Lib_FrmCons3Tree shown modally over `sql`; its ValorDevuelto. The default gives "".
    virtual QVariant MostrarArbol(const QString& sql, const QString& campoDevuelto);
};

// Installs the windows; nullptr restores the default.
void SetVentanasConsulta(std::shared_ptr<VentanasConsulta> ventanas);
VentanasConsulta& CurrentVentanasConsulta();

class Lib_ClsCons3 {
public:
    QStringList CmpsDevueltos;                           // names a caller may fill and pass to ConsultaSearch
    std::optional<QStringList> Valores = QStringList();  // nothing after a cancelled lookup
    std::optional<QVariantList> Cantidades;              // nothing until the first lookup
    bool Checks = false;                                 // several rows may be checked; reset after each call
    QVariant ValorDevuelto = QString();                  // "" when nothing was picked
    QString gConnString;                                 // the main connection's connection text
    QString gRutaMascaraConsultas;        // the definition file: program folder + "consultas.qvt"
    bool gUsarMascarasConsultas = false;  // table names are looked up in the definition file
    bool UsaCantidades = false;
    QString CampoDevuelto;  // the column ValorDevuelto returns; cleared after each call

    // The company configuration the lookups by typed text read (SubConsultaLike), handed over at
    // start-up once the configuration is loaded.
    bool gMostrarStockEnConsultas = false;  // article lookups show stock and reorder point
    QString gTituloClientes;                // a typed text equal to one of these titles searches
    QString gTituloProveedores;             // ... with no text
    bool gExigeClaveConsultaLike = false;   // an article lookup needs part of the key typed

    // One lookup. `sql` is a statement when it holds "SELECT" (any case), else a table or view
    // name. `CmpsDevueltos` is emptied after the call; `CampoBusqueda` gets the search column
    // the driver chose when the caller passed none.
    void ConsultaSearch(QString sql, QStringList* CmpsDevueltos = nullptr, const QString& Clave = QString(),
                        QString* CampoBusqueda = nullptr, const QString& Where = QString(),
                        const QString& SentenciaOpcional = QString(), bool TreeView = false);
};

// Created on first use; the program never releases it (it goes when the process ends).
extern platform::OnFirstUse<Lib_ClsCons3> gConsultas;

// The row limit of the statements built from a table name: the number "TopConsArt" begins
// with, rounded; 1000 when that is below 1 (missing, blank, not a number, "0.3", negative).
qint64 LimiteConsulta(const QString& topConsArt);

// The statement ConsultaSearch builds for a table name (a text holding "SELECT" comes back
// unchanged). Nothing when the lookup must end without a window: a definition without a search
// column (after its message) or a table name that is not a plain name. `CampoBusqueda` gets the
// search column chosen when it was empty (and always for a table without a definition).
std::optional<QString> ArmarSentenciaConsulta(const QString& sql, QString& CampoBusqueda,
                                              const QString& Where, const QString& SentenciaOpcional,
                                              bool usarMascaras, const QString& rutaMascaras, qint64 limite);

}  // namespace lookup
