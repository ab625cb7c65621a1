/*
 * Builds a reproducible demo club: members and check-ins drawn from a seeded generator, written
 * either to table files or to a server, followed by the settings file, the alias and the engine
 * settings. CreateDemoClub checks the limits and refuses a directory that already holds a club. It
 * then draws the members, and after them the check-ins, from one TDemoRandom, so a seed gives the
 * same data only while that order of draws stays the same. The check-ins are kept in time order
 * with exact duplicates removed. The summary is counted from the generated data after everything
 * has been written.
 */
#include "ClubDemo.h"

#include "cli/ClubDbError.h"
#include "cli/ServerClubWriter.h"
#include "cli/TableFileWriter.h"
#include "club/ClubTables.h"
#include "database/Session.h"
#include "database/SqlTranslator.h"
#include "platform/Clock.h"
#include "platform/MountPoint.h"
#include "platform/PathLookup.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Written as the club's name into the General section of DAD.INI.
const char* const ClubName = "Riverside Fitness & Wellness";

// Names as a club's staff type them: apostrophes, commas, hyphens and accents included.
const char* const FirstNames[] = {
    "Margaret", "Robert", "Dorothy", "William",  "Helen",  "James",   "Ruth",      "Charles",
    "Betty",    "George", "Shirley", "Frank",    "Joan",   "Harold",  "Patricia",  "Walter",
    "Zoë",      "José",   "Renée",   "François", "Jürgen", "Siobhán", "Ana María", "Mary-Jo",
    "D'Arcy",   "Björn",  "Inés",    "Agnès",    "Chloé",  "Søren",   "Eileen",    "Arthur"};
const char* const LastNames[] = {
    "Smith",      "Johnson",    "O'Brien",       "D'Angelo", "McAllister", "García",
    "Müller",     "Nuñez",      "Østergaard",    "Lefèvre",  "Kowalski",   "van der Berg",
    "Smith, Jr.", "Brown, III", "O'Neil-Hughes", "Dubois",   "Schröder",   "Peña",
    "Åberg",      "Walsh",      "Nguyen",        "Thompson", "Fitzgerald", "Côté",
    "Martin",     "Okafor",     "Lindqvist",     "Hernández"};

// SplitMix64: tiny, and the same numbers for a seed on every machine and compiler, which
// the standard distributions do not promise.
class TDemoRandom {
public:
    explicit TDemoRandom(std::uint64_t seed) : FState(seed) {}
    // Each call advances the state by a fixed step and mixes it, so the output depends only on the
    // seed and the number of earlier calls.
    std::uint64_t Next() {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < bound
    std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }
    // N is deduced from the array's type, so each name is picked with chance 1/N, and each call
    // uses exactly one draw whatever N is.
    template <size_t N> const char* Pick(const char* const (&names)[N]) { return names[Below(N)]; }

private:
    std::uint64_t FState;
};

// One generated member. Its leadno is not stored here; it is its position in the vector plus 1,
// given when the member is written.
struct TDemoMember {
    std::string MemberNo, FirstName, LastName, Blue;
    int Enrolled = 0;         // 1 true, 0 false, -1 left empty
    std::uint64_t Weight = 0; // how often the member comes; 0 never
};

