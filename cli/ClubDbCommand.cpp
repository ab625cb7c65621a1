/*
 * Parses the clubdb command line and runs one of its commands: demo, import, copy-to-server or
 * workstation, or prints the help. RunClubDb picks the command by its first argument and hands the
 * rest to TArguments. Each command takes its options with Take or TakeNumber, then calls
 * CheckAllUsed to make sure nothing is left over and that the count of positional arguments fits.
 * The commands report what they did on out. Every failure is caught in RunClubDb, written to err
 * and turned into exit status 2 for wrong arguments or 1 for failed work.
 */
#include "ClubDbCommand.h"

#include "cli/ClubDbError.h"
#include "cli/ClubDemo.h"
#include "cli/ClubImport.h"
#include "cli/CopyToServer.h"
#include "cli/WorkstationCommand.h"
#include "club/ClubTables.h"
#include "database/DatabaseError.h"
#include "database/EngineConfig.h"
#include "database/Session.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Stands for wrong or missing arguments. RunClubDb answers it with status 2 and a pointer to the
// help, unlike every other error.
class EUsage : public std::runtime_error {
public:
    explicit EUsage(const std::string& message) : std::runtime_error(message) {}
};

// Options of the form --name VALUE after the positional arguments.
class TArguments {
public:
    // Each argument from first on that starts with "--" takes the next argument as its value,
    // whatever that looks like; the others are positional, in their order. For example, demo X
    // --members 50 with first 1 gives the positional X and the option --members with the value 50,
    // while demo X --seed alone is refused.
    TArguments(const std::vector<std::string>& args, size_t first) {
        for (size_t i = first; i < args.size(); ++i) {
            if (args[i].rfind("--", 0) == 0) {
                if (i + 1 == args.size())
                    throw EUsage("the option " + args[i] + " needs a value");
                FOptions.emplace_back(args[i], args[i + 1]);
                ++i;
            } else {
                FPositional.push_back(args[i]);
            }
        }
    }

    const std::vector<std::string>& Positional() const { return FPositional; }

    // Removes and returns only the first occurrence of the option. A repeated option such as
    // --seed 1 --seed 2 therefore leaves its later copy behind, and CheckAllUsed reports that copy
    // as an unknown option.
    std::optional<std::string> Take(const std::string& name) {
        for (auto it = FOptions.begin(); it != FOptions.end(); ++it) {
            if (it->first == name) {
                const std::string value = it->second;
                FOptions.erase(it);
                return value;
            }
        }
        return std::nullopt;
    }

    // A missing option gives the fallback. A given value must be parsed by strtoll to its very
    // end, without overflow, and be at least 0: "12x", "" and "-3" are refused, and so is a value
    // past the range of long long, which sets errno.
    long long TakeNumber(const std::string& name, long long fallback) {
        const std::optional<std::string> text = Take(name);
        if (!text)
            return fallback;
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(text->c_str(), &end, 10);
        if (text->empty() || *end != '\0' || errno != 0 || value < 0)
            throw EUsage(name + " needs a whole number, not \"" + *text + "\"");
        return value;
    }

    // Must come after every Take, because any option still held here is reported as unknown.
    // Leftover options are reported before a wrong count of positional arguments.
    void CheckAllUsed(size_t positional) const {
        if (!FOptions.empty())
            throw EUsage("unknown option " + FOptions.front().first);
        if (FPositional.size() > positional)
            throw EUsage("unexpected argument \"" + FPositional[positional] + "\"");
        if (FPositional.size() < positional)
            throw EUsage("an argument is missing");
    }

private:
    std::vector<std::string> FPositional;
    std::vector<std::pair<std::string, std::string>> FOptions;
};

std::string ServerText(const TServerAddress& server) {
    return "server \"" + server.Host + ":" + server.Port + "\", database \"" + server.Database +
           "\", user \"" + server.User + "\"";
}

