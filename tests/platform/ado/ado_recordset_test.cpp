/*
 * Tests the ado Recordset on the SQLite-backed path. It covers walking the rows and the Bof, Eof,
 * RecordCount and AbsolutePosition they report, field lookup by name and index, Null against empty
 * text, types taken from declared columns, writes through AddNew, Update and Delete, and
 * registered procedures run through Execute and ExecuteProcedure. The AdoRecordset fixture builds
 * the sample schema in a temporary folder and opens cn with a provider text whose Server points at
 * that folder, so each test starts from the same three accounts and three vouchers. Two
 * free-standing suites test the date-text parser and the declared-type mapping directly.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "ado_test_support.h"
#include "platform/ado/ado.h"
#include "platform/ado/ado_engine.h"
#include "platform/sqlite/sqlite_extensions.h"
#include "support/case_names.h"

using namespace ado;

namespace {

class AdoRecordset : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.Create(QStringLiteral("empresa.db"), ado_testing::kSampleSchema);
        // The connection reaches the sample file through Server=sqlite: followed by the folder
        // path, with Database =empresa.
        ASSERT_TRUE(cn.Open(QLatin1String("PROVIDER=SQLOLEDB;Server=sqlite:") + folder.path() +
                            QLatin1String(";Database =empresa;UId=u;Pwd=p;")));
    }
    // Runs a one-row query and reads its column N; it returns -1 when Execute fails, so a query
    // error shows up as a wrong count and does not dereference null.
    long Count(const char* sql)
    {
        auto rs = cn.Execute(QString::fromUtf8(sql));
        return rs ? rs->Value(QStringLiteral("N")).toInt() : -1;
    }
    ado_testing::DatabaseFolder folder;
    Connection cn;
};

TEST_F(AdoRecordset, RecordCountIsKnownBeforeTheWalk)
{
    Recordset rs;
    // Opened forward-only and read-only, yet RecordCount is already 3 before any move.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS ORDER BY CODIGO"), &cn, adOpenForwardOnly,
                        adLockReadOnly, -1));
    EXPECT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    QStringList codes;
    while (!rs.Eof()) {
        codes << rs.Fields(QStringLiteral("CODIGO")).Value().toString();
        rs.MoveNext();
    }
    EXPECT_EQ(codes, QStringList({QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
    EXPECT_EQ(rs.RecordCount(), 3);

    // Moving past the end is ADO's 3021, and so is reading a field there.
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_EQ(rs.LastError.Number, kErrNoCurrentRecord);
    EXPECT_FALSE(rs.Value(QStringLiteral("CODIGO")).isValid());
    EXPECT_EQ(rs.LastError.Number, kErrNoCurrentRecord);

    // MovePrevious works here even though the open was forward-only; from the last row, three
    // moves back go from 003 to 002 to 001 and then before the first, which is Bof.
    ASSERT_TRUE(rs.MoveLast());
    EXPECT_EQ(rs.Value(QStringLiteral("codigo")).toString(), QStringLiteral("003"));
    ASSERT_TRUE(rs.MovePrevious());
    ASSERT_TRUE(rs.MovePrevious());
    ASSERT_TRUE(rs.MovePrevious());
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.MovePrevious());
    EXPECT_EQ(rs.LastError.Number, kErrNoCurrentRecord);
    ASSERT_TRUE(rs.MoveFirst());
    EXPECT_EQ(rs.Value(QStringLiteral("CODIGO")).toString(), QStringLiteral("001"));

    // After Close, RecordCount reads -1 and sets kErrObjectClosed.
    rs.Close();
    EXPECT_EQ(rs.State(), adStateClosed);
    EXPECT_EQ(rs.RecordCount(), -1);
    EXPECT_EQ(rs.LastError.Number, kErrObjectClosed);
}

TEST_F(AdoRecordset, EmptyRowsAreBofAndEof)
{
    Recordset rs;
    // No code is 'zzz', so the recordset is empty.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = 'zzz'"), &cn));
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    // With no rows, MoveFirst fails with kErrNoCurrentRecord.
    EXPECT_FALSE(rs.MoveFirst());
    EXPECT_EQ(rs.LastError.Number, kErrNoCurrentRecord);
    EXPECT_EQ(rs.FieldCount(), 6);  // the columns are there without rows
}

TEST_F(AdoRecordset, OpeningAnOpenRecordsetIs3705)
{
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("MA_CUENTAS"), &cn));  // a table name is a source too
    EXPECT_EQ(rs.RecordCount(), 3);
    // Opening again without Close is refused with kErrObjectOpen.
    EXPECT_FALSE(rs.Open(QStringLiteral("MA_CUENTAS"), &cn));
    EXPECT_EQ(rs.LastError.Number, kErrObjectOpen);
}

TEST_F(AdoRecordset, FieldsByNameIgnoreCaseIncludingHyphenatedNames)
{
    Recordset rs;
    // The bracketed name is the hyphenated column, and the alias Valor becomes that field's name.
    ASSERT_TRUE(rs.Open(
        QStringLiteral("SELECT CODIGO, [IMPORTE-DEBE], NOMBRE AS Valor FROM MA_CUENTAS WHERE CODIGO = '001'"),
        &cn));
    EXPECT_DOUBLE_EQ(rs.Fields(QStringLiteral("importe-debe")).Value().toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(rs.Value(QStringLiteral("IMPORTE-DEBE")).toDouble(), 10.5);
    EXPECT_EQ(rs.Value(QStringLiteral("VALOR")).toString(), QStringLiteral("Perez"));
    EXPECT_EQ(rs.Value(QStringLiteral("valor")).toString(), QStringLiteral("Perez"));
    EXPECT_TRUE(rs.HasField(QStringLiteral("Importe-Debe")));
    // Fields(1) is the second selected column, so indexes start at 0, and the name comes back
    // without the query's brackets.
    EXPECT_EQ(rs.Fields(1).Name, QStringLiteral("IMPORTE-DEBE"));

    // A name that is not there: 3265 and a Null value, nothing thrown.
    Field& f = rs.Fields(QStringLiteral("NO_HAY"));
    // Fields still hands back a Field reference for an unknown name, one whose value is invalid.
    EXPECT_EQ(rs.LastError.Number, kErrItemNotFound);
    EXPECT_FALSE(f.Value().isValid());
    EXPECT_FALSE(rs.HasField(QStringLiteral("NO_HAY")));
    // The query selects three columns, so index 7 is out of range and also gives kErrItemNotFound.
    rs.Fields(7);
    EXPECT_EQ(rs.LastError.Number, kErrItemNotFound);
}

TEST_F(AdoRecordset, NullStaysDistinctFromEmptyText)
{
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT CODIGO, NOTAS FROM MA_CUENTAS ORDER BY CODIGO"), &cn));
    // '001' holds '', '002' holds Null.
    EXPECT_FALSE(rs.Fields(QStringLiteral("NOTAS")).isNull());
    // An empty text is a valid QVariant holding an empty string, while Null is an invalid
    // QVariant; the Field's isNull makes the same split.
    EXPECT_TRUE(rs.Value(QStringLiteral("NOTAS")).isValid());
    EXPECT_EQ(rs.Value(QStringLiteral("NOTAS")).toString(), QString());
    rs.MoveNext();
    EXPECT_TRUE(rs.Fields(QStringLiteral("NOTAS")).isNull());
    EXPECT_FALSE(rs.Value(QStringLiteral("NOTAS")).isValid());
}

TEST_F(AdoRecordset, TypesAndSizesComeFromTheDeclaredColumns)
{
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '001'"), &cn));
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).Type, adVarChar);
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).DefinedSize, 10);
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")).DefinedSize, 50);
    // The money column types as adCurrency and bit as adBoolean, and ACTIVA's value arrives as a
    // Bool, all from the declared type names.
    EXPECT_EQ(rs.Fields(QStringLiteral("IMPORTE-DEBE")).Type, adCurrency);
    EXPECT_EQ(rs.Fields(QStringLiteral("ACTIVA")).Type, adBoolean);
    EXPECT_EQ(rs.Value(QStringLiteral("ACTIVA")).typeId(), QMetaType::Bool);
    EXPECT_TRUE(rs.Value(QStringLiteral("ACTIVA")).toBool());
    EXPECT_EQ(rs.Fields(QStringLiteral("ALTA")).Type, adDBTimeStamp);
    const QVariant alta = rs.Value(QStringLiteral("ALTA"));
    // ASSERT here because the date check needs a real QDateTime value, not a text.
    ASSERT_EQ(alta.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(alta.toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)));

    // Expressions over dates read as dates; counts as whole numbers.
    auto agg = cn.Execute(QStringLiteral("SELECT MAX(ALTA) AS MAYOR, COUNT(*) AS N FROM MA_CUENTAS"));
    // MAX over ALTA skips the Null of '002' and the earlier date of '003', so the '001' timestamp
    // is the maximum.
    ASSERT_TRUE(agg);
    EXPECT_EQ(agg->Fields(QStringLiteral("MAYOR")).Type, adDBTimeStamp);
    EXPECT_EQ(agg->Value(QStringLiteral("MAYOR")).toDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)));
    EXPECT_EQ(agg->Fields(QStringLiteral("N")).Type, adInteger);
}

// The engine's date texts: what reads as a date (and so types an expression column as one) and
// what stays text.
TEST(AdoIsoDates, EngineDateTextsAndTheirNearMisses)
{
    struct Case {
        const char* text;
        QDateTime expected;  // invalid: not a date
    };
    const QDate d(2026, 3, 1);
    // The near misses set the rules. A fraction needs digits after the dot and needs seconds, and
    // an hour alone needs minutes. Trailing letters, impossible days or hours, single-digit
    // months, digits with no separators and the empty text fail. Surrounding spaces are allowed,
    // and fractions keep milliseconds only: .5 gives 500 and .123456 gives 123.
    const Case cases[] = {
        {"2026-03-01", QDateTime(d, QTime(0, 0))},
        {" 2026-03-01 10:20 ", QDateTime(d, QTime(10, 20))},
        {"2026-03-01T10:20:30", QDateTime(d, QTime(10, 20, 30))},
        {"2026-03-01 10:20:30.5", QDateTime(d, QTime(10, 20, 30, 500))},
        {"2026-03-01 10:20:30.123456", QDateTime(d, QTime(10, 20, 30, 123))},
        {"2026-03-01 10:20:30.", QDateTime()},
        {"2026-03-01 10:20.5", QDateTime()},
        {"2026-03-01 10", QDateTime()},
        {"2026-03-01x", QDateTime()},
        {"2026-02-30", QDateTime()},
        {"2026-03-01 25:00", QDateTime()},
        {"2026-3-01", QDateTime()},
        {"20260301", QDateTime()},
        {"130100001", QDateTime()},
        {"", QDateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime got = detail::ParseIsoDateTime(QString::fromLatin1(c.text));
        // Validity is compared first, so an invalid case never compares QDateTime values.
        EXPECT_EQ(got.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(got, c.expected);
        }
    }
}

// One declared SQL type text, with the ADO type code and the size AdoTypeFromDeclared must give
// for it.
struct DeclaredCase {
    const char* declared;
    int type;
    int size;
};

class AdoDeclaredTypes : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(AdoDeclaredTypes, MapToAdoCodes)
{
    // size starts at -1 so the test sees that the function wrote it, including the 0 for an empty
    // declaration.
    int size = -1;
    EXPECT_EQ(AdoTypeFromDeclared(QString::fromLatin1(GetParam().declared), &size), GetParam().type)
        << GetParam().declared;
    EXPECT_EQ(size, GetParam().size) << GetParam().declared;
}

// A length in parentheses becomes the size, with optional space before it. Unbounded text, max and
// binary types take 2147483647. A bare varchar takes 255 and a bare char takes 1. decimal(18,2)
// maps to adNumeric with size 19. Trailing words such as IDENTITY do not change the type. An empty
// text is adVariant with size 0.
INSTANTIATE_TEST_SUITE_P(
    Declared, AdoDeclaredTypes,
    ::testing::Values(DeclaredCase{"varchar(50)", adVarChar, 50}, DeclaredCase{"VARCHAR (8)", adVarChar, 8},
                      DeclaredCase{"char(4)", adChar, 4}, DeclaredCase{"nvarchar(30)", adVarWChar, 30},
                      DeclaredCase{"varchar(max)", adLongVarChar, 2147483647},
                      DeclaredCase{"text", adLongVarChar, 2147483647}, DeclaredCase{"int", adInteger, 4},
                      DeclaredCase{"INTEGER", adInteger, 4}, DeclaredCase{"smallint", adSmallInt, 2},
                      DeclaredCase{"bigint", adBigInt, 8}, DeclaredCase{"tinyint", adUnsignedTinyInt, 1},
                      DeclaredCase{"money", adCurrency, 8}, DeclaredCase{"decimal(18,2)", adNumeric, 19},
                      DeclaredCase{"float", adDouble, 8}, DeclaredCase{"real", adSingle, 4},
                      DeclaredCase{"bit", adBoolean, 2}, DeclaredCase{"datetime", adDBTimeStamp, 16},
                      DeclaredCase{"smalldatetime", adDBTimeStamp, 16}, DeclaredCase{"date", adDBDate, 6},
                      DeclaredCase{"image", adLongVarBinary, 2147483647},
                      DeclaredCase{"varbinary(max)", adLongVarBinary, 2147483647},
                      DeclaredCase{"varbinary", adLongVarBinary, 2147483647}, DeclaredCase{"char", adChar, 1},
                      DeclaredCase{"varchar", adVarChar, 255}, DeclaredCase{"INT IDENTITY", adInteger, 4},
                      DeclaredCase{"", adVariant, 0}),
    testing_support::CaseNames([](const DeclaredCase& c) { return testing_support::CaseText(c.declared); }));

TEST_F(AdoRecordset, AddNewUpdateAndDeleteWriteTheTable)
{
    {
        Recordset rs;
        // No row has '004', so the recordset opens empty at Eof, and AddNew is the only way to get
        // a row.
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '004'"), &cn,
                            adOpenDynamic, adLockOptimistic));
        EXPECT_TRUE(rs.Eof());
        ASSERT_TRUE(rs.AddNew());
        // As this test shows, EditMode is 2 while adding, 1 while editing an existing row and 0
        // with nothing pending.
        EXPECT_EQ(rs.EditMode(), 2);
        rs.Fields(QStringLiteral("codigo")).setValue(QStringLiteral("004"));
        // The apostrophe checks that the value reaches the table intact.
        rs.Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("O'Brien"));
        rs.Fields(QStringLiteral("IMPORTE-DEBE")).setValue(12.25);
        rs.Fields(QStringLiteral("ALTA")).setValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        ASSERT_TRUE(rs.Update()) << rs.LastError.Description.toStdString();
        EXPECT_EQ(rs.EditMode(), 0);
        EXPECT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("O'Brien"));
    }
    // Read back with a new query after the scoped recordset has been destroyed.
    auto back = cn.Execute(
        QStringLiteral("SELECT NOMBRE, ALTA, typeof(ALTA) AS T FROM MA_CUENTAS WHERE CODIGO = '004'"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(back->Value(QStringLiteral("ALTA")).toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(back->Value(QStringLiteral("T")).toString(), QStringLiteral("text"));  // stored as ISO text

    // Field assignment on the current row, then Update; Null can be written.
    {
        Recordset rs;
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '002'"), &cn,
                            adOpenDynamic, adLockOptimistic));
        rs.Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("Gomez Hnos"));
        rs.Fields(QStringLiteral("NOTAS")).setValue(QVariant());
        // A text assigned to a date field is kept as the date it reads as; texts stay texts.
        rs.Fields(QStringLiteral("ALTA")).setValue(QStringLiteral("05/02/2026 08:30"));
        // Setting fields on the current row moved EditMode to 1 without an AddNew, and the new
        // value reads back before Update.
        EXPECT_EQ(rs.EditMode(), 1);
        EXPECT_EQ(rs.Value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Gomez Hnos"));
        ASSERT_TRUE(rs.Update());
    }
    // This matches only if the slash-separated text was read day first and stored in the engine's
    // dash-separated form with seconds.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM MA_CUENTAS WHERE NOMBRE = 'Gomez Hnos' AND NOTAS IS NULL AND "
                    "ALTA = '2026-02-05 08:30:00'"),
              1);

    // Delete the current row; the walk goes on with the next one.
    {
        Recordset rs;
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MV_CPTE ORDER BY ID"), &cn, adOpenDynamic,
                            adLockOptimistic));
        // MV_CPTE starts with IDs 1, 2 and 3 in the sample data.
        ASSERT_EQ(rs.RecordCount(), 3);
        // Delete removes ID 1 and leaves the cursor on the deleted position without moving.
        ASSERT_TRUE(rs.Delete());
        EXPECT_EQ(rs.RecordCount(), 2);
        EXPECT_FALSE(rs.Value(QStringLiteral("ID")).isValid());  // the deleted row has no values
        // MoveNext from the deleted position lands on ID 2.
        ASSERT_TRUE(rs.MoveNext());
        EXPECT_EQ(rs.Value(QStringLiteral("ID")).toInt(), 2);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM MV_CPTE"), 2);
}

// The counts a walk asks at every row (RecordCount, AbsolutePosition, EOF, BOF) follow the moves,
// the rows deleted through the recordset and the rows added to it.
TEST_F(AdoRecordset, CountsFollowMovesDeletesAndAdditions)
{
    // Adds three vouchers, which get IDs 4 to 6 after the sample's 1 to 3, for six rows in all.
    ASSERT_TRUE(cn.Execute(
        QStringLiteral("INSERT INTO MV_CPTE (CUENTA, IMPORTE) VALUES ('002', 1), ('002', 2), ('002', 3)")));
    Recordset rs;
    ASSERT_TRUE(
        rs.Open(QStringLiteral("SELECT * FROM MV_CPTE ORDER BY ID"), &cn, adOpenDynamic, adLockOptimistic));
    ASSERT_EQ(rs.RecordCount(), 6);
    // Rows 2 and 4 go; the recordset then holds 1, 3, 5, 6.
    ASSERT_TRUE(rs.MoveNext());
    // Delete leaves the cursor on the removed row; the next MoveNext goes to 3 and the one after
    // to 4, which is deleted too.
    ASSERT_TRUE(rs.Delete());
    ASSERT_TRUE(rs.MoveNext());
    ASSERT_TRUE(rs.MoveNext());
    ASSERT_TRUE(rs.Delete());

    // Each Step applies one operation and then gives the whole cursor state expected after it.
    enum class Op { First, Next, Previous, Last, Delete, Add };
    struct Step {
        Op op;
        int id;         // the current row's ID afterwards; 0 outside the rows
        long position;  // AbsolutePosition afterwards
        long count;
        bool bof;
        bool eof;
    };
    // Worked trace: Add on the last row appends ID 7 at position 5 with count 5. Deleting ID 1 at
    // position 1 leaves a gap with position 0, and MoveNext then reaches 3 at position 1. Deleting
    // the last row 7 at position 4 gives position 3 and count 3, and MovePrevious then returns to
    // 6 at that same position 3.
    const Step steps[] = {
        {Op::First, 1, 1, 4, false, false},    {Op::Next, 3, 2, 4, false, false},
        {Op::Next, 5, 3, 4, false, false},     {Op::Next, 6, 4, 4, false, false},
        {Op::Next, 0, 0, 4, false, true},      {Op::Previous, 6, 4, 4, false, false},
        {Op::Previous, 5, 3, 4, false, false}, {Op::Previous, 3, 2, 4, false, false},
        {Op::Previous, 1, 1, 4, false, false}, {Op::Previous, 0, 0, 4, true, false},
        {Op::Next, 1, 1, 4, false, false},     {Op::Last, 6, 4, 4, false, false},
        {Op::Add, 7, 5, 5, false, false},      {Op::First, 1, 1, 5, false, false},
        {Op::Delete, 0, 0, 4, false, false},   {Op::Next, 3, 1, 4, false, false},
        {Op::Last, 7, 4, 4, false, false},     {Op::Delete, 0, 3, 3, false, false},
        {Op::Previous, 6, 3, 3, false, false}, {Op::Next, 0, 0, 3, false, true},
    };
    // n numbers the steps in the trace message.
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++n);
        switch (s.op) {
            case Op::First:
                ASSERT_TRUE(rs.MoveFirst());
                break;
            case Op::Next:
                ASSERT_TRUE(rs.MoveNext());
                break;
            case Op::Previous:
                ASSERT_TRUE(rs.MovePrevious());
                break;
            case Op::Last:
                ASSERT_TRUE(rs.MoveLast());
                break;
            case Op::Delete:
                ASSERT_TRUE(rs.Delete());
                break;
            case Op::Add:
                ASSERT_TRUE(rs.AddNew());
                // CUENTA is the only column needing a value; ID comes from AUTOINCREMENT and
                // IMPORTE from its default.
                rs.Fields(QStringLiteral("CUENTA")).setValue(QStringLiteral("003"));
                ASSERT_TRUE(rs.Update());
                break;
        }
        // ID reads as an invalid QVariant off the rows or on a deleted row, so toInt gives the 0
        // that the table uses for that case.
        EXPECT_EQ(rs.Value(QStringLiteral("ID")).toInt(), s.id);
        EXPECT_EQ(rs.AbsolutePosition(), s.position);
        EXPECT_EQ(rs.RecordCount(), s.count);
        EXPECT_EQ(rs.Bof(), s.bof);
        EXPECT_EQ(rs.Eof(), s.eof);
    }
    // Every row gone: both ends at once, and nothing to move to.
    rs.MoveFirst();
    // Each Delete leaves the cursor on the removed row and MoveNext steps to the next survivor, so
    // the loop removes every remaining row.
    while (!rs.Eof()) {
        ASSERT_TRUE(rs.Delete());
        rs.MoveNext();
    }
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    EXPECT_FALSE(rs.MoveFirst());
    // The deletes reached the table, not just the recordset.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM MV_CPTE"), 0);
}

TEST_F(AdoRecordset, AddNewReadsBackIdentityAndDefaults)
{
    Recordset rs;
    // WHERE 1 = 0 gives an empty recordset that still carries MV_CPTE's columns for AddNew.
    ASSERT_TRUE(
        rs.Open(QStringLiteral("SELECT * FROM MV_CPTE WHERE 1 = 0"), &cn, adOpenDynamic, adLockOptimistic));
    ASSERT_TRUE(rs.AddNew());
    rs.Fields(QStringLiteral("CUENTA")).setValue(QStringLiteral("002"));
    ASSERT_TRUE(rs.Update());
    // Update reads the row back: AUTOINCREMENT gives ID 4 after the sample's three rows, and
    // IMPORTE its default 0.
    EXPECT_EQ(rs.Value(QStringLiteral("ID")).toInt(), 4);
    EXPECT_DOUBLE_EQ(rs.Value(QStringLiteral("IMPORTE")).toDouble(), 0.0);
}

TEST_F(AdoRecordset, TableWithoutKeyIsFoundByItsValues)
{
    // AUX_ERR has no key, so the update has to find its row from the values read, DESCRIPCION 'b'
    // with NUMERO Null.
    ASSERT_TRUE(cn.Execute(QStringLiteral("INSERT INTO AUX_ERR VALUES ('a', 1), ('b', NULL), ('c', 3)")));
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select  * from AUX_ERR WHERE DESCRIPCION = 'b'"), &cn, adOpenDynamic,
                        adLockOptimistic));
    rs.Fields(QStringLiteral("NUMERO")).setValue(2);
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(Count("SELECT NUMERO AS N FROM AUX_ERR WHERE DESCRIPCION = 'b'"), 2);
    // The sum 1 + 2 + 3 = 6 shows that only row 'b' changed, from Null to 2.
    EXPECT_EQ(Count("SELECT SUM(NUMERO) AS N FROM AUX_ERR"), 6);
}

TEST_F(AdoRecordset, UpdateFailuresKeepTheEditAndReportTheServerError)
{
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '003'"), &cn, adOpenDynamic,
                        adLockOptimistic));
    ASSERT_TRUE(rs.AddNew());
    rs.Fields(QStringLiteral("CODIGO")).setValue(QStringLiteral("001"));  // already there
    // On a duplicate key, Update fails, the server error reaches both cn.Errors and rs.LastError,
    // and EditMode stays 2 so the new row can still be corrected.
    EXPECT_FALSE(rs.Update());
    ASSERT_EQ(cn.Errors.Count(), 1);
    EXPECT_EQ(cn.Errors[0].NativeError, kNativeDuplicateKey);
    EXPECT_EQ(rs.LastError.NativeError, kNativeDuplicateKey);
    EXPECT_EQ(rs.EditMode(), 2);

    // Closing over a pending edit is 3219, as the system's recordset closer expects.
    rs.Close();
    EXPECT_EQ(rs.LastError.Number, kErrNotAllowedInState);
    EXPECT_EQ(rs.State(), adStateOpen);
    // CancelUpdate drops the pending row; Close then succeeds, and the table still has its three
    // accounts.
    rs.CancelUpdate();
    EXPECT_EQ(rs.EditMode(), 0);
    rs.Close();
    EXPECT_EQ(rs.State(), adStateClosed);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM MA_CUENTAS"), 3);
}

TEST_F(AdoRecordset, ReadOnlyOrJoinedRowsCannotBeChanged)
{
    Recordset ro;
    ASSERT_TRUE(ro.Open(QStringLiteral("SELECT * FROM MA_CUENTAS"), &cn));  // read-only by default
    EXPECT_FALSE(ro.AddNew());
    EXPECT_EQ(ro.LastError.Number, kErrNotAllowedInState);
    // Assigning a field on a read-only recordset reports kErrNotAllowedInState and does not start
    // an edit.
    ro.Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("x"));
    EXPECT_EQ(ro.LastError.Number, kErrNotAllowedInState);
    EXPECT_FALSE(ro.Delete());
    EXPECT_EQ(ro.LastError.Number, kErrNotAllowedInState);

    Recordset joined;
    // The join is opened with an optimistic lock, yet AddNew is refused, because its rows come
    // from two tables.
    ASSERT_TRUE(joined.Open(QStringLiteral("SELECT C.CODIGO, M.ID FROM MA_CUENTAS C INNER JOIN MV_CPTE M ON "
                                           "M.CUENTA = C.CODIGO"),
                            &cn, adOpenDynamic, adLockOptimistic));
    EXPECT_FALSE(joined.AddNew());
    EXPECT_EQ(joined.LastError.Number, kErrNotAllowedInState);
}

TEST_F(AdoRecordset, StoredProcedureRowsBecomeTheRecordset)
{
    // Registered with the SQLite extension layer, the procedure receives the EXEC arguments as
    // texts in order and returns one row echoing the first, and the second as a number.
    sqlite_ext::RegisterProcedure(QStringLiteral("sp_ado_prueba"),
                                  [](QSqlDatabase&, const QStringList& args) {
                                      sqlite_ext::ProcedureResult r;
                                      r.columns = {QStringLiteral("Valor"), QStringLiteral("Veces")};
                                      r.rows.push_back({args.value(0), args.value(1).toInt()});
                                      return r;
                                  });
    // The EXEC text with a quoted and a bare argument becomes a call to the registered function,
    // whose columns and rows make up the recordset.
    auto rs = cn.Execute(QStringLiteral("EXEC sp_ado_prueba 'x', 2"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(QStringLiteral("VALOR")).toString(), QStringLiteral("x"));
    EXPECT_EQ(rs->Value(QStringLiteral("veces")).toInt(), 2);

    // An unregistered name fails with native number 2812.
    EXPECT_EQ(cn.Execute(QStringLiteral("EXEC sp_no_existe")), nullptr);
    ASSERT_EQ(cn.Errors.Count(), 1);
    EXPECT_EQ(cn.Errors[0].NativeError, 2812);
}

TEST_F(AdoRecordset, ProcedureWithParametersAsACommand)
{
    // Returns a row only when the first argument arrives exactly as O'K, so the result shows the
    // apostrophe passed through ExecuteProcedure unchanged.
    sqlite_ext::RegisterProcedure(QStringLiteral("sp_ado_cfg"), [](QSqlDatabase&, const QStringList& args) {
        sqlite_ext::ProcedureResult r;
        r.columns = {QStringLiteral("Valor"), QStringLiteral("ValorAux")};
        if (args.value(0) == QStringLiteral("O'K")) r.rows.push_back({QStringLiteral("si"), QVariant()});
        return r;
    });
    // The dbo. prefix is accepted, and the name still reaches sp_ado_cfg.
    auto rs = cn.ExecuteProcedure(QStringLiteral("dbo.sp_ado_cfg"), {QStringLiteral("O'K")});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(QStringLiteral("valor")).toString(), QStringLiteral("si"));
    EXPECT_TRUE(rs->Fields(QStringLiteral("VALORAUX")).isNull());

    // A name carrying a semicolon and a second statement is refused with kErrNotAllowedInState.
    EXPECT_EQ(cn.ExecuteProcedure(QStringLiteral("sp_x; DROP TABLE MA_CUENTAS"), {}), nullptr);
    EXPECT_EQ(cn.LastError.Number, kErrNotAllowedInState);
    EXPECT_EQ(cn.ExecuteProcedure(QStringLiteral("sp_no_existe"), {}), nullptr);
    EXPECT_EQ(cn.LastError.NativeError, 2812);
}

}  // namespace
