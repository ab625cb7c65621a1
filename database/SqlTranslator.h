#pragma once
#include "database/FieldKind.h"

#include <optional>
#include <string>
#include <vector>

struct TTableField {
    std::string Name;
    TFieldKind Kind = TFieldKind::Text;
};

struct TTableSchema {
    std::string Name;    // the table's name as stored
    std::string SqlName; // how a translated statement refers to the table
    std::vector<TTableField> Fields;
};

// Where the translator learns which tables exist and what their fields hold.
class TTableCatalog {
public:
    virtual ~TTableCatalog() = default;
    // The table a statement names (a ".db" ending already removed); raises EDatabaseError
    // when the table cannot be reached.
    virtual TTableSchema Table(const std::string& name) = 0;
};

// A value bound to one "?" of the translated statement. Literals are bound, never pasted
// into the SQL text, so no text in a statement can change what the statement does.
struct TSqlBinding {
    enum class TKind { Text, Integer, Real, Parameter };
    TKind Kind = TKind::Text;
    std::string Text; // the text, or the parameter's name in lower case
    long long Integer = 0;
    double Real = 0;
};

struct TTranslatedSql {
    std::string Sql;
    std::vector<TSqlBinding> Bindings; // in the order of the placeholders in Sql
    // What each result field holds, in order; nothing for a computed value.
    std::vector<std::optional<TFieldKind>> ResultKinds;
};

// Whose SQL a statement is translated into: SQLite's for the table files, PostgreSQL's
// for a club whose tables live on a server. On the server the placeholders are numbered
// ($1), LIKE ignores case as it does in the table files, and text sorts by its bytes (as
// the table files sort it) whatever the server's own collation; rows that tie on the
// statement's sort keys come in the order of the selected fields, so that every pass of
// a report, and every run, gets the same order.
enum class TSqlDialect { SQLite, PostgreSQL };

// Translates one statement of the local SQL dialect into SQLite's. The dialect is a
// query: select [distinct] fields or values from tables with aliases, joined by
// "join ... on" (inner or left outer) or commas, "where", "order by". Field names may be
// qualified by an alias or by the name of an aliased table, and double-quoted after a
// qualifier (c."Timestamp"); any other double-quoted token is a literal whose meaning
// comes from the field it is compared with: a date (month/day/year, any of / - . as
// separator, 00:00:00 unless a time follows) for a date-time field, "True" or "False"
// for a logical field, a number for a numeric field, text otherwise. Named parameters
// (:pstart) are bound when the query opens. Anything else raises EDatabaseError saying
// what is wrong and where.
TTranslatedSql TranslateLocalSql(const std::string& text, TTableCatalog& catalog,
                                 TSqlDialect dialect = TSqlDialect::SQLite);

// A name as SQLite and PostgreSQL read it between double quotes.
std::string QuoteSqlName(const std::string& name);

// The named parameters of a statement, in lower case, each once, in order of appearance.
std::vector<std::string> SqlParameterNames(const std::string& text);
