/*
 * Reads and changes the engine configuration file as plain lines. TConfigText loads the file and
 * finds, replaces or adds "NAME=value" lines under "[node]" headers. Each public call builds a
 * fresh TConfigText, so nothing is kept between calls. A change splits and checks the address,
 * then takes the exclusive lock file beside the configuration. Under that lock it re-reads, edits
 * and saves through TReplacingFile; the lock is freed only when its object goes out of scope after
 * the save. A missing file reads as no lines.
 */
#include "EngineConfig.h"

#include "database/DatabaseError.h"
#include "database/NoCase.h"
#include "platform/ReplacingFile.h"
#include "platform/UserConfig.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TAddress {
    std::string Node;
    std::string Name;
};

// Splits at the first semicolon: "\SYSTEM\INIT\;LOCAL SHARE" gives node "\SYSTEM\INIT\" and name
// "LOCAL SHARE". The node may be empty but the name never is, which CheckWritable relies on for
// front().
TAddress SplitAddress(const std::string& address) {
    const size_t semicolon = address.find(';');
    if (semicolon == std::string::npos || semicolon + 1 == address.size())
        throw EDatabaseError("Invalid engine configuration address \"" + address +
                             "\": expected a node path, a semicolon and a value name");
    return {address.substr(0, semicolon), address.substr(semicolon + 1)};
}

// "\SYSTEM\INIT\" and "\system\init" name the same node.
std::string NodeKey(std::string_view node) {
    // Only trailing backslashes go and only ASCII letters are lowered, so "SYSTEM\INIT" and
    // "\SYSTEM\INIT" stay different nodes.
    while (!node.empty() && node.back() == '\\')
        node.remove_suffix(1);
    return LowerAscii(node);
}

bool HasLineBreak(const std::string& text) {
    // The length 3 keeps the NUL in the set; the literal alone would end before it.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Refuses any name or value that would read back as something else. A line break would split the
// line. An "=" in the name would move the split, since NameOf cuts at the first one. A leading ";"
// or "#" would make a comment, and a leading "[" could read as a header. A value may hold "=",
// since ValueOf also cuts at the first.
void CheckWritable(const TAddress& address, const std::string& value) {
    const char first = address.Name.front();
    // A line whose first non-blank is "[" reads as a node path.
    const size_t lead = address.Name.find_first_not_of(" \t");
    const bool nodeLike = lead != std::string::npos && address.Name[lead] == '[';
    if (HasLineBreak(address.Node) || HasLineBreak(address.Name) ||
        address.Name.find('=') != std::string::npos || nodeLike || first == ';' || first == '#')
        throw EDatabaseError("Invalid engine configuration name \"" + address.Node + ";" +
                             address.Name + "\"");
    if (HasLineBreak(value))
        throw EDatabaseError("The value of \"" + address.Node + ";" + address.Name +
                             "\" cannot hold a line break");
}

// The lines of the file, with what each one is.
class TConfigText {
public:
    // A file that cannot be opened and does not exist reads as no lines; one that exists but
    // cannot be opened raises.
    explicit TConfigText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::error_code ec;
            if (fs::exists(file, ec))
                throw EDatabaseError("Cannot read the engine configuration file \"" +
                                     file.string() + "\": " + std::strerror(errno));
            return;
        }
        std::string line;
        while (std::getline(in, line)) {
            // Every carriage return closing a line goes, not only the one of a CR LF: a
            // save writes plain line feeds, and a value must read the same after it.
            while (!line.empty() && line.back() == '\r')
                line.pop_back();
            FLines.push_back(line);
        }
    }

    const std::vector<std::string>& Lines() const { return FLines; }

    // The first and last non-blank characters must be "[" and "]", and the text between is kept
    // untrimmed: "  [\A\]  " gives "\A\".
    static std::optional<std::string> NodeOf(const std::string& line) {
        const size_t open = line.find_first_not_of(" \t");
        const size_t close = line.find_last_not_of(" \t");
        if (open == std::string::npos || line[open] != '[' || line[close] != ']')
            return std::nullopt;
        return line.substr(open + 1, close - open - 1);
    }

    // Comment marks count only in the first column, so " ;x=1" is a value line named " ;x".
    static bool IsValueLine(const std::string& line) {
        return !line.empty() && line[0] != ';' && line[0] != '#' &&
               line.find('=') != std::string::npos && !NodeOf(line);
    }

    // The name is not trimmed: "NAME = v" is named "NAME " and does not match "NAME".
    static std::string NameOf(const std::string& line) { return line.substr(0, line.find('=')); }
    static std::string ValueOf(const std::string& line) { return line.substr(line.find('=') + 1); }

    // The line holding the value, or -1.
    long Find(const TAddress& address) const {
        const std::string key = NodeKey(address.Node);
        bool inNode = false;
        for (size_t i = 0; i < FLines.size(); ++i) {
            if (auto node = NodeOf(FLines[i]))
                inNode = NodeKey(*node) == key;
            else if (inNode && IsValueLine(FLines[i]) && NameOf(FLines[i]) == address.Name)
                return static_cast<long>(i);
        }
        return -1;
    }

    void Replace(long line, const TAddress& address, const std::string& value) {
        FLines[static_cast<size_t>(line)] = address.Name + "=" + value;
    }

    // Adds the value at the end of its node, or a new node at the end of the file.
    void Add(const TAddress& address, const std::string& value) {
        const std::string key = NodeKey(address.Node);
        std::optional<size_t> insertAt;
        bool inNode = false;
        for (size_t i = 0; i < FLines.size(); ++i) {
            if (auto node = NodeOf(FLines[i])) {
                if (inNode)
                    break;
                inNode = NodeKey(*node) == key;
                if (inNode)
                    insertAt = i + 1;
            } else if (inNode && !FLines[i].empty()) {
                insertAt = i + 1;
            }
        }
        const std::string line = address.Name + "=" + value;
        if (insertAt) {
            FLines.insert(FLines.begin() + static_cast<long>(*insertAt), line);
            return;
        }
        if (!FLines.empty() && !FLines.back().empty())
            FLines.emplace_back();
        FLines.push_back("[" + address.Node + "]");
        FLines.push_back(line);
    }

    // A reader sees the old file or the new one, never a part.
    void Save(const fs::path& file) const {
        std::string text;
        for (const std::string& line : FLines)
            text += line + "\n";
        try {
            TReplacingFile replacement(file.string());
            replacement.Write(text);
            replacement.Commit();
        } catch (const EFileError& error) {
            throw EDatabaseError("Cannot save the engine configuration: " +
                                 std::string(error.what()));
        }
    }

