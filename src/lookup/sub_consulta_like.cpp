#include "lookup/sub_consulta_like.h"

#include <functional>
#include <optional>
#include <vector>

#include <QFile>
#include <QFileInfo>

#include "db/db_dll.h"
#include "db/db_hooks.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/mascara_consulta.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace lookup {

namespace {

bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString SinNulos(QString texto)
{
    texto.remove(QChar(0)).remove(QChar(255));
    return vb::Trim(texto);
}

// The definition file as the driver names it, found whatever the case of its name.
QString RutaDefiniciones()
{
    const QString ruta = gConsultas->gRutaMascaraConsultas;
    if (ruta.isEmpty() || QFileInfo::exists(ruta)) return ruta;
    const QFileInfo info(ruta);
    return platform::FindFileIgnoringCase(info.path(), info.fileName());
}

bool HayDefiniciones()
{
    const QString ruta = RutaDefiniciones();
    return !ruta.isEmpty() && QFileInfo(ruta).isFile();
}

// Reads the records in file order until `parar` says so.
void RecorrerDefiniciones(const std::function<bool(const MascaraConsulta&)>& parar)
{
    QFile archivo(RutaDefiniciones());
    if (!archivo.open(QIODevice::ReadOnly)) return;
    for (;;) {
        const QByteArray registro = archivo.read(kLargoMascara);
        if (registro.size() < kLargoMascara) return;
        if (parar(LeerRegistroMascara(registro))) return;
    }
}

// The filter of the first record of `nombre`; nothing when no record matches.
std::optional<QString> FiltroDefinicion(const QString& nombre)
{
    const std::optional<MascaraConsulta> m = BuscarMascara(gConsultas->gRutaMascaraConsultas, nombre);
    if (!m) return std::nullopt;
    return SinNulos(m->Filtro);
}

void Aviso(const QString& texto, int icono = vb::vbCritical)
{
    platform::MsgBox(texto, vb::vbOKOnly | icono, QStringLiteral("Aviso al Operador"));
}

QString SinCampos(const char* consulta)
{
    return QStringLiteral("No hay seleccionados campos personalizados para la consulta de ") +
           QLatin1String(consulta);
}

// The pattern of a search anywhere in the column, as a quoted literal.
QString Contiene(const QString& x)
{
    return db::DB_Dll::SQLValue(QString(QLatin1Char('%') + x + QLatin1Char('%')));
}

}  // namespace

void CamposConsultaArticulos(const QString& Tabla, QString& Campos, QString& CampoBusqueda)
{
    Campos.clear();
    CampoBusqueda.clear();
    const QString tabla = vb::Trim(Tabla);
    const bool stk = Igual(tabla, QStringLiteral("STK_MA_ARTICULOS"));
    auto armar = [&](const MascaraConsulta& m) {
        QString lista = m.Campos;
        QString prefijo;
        if (stk)
            prefijo = QStringLiteral(",STK_MA_ARTICULOS.");
        else if (Igual(tabla, QStringLiteral("V_MA_ARTICULOS")))
            prefijo = QStringLiteral(",V_MA_ARTICULOS.");
        if (!prefijo.isEmpty()) {
            lista = platform::gUtilidades->TextoCampoFijo(lista);
            if (lista.endsWith(QLatin1Char('|'))) lista.chop(1);
            lista = vb::Trim(lista.replace(QLatin1Char('|'), prefijo));
        } else {
            lista = vb::Trim(lista.replace(QLatin1Char('|'), QLatin1Char(',')));
        }
        if (lista.startsWith(QLatin1Char(','))) lista.remove(0, 1);
        if (lista.endsWith(QLatin1Char(','))) lista.chop(1);
        Campos = lista;
        const int coma = lista.indexOf(QLatin1Char(','));
        CampoBusqueda = coma < 0 ? lista : lista.left(coma);
    };
    if (HayDefiniciones()) {
        RecorrerDefiniciones([&](const MascaraConsulta& m) {
            const QString nombre = SinNulos(m.Tabla);
            if (Igual(nombre, tabla)) {
                armar(m);
                return true;
            }
            if (stk && Igual(nombre, QStringLiteral("V_MA_ARTICULOS"))) {
                armar(m);
                Campos += gConsultas->gMostrarStockEnConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                                               : QStringLiteral(",Deposito");
                return true;
            }
            return false;
        });
    }
    if (vb::Trim(Campos).isEmpty()) Campos = QStringLiteral("*");
}

