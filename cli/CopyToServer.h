#pragma once
#include "database/ServerConnection.h"

#include <filesystem>
#include <string>

struct TCopySummary {
    TServerAddress Server;
    long long Members = 0;
    long long CheckIns = 0;
    long long Users = 0;
};

// Copies a file club's tables (lead, ckusage and, when there is one, user) from the data
// directory to the server named by the libpq connection string, all in one transaction,
// then points the club's alias at the server (keeping its PATH, the club's shared
// folder). The table files stay as they are, as a backup. Refuses a server database
// that already holds a club table.
TCopySummary CopyClubToServer(const std::filesystem::path& dataDir, const std::string& connInfo);
