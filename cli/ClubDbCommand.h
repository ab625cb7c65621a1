#pragma once
#include <ostream>
#include <string>
#include <vector>

// The clubdb command: makes demo clubs and imports members and check-ins from CSV files.
// Takes the arguments after the program's name; returns the exit status (0 done, 1 the
// work failed, 2 the arguments were wrong).
int RunClubDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string ClubDbHelp();