namespace {

// What every table rule works from: the caller's values, the driver, and what the call gave the
// driver. A call that opens no lookup takes back the settings it gave the driver, which only a
// lookup consumes, so that the next caller's lookup does not inherit them.
struct Consulta {
    Lib_ClsCons3& c;
    QString& Texto;
    QString& Valor;
    QString& Valor2;
    QString& Valor3;
    QString& Valor4;
    const QString tabla;  // the caller's table, trimmed
    QString condicion;    // the caller's condition after the definition's filter
    const QString n;      // the row limit
    const bool buscarCodigo;
    const bool conImagen;
    const qsizetype columnas;  // the driver's returned columns before the call
    bool abrio = false;

    ~Consulta()
    {
        if (abrio) return;
        c.CampoDevuelto.clear();
        while (c.CmpsDevueltos.size() > columnas) c.CmpsDevueltos.removeLast();
    }

    bool conTexto() const { return !Texto.isEmpty(); }
    QString y() const { return vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" AND "); }
    QString donde() const { return vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" WHERE "); }
    QString top(const QString& campos) const
    {
        return QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos;
    }
    void Abrir(const QString& sentencia, QStringList* devueltas)
    {
        abrio = true;
        c.ConsultaSearch(sentencia, devueltas, QString(), nullptr, QString(), QString(), false);
    }
    void Devolver() { Valor = vb::Trim(vb::CStr(c.ValorDevuelto)); }
};

// The fields a definition record chooses ("*" for none), and the one searched.
struct Campos {
    QString lista;
    QString busqueda;
};

Campos CamposDe(const QString& definicion)
{
    Campos f;
    CamposConsultaArticulos(definicion, f.lista, f.busqueda);
    return f;
}

// Warns that the definition record chose no fields: the lookup ends there.
bool SinCamposElegidos(const Campos& f, const char* consulta)
{
    if (vb::Trim(f.lista) != QLatin1String("*")) return false;
    Aviso(SinCampos(consulta));
    return true;
}

// The text around the table in a rule's statement, kept as each rule has always written it
// (blanks included): before and after the table with a typed text (up to the searched field),
// then without one (up to the condition).
struct Forma {
    const char* antesConTexto;
    const char* despuesConTexto;
    const char* antesSinTexto;
    const char* despuesSinTexto;
};
constexpr Forma kFormaPorNombre{" FROM ", "  with(nolock) WHERE ", " FROM ", "  with(nolock) "};
constexpr Forma kFormaPorCodigo{" FROM ", "  with(nolock)   WHERE ", " FROM ", "  with(nolock) "};
constexpr Forma kFormaLibre{" FROM ", " with(nolock)    WHERE ", " FROM ", " with(nolock)  "};
constexpr Forma kFormaTropa{", id FROM ", "  with(nolock) WHERE ", ",id FROM ", "  with(nolock) "};

// Opens the lookup of `f` over `desde`, searching the typed text anywhere in the searched field,
// and hands back the picked value. False, opening nothing, when `desde` is not a plain name.
bool Buscar(Consulta& q, const QString& desde, const Campos& f, const Forma& forma,
            QStringList* devueltas = nullptr)
{
    if (!db::DB_Dll::IsPlainSqlName(desde)) return false;
    QString sentencia;
    if (q.conTexto())
        sentencia = q.top(f.lista) + QLatin1String(forma.antesConTexto) + desde +
                    QLatin1String(forma.despuesConTexto) + f.busqueda + QStringLiteral(" LIKE ") +
                    Contiene(vb::Trim(q.Texto)) + q.y() + q.condicion;
    else
        sentencia = q.top(f.lista) + QLatin1String(forma.antesSinTexto) + desde +
                    QLatin1String(forma.despuesSinTexto) + q.donde() + q.condicion;
    q.Abrir(sentencia, devueltas);
    q.Devolver();
    return true;
}

