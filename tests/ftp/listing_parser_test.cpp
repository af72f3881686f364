// Listing lines of the three forms servers write, read into find data; and the listing itself.

#include <gtest/gtest.h>

#include "ftp/dir_list.h"
#include "ftp/listing_parser.h"

using namespace ftp;

namespace {

// Each case gives a listing line and what ParseLine must return for it. The fields attributes,
// size, name and when are compared only when kind is Entry, since ReadsEntries returns early for
// Skip and Unknown.
struct LineCase {
    const char* label;
    const char* line;
    LineKind kind;
    quint32 attributes;
    qint64 size;
    const char* name;
    QDateTime when;  // invalid: not checked
};

QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}
// DOS-style cases expect local times, while Unix and MLSD cases expect fixed UTC instants, so only
// the DOS expectations follow the machine's time zone.
QDateTime Local(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

// "Now" for dates that carry a time instead of a year.
const QDateTime kNow = Utc(2024, 3, 10, 12, 0);

class ListingLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ListingLines, ReadsEntries)
{
    const LineCase& c = GetParam();
    const ParsedLine p = ParseLine(QString::fromUtf8(c.line), kNow);
    ASSERT_EQ(p.kind, c.kind);
    if (c.kind != LineKind::Entry) return;
    EXPECT_EQ(p.data.attributes, c.attributes);
    EXPECT_EQ(p.data.size, c.size);
    EXPECT_EQ(p.data.name, QString::fromUtf8(c.name));
    if (c.when.isValid()) {
        // The expected time goes through toUTC before FileTimeFromUtc, so Local and Utc
        // expectations compare the same way. All three file times must hold the one listing time.
        EXPECT_EQ(p.data.lastWriteTime, FileTimeFromUtc(c.when.toUTC()));
        EXPECT_EQ(p.data.creationTime, p.data.lastWriteTime);
        EXPECT_EQ(p.data.lastAccessTime, p.data.lastWriteTime);
    }
}

