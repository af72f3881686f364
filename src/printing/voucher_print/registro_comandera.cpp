/*
 * Reads the kitchen-printer assignment file in one pass, cuts it into fixed 910-byte records and
 * picks the record for this workstation. DesdeBytes fills each record's string members through the
 * kCampos offset table. RegistrosComandera splits a whole file into records, and IndiceComandera
 * searches them. ObtenerComandera chains these steps and copies the result into the shared
 * gComandera, which callers read after the lookup. The accessors strip padding through the suite
 * utilities before comparing or printing.
 */
#include "printing/voucher_print/registro_comandera.h"

#include <QFile>

#include "platform/runtime/app_info.h"
#include "platform/runtime/file_open.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"

namespace printing {

// Shared by every caller. ObtenerComandera overwrites it on a match, and also with the last record
// when the file has records but none matches.
RegistroComandera gComandera;

namespace {

constexpr char kArchivo[] = "Comanderas.cfg";

// Offset and width of each field, in record order.
struct Campo {
    // A pointer to member, so that one loop over kCampos can fill every field of a record.
    QString RegistroComandera::*miembro;
    int inicio;
    int ancho;
};
// Offsets are cumulative: each inicio is the previous inicio plus its ancho. For example, Nombre
// starts at 0 + 254 = 254 and Puerto at 254 + 150 = 404.
constexpr Campo kCampos[] = {
    {&RegistroComandera::Puesto, 0, 254},
    {&RegistroComandera::Nombre, 254, 150},
    {&RegistroComandera::Puerto, 404, 5},
    {&RegistroComandera::Reservado1, 409, 2},
    {&RegistroComandera::ImprimeLinea1, 411, 1},
    {&RegistroComandera::TextoLinea1, 412, 150},
    {&RegistroComandera::ImprimeLinea2, 562, 1},
    {&RegistroComandera::TextoLinea2, 563, 150},
    {&RegistroComandera::ImprimeComprobante, 713, 1},
    {&RegistroComandera::ImprimeCliente, 714, 1},
    {&RegistroComandera::ImprimePie, 715, 1},
    {&RegistroComandera::TextoPie, 716, 150},
    {&RegistroComandera::Reservado2, 866, 1},
    {&RegistroComandera::Reservado3, 867, 20},
    {&RegistroComandera::Reservado4, 887, 20},
    {&RegistroComandera::DetalleSeparado, 907, 1},
    {&RegistroComandera::Reservado5, 908, 2},
};
// The last field ends at 908 + 2 = 910, so a width change that breaks the record length stops the
// build.
static_assert(kCampos[16].inicio + kCampos[16].ancho == RegistroComandera::kLargo);

}  // namespace

RegistroComandera RegistroComandera::DesdeBytes(const QByteArray& bytes)
{
    RegistroComandera r;
    // Each field is decoded on its own. mid past the end of a short input gives a shorter or empty
    // slice, which leaves that field short or empty.
    for (const Campo& c : kCampos) r.*(c.miembro) = platform::FromAnsi(bytes.mid(c.inicio, c.ancho));
    return r;
}

QString RegistroComandera::SinRelleno(const QString& field)
{
    return platform::gUtilidades->TextoCampoFijo(field);
}

bool RegistroComandera::Marcado(const QString& flag)
{
    return SinRelleno(flag).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

QString RegistroComandera::Texto(const QString& field)
{
    return vb::Trim(SinRelleno(field));
}

std::vector<RegistroComandera> RegistrosComandera(const QByteArray& contenido)
{
    std::vector<RegistroComandera> registros;
    // Integer division: a 1900-byte file gives 2 records and its last 80 bytes are ignored.
    const qsizetype cantidad = contenido.size() / RegistroComandera::kLargo;
    registros.reserve(size_t(cantidad));
    for (qsizetype i = 0; i < cantidad; ++i)
        registros.push_back(RegistroComandera::DesdeBytes(
            contenido.mid(i * RegistroComandera::kLargo, RegistroComandera::kLargo)));
    return registros;
}

int IndiceComandera(const std::vector<RegistroComandera>& registros, const QString& clave,
                    const QString& nombre)
{
    // Only the searched key is trimmed; each record's Puesto only loses its padding before the
    // case-insensitive compare.
    const QString puesto = vb::Trim(clave);
    for (size_t i = 0; i < registros.size(); ++i) {
        const RegistroComandera& r = registros[i];
        if (RegistroComandera::SinRelleno(r.Puesto).compare(puesto, Qt::CaseInsensitive) != 0) continue;
        const QString nombreRegistro = RegistroComandera::SinRelleno(r.Nombre);
        // A blank printer name is skipped even when nombre is empty, so an empty nombre takes the
        // workstation's first named printer.
        if (nombreRegistro.isEmpty()) continue;
        if (nombre.isEmpty() || nombreRegistro.compare(nombre, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

namespace ModGlobal {

QString ArchivoComanderas()
{
    return platform::ProgramFile(QLatin1String(kArchivo));
}

void ObtenerComandera(bool& Encontrada, const QString& Nombre)
{
    QFile archivo(ArchivoComanderas());
    // On a missing file, and also when the file cannot be opened, Encontrada and gComandera are
    // left as they were.
    if (!archivo.exists()) {
        // The suite's record access leaves an empty file behind; a folder that refuses it (read
        // only, say) just means no printer is assigned.
        if (platform::OpenWithoutFollowingLinks(archivo, QIODevice::WriteOnly | QIODevice::NewOnly))
            archivo.close();
        return;
    }
    if (!archivo.open(QIODevice::ReadOnly)) return;
    const std::vector<RegistroComandera> registros = RegistrosComandera(archivo.readAll());
    archivo.close();

    // Built in the same "machine|identity" shape that the Puesto field stores.
    const QString clave =
        platform::gInfoEquipo->NombreMaquina() + QLatin1Char('|') + platform::gInfoEquipo->Identidad();
    const int indice = IndiceComandera(registros, clave, Nombre);
    if (indice >= 0) {
        gComandera = registros[size_t(indice)];
        Encontrada = true;
    } else if (!registros.empty()) {
        // What the record-by-record read leaves behind without a match.
        gComandera = registros.back();
    }
}

}  // namespace ModGlobal

}  // namespace printing
