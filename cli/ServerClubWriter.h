#pragma once
#include "cli/ClubRows.h"
#include "database/ServerConnection.h"

#include <memory>
#include <string>
#include <vector>

class TServerCopy;

// Writes a whole club's tables to a database server in one transaction: on Commit the
// server holds all of them, on destruction without Commit none. Refuses a database that
// already holds a club table, so that no club is mixed with another or overwritten.
class TServerClubWriter {
public:
    // A libpq connection string or URI (CONNINFO).
    explicit TServerClubWriter(const std::string& connInfo);
    ~TServerClubWriter();
    TServerClubWriter(const TServerClubWriter&) = delete;
    TServerClubWriter& operator=(const TServerClubWriter&) = delete;

    const TServerConnection& Connection() const { return FConnection; }

    // Creates the club table (its columns, key and index as the table files have them)
    // and returns the writer that copies rows into it, their values in the order of the
    // table's columns. The rows are stored when the next table starts or at Commit.
    TRowWriter& CopyInto(const std::string& table);

    void Commit();

private:
    void FinishCopy();

    TServerConnection FConnection;
    std::unique_ptr<TServerCopy> FCopy;
    std::vector<std::string> FCopied; // the tables copied so far
};