std::vector<TDemoMember> MakeMembers(TDemoRandom& random, int count) {
    std::vector<TDemoMember> members(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // 7919 shares no factor with 900000, so (k + 1) * 7919 % 900000 differs for every k below
        // 900000, and the limit of 800000 members keeps within that. For example, k 0 gives 107919
        // and k 1 gives 115838.
        TDemoMember& member = members[static_cast<size_t>(k)];
        // Unique six-digit numbers that do not follow the internal order.
        member.MemberNo =
            std::to_string(100000 + (static_cast<std::uint64_t>(k + 1) * 7919) % 900000);
        member.FirstName = random.Pick(FirstNames);
        member.LastName = random.Pick(LastNames);
        // A draw of 0 to 9 means enrolled (10 in 30), 10 to 26 not enrolled (17 in 30), and 27 to
        // 29 left empty (3 in 30).
        const std::uint64_t kind = random.Below(30);
        member.Enrolled = kind < 10 ? 1 : kind < 27 ? 0 : -1; // a third enrolled
        // An enrolled member gets a Blue id 19 times in 20; any other member gets one 1 time in
        // 10.
        const bool hasId = member.Enrolled == 1 ? random.Below(20) != 0 : random.Below(10) == 0;
        if (hasId)
            member.Blue = "NV" + std::to_string(10000000 + random.Below(90000000));
        // 12 members in 100 get weight 0 and never visit. The others get 1, 4, 9 and so on up to
        // 100, so the busiest come up to 100 times as often as the least busy.
        const std::uint64_t step = 1 + random.Below(10);
        member.Weight = random.Below(100) < 12 ? 0 : step * step;
    }
    // At least one weight must be nonzero, because MakeCheckIn draws Below(weightSums.back()) and
    // a zero bound would be a modulo by zero. A one-member club that drew weight 0 is one such
    // case.
    if (count > 0 && std::all_of(members.begin(), members.end(),
                                 [](const TDemoMember& m) { return m.Weight == 0; }))
        members[0].Weight = 1;
    return members;
}

using TCheckIn = std::pair<double, std::int64_t>; // timestamp, leadid

TCheckIn MakeCheckIn(TDemoRandom& random, const std::vector<std::uint64_t>& weightSums,
                     int members) {
    std::int64_t leadid = 0;
    // 5 check-ins in 1000 go to leadids above the last member, within a band of max(members / 10,
    // 10). With 300 members, that is 301 to 330.
    if (random.Below(1000) < 5) {
        // Members deleted since: their check-ins stay behind.
        leadid = members + 1 +
                 static_cast<std::int64_t>(
                     random.Below(static_cast<std::uint64_t>(std::max(members / 10, 10))));
    } else {
        // Picks a member by weight: the first prefix sum above the drawn number marks the member.
        // With weights 4, 0, 9 the sums are 4, 4, 13, so a pick of 3 gives leadid 1, picks of 4 to
        // 12 give leadid 3, and the zero-weight member 2 is never chosen.
        const std::uint64_t pick = random.Below(weightSums.back());
        leadid =
            1 + (std::upper_bound(weightSums.begin(), weightSums.end(), pick) - weightSums.begin());
    }
    // Whole days from yesterday back over 548 days in all; today is never used.
    const double day = Clock::Today() - 1 - static_cast<double>(random.Below(548));
    // 10 in 1000 stay at exactly midnight, 90 get any second of the day, and 900 fall between
    // 05:00:00 and 21:59:59. The latest of those is 18000 + 61199 = 79199 seconds.
    const std::uint64_t kind = random.Below(1000);
    std::uint64_t second = 0; // some entries carry the date only: exactly 00:00:00
    if (kind >= 100)
        second = 5 * 3600 + random.Below(17 * 3600); // opening hours
    else if (kind >= 10)
        second = random.Below(86400); // any hour, night staff and early birds
    // The second becomes a fraction of a day and is added to the day number.
    return {day + static_cast<double>(second) / 86400.0, leadid};
}

// Check-ins in time order, as a club's system records them, no member twice in one second.
std::vector<TCheckIn> MakeCheckIns(TDemoRandom& random, const std::vector<TDemoMember>& members,
                                   int count) {
    // Prefix sums of the weights, one per member in leadid order, for the weighted choice in
    // MakeCheckIn.
    std::vector<std::uint64_t> weightSums;
    std::uint64_t sum = 0;
    for (const TDemoMember& member : members)
        weightSums.push_back(sum += member.Weight);
    std::vector<TCheckIn> checkIns;
    checkIns.reserve(static_cast<size_t>(count));
    // Tops up the vector, sorts it by time and then leadid, and drops exact duplicates. The loop
    // repeats until the count is met, because unique can shorten the vector. New draws continue
    // the same generator, so the result still depends only on the seed and the day.
    while (checkIns.size() < static_cast<size_t>(count)) {
        while (checkIns.size() < static_cast<size_t>(count))
            checkIns.push_back(MakeCheckIn(random, weightSums, static_cast<int>(members.size())));
        std::sort(checkIns.begin(), checkIns.end());
        checkIns.erase(std::unique(checkIns.begin(), checkIns.end()), checkIns.end());
    }
    return checkIns;
}