// A yearless Unix date takes kNow's year unless that would put it after kNow: Feb 29 08:15 stays
// in 2024, but Dec 24 23:59 falls back to 2023. Folders get size 0 whatever the line shows, a
// link's name stops before " -> ", and a name keeps any blanks after the single separating blank.
// DOS years 99 and 24 become 1999 and 2024, and 12:00AM is midnight. MLSD fact names ignore case,
// the name is everything after "; ", and fractional seconds are kept.
const LineCase kLines[] = {
    {"UnixFile", "-rw-r--r--   1 owner    group        510 Jan 12  2023 informe.txt", LineKind::Entry, Normal,
     510, "informe.txt", Utc(2023, 1, 12)},
    {"UnixFolder", "drwxr-xr-x   2 owner    group       4096 Feb 29 08:15 Respaldos", LineKind::Entry,
     Directory, 0, "Respaldos", Utc(2024, 2, 29, 8, 15)},
    {"UnixTimeInTheFutureIsLastYear", "-rw-r--r-- 1 o g 7 Dec 24 23:59 navidad.txt", LineKind::Entry, Normal,
     7, "navidad.txt", Utc(2023, 12, 24, 23, 59)},
    {"UnixBlanksInName", "-rw-r--r--   1 owner    group         12 Mar  1 10:00  dos  blancos .txt",
     LineKind::Entry, Normal, 12, " dos  blancos .txt", Utc(2024, 3, 1, 10, 0)},
    {"UnixOverFourGigabytes", "-rw-r--r-- 1 ftp ftp 5368709120 Jul  4  2022 disco.img", LineKind::Entry,
     Normal, 5368709120LL, "disco.img", Utc(2022, 7, 4)},
    {"UnixNoGroup", "-rw-r--r-- 1 ftp 33 Jul  4  2022 sin-grupo.txt", LineKind::Entry, Normal, 33,
     "sin-grupo.txt", Utc(2022, 7, 4)},
    {"UnixLink", "lrwxrwxrwx 1 root root 11 Jan  1  2020 actual -> version-2", LineKind::Entry, Normal, 11,
     "actual", Utc(2020, 1, 1)},
    {"UnixAclMark", "-rw-r--r--+ 1 a b 3 Jan  1  2020 acl.txt", LineKind::Entry, Normal, 3, "acl.txt",
     Utc(2020, 1, 1)},
    {"UnixDot", "drwxr-xr-x 2 a b 4096 Jan  1  2020 .", LineKind::Skip, 0, 0, "", {}},
    {"UnixDotDot", "drwxr-xr-x 2 a b 4096 Jan  1  2020 ..", LineKind::Skip, 0, 0, "", {}},
    {"UnixHiddenNameKept", "-rw------- 1 a b 9 Jan  1  2020 .perfil", LineKind::Entry, Normal, 9, ".perfil",
     Utc(2020, 1, 1)},
    {"Total", "total 24", LineKind::Skip, 0, 0, "", {}},
    {"DosFile", "01-02-24  03:04PM               1234 Lista de precios.xls", LineKind::Entry, Normal, 1234,
     "Lista de precios.xls", Local(2024, 1, 2, 15, 4)},
    {"DosFolder", "12-31-99  12:00AM       <DIR>          Viejos", LineKind::Entry, Directory, 0, "Viejos",
     Local(1999, 12, 31, 0, 0)},
    {"DosFourDigitYear", "07-15-2021  11:30            99 a.txt", LineKind::Entry, Normal, 99, "a.txt",
     Local(2021, 7, 15, 11, 30)},
    {"MlsdFile", "modify=20240102030405;perm=r;size=510;type=file;unique=a1; informe final.txt",
     LineKind::Entry, Normal, 510, "informe final.txt", Utc(2024, 1, 2, 3, 4, 5)},
    {"MlsdFolder", "type=dir;modify=20231231235959.123;perm=el; Sub carpeta", LineKind::Entry, Directory, 0,
     "Sub carpeta", Utc(2023, 12, 31, 23, 59, 59).addMSecs(123)},
    {"MlsdLargeSize", "size=3221225472;type=file;modify=20240101000000; grande.iso", LineKind::Entry, Normal,
     3221225472LL, "grande.iso", Utc(2024, 1, 1)},
    {"MlsdUpperCaseFacts", "Type=File;Size=5;Modify=20240101000000; x", LineKind::Entry, Normal, 5, "x",
     Utc(2024, 1, 1)},
    {"MlsdNameWithSemicolon", "type=file;size=1; a;b c", LineKind::Entry, Normal, 1, "a;b c", {}},
    {"MlsdCurrentFolder", "type=cdir;modify=20240101000000; /datos", LineKind::Skip, 0, 0, "", {}},
    {"MlsdParentFolder", "type=pdir;modify=20240101000000; ..", LineKind::Skip, 0, 0, "", {}},
    {"Garbage", "esto no es un listado", LineKind::Unknown, 0, 0, "", {}},
    {"Empty", "", LineKind::Skip, 0, 0, "", {}},
};

// Test names come from label, so each label must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Lines, ListingLines, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& p) {
                             return std::string(p.param.label);
                         });

// In MatchesFilter, "*.*" also matches a name with no dot and letter case is ignored. The pattern
// must cover the whole name, so "a.txt.bak" fails "*.txt". "?" stands for one character, and an
// empty filter matches anything.
TEST(ListingFilter, WildcardsOfTheFolderSearch)
{
    EXPECT_TRUE(MatchesFilter(QStringLiteral("sin_punto"), QStringLiteral("*.*")));
    EXPECT_TRUE(MatchesFilter(QStringLiteral("a.TXT"), QStringLiteral("*.txt")));
    EXPECT_FALSE(MatchesFilter(QStringLiteral("a.txt.bak"), QStringLiteral("*.txt")));
    EXPECT_TRUE(MatchesFilter(QStringLiteral("r1.dat"), QStringLiteral("r?.dat")));
    EXPECT_TRUE(MatchesFilter(QStringLiteral("x"), QString()));
}