// The counts are clamped at 1 << 30 (1073741824) before the cast to int, so the cast cannot
// overflow. CreateDemoClub then applies its own narrower limits, so --members 5000000000 ends in
// its range error rather than as a wrapped number. The seed passes through TakeNumber as a long
// long, so only seeds from 0 up to the largest long long can be given.
int RunDemo(TArguments arguments, std::ostream& out) {
    TDemoOptions options;
    options.Members =
        static_cast<int>(std::min(arguments.TakeNumber("--members", options.Members), 1LL << 30));
    options.Visits =
        static_cast<int>(std::min(arguments.TakeNumber("--visits", options.Visits), 1LL << 30));
    options.Seed = static_cast<std::uint64_t>(
        arguments.TakeNumber("--seed", static_cast<long long>(options.Seed)));
    options.Server = arguments.Take("--server");
    // Exactly one positional argument, the club directory, is allowed. Every option is taken
    // above, so this check comes last.
    arguments.CheckAllUsed(1);
    const TDemoSummary summary = CreateDemoClub(arguments.Positional()[0], options);
    out << "Demo club created.\n";
    // summary.Server is set only for a server club. Its tables live on the server, and the data
    // directory is then only the shared folder.
    if (summary.Server)
        out << "  tables:        ckusage, lead, user on " << ServerText(*summary.Server) << "\n"
            << "  data:          " << summary.DataDir.string() << " (the club's shared folder)\n";
    else
        out << "  data:          " << summary.DataDir.string()
            << " (ckusage.db, lead.db, user.db)\n";
    out << "  settings:      " << (summary.ConfigDir / "DAD.INI").string() << "\n"
        << "  members:       " << summary.Members << ", " << summary.Enrolled << " enrolled, "
        << summary.NeverVisiting << " never visiting\n"
        << "  check-ins:     " << summary.CheckIns << ", " << summary.AtMidnight << " at 00:00:00, "
        << summary.Dangling << " of members no longer in the lead table\n"
        << "  alias:         " << ClubTables::AliasName << " -> " << summary.DataDir.string()
        << "\n"
        << "  engine config: " << Session().Config().FileName().string() << "\n";
    return 0;
}

// The table files of --data DIR, or else the club's tables where its alias says: its
// data directory or its server.
TClubTables ClubTablesOf(const std::optional<std::string>& dataOption) {
    // --data wins over the alias. Without it, both the alias's path and its server setting come
    // from the session.
    if (dataOption)
        return TClubTables(*dataOption);
    return TClubTables(Session().AliasPath(ClubTables::AliasName),
                       Session().AliasServer(ClubTables::AliasName));
}

// Used only in messages: the server table for a server club, otherwise the table's .db file in the
// data directory, such as DataDir/lead.db.
std::string Where(const TClubTables& club, const std::string& table) {
    if (club.Server)
        return "table " + table + " on " + ServerText(*club.Server);
    return (club.DataDir / (table + ".db")).string();
}

int RunImport(TArguments arguments, std::ostream& out) {
    const std::optional<std::string> dataOption = arguments.Take("--data");
    // Exactly two positional arguments are needed: what to import, then the CSV file. The kind is
    // checked before ClubTablesOf, so a wrong kind fails without consulting the session.
    arguments.CheckAllUsed(2);
    const std::string& what = arguments.Positional()[0];
    const fs::path file = arguments.Positional()[1];
    if (what != "members" && what != "checkins")
        throw EUsage("import takes \"members\" or \"checkins\", not \"" + what + "\"");
    const TClubTables club = ClubTablesOf(dataOption);
    if (what == "members") {
        // A members import reports how many rows replaced a member already present. A check-ins
        // import reports how many rows were skipped because they were there already.
        const TImportSummary summary = ImportMembers(club, file);
        out << summary.Written << " members imported into " << Where(club, "lead") << " ("
            << summary.Replaced << " replaced members already there).\n";
    } else {
        const TImportSummary summary = ImportCheckIns(club, file);
        out << summary.Written << " check-ins imported into " << Where(club, "ckusage") << " ("
            << summary.Skipped << " already there were skipped).\n";
    }
    return 0;
}

int RunCopyToServer(TArguments arguments, std::ostream& out) {
    const std::optional<std::string> dataOption = arguments.Take("--data");
    arguments.CheckAllUsed(1);
    // Without --data, the source must be a file club. An alias that already names a server is
    // refused, with a hint to name the table files instead.
    if (!dataOption && Session().AliasServer(ClubTables::AliasName))
        throw EClubDbError("The club's alias " + std::string(ClubTables::AliasName) +
                           " points at a server already; name the table files to copy with "
                           "--data DIR");
    // The same directory is printed below as the place where the table files stay.
    const fs::path dataDir =
        dataOption ? fs::path(*dataOption) : fs::path(Session().AliasPath(ClubTables::AliasName));
    const TCopySummary summary = CopyClubToServer(dataDir, arguments.Positional()[0]);
    out << "Club copied to " << ServerText(summary.Server) << ": " << summary.Members
        << " members, " << summary.CheckIns << " check-ins, " << summary.Users << " users.\n"
        << "  alias:       " << ClubTables::AliasName << " -> that server (PATH stays "
        << dataDir.string() << ")\n"
        << "  table files: left in " << dataDir.string() << " as a backup\n";
    return 0;
}

} // namespace

