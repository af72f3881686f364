// The lookup-definition file "consultas.qvt" (fixed records of 1202 bytes).
//  - Any file: a lookup ends without a fault and finds what the format says: the first whole
//    record whose table (codes 0 and 255 removed, blanks trimmed) matches without regard to case.
//  - Definitions appended to a file of any length: the file holds its whole records and then the
//    new ones, each field of each one cut or blank-padded to its width; every new record reads
//    back field by field, and a lookup of its table finds the first record of that table.

#include <QFile>

#include "fuzz_support.h"
#include "lookup/mascara_consulta.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"

using namespace lookup;

namespace {

// A field as stored: the text's bytes cut to the width or padded with blanks.
QString Stored(const QString& value, int width)
{
    return platform::FromAnsi(platform::ToAnsi(value).left(width).leftJustified(width, ' '));
}

QString Key(QString table)
{
    return vb::Trim(table.remove(QChar(0)).remove(QChar(255)));
}

// The table of the first whole record that matches, as the format defines the lookup.
std::optional<QString> FirstMatch(const QByteArray& file, const QString& table)
{
    for (qsizetype at = 0; at + kLargoMascara <= file.size(); at += kLargoMascara) {
        const QString t = platform::FromAnsi(file.mid(at + kLargoNombre, kLargoTabla));
        if (Key(t).compare(vb::Trim(table), Qt::CaseInsensitive) == 0) return t;
    }
    return std::nullopt;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void CheckLookup(const QString& path, const QByteArray& file, const QString& table)
{
    const std::optional<MascaraConsulta> got = BuscarMascara(path, table);
    const std::optional<QString> want = FirstMatch(file, table);
    fuzz::Check(got.has_value() == want.has_value() && (!got || got->Tabla == *want),
                "a lookup finds the first record of the table", [&] { return fuzz::Visible(table); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using fuzz::Check;
    const QString path = fuzz::WorkFolder() + QStringLiteral("/consultas.qvt");
    fuzz::Input in(data, size);

    // A file of any content: the input's own bytes, repeated to reach whole records.
    QByteArray start(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!start.isEmpty() && in.pick(2))
        start = start.repeated(int(kLargoMascara * 2 / start.size() + 1)).left(in.byte() * 13);
    {
        QFile f(path);
        Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(start) == start.size(),
              "the file is written");
    }
    const QString probe = in.ansiText(12);
    CheckLookup(path, start, probe);
    if (start.size() >= kLargoMascara)
        CheckLookup(path, start, platform::FromAnsi(start.mid(kLargoNombre, kLargoTabla)));

    // Definitions appended.
    std::vector<MascaraConsulta> added;
    const int count = 1 + in.pick(3);
    for (int i = 0; i < count; ++i) {
        MascaraConsulta m;
        m.Nombre = in.ansiText(in.pick(8) == 0 ? 120 : 20);
        m.Tabla = in.pick(3) == 0 && !added.empty() ? added.back().Tabla.toLower()
                                                    : in.ansiText(in.pick(8) == 0 ? 120 : 20);
        m.Campos = in.ansiText(in.pick(8) == 0 ? 255 : 30).repeated(in.pick(8) == 0 ? 3 : 1);
        m.Filtro = in.ansiText(30);
        added.push_back(m);
    }
    QString error;
    Check(AgregarMascaras(path, added, &error), "the definitions are appended", error);
    const QByteArray file = ReadAll(path);
    const qsizetype kept = start.size() / kLargoMascara * kLargoMascara;
    Check(file.size() == kept + qsizetype(added.size()) * kLargoMascara, "whole records, then the new ones",
          [&] { return QStringLiteral("%1 bytes before, %2 after").arg(start.size()).arg(file.size()); });
    Check(file.left(kept) == start.left(kept), "the whole records before stay as they were");
    for (std::size_t i = 0; i < added.size(); ++i) {
        const QByteArray record = file.mid(kept + qsizetype(i) * kLargoMascara, kLargoMascara);
        Check(record.endsWith("\r\n"), "a record ends in CR LF");
        const MascaraConsulta read = LeerRegistroMascara(record);
        const MascaraConsulta& m = added[i];
        Check(read.Nombre == Stored(m.Nombre, kLargoNombre) && read.Tabla == Stored(m.Tabla, kLargoTabla) &&
                  read.Campos == Stored(m.Campos, kLargoCampos) &&
                  read.Filtro == Stored(m.Filtro, kLargoFiltro),
              "a record reads back field by field", [&] { return fuzz::Visible(m.Tabla); });
        CheckLookup(path, file, m.Tabla);
    }
    return 0;
}