TEST(DirList, KeepsOrderAndFindsByPositionOrName)
{
    // The first argument of Add becomes the attribute flags and the fifth becomes FileSize, as the
    // lookups below check. Items stay in the order they were added, including names that differ
    // only in case.
    cDirList list;
    list.Add(0x80, 0, 0, 0, 1, QStringLiteral("b.txt"));
    list.Add(0x80, 0, 0, 0, 2, QStringLiteral("B.TXT"));
    list.Add(0x10, 0, 0, 0, 0, QStringLiteral("a"));
    ASSERT_EQ(list.Count(), 3);
    QStringList order;
    for (const cDirItem& item : list) order << item.Filename;
    EXPECT_EQ(order, (QStringList{QStringLiteral("b.txt"), QStringLiteral("B.TXT"), QStringLiteral("a")}));
    // Item by position counts from 1, and both 0 and any position past Count give nullptr.
    EXPECT_EQ(list.Item(2)->Filename, QStringLiteral("B.TXT"));
    EXPECT_EQ(list.Item(0), nullptr);
    EXPECT_EQ(list.Item(4), nullptr);
    // The exact name first; otherwise the first that matches without regard to case.
    EXPECT_EQ(list.Item(QStringLiteral("B.TXT"))->FileSize, 2);
    EXPECT_EQ(list.Item(QStringLiteral("b.txt"))->FileSize, 1);
    // There is no exact "B.txt", so the case-blind search returns the earlier of the two matches,
    // b.txt with size 1.
    EXPECT_EQ(list.Item(QStringLiteral("B.txt"))->FileSize, 1);
    EXPECT_EQ(list.Item(QStringLiteral("A"))->Filename, QStringLiteral("a"));
    EXPECT_EQ(list.Item(QStringLiteral("c")), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(DirList, AttributeBitsBecomeFlags)
{
    cDirList list;
    // 0x11 sets exactly ReadOnly and Directory among the flags this test reads.
    list.Add(0x11, 0, 0, 0, 0, QStringLiteral("x"));
    const cDirItem& x = *list.Item(1);
    EXPECT_TRUE(x.ReadOnly);
    EXPECT_TRUE(x.Directory);
    EXPECT_FALSE(x.Hidden || x.System || x.Archive || x.Normal || x.Temporary || x.Compressed || x.Offline);
    list.Add(0x1FAE, 0, 0, 0, 0,
             QStringLiteral("y"));  // every kept bit but read-only and folder, plus unkept ones
    const cDirItem& y = *list.Item(2);
    EXPECT_TRUE(y.Hidden && y.System && y.Archive && y.Normal && y.Temporary && y.Compressed && y.Offline);
    EXPECT_FALSE(y.ReadOnly || y.Directory);
}

TEST(FileTimes, LocalDaysSinceTheZeroDate)
{
    // FechaDesdeFileTime gives the days since local midnight of 1899-12-30 as a double, with the
    // time of day as the fraction. Noon on 2024-05-17 is 45429 whole days on, plus 0.5.
    // FromDateValue turns that number back into the same local time.
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
    EXPECT_DOUBLE_EQ(ftp::modFTP::FechaDesdeFileTime(FileTimeFromUtc(zero.toUTC())), 0.0);
    EXPECT_DOUBLE_EQ(ftp::modFTP::FechaDesdeFileTime(FileTimeFromUtc(zero.addDays(1).toUTC())), 1.0);
    const QDateTime noon(QDate(2024, 5, 17), QTime(12, 0), Qt::LocalTime);
    const double value = ftp::modFTP::FechaDesdeFileTime(FileTimeFromUtc(noon.toUTC()));
    EXPECT_DOUBLE_EQ(value, 45429.5);
    EXPECT_EQ(FromDateValue(value), noon);
    // A time the system cannot convert gives the zero date, without a box.
    EXPECT_DOUBLE_EQ(ftp::modFTP::FechaDesdeFileTime(-1), 0.0);
}

}  // namespace
