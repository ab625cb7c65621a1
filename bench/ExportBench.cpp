// Writes the usage export for a date range on the club of the alias into a file, as the
// entry dialog's Export does, so that a script can time it as a whole process.
#include "database/DateLiteral.h"
#include "report/UsageExport.h"

#include <iostream>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    std::string from, to, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--from")
            from = argv[i + 1];
        else if (option == "--to")
            to = argv[i + 1];
        else if (option == "-o")
            out = argv[i + 1];
    }
    TDateTime fromDate = 0, toDate = 0;
    if (out.empty() || !TryParseDateLiteral(from, fromDate) || !TryParseDateLiteral(to, toDate)) {
        std::cerr << "usage: export_bench --from M/D/YYYY --to M/D/YYYY -o FILE\n";
        return 2;
    }
    try {
        WriteUsageExport(fromDate, toDate, out);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