// "/mnt/data" becomes "/mnt/data/", and an empty path becomes "/".
std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Writes leadno as position i + 1, then the member's text fields. An empty Blue and an Enrolled of
// -1 are both written as NULL.
void WriteMembers(TRowWriter& lead, const std::vector<TDemoMember>& members) {
    for (size_t i = 0; i < members.size(); ++i) {
        const TDemoMember& member = members[i];
        auto textOrNull = [](const std::string& text) {
            return text.empty() ? TRowValue() : TRowValue(text);
        };
        lead.Write({static_cast<std::int64_t>(i + 1), member.MemberNo, member.FirstName,
                    member.LastName, textOrNull(member.Blue),
                    member.Enrolled < 0 ? TRowValue() : TRowValue(std::int64_t{member.Enrolled})});
    }
}

// The pair holds the timestamp first so that sorting goes by time, but the row takes the leadid
// first.
void WriteCheckIns(TRowWriter& ckusage, const std::vector<TCheckIn>& checkIns) {
    for (const TCheckIn& checkIn : checkIns)
        ckusage.Write({checkIn.second, checkIn.first});
}

// Writes two users, numbered 1 and 2.
void WriteUsers(TRowWriter& users) {
    std::int64_t number = 0;
    for (const char* name : {"Manager", "Front Desk"})
        users.Write({++number, std::string(name)});
}

// Adds one quoted name and one "?" per column of the table's definition, in that order; for two
// columns the marks read "?, ?".
std::string InsertSql(const std::string& table) {
    std::string names, marks;
    for (const std::string& column : ClubTables::Definition(table).Columns) {
        names += (names.empty() ? "" : ", ") + QuoteSqlName(column);
        marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + QuoteSqlName(table) + " (" + names + ") VALUES (" + marks + ")";
}

// Each table file is prepared, filled and committed on its own, in the order lead, ckusage, user.
void WriteTableFiles(const fs::path& dataDir, const std::vector<TDemoMember>& members,
                     const std::vector<TCheckIn>& checkIns) {
    TTableFileWriter lead(dataDir, "lead");
    lead.Prepare(InsertSql("lead"));
    WriteMembers(lead, members);
    lead.Commit();
    TTableFileWriter ckusage(dataDir, "ckusage");
    ckusage.Prepare(InsertSql("ckusage"));
    WriteCheckIns(ckusage, checkIns);
    ckusage.Commit();
    TTableFileWriter users(dataDir, "user");
    users.Prepare(InsertSql("user"));
    WriteUsers(users);
    users.Commit();
}

// All three tables go through one writer with a single Commit at the end. The returned address is
// the connection's, used for the summary and for the server alias.
TServerAddress WriteServerTables(const std::string& connInfo,
                                 const std::vector<TDemoMember>& members,
                                 const std::vector<TCheckIn>& checkIns) {
    TServerClubWriter server(connInfo);
    WriteMembers(server.CopyInto("lead"), members);
    WriteCheckIns(server.CopyInto("ckusage"), checkIns);
    WriteUsers(server.CopyInto("user"));
    server.Commit();
    return server.Connection().Address();
}

// Binary mode keeps each "\n" as written. Checking the stream after writing catches both a file
// that could not be opened and a failed write.
void WriteSettingsFile(const fs::path& configDir) {
    const fs::path file = configDir / "DAD.INI";
    std::ofstream out(file, std::ios::binary);
    out << "[General]\nClubName=" << ClubName << "\n\n[WorkStations]\n";
    if (!out)
        throw EClubDbError("Cannot write \"" + file.string() + "\"");
}

// A server club gets a server alias that still holds the data directory as its path; a file club
// gets a standard alias.
void RegisterClub(const fs::path& dataDir, const std::optional<TServerAddress>& server) {
    if (server)
        Session().AddServerAlias(ClubTables::AliasName, dataDir.string(), *server);
    else
        Session().AddStandardAlias(ClubTables::AliasName, dataDir.string());
    const TEngineConfig config = Session().Config();
    config.AddValue("\\SYSTEM\\INIT\\;LOCAL SHARE", "TRUE");
    config.AddValue("\\SYSTEM\\INIT\\;SHAREDMEMSIZE", "8192");
    // A network control directory that exists is left alone, whichever it is.
    std::string netDir;
    std::error_code ec;
    // The value is replaced only when it is unset, empty or not an existing directory. It then
    // becomes the mount point of the data directory, with a trailing slash.
    if (!config.ReadValue("\\DRIVERS\\DESKTOP\\INIT\\;NET DIR", netDir) || netDir.empty() ||
        !fs::is_directory(netDir, ec))
        config.AddValue("\\DRIVERS\\DESKTOP\\INIT\\;NET DIR",
                        WithTrailingSlash(MountPointOf(dataDir).string()));
}

} // namespace

