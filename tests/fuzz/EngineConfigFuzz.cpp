// The engine configuration is one file that every program of the suite on a computer
// reads and changes: whatever it holds, reading never fails on its content, and a change
// is either refused before the file is touched or reads back as written while every
// other value of its node stays as it was.
#include "FuzzInput.h"
#include "FuzzTargets.h"
#include "database/DatabaseError.h"
#include "database/EngineConfig.h"

void FuzzEngineConfig(const std::uint8_t* data, std::size_t size) {
    TFuzzInput in(data, size);
    const bool add = in.Bool();
    const std::string node = in.Text(24);
    const std::string name = in.Text(16);
    const std::string value = in.Text(32);
    const std::string bytes = in.Rest();
    const std::filesystem::path file = FuzzScratch() / "engine.cfg";
    FuzzWriteFile(file, bytes);
    const TEngineConfig config(file);
    // A node path holds no semicolon: the first one ends it.
    if (node.find(';') != std::string::npos)
        return;
    const std::string address = node + ";" + name;

    std::string found = "unchanged";
    bool known = false;
    try {
        known = config.ReadValue(address, found);
    } catch (const EDatabaseError&) {
        FuzzCheck(name.empty(), "a well-formed address was refused");
        return;
    }
    FuzzCheck(known || found == "unchanged", "a missing value changed the caller's text");
    config.NodePaths();
    const std::vector<std::string> before = config.NodeValues(node);

    try {
        const bool written =
            add ? (config.AddValue(address, value), true) : config.WriteValue(address, value);
        FuzzCheck(written == (add || known), "a write did not match what was there");
        if (!written) {
            FuzzCheck(FuzzReadFile(file) == bytes, "a skipped write changed the file");
            return;
        }
    } catch (const EDatabaseError&) {
        FuzzCheck(FuzzReadFile(file) == bytes, "a refused write changed the file");
        return;
    }
    std::string after;
    FuzzCheck(config.ReadValue(address, after) && after == value,
              "a written value does not read back as written");
    // The node's other values keep their lines (the first line of a name is the one read).
    std::vector<std::string> others;
    for (const std::string& line : config.NodeValues(node))
        if (line.substr(0, line.find('=')) != name)
            others.push_back(line);
    std::vector<std::string> expected;
    for (const std::string& line : before)
        if (line.substr(0, line.find('=')) != name)
            expected.push_back(line);
    FuzzCheck(others == expected, "writing one value changed another");
}
