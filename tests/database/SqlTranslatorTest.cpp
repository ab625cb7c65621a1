/*
 * Checks TranslateLocalSql, which turns one SELECT statement into text with ? placeholders, or $n
 * for PostgreSQL, plus an ordered list of bindings. Each literal and :parameter leaves the text as
 * a binding whose type follows the field it is compared with. A fake catalog supplies the club's
 * two table schemas, Translate runs the default dialect, and Bindings flattens each binding to a
 * "kind:value" string so whole lists compare at once. The tests cover the report and export
 * statements, literal typing, the rest of the grammar, errors naming what and where, and randomly
 * damaged statements.
 */
#include "database/SqlTranslator.h"
#include "database/DatabaseError.h"
#include "database/NoCase.h"
#include "tests/database/ClubTableSchemas.h"
#include "tests/support/CommaDecimalLocale.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The club's two tables, as a catalog that needs no files.
class TFakeCatalog : public TTableCatalog {
public:
    // Any table the club schemas lack raises the same "Table file" message the unknown-table case
    // below expects.
    TTableSchema Table(const std::string& name) override {
        if (const std::optional<TTableSchema> club = ClubTableSchema(name))
            return *club;
        throw EDatabaseError("Table file \"" + name + ".db\" not found");
    }
};

TTranslatedSql Translate(const std::string& text) {
    TFakeCatalog catalog;
    return TranslateLocalSql(text, catalog);
}

// The select list names the table "lead" although it is aliased l, and spells the field both
// "Timestamp" and "timestamp"; the translation resolves both to "l" and to the schema's spelling.
// The dates sit in double quotes and still become literals.
std::string ReportText(const std::string& from, const std::string& to) {
    return "select lead.memberno,lead.blue,lead.firstname,lead.lastname,c.\"Timestamp\" from "
           "ckusage c\n"
           "join lead l on c.leadid = l.leadno\n"
           "and c.\"timestamp\" >= \"" +
           from + "\" and c.\"timestamp\" <= \"" + to +
           "\"\n"
           "where l.fitnessenrolled = \"True\"\n"
           "order by l.memberno";
}

// The same join as ReportText with :pstart and :pend where the dates stood, and the select list in
// another order.
const char* const ExportText =
    "select lead.memberno,lead.firstname,lead.lastname,lead.blue,c.\"Timestamp\" from ckusage c\n"
    "join lead l on c.leadid = l.leadno\n"
    "and c.\"timestamp\" >= :pstart and c.\"timestamp\" <= :pend\n"
    "where l.fitnessenrolled = \"True\"\n"
    "order by l.memberno";

// The translated tail both statements share: the ON clause is wrapped in parentheses, and the date
// bounds and "True" become ? placeholders.
const char* const TranslatedJoin =
    " FROM \"t\".\"ckusage\" AS \"c\" JOIN \"t\".\"lead\" AS \"l\" ON (\"c\".\"leadid\" = "
    "\"l\".\"leadno\" AND \"c\".\"Timestamp\" >= ? AND \"c\".\"Timestamp\" <= ?) WHERE "
    "\"l\".\"fitnessenrolled\" = ? ORDER BY \"l\".\"memberno\"";

// std::to_string prints a double with six decimals, which is why real bindings read like
// "real:46023.000000".
std::string Describe(const TSqlBinding& binding) {
    switch (binding.Kind) {
    case TSqlBinding::TKind::Text:
        return "text:" + binding.Text;
    case TSqlBinding::TKind::Integer:
        return "integer:" + std::to_string(binding.Integer);
    case TSqlBinding::TKind::Real:
        return "real:" + std::to_string(binding.Real);
    case TSqlBinding::TKind::Parameter:
        return "param:" + binding.Text;
    }
    // Reached only for a Kind outside the four cases.
    return "?";
}

std::vector<std::string> Bindings(const TTranslatedSql& sql) {
    std::vector<std::string> described;
    for (const TSqlBinding& binding : sql.Bindings)
        described.push_back(Describe(binding));
    return described;
}

} // namespace

