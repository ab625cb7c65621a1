#pragma once
// Facts about this computer that the tool compares with what other computers write.
#include <string>

class TComputerFacts {
public:
    virtual ~TComputerFacts() = default;
    // The name under which the suite's programs know this computer: its host name.
    // Empty when it cannot be read.
    virtual std::string ComputerName() const = 0;
};

// The facts in use; the system's own unless others were installed.
const TComputerFacts& ComputerFacts();
// Installs facts (not owned); nullptr returns to the system's.
void SetComputerFacts(const TComputerFacts* facts);