// Customers still active, by name or by document number; with no fields chosen, the whole table.
void ConsultaClientes(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("CODIGO");
    const Campos f = CamposDe(QStringLiteral("VT_CLIENTES"));
    q.condicion = vb::Trim(q.condicion).isEmpty() ? QStringLiteral("Dada_De_Baja = 0")
                                                  : q.condicion + QStringLiteral(" and Dada_De_Baja = 0");
    if (SinCamposElegidos(f, "Clientes")) {
        q.Abrir(q.top(QStringLiteral("*")) + QStringLiteral(" FROM VT_CLIENTES  with(nolock) "), nullptr);
        return;
    }
    if (!q.conTexto()) {
        Buscar(q, q.tabla, f, kFormaLibre);
        return;
    }
    if (!db::DB_Dll::IsPlainSqlName(q.tabla)) return;
    const QString x = Contiene(vb::Trim(q.Texto));
    q.Abrir(q.top(f.lista) + QStringLiteral(" FROM ") + q.tabla + QStringLiteral(" with(nolock)  WHERE (") +
                f.busqueda + QStringLiteral(" LIKE ") + x + QStringLiteral(" OR NUMERO_DOCUMENTO LIKE ") + x +
                QStringLiteral(") ") + q.y() + q.condicion,
            nullptr);
    q.Devolver();
}

// Suppliers, only the active ones unless the caller names a condition.
void ConsultaProveedores(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("CODIGO");
    const QString tabla = QStringLiteral("VT_PROVEEDORES");
    const Campos f = CamposDe(tabla);
    if (vb::Trim(q.condicion).isEmpty()) q.condicion = QStringLiteral("Dada_De_Baja = 0");
    if (!SinCamposElegidos(f, "Proveedores")) Buscar(q, tabla, f, kFormaPorNombre);
}

void ConsultaContactos(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("idContacto");
    const QString tabla = QStringLiteral("MA_CONTACTOS");
    const Campos f = CamposDe(tabla);
    if (!SinCamposElegidos(f, "Contactos")) Buscar(q, tabla, f, kFormaPorNombre);
}

void ConsultaCuentas(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("CODIGO");
    const Campos f = CamposDe(q.tabla);
    if (!SinCamposElegidos(f, "Proveedores")) Buscar(q, q.tabla, f, kFormaPorCodigo);
}

// Streets and localities need no definition record: without one they show their own fields.
void ConsultaCalles(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("STREET");
    Campos f = CamposDe(q.tabla);
    if (f.busqueda.isEmpty()) f.busqueda = QStringLiteral(" STREET ");
    if (vb::Trim(f.lista).isEmpty() || vb::Trim(f.lista) == QLatin1String("*"))
        f.lista = QStringLiteral(" STREET ");
    Buscar(q, q.tabla, f, kFormaPorCodigo);
}

void ConsultaLocalidades(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("LOCALIDAD");
    Campos f = CamposDe(q.tabla);
    if (f.busqueda.isEmpty()) f.busqueda = QStringLiteral(" LOCALIDAD ");
    if (vb::Trim(f.lista).isEmpty() || vb::Trim(f.lista) == QLatin1String("*"))
        f.lista = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
    Buscar(q, q.tabla, f, kFormaPorCodigo);
}

void ConsultaEmail(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("EVENTO");
    const QString tabla = QStringLiteral("V_MA_EMAIL");
    Campos f = CamposDe(tabla);
    if (f.lista == QLatin1String("*")) f.lista = QStringLiteral("Evento");
    if (f.busqueda.isEmpty()) f.busqueda = QStringLiteral("Evento");
    if (!SinCamposElegidos(f, "E-MAIL")) Buscar(q, tabla, f, kFormaPorNombre);
}

// Cattle herds by their document number; the picked row's id comes back in `Valor2`.
void ConsultaTropa(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("DTE");
    q.c.CmpsDevueltos << QStringLiteral("DTE") << QStringLiteral("id");
    Campos f = CamposDe(QStringLiteral("V_MV_TROPA"));
    f.busqueda = QStringLiteral("DTe");
    if (SinCamposElegidos(f, "Tropas") || !Buscar(q, q.tabla, f, kFormaTropa, &q.c.CmpsDevueltos)) return;
    q.Valor2 = q.c.Valores && q.c.Valores->size() > 1 ? q.c.Valores->at(1) : QString();
}

void ConsultaTecnicos(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("IDTECNICO");
    const Campos f = CamposDe(q.tabla);
    if (!SinCamposElegidos(f, "Proveedores")) Buscar(q, q.tabla, f, kFormaLibre);
}

