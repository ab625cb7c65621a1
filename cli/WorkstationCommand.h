#pragma once
#include <ostream>
#include <string>

// clubdb workstation NAME: registers this computer's workstation name in the WorkStations
// section of the club's DAD.INI (the club that the alias points at), by the rules of the
// tool's own prompt, so that a computer without a display can run vitalstep-report. A
// computer that has a name keeps it; its name is printed. Raises the error of the
// failing step (no alias, no configuration directory, a taken or empty name, a file
// that cannot be written).
void RegisterThisWorkstation(const std::string& name, std::ostream& out);
