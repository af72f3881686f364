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

enum class Regla {
    Clientes,
    Proveedores,
    Articulos,
    Contactos,
    Cuentas,
    Calles,
    Localidades,
    Destinatarios,
    Email,
    Tropa,
    Tecnicos,
    Otra
};

Regla ReglaDe(const QString& nombre)
{
    struct Entrada {
        const char* tabla;
        Regla regla;
    };
    static const Entrada entradas[] = {
        {"VT_CLIENTES", Regla::Clientes},
        {"VT_CLIENTESvs", Regla::Clientes},
        {"VT_PROVEEDORES", Regla::Proveedores},
        {"V_MA_ARTICULOS", Regla::Articulos},
        {"MA_CONTACTOS", Regla::Contactos},
        {"MA_CUENTAS", Regla::Cuentas},
        {"VT_MAPINFO_CALLES", Regla::Calles},
        {"MAPINFO_LOCALIDADES", Regla::Localidades},
        {"MA_DESTINATARIOS", Regla::Destinatarios},
        {"V_MA_EMAIL", Regla::Email},
        {"V_MV_TROPA", Regla::Tropa},
        {"V_TA_TECNICOS", Regla::Tecnicos},
    };
    for (const Entrada& e : entradas)
        if (Igual(nombre, QLatin1String(e.tabla))) return e.regla;
    return Regla::Otra;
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
    QString condicion = Condicion;
    const QString nombre =
        Igual(vb::Trim(Tabla), QStringLiteral("STK_MA_ARTICULOS")) ? QStringLiteral("V_MA_ARTICULOS") : Tabla;

    Lib_ClsCons3& c = *gConsultas;
    if ((!c.gTituloClientes.isEmpty() && Igual(Texto, c.gTituloClientes)) ||
        (!c.gTituloProveedores.isEmpty() && Igual(Texto, c.gTituloProveedores)))
        Texto.clear();

    if (HayDefiniciones()) {
        std::optional<QString> filtro = FiltroDefinicion(nombre);
        if (!filtro) {
            DefinirConsultasTropa(nombre);
            filtro = FiltroDefinicion(nombre);
        }
        if (filtro) {
            if (vb::Trim(condicion).isEmpty())
                condicion = *filtro;
            else if (!filtro->isEmpty())
                condicion = *filtro + QStringLiteral(" and ") + condicion;
        }
    }

    const Regla regla = ReglaDe(nombre);
    const bool conTexto = !Texto.isEmpty();
    QString campos;
    QString busqueda;
    // The table the statement names: a rule's own name, or the caller's when it is that rule's
    // name in another case; a name the definitions gave for any other table is checked.
    const QString tabla = vb::Trim(Tabla);

    auto condicionY = [&] { return vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" AND "); };
    auto donde = [&] { return vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" WHERE "); };
    // A call that opens no lookup takes back the settings it gave the driver, which only a
    // lookup consumes, so that the next caller's lookup does not inherit them.
    struct Deshacer {
        Lib_ClsCons3& c;
        bool abrio = false;
        qsizetype columnas;
        ~Deshacer()
        {
            if (abrio) return;
            c.CampoDevuelto.clear();
            while (c.CmpsDevueltos.size() > columnas) c.CmpsDevueltos.removeLast();
        }
    } deshacer{c, false, c.CmpsDevueltos.size()};
    auto buscar = [&](const QString& sentencia, QStringList* columnas) {
        deshacer.abrio = true;
        c.ConsultaSearch(sentencia, columnas, QString(), nullptr, QString(), QString(), false);
    };

    if (regla == Regla::Articulos) {
        if (c.gExigeClaveConsultaLike && vb::Trim(Texto).isEmpty()) {
            Aviso(
                QStringLiteral("Atención, por la gran cantidad de Artículos existentes al consultar se debe "
                               "ingresar al menos parte de la clave..."),
                vb::vbQuestion);
            return;
        }
        if (!db::DB_Dll::IsPlainSqlName(tabla)) return;
        c.CampoDevuelto = QStringLiteral("IDARTICULO");
        const QString join = condicion.contains(QLatin1String("idlista"), Qt::CaseInsensitive)
                                 ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + tabla +
                                       QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ")
                                 : QString();
        if (conTexto && BuscarCodigo) condicion = QStringLiteral("SUSPENDIDO = 0");
        CamposConsultaArticulos(tabla, campos, busqueda);
        if (conImagen) {
            campos += campos.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
                          ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                          : QStringLiteral(",RutaImagen ");
        }
        if (condicion.contains(QLatin1String("idlista"), Qt::CaseInsensitive)) {
            campos = vb::Trim(campos.replace(QLatin1String("STK_MA_ARTICULOS.PRECIO"),
                                             QLatin1String("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive));
            campos = vb::Trim(campos.replace(QLatin1String("V_MA_ARTICULOS.PRECIO"),
                                             QLatin1String("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive));
        }
        const bool like =
            Igual(db::CurrentDbHooks().cfg(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("DATOS")),
                  QStringLiteral("SI"));
        // With the price list joined, a bare IdArticulo would name a column of both tables and
        // the server would refuse the statement: the code is then the article table's.
        if (conTexto && BuscarCodigo)
            busqueda = join.isEmpty() ? QStringLiteral("IdArticulo") : tabla + QStringLiteral(".IdArticulo");
        else if (conTexto && like)
            Texto.replace(QLatin1Char(' '), QLatin1Char('%'));
        const QString x = vb::Trim(Texto);
        QString sentencia;
        if (conTexto && like) {
            sentencia = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos +
                        QStringLiteral(" FROM ") + tabla + QStringLiteral(" with(nolock)  ") + join +
                        QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE ") + Contiene(x) +
                        QLatin1Char(' ') + condicionY() + condicion;
        } else if (conTexto) {
            sentencia = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos +
                        QStringLiteral(" FROM ") + tabla + QStringLiteral("  with(nolock) ") + join +
                        QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE ") +
                        db::DB_Dll::SQLValue(QString(x + QLatin1Char('%'))) + QLatin1Char(' ') +
                        condicionY() + condicion;
        } else {
            const QString w = vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" where ");
            sentencia = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos +
                        QStringLiteral(" FROM ") + tabla + QStringLiteral("  with(nolock) ") + join + w +
                        condicion;
        }
        buscar(sentencia, &c.CmpsDevueltos);
        Valor = vb::Trim(vb::CStr(c.ValorDevuelto));
        return;
    }

    if (regla == Regla::Destinatarios) {
        c.CampoDevuelto = QStringLiteral("ID");
        const QString cabeza = QStringLiteral(
            "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
        QString sentencia;
        if (conTexto)
            sentencia = cabeza + QStringLiteral("WHERE Nombre LIKE ") + Contiene(vb::Trim(Texto)) +
                        QStringLiteral("  ") + condicionY() + condicion;
        else
            sentencia = cabeza + donde() + condicion;
        buscar(sentencia, &c.CmpsDevueltos);
        const QString id = vb::CStr(c.ValorDevuelto);
        Valor = vb::Trim(id);
        if (!Valor.isEmpty()) {
            Valor = vb::Trim(id.mid(4, 16));
            Valor2 = vb::Trim(id.mid(20, 6));
            Valor4 = vb::Trim(id.left(4));
            Valor3.clear();
        }
        return;
    }

    // The rules that take their fields from the definition record.
    QString definicion = tabla;
    QString desde = tabla;
    QString sinCampos = SinCampos("Proveedores");
    switch (regla) {
        case Regla::Clientes:
            c.CampoDevuelto = QStringLiteral("CODIGO");
            definicion = QStringLiteral("VT_CLIENTES");
            sinCampos = SinCampos("Clientes");
            break;
        case Regla::Proveedores:
            c.CampoDevuelto = QStringLiteral("CODIGO");
            definicion = desde = QStringLiteral("VT_PROVEEDORES");
            break;
        case Regla::Contactos:
            c.CampoDevuelto = QStringLiteral("idContacto");
            definicion = desde = QStringLiteral("MA_CONTACTOS");
            sinCampos = SinCampos("Contactos");
            break;
        case Regla::Cuentas:
            c.CampoDevuelto = QStringLiteral("CODIGO");
            break;
        case Regla::Calles:
            c.CampoDevuelto = QStringLiteral("STREET");
            sinCampos.clear();
            break;
        case Regla::Localidades:
            c.CampoDevuelto = QStringLiteral("LOCALIDAD");
            sinCampos.clear();
            break;
        case Regla::Email:
            c.CampoDevuelto = QStringLiteral("EVENTO");
            definicion = desde = QStringLiteral("V_MA_EMAIL");
            sinCampos = SinCampos("E-MAIL");
            break;
        case Regla::Tropa:
            c.CampoDevuelto = QStringLiteral("DTE");
            definicion = QStringLiteral("V_MV_TROPA");
            sinCampos = SinCampos("Tropas");
            c.CmpsDevueltos << QStringLiteral("DTE") << QStringLiteral("id");
            break;
        case Regla::Tecnicos:
            c.CampoDevuelto = QStringLiteral("IDTECNICO");
            break;
        default:
            break;
    }
    CamposConsultaArticulos(definicion, campos, busqueda);
    switch (regla) {
        case Regla::Calles:
            if (busqueda.isEmpty()) busqueda = QStringLiteral(" STREET ");
            if (vb::Trim(campos).isEmpty() || vb::Trim(campos) == QLatin1String("*"))
                campos = QStringLiteral(" STREET ");
            break;
        case Regla::Localidades:
            if (busqueda.isEmpty()) busqueda = QStringLiteral(" LOCALIDAD ");
            if (vb::Trim(campos).isEmpty() || vb::Trim(campos) == QLatin1String("*"))
                campos = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
            break;
        case Regla::Email:
            if (campos == QLatin1String("*")) campos = QStringLiteral("Evento");
            if (busqueda.isEmpty()) busqueda = QStringLiteral("Evento");
            break;
        case Regla::Tropa:
            busqueda = QStringLiteral("DTe");
            break;
        case Regla::Otra:
            c.CampoDevuelto = busqueda;
            break;
        default:
            break;
    }
    if (regla == Regla::Clientes) {
        condicion = vb::Trim(condicion).isEmpty() ? QStringLiteral("Dada_De_Baja = 0")
                                                  : condicion + QStringLiteral(" and Dada_De_Baja = 0");
    } else if (regla == Regla::Proveedores && vb::Trim(condicion).isEmpty()) {
        condicion = QStringLiteral("Dada_De_Baja = 0");
    }

    if (!sinCampos.isEmpty() && vb::Trim(campos) == QLatin1String("*")) {
        Aviso(sinCampos);
        if (regla == Regla::Clientes) {
            buscar(QStringLiteral("SELECT top ") + n + QStringLiteral(" * FROM VT_CLIENTES  with(nolock) "),
                   nullptr);
        }
        return;
    }
    if (!db::DB_Dll::IsPlainSqlName(desde)) return;

    const QString x = vb::Trim(Texto);
    const QString top = QStringLiteral("SELECT top ") + n + QLatin1Char(' ') + campos;
    // The statements differ only in the text between the table and the search (kept as each
    // has always been written, blanks included) and in Tropa's extra column.
    auto conLike = [&](const QString& trasCampos, const QString& hastaWhere) -> QString {
        return top + trasCampos + desde + hastaWhere + busqueda + QStringLiteral(" LIKE ") + Contiene(x) +
               condicionY() + condicion;
    };
    auto sinLike = [&](const QString& trasCampos, const QString& hastaWhere) -> QString {
        return top + trasCampos + desde + hastaWhere + donde() + condicion;
    };
    QString sentencia;
    switch (regla) {
        case Regla::Clientes:
            if (conTexto)
                sentencia = top + QStringLiteral(" FROM ") + desde +
                            QStringLiteral(" with(nolock)  WHERE (") + busqueda + QStringLiteral(" LIKE ") +
                            Contiene(x) + QStringLiteral(" OR NUMERO_DOCUMENTO LIKE ") + Contiene(x) +
                            QStringLiteral(") ") + condicionY() + condicion;
            else
                sentencia = sinLike(QStringLiteral(" FROM "), QStringLiteral(" with(nolock)  "));
            break;
        case Regla::Proveedores:
        case Regla::Contactos:
        case Regla::Email:
            sentencia = conTexto ? conLike(QStringLiteral(" FROM "), QStringLiteral("  with(nolock) WHERE "))
                                 : sinLike(QStringLiteral(" FROM "), QStringLiteral("  with(nolock) "));
            break;
        case Regla::Cuentas:
        case Regla::Calles:
        case Regla::Localidades:
            sentencia = conTexto
                            ? conLike(QStringLiteral(" FROM "), QStringLiteral("  with(nolock)   WHERE "))
                            : sinLike(QStringLiteral(" FROM "), QStringLiteral("  with(nolock) "));
            break;
        case Regla::Tropa:
            sentencia = conTexto
                            ? conLike(QStringLiteral(", id FROM "), QStringLiteral("  with(nolock) WHERE "))
                            : sinLike(QStringLiteral(",id FROM "), QStringLiteral("  with(nolock) "));
            break;
        default:
            sentencia = conTexto
                            ? conLike(QStringLiteral(" FROM "), QStringLiteral(" with(nolock)    WHERE "))
                            : sinLike(QStringLiteral(" FROM "), QStringLiteral(" with(nolock)  "));
            break;
    }
    const bool conColumnas = regla == Regla::Tropa;
    buscar(sentencia, conColumnas ? &c.CmpsDevueltos : nullptr);
    Valor = vb::Trim(vb::CStr(c.ValorDevuelto));
    if (regla == Regla::Tropa) Valor2 = c.Valores && c.Valores->size() > 1 ? c.Valores->at(1) : QString();
}

}  // namespace lookup
