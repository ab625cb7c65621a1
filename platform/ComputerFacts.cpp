/*
 * Reads this computer's host name through gethostname, unless other facts were installed through
 * SetComputerFacts, which ComputerFacts then returns instead.
 */
#include "ComputerFacts.h"

#include <unistd.h>

namespace {

class TSystemComputerFacts final : public TComputerFacts {
public:
    std::string ComputerName() const override {
        char host[256] = {};
        // The buffer starts zeroed and gethostname may fill only 255 bytes, so the last byte stays
        // zero and the name is terminated.
        if (gethostname(host, sizeof host - 1) != 0)
            return {};
        return host;
    }
};

const TComputerFacts*& Installed() {
    static const TComputerFacts* installed = nullptr;
    return installed;
}

} // namespace

const TComputerFacts& ComputerFacts() {
    static const TSystemComputerFacts system;
    return Installed() ? *Installed() : system;
}

void SetComputerFacts(const TComputerFacts* facts) {
    Installed() = facts;
}
