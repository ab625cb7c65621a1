#include "ClubTables.h"

#include <stdexcept>

namespace ClubTables {

const std::vector<TTableDefinition>& Definitions() {
    // Check-in times are day counts (REAL); the index lets a date range be read without
    // touching the table itself and keeps one member from checking in twice in the same
    // instant. leadno is the member's key.
    static const std::vector<TTableDefinition> definitions = {
        {"ckusage",
         {"CREATE TABLE ckusage (leadid INTEGER NOT NULL, \"Timestamp\" TIMESTAMP NOT NULL)",
          "CREATE UNIQUE INDEX ckusage_timestamp ON ckusage (\"Timestamp\", leadid)"}},
        {"lead",
         {"CREATE TABLE lead (leadno INTEGER PRIMARY KEY, memberno VARCHAR(20), "
          "firstname VARCHAR(40), lastname VARCHAR(40), blue VARCHAR(20), "
          "fitnessenrolled BOOLEAN)"}},
        {"user",
         {"CREATE TABLE \"user\" (userno INTEGER PRIMARY KEY, username VARCHAR(30) NOT NULL)"}},
    };
    return definitions;
}

const TTableDefinition& Definition(const std::string& table) {
    for (const TTableDefinition& definition : Definitions())
        if (definition.Name == table)
            return definition;
    throw std::logic_error("no club table " + table);
}

std::vector<std::string> ReportQuerySql(TDateTime fromDate, TDateTime toDate) {
    return {
        "select lead.memberno,lead.blue,lead.firstname,lead.lastname,c.\"Timestamp\" from ckusage "
        "c",
        "join lead l on c.leadid = l.leadno",
        "and c.\"timestamp\" >= \"" + FormatDateTime("mm/dd/yyyy", fromDate) +
            "\" and c.\"timestamp\" <= \"" + FormatDateTime("mm/dd/yyyy", toDate) + "\"",
        "where l.fitnessenrolled = \"True\"",
        "order by l.memberno",
    };
}

std::vector<std::string> ExportQuerySql() {
    return {
        "select lead.memberno,lead.firstname,lead.lastname,lead.blue,c.\"Timestamp\" from ckusage "
        "c",
        "join lead l on c.leadid = l.leadno",
        "and c.\"timestamp\" >= :pstart and c.\"timestamp\" <= :pend",
        "where l.fitnessenrolled = \"True\"",
        "order by l.memberno",
    };
}

} // namespace ClubTables
