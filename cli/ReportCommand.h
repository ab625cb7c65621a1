#pragma once
// vitalstep-report: the attendance report of the usage report tool without a display,
// for scheduled hand-overs and scripts. It runs the dialog's own code: the same alias,
// configuration store, report query, report definition and export filters.
#include <ostream>
#include <string>
#include <vector>

// Exit statuses.
enum TReportCommandStatus {
    rcsDone = 0,
    rcsFailed = 1, // the club, the database or the output failed
    rcsBadArguments = 2,
    rcsNoData = 3 // the range holds no visit; no file was written
};

// Takes the arguments after the program's name; returns a TReportCommandStatus. The
// report's summary goes to out; errors and the progress of long reports go to err.
// Never asks anything: a computer without a registered workstation name is refused.
// Needs a QGuiApplication (fonts) unless NeedsFonts says otherwise.
int RunVitalstepReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether the arguments ask for report pages, whose texts are measured in Qt's fonts: all
// formats but the usage export (txt), which a QCoreApplication serves. Without fonts in
// use, the run spares itself the font database, which Qt would otherwise set up at the
// end only to take it down.
bool NeedsFonts(const std::vector<std::string>& args);

std::string VitalstepReportHelp();

// Keeps Qt's own notices (a missing runtime directory and the like) off standard error,
// where scripts read the command's messages; Qt's critical errors still show. Call
// before creating the application object.
void KeepQtNoticesOffStandardError();
