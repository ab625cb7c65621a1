// Times the usage report's query for a date range on the club of the alias, fetching
// every field of every row as the report does. Prints the row count and, with --repeat,
// the best and median time of the runs inside this process.
#include "club/ClubTables.h"
#include "database/DatabaseError.h"
#include "database/DateLiteral.h"
#include "database/Query.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

long FetchAll(TQuery& query) {
    long rows = 0;
    size_t bytes = 0;
    for (query.Open(); !query.Eof(); query.Next()) {
        for (const char* name : {"memberno", "blue", "firstname", "lastname"})
            bytes += query.FieldByName(name).AsString().size();
        bytes += static_cast<size_t>(query.FieldByName("Timestamp").AsDateTime() > 0);
        ++rows;
    }
    query.Close();
    return bytes > 0 ? rows : -rows;
}

} // namespace

int main(int argc, char** argv) {
    std::string from, to;
    int repeat = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--from")
            from = argv[i + 1];
        else if (option == "--to")
            to = argv[i + 1];
        else if (option == "--repeat")
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    TDateTime fromDate = 0, toDate = 0;
    if (!TryParseDateLiteral(from, fromDate) || !TryParseDateLiteral(to, toDate)) {
        std::cerr << "usage: query_bench --from M/D/YYYY --to M/D/YYYY [--repeat N]\n";
        return 2;
    }
    try {
        TQuery query;
        query.SetDatabaseName(ClubTables::AliasName);
        query.SQL() = ClubTables::ReportQuerySql(fromDate, toDate);
        std::vector<double> times;
        long rows = 0;
        for (int run = 0; run < repeat; ++run) {
            const auto start = std::chrono::steady_clock::now();
            rows = FetchAll(query);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        std::sort(times.begin(), times.end());
        std::cout << "rows " << rows;
        if (repeat > 1)
            std::cout << " best_ms " << times.front() << " median_ms " << times[times.size() / 2];
        std::cout << "\n";
    } catch (const EDatabaseError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
