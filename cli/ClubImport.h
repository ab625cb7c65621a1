#pragma once
#include "cli/ImportTable.h"

#include <filesystem>

struct TImportSummary {
    int Rows = 0;     // rows read from the file
    int Written = 0;  // rows added (or, for members, added or replaced)
    int Replaced = 0; // members already in the table, replaced by the file's row
    int Skipped = 0;  // check-ins already in the table (or twice in the file)
};

// Members from a CSV file with a header row naming its columns, in any order, without
// regard to case: leadno and memberno are required; firstname, lastname, blue and
// fitnessenrolled may be left out. leadno is a whole number from 1; fitnessenrolled is
// true/false, yes/no, 1/0 or empty. A member whose leadno is already in the table is
// replaced. The whole file is imported or, at the first bad row, nothing: EClubDbError
// names the file, the line and what is wrong.
// The club's tables are the table files of a data directory or those on a server.
TImportSummary ImportMembers(const TClubTables& club, const std::filesystem::path& csv);

// Check-ins from a CSV file with the columns leadid and timestamp; the timestamp is
// yyyy-mm-dd hh:mm:ss (the time may be left out, or given as hh:mm) or m/d/yyyy h:mm:ss.
// Check-ins already in the table are skipped, so a file can be imported again.
TImportSummary ImportCheckIns(const TClubTables& club, const std::filesystem::path& csv);
