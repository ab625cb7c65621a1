#include "ServerTables.h"

#include "database/DatabaseError.h"
#include "database/ServerConnection.h"

namespace {

// Each column of the first table of that name on the search path, with its type as the
// table declares it (a domain keeps its own name, so the check-in time's day count is
// known for a date and time).
const char* const ColumnsSql =
    "SELECT n.nspname, c.relname, a.attname, format_type(a.atttypid, a.atttypmod) "
    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "JOIN pg_attribute a ON a.attrelid = c.oid "
    "WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') AND lower(c.relname) = lower($1) "
    "AND n.nspname = ANY (current_schemas(false)) AND a.attnum > 0 AND NOT a.attisdropped "
    "ORDER BY array_position(current_schemas(false), n.nspname), c.relname, a.attnum";

} // namespace

TTableSchema TServerTables::Table(const std::string& name) {
    const TServerResult columns = FConnection.Exec(ColumnsSql, {name});
    if (columns.Rows() == 0)
        throw EDatabaseError("Table " + name + " not found on the club's database " +
                             FConnection.Describe() + " of alias " + FAlias);
    TTableSchema schema;
    const std::string nameSpace = columns.Value(0, 0);
    schema.Name = columns.Value(0, 1);
    schema.SqlName = QuoteSqlName(nameSpace) + "." + QuoteSqlName(schema.Name);
    for (int row = 0; row < columns.Rows(); ++row) {
        if (columns.Value(row, 0) != nameSpace || columns.Value(row, 1) != schema.Name)
            break;
        schema.Fields.push_back(
            {columns.Value(row, 2), FieldKindOfDeclaredType(columns.Value(row, 3))});
    }
    return schema;
}