TDemoSummary CreateDemoClub(const fs::path& dir, const TDemoOptions& options) {
    if (options.Members < 1 || options.Members > 800000)
        throw EClubDbError("The number of members must be between 1 and 800000");
    if (options.Visits < 0 || options.Visits > 50000000)
        throw EClubDbError("The number of visits must be between 0 and 50000000");
    TDemoSummary summary;
    // Made absolute and normalized, so the printed paths and the alias path carry no "." or ".."
    // parts.
    const fs::path root = fs::absolute(dir).lexically_normal();
    summary.DataDir = root / "Data";
    summary.ConfigDir = root / "Config";
    // Any one of the four files that FindPathNoCase finds existing refuses the whole run, before
    // anything is created.
    for (const fs::path& existing : {FindPathNoCase(summary.DataDir / "lead.db"),
                                     FindPathNoCase(summary.DataDir / "ckusage.db"),
                                     FindPathNoCase(summary.DataDir / "user.db"),
                                     FindPathNoCase(summary.ConfigDir / "DAD.INI")}) {
        std::error_code ec;
        if (fs::exists(existing, ec))
            throw EClubDbError("\"" + existing.string() +
                               "\" already exists: the demo club is only made in a directory "
                               "that holds no club, so that no data is overwritten");
    }
    std::error_code ec;
    // Errors from create_directories are ignored here; the is_directory check below decides. That
    // check also accepts directories that existed already.
    fs::create_directories(summary.DataDir, ec);
    fs::create_directories(summary.ConfigDir, ec);
    if (!fs::is_directory(summary.DataDir) || !fs::is_directory(summary.ConfigDir))
        throw EClubDbError("Cannot create the directories \"" + summary.DataDir.string() +
                           "\" and \"" + summary.ConfigDir.string() + "\"");

    // Members are drawn before check-ins from the same generator, so swapping these two calls
    // would change every club made from a seed.
    TDemoRandom random(options.Seed);
    const std::vector<TDemoMember> members = MakeMembers(random, options.Members);
    const std::vector<TCheckIn> checkIns = MakeCheckIns(random, members, options.Visits);
    std::optional<TServerAddress> server;
    if (options.Server)
        server = WriteServerTables(*options.Server, members, checkIns);
    else
        WriteTableFiles(summary.DataDir, members, checkIns);
    // The settings file and the alias come only after the tables have been written, so a failure
    // while writing tables leaves neither behind.
    WriteSettingsFile(summary.ConfigDir);
    RegisterClub(summary.DataDir, server);
    summary.Server = server;

    summary.Members = options.Members;
    // Indexed by leadid from 1 to Members; index 0 is unused. Dangling leadids are above Members
    // and are counted apart instead.
    std::vector<bool> visited(members.size() + 1, false);
    summary.CheckIns = static_cast<int>(checkIns.size());
    for (const TCheckIn& checkIn : checkIns) {
        // A timestamp counts as midnight when it is a whole number of days, so a random second of
        // 0 counts too.
        summary.AtMidnight +=
            checkIn.first == static_cast<double>(static_cast<std::int64_t>(checkIn.first));
        if (checkIn.second > options.Members)
            ++summary.Dangling;
        else
            visited[static_cast<size_t>(checkIn.second)] = true;
    }
    for (size_t i = 0; i < members.size(); ++i) {
        summary.Enrolled += members[i].Enrolled == 1;
        summary.NeverVisiting += !visited[i + 1];
    }
    return summary;
}
