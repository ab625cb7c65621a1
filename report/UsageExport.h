#pragma once
// The usage export: the check-ins of the enrolled members in a date range as a text file
// for hand-over to the programme, one quoted comma-separated line per visit.
#include "platform/DateTime.h"

#include <string>

class TQuery;

// Gives the query the export's statement on the club's alias; its two parameters are set
// by WriteUsageExport.
void PrepareUsageExportQuery(TQuery& qryExport);

// Runs the export query for [fromDate, toDate] (the to-date at 00:00:00) and writes its
// rows to fileName, in Windows-1252 with CR LF after every line, visit dates mm/dd/yyyy
// and times hh:mm:ss whatever the regional separators; no rows give an empty file. The file is
// replaced in one step once complete: a query or file error (raised as EDatabaseError or
// EFileError) leaves an existing file as it was. Returns the number of lines (visits) written.
long long WriteUsageExport(TQuery& qryExport, TDateTime fromDate, TDateTime toDate,
                           const std::string& fileName);
// The same with a query of its own.
long long WriteUsageExport(TDateTime fromDate, TDateTime toDate, const std::string& fileName);
