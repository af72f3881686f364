// The suite's INI reader.
//  - Any file: the sections are listed and every key of every listed section is read without a
//    fault.
//  - A file written from sections, keys and values (any characters of the code page; junk lines
//    and repeated names among them): every read gives what the private-profile rules say: the
//    first section of a name, the first key of a name in it, blanks around the value dropped,
//    one pair of enclosing quotes removed, the value cut at 1023 characters, the default for an
//    empty value or a missing key; names are matched without regard to case, also the file's.

#include <QFile>

#include "fuzz_support.h"
#include "platform/runtime/text_codec.h"
#include "platform/suite/lector_ini.h"

using namespace platform;

namespace {

const QString kDefault = QStringLiteral("<default>");

struct Entry {
    QString key, value;
};
struct Section {
    QString name;
    std::vector<Entry> entries;
};

QString Without(QString text, QStringView chars)
{
    for (QChar c : chars) text.remove(c);
    return text;
}

QString Expected(const std::vector<Section>& sections, const QString& section, const QString& key)
{
    for (const Section& s : sections) {
        if (s.name.trimmed().compare(section.trimmed(), Qt::CaseInsensitive) != 0) continue;
        for (const Entry& e : s.entries) {
            if (e.key.trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0) continue;
            QString v = e.value.trimmed();
            if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
                v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            v = v.left(1023);
            return v.isEmpty() ? kDefault : v;
        }
        return kDefault;  // only the first section of a name is read
    }
    return kDefault;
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
    const QString path = fuzz::WorkFolder() + QStringLiteral("/Fuzz.INI");
    const QString otherCase = fuzz::WorkFolder() + QStringLiteral("/fUZZ.ini");

    // Any file.
    {
        QFile f(path);
        Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file is written");
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QStringList listed = SeccionesPerfil(path);
    const QStringList lines =
        platform::FromAnsi(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
            .split(QLatin1Char('\n'));
    // Each read reads the file again: a few sections and keys are enough.
    for (const QString& s : listed.mid(0, 8)) {
        int keys = 0;
        for (const QString& line : lines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && ++keys <= 8) (void)LeerPerfilPrivado(s, line.left(eq), kDefault, path);
        }
    }

    // A file written from known sections.
    fuzz::Input in(data, size);
    std::vector<Section> sections;
    QString text;
    const char* const eol = in.pick(2) ? "\r\n" : "\n";
    const int sectionCount = in.pick(5);
    static const QString names = QStringLiteral("abcABC_ .-1");
    for (int i = 0; i < sectionCount; ++i) {
        Section s;
        // Few letters, so that names repeat and differ in case.
        s.name = in.textFrom(names, 4);
        text += QStringLiteral(" [") + s.name + QStringLiteral("] ") + QLatin1String(eol);
        const int entryCount = in.pick(5);
        for (int k = 0; k < entryCount; ++k) {
            if (in.pick(4) == 0) {
                // A junk line: no "=", not a section.
                text += Without(in.ansiText(12), u"=[\r\n") + QLatin1String(eol);
                continue;
            }
            Entry e;
            e.key = Without(in.textFrom(names, 4), u"=[");
            if (e.key.trimmed().isEmpty()) e.key = QStringLiteral("k");
            e.value = Without(in.ansiText(in.pick(8) == 0 ? 255 : 30), u"\r\n");
            if (in.pick(8) == 0) e.value = e.value.repeated(8);  // past the 1023-character cut
            text += e.key + QLatin1Char('=') + e.value + QLatin1String(eol);
            s.entries.push_back(e);
        }
        sections.push_back(s);
    }
    Check(platform::WriteAnsiFile(path, text), "the file is written");
    QStringList wantedNames;
    for (const Section& s : sections) wantedNames << s.name.trimmed();
    Check(SeccionesPerfil(otherCase) == wantedNames, "the sections are listed in file order",
          [&] { return fuzz::Visible(text); });
    for (const Section& s : sections) {
        for (const Entry& e : s.entries) {
            const QString got = LeerPerfilPrivado(s.name, e.key, kDefault, otherCase);
            const QString want = Expected(sections, s.name, e.key);
            Check(got == want, "a key reads as the private-profile rules say", [&] {
                return fuzz::Visible(text) + QStringLiteral("\nsection ") + fuzz::Visible(s.name) +
                       QStringLiteral(" key ") + fuzz::Visible(e.key) + QStringLiteral("\ngot  ") +
                       fuzz::Visible(got) + QStringLiteral("\nwant ") + fuzz::Visible(want);
            });
        }
        Check(LeerPerfilPrivado(s.name, QStringLiteral("no such key"), kDefault, path) == kDefault,
              "a missing key gives the default");
    }
    Check(
        LeerPerfilPrivado(QStringLiteral("no such section"), QStringLiteral("k"), kDefault, path) == kDefault,
        "a missing section gives the default");
    QFile::remove(path);
    Check(LeerPerfilPrivado(QStringLiteral("a"), QStringLiteral("k"), kDefault, path) == kDefault,
          "a missing file gives the default");
    return 0;
}