// Any other table with a definition record: its searched field is the value handed back.
void ConsultaOtra(Consulta& q)
{
    const Campos f = CamposDe(q.tabla);
    q.c.CampoDevuelto = f.busqueda;
    if (!SinCamposElegidos(f, "Proveedores")) Buscar(q, q.tabla, f, kFormaLibre);
}

// Shipping recipients by name; the picked Id splits into customer, code and branch.
void ConsultaDestinatarios(Consulta& q)
{
    q.c.CampoDevuelto = QStringLiteral("ID");
    const QString cabeza =
        QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
    QString sentencia;
    if (q.conTexto())
        sentencia = cabeza + QStringLiteral("WHERE Nombre LIKE ") + Contiene(vb::Trim(q.Texto)) +
                    QStringLiteral("  ") + q.y() + q.condicion;
    else
        sentencia = cabeza + q.donde() + q.condicion;
    q.Abrir(sentencia, &q.c.CmpsDevueltos);
    const QString id = vb::CStr(q.c.ValorDevuelto);
    q.Valor = vb::Trim(id);
    if (!q.Valor.isEmpty()) {
        q.Valor = vb::Trim(id.mid(4, 16));
        q.Valor2 = vb::Trim(id.mid(20, 6));
        q.Valor4 = vb::Trim(id.left(4));
        q.Valor3.clear();
    }
}

