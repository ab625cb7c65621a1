#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The engine's configuration tree: a text file shared by every program of the suite on
// this computer. Sections are node paths ("[\SYSTEM\INIT\]"), lines below them are
// "NAME=value". A value is addressed by one text, the node path, a semicolon and the
// name: "\SYSTEM\INIT\;LOCAL SHARE". Node paths compare without regard to case (they hold
// alias names, which do); value names compare exactly.
//
// Nothing is cached: each call reads the file as it is now. A change re-reads the file
// under a lock and replaces it in one rename, so a reader never sees half a file and two
// programs changing different values both keep their change.
class TEngineConfig {
public:
    explicit TEngineConfig(std::filesystem::path file = DefaultPath());

    // TARVELLO_ENGINE_CFG when set, else tarvello/engine.cfg under $XDG_CONFIG_HOME
    // (or ~/.config).
    static std::filesystem::path DefaultPath();
    const std::filesystem::path& FileName() const { return FFile; }

    // True and the value when the address names a value; false, leaving value as it was,
    // when it does not.
    bool ReadValue(const std::string& address, std::string& value) const;
    // Replaces an existing value and saves at once; an absent name is not written
    // (returns false).
    bool WriteValue(const std::string& address, const std::string& value) const;
    // Replaces the value or adds it (creating its node and the file as needed).
    void AddValue(const std::string& address, const std::string& value) const;

    // Every node path in the file, as written there.
    std::vector<std::string> NodePaths() const;
    // The values of one node as "NAME=value" lines; empty when the node is absent.
    std::vector<std::string> NodeValues(const std::string& nodePath) const;

private:
    enum class TMissing { Skip, Add };
    bool Change(const std::string& address, const std::string& value, TMissing missing) const;

    std::filesystem::path FFile;
};