// The text is built at each call, with the alias name and the current default engine configuration
// path put into it, so the path shown follows the environment of the run.
std::string ClubDbHelp() {
    return "Usage:\n"
           "  clubdb demo DIR [--server CONNINFO] [--members N] [--visits N] [--seed S]\n"
           "      Creates a demo club in DIR: the tables in DIR/Data (ckusage.db, lead.db,\n"
           "      user.db), DIR/Config/DAD.INI, the alias " +
           std::string(ClubTables::AliasName) +
           " pointing at DIR/Data and the\n"
           "      engine settings. N members (default 300), about a third enrolled; N check-ins\n"
           "      (default 20000) over the last 18 months. The same seed (default 1) gives the\n"
           "      same club on the same day. DIR must not hold a club already.\n"
           "      With --server the tables go to that PostgreSQL database instead (a libpq\n"
           "      connection string such as \"host=db.club.lan dbname=club user=desk\"), in\n"
           "      one transaction, and the alias is registered as a server one; the database\n"
           "      must hold no club tables. Passwords come from ~/.pgpass or PGPASSFILE.\n"
           "  clubdb import members FILE [--data DIR]\n"
           "  clubdb import checkins FILE [--data DIR]\n"
           "      Imports a CSV file into the club's tables (the data directory of the alias\n"
           "      " +
           std::string(ClubTables::AliasName) +
           ", or DIR). The first line names the columns, in any order.\n"
           "      A bad row is reported with its line number and nothing of the file is\n"
           "      imported.\n"
           "      members:  leadno (required, whole number, the member's key), memberno\n"
           "                (required, up to 20 characters), firstname and lastname (up to\n"
           "                40), blue (the Vitalstep programme id, up to 20),\n"
           "                fitnessenrolled (true/false, yes/no, 1/0 or empty). A member\n"
           "                whose leadno is already there is replaced.\n"
           "      checkins: leadid (the member's leadno), timestamp (2026-01-31 18:05:00,\n"
           "                2026-01-31 18:05, 2026-01-31, or 1/31/2026 6:05:00 PM). Check-ins\n"
           "                already there are skipped.\n"
           "      Text is UTF-8; fields holding commas, quotes or line breaks are quoted\n"
           "      with double quotes, a quote inside written twice.\n"
           "      A club whose alias points at a server is imported into there, with the\n"
           "      same checks and the same all-or-nothing rule.\n"
           "  clubdb copy-to-server CONNINFO [--data DIR]\n"
           "      Copies a file club's tables (the alias's data directory, or DIR) to the\n"
           "      PostgreSQL database CONNINFO in one transaction and points the alias at\n"
           "      that server. The table files are left as they are, as a backup. A database\n"
           "      that already holds club tables is refused.\n"
           "  clubdb workstation NAME\n"
           "      Registers this computer under the workstation name NAME in the WorkStations\n"
           "      section of the club's DAD.INI (in the Config directory beside the alias's\n"
           "      data directory), as the tool's first start would ask for it: blanks, \"/\",\n"
           "      \":\" and \"\\\" become \"_\", at most 255 characters, and a name another\n"
           "      computer has (in any letter case) is refused. A computer that already has a\n"
           "      name keeps it; the name is printed and nothing is changed.\n"
           "  clubdb --help\n"
           "\n"
           "The engine configuration (aliases and engine settings) is the file\n"
           "$TARVELLO_ENGINE_CFG, or else $XDG_CONFIG_HOME/tarvello/engine.cfg\n"
           "(~/.config/tarvello/engine.cfg when XDG_CONFIG_HOME is not set); now:\n"
           "  " +
           TEngineConfig::DefaultPath().string() + "\n";
}

// Only the exact, case-sensitive words below are commands; help has three spellings. An empty
// argument list is a usage error.
int RunClubDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty())
            throw EUsage("no command given");
        const std::string& command = args[0];
        if (command == "--help" || command == "-h" || command == "help") {
            out << ClubDbHelp();
            return 0;
        }
        if (command == "demo")
            return RunDemo(TArguments(args, 1), out);
        if (command == "import")
            return RunImport(TArguments(args, 1), out);
        if (command == "copy-to-server")
            return RunCopyToServer(TArguments(args, 1), out);
        // The workstation command has no options. Any --name VALUE pair stays in arguments and is
        // refused as unknown by CheckAllUsed.
        if (command == "workstation") {
            TArguments arguments(args, 1);
            arguments.CheckAllUsed(1);
            RegisterThisWorkstation(arguments.Positional()[0], out);
            return 0;
        }
        throw EUsage("unknown command \"" + command + "\"");
    } catch (const EUsage& error) {
        err << "clubdb: " << error.what() << "\nRun \"clubdb --help\" for the commands.\n";
        return 2;
    } catch (const EClubDbError& error) {
        err << "clubdb: " << error.what() << "\n";
    } catch (const EDatabaseError& error) {
        err << "clubdb: " << error.what() << "\n";
    } catch (const std::filesystem::filesystem_error& error) {
        err << "clubdb: " << error.what() << "\n";
    } catch (const std::exception& error) {
        // The settings' own errors: no alias or configuration directory, a refused
        // workstation name, a settings file that cannot be written.
        err << "clubdb: " << error.what() << "\n";
    }
    // Reached only from the handlers after the EUsage one, so every failed piece of work ends with
    // status 1.
    return 1;
}