TEST(SqlTranslator, RunsTheReportQueryWithAnyDateSeparator) {
    // 46023 is 1 January 2026; the dates stand for 00:00:00 of their day.
    for (const char* separator : {"/", "-", "."}) {
        const std::string s = separator;
        const TTranslatedSql sql =
            Translate(ReportText("01" + s + "01" + s + "2026", "01" + s + "31" + s + "2026"));
        EXPECT_EQ(sql.Sql,
                  std::string("SELECT \"l\".\"memberno\" AS \"memberno\", \"l\".\"blue\" AS "
                              "\"blue\", \"l\".\"firstname\" AS \"firstname\", "
                              "\"l\".\"lastname\" AS \"lastname\", \"c\".\"Timestamp\" AS "
                              "\"Timestamp\"") +
                      TranslatedJoin)
            << separator;
        // 01/31/2026 lies 30 days after 46023, giving 46053; "True" against a logical field binds
        // as integer 1.
        EXPECT_EQ(Bindings(sql), (std::vector<std::string>{"real:46023.000000", "real:46053.000000",
                                                           "integer:1"}));
    }
}

TEST(SqlTranslator, RunsTheExportQueryWithItsParameters) {
    const TTranslatedSql sql = Translate(ExportText);
    EXPECT_EQ(sql.Sql,
              std::string("SELECT \"l\".\"memberno\" AS \"memberno\", \"l\".\"firstname\" AS "
                          "\"firstname\", \"l\".\"lastname\" AS \"lastname\", \"l\".\"blue\" "
                          "AS \"blue\", \"c\".\"Timestamp\" AS \"Timestamp\"") +
                  TranslatedJoin);
    EXPECT_EQ(Bindings(sql), (std::vector<std::string>{"param:pstart", "param:pend", "integer:1"}));
    // Names come back lowercased, in first-seen order and once each, so ":PStart" repeats "pstart"
    // and adds nothing.
    EXPECT_EQ(SqlParameterNames(std::string(ExportText) + " or c.leadid = :PStart"),
              (std::vector<std::string>{"pstart", "pend"}));
}

TEST(SqlTranslator, WritesTheServersDialectForTheSameQueries) {
    TFakeCatalog catalog;
    // PostgreSQL gets $1..$n placeholders, and ORDER BY gains COLLATE "C" on every text key. Every
    // selected field follows as a tiebreak, memberno again included; the date-time field carries
    // no collation.
    const TTranslatedSql sql = TranslateLocalSql(ExportText, catalog, TSqlDialect::PostgreSQL);
    // Numbered placeholders; text sorted by its bytes as the table files sort it, and
    // ties broken by the selected fields so every pass reads the rows in one order.
    EXPECT_EQ(sql.Sql,
              "SELECT \"l\".\"memberno\" AS \"memberno\", \"l\".\"firstname\" AS \"firstname\", "
              "\"l\".\"lastname\" AS \"lastname\", \"l\".\"blue\" AS \"blue\", "
              "\"c\".\"Timestamp\" AS \"Timestamp\" FROM \"t\".\"ckusage\" AS \"c\" JOIN "
              "\"t\".\"lead\" AS \"l\" ON (\"c\".\"leadid\" = \"l\".\"leadno\" AND "
              "\"c\".\"Timestamp\" >= $1 AND \"c\".\"Timestamp\" <= $2) WHERE "
              "\"l\".\"fitnessenrolled\" = $3 ORDER BY \"l\".\"memberno\" COLLATE \"C\", "
              "\"l\".\"memberno\" COLLATE \"C\", \"l\".\"firstname\" COLLATE \"C\", "
              "\"l\".\"lastname\" COLLATE \"C\", \"l\".\"blue\" COLLATE \"C\", "
              "\"c\".\"Timestamp\"");
    EXPECT_EQ(Bindings(sql), (std::vector<std::string>{"param:pstart", "param:pend", "integer:1"}));
    // One kind per selected column, in select-list order.
    EXPECT_EQ(sql.ResultKinds, (std::vector<std::optional<TFieldKind>>{
                                   TFieldKind::Text, TFieldKind::Text, TFieldKind::Text,
                                   TFieldKind::Text, TFieldKind::DateTime}));

    // LIKE ignores case in the table files, so it does on the server too; a DISTINCT
    // statement may sort only by what it selects.
    const TTranslatedSql like = TranslateLocalSql(
        "select distinct l.lastname, 1 from lead l where l.lastname like \"o%\" order by 1",
        catalog, TSqlDialect::PostgreSQL);
    // The literal 1 in the select list becomes binding $1, so the LIKE pattern takes $2. Its
    // result kind below is unknown, hence nullopt.
    EXPECT_EQ(like.Sql, "SELECT DISTINCT \"l\".\"lastname\" AS \"lastname\", $1 AS \"1\" FROM "
                        "\"t\".\"lead\" AS \"l\" WHERE \"l\".\"lastname\" ILIKE $2 ORDER BY 1");
    EXPECT_EQ(like.ResultKinds,
              (std::vector<std::optional<TFieldKind>>{TFieldKind::Text, std::nullopt}));
}

