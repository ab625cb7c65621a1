#pragma once
#include "database/ServerConnection.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct TDemoOptions {
    int Members = 300;
    int Visits = 20000;
    std::uint64_t Seed = 1;
    // A libpq connection string: the tables go to that server rather than to table files.
    std::optional<std::string> Server;
};

struct TDemoSummary {
    std::filesystem::path DataDir;
    std::filesystem::path ConfigDir;
    int Members = 0;
    int Enrolled = 0;
    int NeverVisiting = 0;
    int CheckIns = 0;
    int AtMidnight = 0;
    int Dangling = 0;                     // check-ins whose member is not in the lead table
    std::optional<TServerAddress> Server; // where the tables went, for a server club
};

// Creates a complete demo club in dir: the table files in dir/Data, dir/Config/DAD.INI
// with the club's name and an empty WorkStations section, the club's alias pointing at
// dir/Data and the engine settings the tool keeps. The members and their check-ins
// over the last 18 months (before Clock::Today()) depend only on the options, so the
// same seed on the same day gives the same club, on table files or on a server alike.
// With a server the tables are created there in one transaction (dir/Data stays the
// club's shared folder) and the alias is registered as a server one. Refuses a directory
// or a server database that already holds a club.
TDemoSummary CreateDemoClub(const std::filesystem::path& dir, const TDemoOptions& options);