private:
    std::vector<std::string> FLines;
};

// Holds an exclusive lock on the configuration's lock file for as long as it lives, so
// that one program's read-change-save cannot interleave with another's.
class TConfigLock {
public:
    // The directory is made first so the lock file, and later the saved file, have a place; an
    // error here shows up at open.
    explicit TConfigLock(const fs::path& file) {
        std::error_code ec;
        if (!file.parent_path().empty())
            fs::create_directories(file.parent_path(), ec);
        const std::string lockName = file.string() + ".lock";
        // The lock is on a separate ".lock" file, because a save replaces the configuration file
        // and a lock held on it would stay with the replaced file.
        FFd = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (FFd < 0)
            throw EDatabaseError("Cannot lock the engine configuration (\"" + lockName +
                                 "\"): " + std::strerror(errno));
        // Blocks until other holders let go, retrying when a signal interrupts the wait.
        while (flock(FFd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                close(FFd);
                throw EDatabaseError("Cannot lock the engine configuration (\"" + lockName +
                                     "\"): " + std::strerror(error));
            }
        }
    }
    ~TConfigLock() { close(FFd); }
    TConfigLock(const TConfigLock&) = delete;
    TConfigLock& operator=(const TConfigLock&) = delete;

private:
    int FFd = -1;
};

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

TEngineConfig::TEngineConfig(fs::path file) : FFile(std::move(file)) {}

fs::path TEngineConfig::DefaultPath() {
    const std::string overridden = EnvironmentValue("TARVELLO_ENGINE_CFG");
    if (!overridden.empty())
        return overridden;
    return UserConfigHome() / "tarvello" / "engine.cfg";
}

// A missing file or name returns false with value untouched; a malformed address raises.
bool TEngineConfig::ReadValue(const std::string& address, std::string& value) const {
    const TAddress parts = SplitAddress(address);
    const TConfigText text(FFile);
    const long line = text.Find(parts);
    if (line < 0)
        return false;
    value = TConfigText::ValueOf(text.Lines()[static_cast<size_t>(line)]);
    return true;
}

bool TEngineConfig::WriteValue(const std::string& address, const std::string& value) const {
    return Change(address, value, TMissing::Skip);
}

void TEngineConfig::AddValue(const std::string& address, const std::string& value) const {
    Change(address, value, TMissing::Add);
}

// The address and value are checked before the lock is taken, so bad input never waits on another
// program.
bool TEngineConfig::Change(const std::string& address, const std::string& value,
                           TMissing missing) const {
    const TAddress parts = SplitAddress(address);
    CheckWritable(parts, value);
    if (missing == TMissing::Skip) {
        // An absent name is never written, so finding it absent needs no lock.
        std::string current;
        if (!ReadValue(address, current))
            return false;
    }
    // The file is read again under the lock, because another program may have changed it since the
    // check above; a name that vanished meanwhile returns false unsaved.
    const TConfigLock lock(FFile);
    TConfigText text(FFile);
    const long line = text.Find(parts);
    if (line >= 0)
        text.Replace(line, parts, value);
    else if (missing == TMissing::Add)
        text.Add(parts, value);
    else
        return false;
    text.Save(FFile);
    return true;
}

// Paths are as written, so duplicates and differently cased forms of one node all appear.
std::vector<std::string> TEngineConfig::NodePaths() const {
    std::vector<std::string> nodes;
    const TConfigText text(FFile);
    for (const std::string& line : text.Lines())
        if (auto node = TConfigText::NodeOf(line))
            nodes.push_back(*node);
    return nodes;
}

// Every occurrence of the node contributes, in file order, and repeated names are all kept.
std::vector<std::string> TEngineConfig::NodeValues(const std::string& nodePath) const {
    const std::string key = NodeKey(nodePath);
    std::vector<std::string> values;
    bool inNode = false;
    const TConfigText text(FFile);
    for (const std::string& line : text.Lines()) {
        if (auto node = TConfigText::NodeOf(line))
            inNode = NodeKey(*node) == key;
        else if (inNode && TConfigText::IsValueLine(line))
            values.push_back(line);
    }
    return values;
}
