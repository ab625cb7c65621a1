#pragma once
#include <filesystem>

// Runs in the current directory for the length of a scope.
class TScopedCurrentDir {
public:
    explicit TScopedCurrentDir(const std::filesystem::path& directory)
        : FPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~TScopedCurrentDir() { std::filesystem::current_path(FPrevious); }
    TScopedCurrentDir(const TScopedCurrentDir&) = delete;
    TScopedCurrentDir& operator=(const TScopedCurrentDir&) = delete;

private:
    std::filesystem::path FPrevious;
};
