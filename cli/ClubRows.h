#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One value of a row written to a club table: NULL, a whole number, a real number (a
// check-in time's day count) or text.
using TRowValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using TRow = std::vector<TRowValue>;

// Where the rows of one club table go: a table file or a table on a server. The same
// rows reach either, so a club moved to a server holds exactly what its files held.
class TRowWriter {
public:
    virtual ~TRowWriter() = default;
    // Writes one row, its values in the order the writer was set up with; true when it
    // changed the table.
    virtual bool Write(const TRow& row) = 0;
};
