#pragma once
// A tiny club for the report tests: the club's tables with the tool's own definitions in
// a temporary data directory reached through the alias, and a configuration directory
// beside it whose DAD.INI names the club and, unless told otherwise, registers this
// computer's workstation.
#include "platform/DateTime.h"
#include "tests/club/ClubFixture.h"

#include <string>

class TReportClub {
public:
    explicit TReportClub(const std::string& clubName = "Riverside Fitness", bool registered = true,
                         TClubBackend backend = TClubBackend::TableFiles);
    explicit TReportClub(TClubBackend backend) : TReportClub("Riverside Fitness", true, backend) {}

    void AddMember(int leadno, const std::string& memberno, const std::string& firstName,
                   const std::string& lastName, const std::string& blue, bool enrolled) const;
    void AddVisit(int leadid, TDateTime when) const;
    // Many visits in one go: member leadid checks in at each of the times.
    void AddVisits(int leadid, const std::vector<TDateTime>& times) const;

    // The engine settings that clubdb gives a club it makes, which a run keeps as they are.
    void SetClubDbEngineSettings() const;

    // Counts, with the backend's own SQL and not the tool's query, the check-ins of
    // enrolled members from the first date's midnight to the second's, both included.
    int CountVisits(TDateTime fromDate, TDateTime toDate) const;

    const TClubFixture& Tables() const { return FTables; }
    std::filesystem::path ConfigDir() const { return FTables.ConfigDir(); }

private:
    TClubFixture FTables;
};

TDateTime MakeDate(int year, int month, int day);
TDateTime MakeTime(int hour, int minute, int second = 0);