// Each WHERE clause is joined onto the same two-table statement. Only the text after WHERE and the
// bindings are compared, so each case shows how one literal is typed by the field beside it.
TEST(SqlTranslator, ReadsLiteralsByTheFieldTheyAreComparedWith) {
    struct TCase {
        const char* Where;
        const char* Sql;
        std::vector<std::string> Bindings;
    };
    // Worked times: 13:30 is 13.5/24 = 0.5625 of a day, 12:15 AM is 0.25/24 ≈ 0.010417, and 12:30
    // PM is 12.5/24 ≈ 0.520833. A number against the text field memberno binds as text. " 7 "
    // against leadno is trimmed to integer 7. A doubled quote inside single quotes stands for one
    // quote. Two literals with no field stay text.
    const TCase cases[] = {
        {"l.memberno = \"1001\"", "\"l\".\"memberno\" = ?", {"text:1001"}},
        {"l.memberno = 1001", "\"l\".\"memberno\" = ?", {"text:1001"}},
        {"'True' = l.fitnessenrolled", "? = \"l\".\"fitnessenrolled\"", {"integer:1"}},
        {"l.fitnessenrolled <> false", "\"l\".\"fitnessenrolled\" <> ?", {"integer:0"}},
        {"l.leadno = \" 7 \"", "\"l\".\"leadno\" = ?", {"integer:7"}},
        {"leadno >= -2", "\"l\".\"leadno\" >= ?", {"integer:-2"}},
        {"c.Timestamp < \"1/31/2026 13:30:00\"", "\"c\".\"Timestamp\" < ?", {"real:46053.562500"}},
        {"c.Timestamp < \"1.31.2026 1:30 PM\"", "\"c\".\"Timestamp\" < ?", {"real:46053.562500"}},
        // Twelve o'clock: 12 AM is the hour after midnight, 12 PM the hour after noon.
        {"c.Timestamp < \"1/31/2026 12:15 AM\"", "\"c\".\"Timestamp\" < ?", {"real:46053.010417"}},
        {"c.Timestamp < \"1/31/2026 12:30 PM\"", "\"c\".\"Timestamp\" < ?", {"real:46053.520833"}},
        {"c.timestamp between \"1/1/2026\" and \"1/2/2026\"",
         "\"c\".\"Timestamp\" BETWEEN ? AND ?",
         {"real:46023.000000", "real:46024.000000"}},
        {"l.lastname like 'O''%' or not (l.blue is null)",
         "(\"l\".\"lastname\" LIKE ? OR NOT (\"l\".\"blue\" IS NULL))",
         {"text:O'%"}},
        {"l.memberno not in (\"1\", 2) and l.blue is not null",
         "(\"l\".\"memberno\" NOT IN (?, ?) AND \"l\".\"blue\" IS NOT NULL)",
         {"text:1", "text:2"}},
        {"c.leadid != l.leadno", "\"c\".\"leadid\" <> \"l\".\"leadno\"", {}},
        {"\"x\" = \"x\"", "? = ?", {"text:x", "text:x"}},
    };
    for (const TCase& c : cases) {
        const TTranslatedSql sql = Translate(
            std::string(
                "select l.leadno from ckusage c join lead l on c.leadid = l.leadno where ") +
            c.Where);
        // Seven is the length of " WHERE ", so the substring starts at the clause itself.
        const std::string where = sql.Sql.substr(sql.Sql.find(" WHERE ") + 7);
        EXPECT_EQ(where, c.Sql) << c.Where;
        EXPECT_EQ(Bindings(sql), c.Bindings) << c.Where;
    }
}