// The field list of the article lookup, with the picture column when the lookup shows one and
// the prices of the list that the condition names.
QString CamposArticulos(const Consulta& q, QString& busqueda)
{
    QString campos;
    CamposConsultaArticulos(q.tabla, campos, busqueda);
    if (q.conImagen) {
        campos += campos.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
                      ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                      : QStringLiteral(",RutaImagen ");
    }
    if (q.condicion.contains(QLatin1String("idlista"), Qt::CaseInsensitive)) {
        campos = vb::Trim(campos.replace(QLatin1String("STK_MA_ARTICULOS.PRECIO"),
                                         QLatin1String("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive));
        campos = vb::Trim(campos.replace(QLatin1String("V_MA_ARTICULOS.PRECIO"),
                                         QLatin1String("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive));
    }
    return campos;
}

// Articles by the start of their code or description, or anywhere in it when the setting says
// so; the price list is joined when the condition names one.
void ConsultaArticulos(Consulta& q)
{
    if (q.c.gExigeClaveConsultaLike && vb::Trim(q.Texto).isEmpty()) {
        Aviso(QStringLiteral("Atención, por la gran cantidad de Artículos existentes al consultar se debe "
                             "ingresar al menos parte de la clave..."),
              vb::vbQuestion);
        return;
    }
    if (!db::DB_Dll::IsPlainSqlName(q.tabla)) return;
    q.c.CampoDevuelto = QStringLiteral("IDARTICULO");
    const QString join = q.condicion.contains(QLatin1String("idlista"), Qt::CaseInsensitive)
                             ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + q.tabla +
                                   QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ")
                             : QString();
    const bool porCodigo = q.conTexto() && q.buscarCodigo;
    if (porCodigo) q.condicion = QStringLiteral("SUSPENDIDO = 0");
    QString busqueda;
    const QString campos = CamposArticulos(q, busqueda);
    const bool like =
        Igual(db::CurrentDbHooks().cfg(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("DATOS")),
              QStringLiteral("SI"));
    // With the price list joined, a bare IdArticulo would name a column of both tables and
    // the server would refuse the statement: the code is then the article table's.
    if (porCodigo)
        busqueda = join.isEmpty() ? QStringLiteral("IdArticulo") : q.tabla + QStringLiteral(".IdArticulo");
    else if (q.conTexto() && like)
        q.Texto.replace(QLatin1Char(' '), QLatin1Char('%'));
    const QString x = vb::Trim(q.Texto);
    QString sentencia;
    if (q.conTexto() && like) {
        sentencia = q.top(campos) + QStringLiteral(" FROM ") + q.tabla + QStringLiteral(" with(nolock)  ") +
                    join + QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE ") + Contiene(x) +
                    QLatin1Char(' ') + q.y() + q.condicion;
    } else if (q.conTexto()) {
        sentencia = q.top(campos) + QStringLiteral(" FROM ") + q.tabla + QStringLiteral("  with(nolock) ") +
                    join + QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE ") +
                    db::DB_Dll::SQLValue(QString(x + QLatin1Char('%'))) + QLatin1Char(' ') + q.y() +
                    q.condicion;
    } else {
        const QString w = vb::Trim(q.condicion).isEmpty() ? QString() : QStringLiteral(" where ");
        sentencia = q.top(campos) + QStringLiteral(" FROM ") + q.tabla + QStringLiteral("  with(nolock) ") +
                    join + w + q.condicion;
    }
    q.Abrir(sentencia, &q.c.CmpsDevueltos);
    q.Devolver();
}

// The rule of each table the lookups know by name; any other table has the definition's.
using Regla = void (*)(Consulta&);

Regla ReglaDe(const QString& nombre)
{
    struct Entrada {
        const char* tabla;
        Regla regla;
    };
    static const Entrada entradas[] = {
        {"VT_CLIENTES", ConsultaClientes},
        {"VT_CLIENTESvs", ConsultaClientes},
        {"VT_PROVEEDORES", ConsultaProveedores},
        {"V_MA_ARTICULOS", ConsultaArticulos},
        {"MA_CONTACTOS", ConsultaContactos},
        {"MA_CUENTAS", ConsultaCuentas},
        {"VT_MAPINFO_CALLES", ConsultaCalles},
        {"MAPINFO_LOCALIDADES", ConsultaLocalidades},
        {"MA_DESTINATARIOS", ConsultaDestinatarios},
        {"V_MA_EMAIL", ConsultaEmail},
        {"V_MV_TROPA", ConsultaTropa},
        {"V_TA_TECNICOS", ConsultaTecnicos},
    };
    for (const Entrada& e : entradas)
        if (Igual(nombre, QLatin1String(e.tabla))) return e.regla;
    return ConsultaOtra;
}

// The caller's condition with the filter of the table's definition record in front; a table
// with no record gets its cattle-herd definitions first when it is one of those.
QString CondicionConFiltro(const QString& nombre, const QString& condicion)
{
    if (!HayDefiniciones()) return condicion;
    std::optional<QString> filtro = FiltroDefinicion(nombre);
    if (!filtro) {
        DefinirConsultasTropa(nombre);
        filtro = FiltroDefinicion(nombre);
    }
    if (!filtro) return condicion;
    if (vb::Trim(condicion).isEmpty()) return *filtro;
    if (filtro->isEmpty()) return condicion;
    return *filtro + QStringLiteral(" and ") + condicion;
}

}  // namespace

void SubConsultaLike(QString& Tabla, QString& Texto, QString& Valor, qint16 /*SinUso*/, bool BuscarCodigo,
                     const QString& Condicion, QString& Valor2, QString& Valor3, QString& Valor4)
{
    const QString tablaLlamador = Tabla;
    // Whatever way the call ends, the caller gets its own table name back.
    struct Restaurar {
        QString& tabla;
        const QString valor;
        ~Restaurar() { tabla = valor; }
    } restaurar{Tabla, tablaLlamador};

    const bool conImagen =
        Igual(db::CurrentDbHooks().cfg(QStringLiteral("ConsultaArticuloConImagen"), QStringLiteral("DATOS")),
              QStringLiteral("SI"));
    const QString n = QString::number(
        LimiteConsulta(db::CurrentDbHooks().cfg(QStringLiteral("TopConsArt"), QStringLiteral("DATOS"))));
    const QString nombre =
        Igual(vb::Trim(Tabla), QStringLiteral("STK_MA_ARTICULOS")) ? QStringLiteral("V_MA_ARTICULOS") : Tabla;

    Lib_ClsCons3& c = *gConsultas;
    if ((!c.gTituloClientes.isEmpty() && Igual(Texto, c.gTituloClientes)) ||
        (!c.gTituloProveedores.isEmpty() && Igual(Texto, c.gTituloProveedores)))
        Texto.clear();

    // The table the statement names is the caller's, trimmed; a rule's own name in another case
    // keeps the caller's case, and a name the definitions gave for any other table is checked.
    Consulta q{.c = c,
               .Texto = Texto,
               .Valor = Valor,
               .Valor2 = Valor2,
               .Valor3 = Valor3,
               .Valor4 = Valor4,
               .tabla = vb::Trim(Tabla),
               .condicion = CondicionConFiltro(nombre, Condicion),
               .n = n,
               .buscarCodigo = BuscarCodigo,
               .conImagen = conImagen,
               .columnas = c.CmpsDevueltos.size()};
    ReglaDe(nombre)(q);
}

}  // namespace lookup
