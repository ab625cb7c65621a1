#pragma once
#include "database/SqlTranslator.h"

#include <string>

class TServerConnection;

// The club's tables on a database server, as the translator sees them: looked up in the
// server's catalog on the schemas of the connection's search path, without regard to
// the case of the name, as the table files are found.
class TServerTables : public TTableCatalog {
public:
    TServerTables(const TServerConnection& connection, std::string alias)
        : FConnection(connection), FAlias(std::move(alias)) {}

    TTableSchema Table(const std::string& name) override;

private:
    const TServerConnection& FConnection;
    std::string FAlias;
};
