// The local SQL translator reads statements that come from report definitions and,
// through table files written elsewhere, field names it does not choose: whatever the
// text, it either refuses it with EDatabaseError or yields one read-only SQLite
// statement whose "?"s are exactly its bindings.
#include "FuzzTargets.h"
#include "database/DatabaseError.h"
#include "database/NoCase.h"
#include "database/SqlTranslator.h"
#include "tests/database/ClubTableSchemas.h"

#include <sqlite3.h>

namespace {

// The club's tables, and one whose field names hold what SQL gives meaning to.
class TFuzzCatalog : public TTableCatalog {
public:
    TTableSchema Table(const std::string& name) override {
        if (const std::optional<TTableSchema> club = ClubTableSchema(name))
            return *club;
        if (SameNoCase(name, "odd"))
            return {"odd",
                    "\"t\".\"odd\"",
                    {{"we\"ird", TFieldKind::Text},
                     {"sp ace", TFieldKind::Float},
                     {"?", TFieldKind::DateTime},
                     {":p", TFieldKind::Logical}}};
        throw EDatabaseError("Table file \"" + name + ".db\" not found");
    }
};

sqlite3* Database() {
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(":memory:", &opened);
        sqlite3_exec(opened,
                     "ATTACH ':memory:' AS t;"
                     "CREATE TABLE t.ckusage (leadid INTEGER, \"Timestamp\" REAL);"
                     "CREATE TABLE t.lead (leadno INTEGER, memberno TEXT, firstname TEXT, "
                     "lastname TEXT, blue TEXT, fitnessenrolled BOOLEAN);"
                     "CREATE TABLE t.odd (\"we\"\"ird\" TEXT, \"sp ace\" REAL, \"?\" DATETIME, "
                     "\":p\" BOOLEAN);",
                     nullptr, nullptr, nullptr);
        return opened;
    }();
    return db;
}

bool OnlyBlanks(const char* text) {
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

} // namespace

void FuzzSqlTranslator(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TFuzzCatalog catalog;
    TTranslatedSql translated;
    try {
        SqlParameterNames(text);
        translated = TranslateLocalSql(text, catalog);
    } catch (const EDatabaseError&) {
        return;
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(Database(), translated.Sql.c_str(),
                           static_cast<int>(translated.Sql.size()) + 1, &statement,
                           &tail) != SQLITE_OK)
        return; // the query reports SQLite's message when it opens
    const bool single = tail && OnlyBlanks(tail);
    const bool readOnly = sqlite3_stmt_readonly(statement) != 0;
    const int parameters = sqlite3_bind_parameter_count(statement);
    sqlite3_finalize(statement);
    FuzzCheck(statement != nullptr, "a statement translated to nothing: " + translated.Sql);
    FuzzCheck(single, "a statement translated to more than one: " + translated.Sql);
    FuzzCheck(readOnly, "a statement translated to one that writes: " + translated.Sql);
    FuzzCheck(parameters == static_cast<int>(translated.Bindings.size()),
              "the statement's parameters are not its bindings: " + translated.Sql);
}