// A query's numbers are the query's, not the user's: under a comma-decimal locale
// "46053.5" is still a number with a fraction.
TEST(SqlTranslator, ReadsNumbersWithAPointUnderACommaLocale) {
    TCommaDecimalLocale comma;
    // Skips rather than fails where that locale is missing.
    if (!comma.Available())
        GTEST_SKIP() << "no comma-decimal locale (de_DE.UTF-8) is installed on this machine";
    const TTranslatedSql sql =
        Translate("select l.leadno from lead l where l.leadno < 46053.5 and l.leadno > 2e3");
    ASSERT_EQ(sql.Bindings.size(), 2u);
    EXPECT_EQ(sql.Bindings[0].Kind, TSqlBinding::TKind::Real);
    EXPECT_EQ(sql.Bindings[0].Real, 46053.5);
    EXPECT_EQ(sql.Bindings[1].Real, 2000.0);
}

TEST(SqlTranslator, TranslatesTheRestOfTheDialect) {
    struct TCase {
        const char* Text;
        const char* Sql;
    };
    // Cases cover the following: an unaliased table becomes its own alias; a quoted "LEAD.DB" file
    // name maps to table lead; a column alias stays usable in ORDER BY; comments and a trailing
    // semicolon vanish; LEFT OUTER JOIN becomes LEFT JOIN; a comma join stays a comma join.
    const TCase cases[] = {
        {"select * from lead", "SELECT * FROM \"t\".\"lead\" AS \"lead\""},
        {"SELECT DISTINCT l.* FROM \"LEAD.DB\" AS l ORDER BY 2 DESC, lastname",
         "SELECT DISTINCT \"l\".* FROM \"t\".\"lead\" AS \"l\" ORDER BY 2 DESC, "
         "\"l\".\"lastname\""},
        {"select memberno as \"Member no\", firstname from lead order by \"Member no\";",
         "SELECT \"lead\".\"memberno\" AS \"Member no\", \"lead\".\"firstname\" AS \"firstname\" "
         "FROM "
         "\"t\".\"lead\" AS \"lead\" ORDER BY \"Member no\""},
        {"select c.leadid, l.memberno from ckusage c left outer join lead l on c.leadid = l.leadno "
         "-- members may be gone\nwhere /* none */ l.leadno is null",
         "SELECT \"c\".\"leadid\" AS \"leadid\", \"l\".\"memberno\" AS \"memberno\" FROM "
         "\"t\".\"ckusage\" AS \"c\" LEFT JOIN \"t\".\"lead\" AS \"l\" ON \"c\".\"leadid\" = "
         "\"l\".\"leadno\" WHERE \"l\".\"leadno\" IS NULL"},
        {"select c.leadid from ckusage c, lead l where c.leadid = l.leadno",
         "SELECT \"c\".\"leadid\" AS \"leadid\" FROM \"t\".\"ckusage\" AS \"c\", \"t\".\"lead\" AS "
         "\"l\" WHERE \"c\".\"leadid\" = \"l\".\"leadno\""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Translate(c.Text).Sql, c.Sql) << c.Text;
}

TEST(SqlTranslator, RefusesWhatItCannotTranslateSayingWhatAndWhere) {
    struct TCase {
        std::string Text;
        std::vector<std::string> MessageParts;
    };
    const std::string join = "select c.leadid from ckusage c join lead l on c.leadid = l.leadno\n";
    // Positions are 1-based, counted from the start of the offending token or literal. For "select
    // l.membrno" the nine characters "select l." put the field at column 10, while "x.memberno" is
    // reported at column 8, where its qualifier begins. The 13 in "13/01/2026" is an impossible
    // month.
    const TCase cases[] = {
        {"update lead set memberno = 1", {"expected SELECT", "\"update\" at line 1, column 1"}},
        {"delete from lead", {"read-only"}},
        {"select l.membrno from lead l",
         {"field \"membrno\" not found in table lead", "line 1, column 10",
          "its fields are leadno, memberno"}},
        {"select x.memberno from lead l", {"no table or alias \"x\"", "line 1, column 8"}},
        {"select lead.memberno from lead a, lead b", {"\"lead\" names more than one table"}},
        {"select * from lead, lead", {"stands for two tables"}},
        {"select leadno from lead a, lead b", {"\"leadno\" is in both a and b"}},
        {"select nosuch from lead", {"no field \"nosuch\""}},
        {"select * from nosuch n",
         {"Table file \"nosuch.db\" not found", "table \"nosuch\" at line 1, column 15"}},
        {"select * from \"../lead\"", {"is not a table name"}},
        {join + "and c.\"timestamp\" >= \"13/01/2026\"",
         {"\"13/01/2026\" at line 2, column 22", "date-time field", "not a date"}},
        {join + "and c.timestamp >= \"1/31/26\"", {"not a date", "four-digit year"}},
        {join + "and c.timestamp >= \"2/30/2026\"", {"not a date"}},
        {join + "and c.timestamp >= \"1/31-2026\"", {"not a date"}},
        {join + "and c.timestamp >= \"\"", {"not a date"}},
        {join + "and c.timestamp >= true", {"cannot hold a logical value"}},
        {join + "where l.fitnessenrolled = \"yes\"", {"neither \"True\" nor \"False\""}},
        {join + "where l.leadno = \"seven\"", {"not a number"}},
        {join + "where l.blue = null", {"use IS NULL"}},
        {join + "where c.timestamp = l.memberno",
         {"date-time field \"timestamp\"", "text field \"memberno\""}},
        {join + "where l.lastname in (c.Timestamp)", {"cannot be compared"}},
        {join + "where l.memberno >= :pstart",
         {"parameter \":pstart\" at line 2, column 21", "text field"}},
        {join + "where c.timestamp like '1/%'", {"LIKE compares text", "date-time field"}},
        {join + "where l.blue", {"expected a comparison"}},
        {join + "where (l.blue = 'x'", {"closing parenthesis"}},
        {"select count(*) from lead",
         {"functions are not supported", "\"count\" at line 1, column 8"}},
        {"select * from lead group by memberno", {"group is not supported here"}},
        {"select * from lead; drop table lead", {"\"drop\"", "expected the end of the statement"}},
        {"select * from ckusage c right join lead l on c.leadid = l.leadno",
         {"only inner and left"}},
        {"select * from lead where memberno = \"1001", {"Quote not closed", "line 1, column 37"}},
        {"select * from lead where memberno = 1 % 2", {"Unexpected character \"%\""}},
        {"select * from lead where " + std::string(150, '(') + "memberno = 1" +
             std::string(150, ')'),
         {"nests too deeply"}},
        {"select * from lead order by 7", {"not a position in the select list"}},
        {"select memberno from lead order by 2", {"not a position"}},
        {"", {"expected SELECT", "the end of the statement"}},
    };
    for (const TCase& c : cases) {
        try {
            // A statement that translates at all fails its case; one that throws must carry every
            // listed fragment.
            const TTranslatedSql sql = Translate(c.Text);
            ADD_FAILURE() << c.Text << "\n translated to " << sql.Sql;
        } catch (const EDatabaseError& error) {
            for (const std::string& part : c.MessageParts)
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
                    << c.Text << "\n message: " << error.what() << "\n lacks: " << part;
        }
    }
}

// Cut short or garbled, a statement either translates or raises EDatabaseError; it never
// brings the program down.
TEST(SqlTranslator, SurvivesTruncatedAndGarbledStatements) {
    // The fixed seed makes every run build the same variants.
    const std::string texts[] = {ReportText("01/01/2026", "01/31/2026"), ExportText};
    const std::string alphabet = "\"'.,:;()=<>!-*/ \nabcLNT019";
    std::mt19937 random(20260101);
    int translated = 0;
    for (const std::string& text : texts) {
        // For every length from empty to whole, the prefix is tried, and so is a copy of the whole
        // text with one character replaced and one inserted. The characters come from an alphabet
        // of quotes, punctuation and a few letters and digits.
        for (size_t length = 0; length <= text.size(); ++length) {
            std::string variants[] = {text.substr(0, length), text};
            variants[1][length % text.size()] = alphabet[random() % alphabet.size()];
            variants[1].insert(random() % text.size(), 1, alphabet[random() % alphabet.size()]);
            for (const std::string& variant : variants) {
                try {
                    Translate(variant);
                    ++translated;
                } catch (const EDatabaseError&) {
                }
            }
        }
    }
    // The full-length prefix is the unchanged statement and translates, so the count is never zero
    // unless translation itself broke.
    EXPECT_GT(translated, 0);
}
