// A folder of a test's own, gone with everything in it when the test ends; and HOME set for as
// long as a test needs it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

/// A new, empty folder under /tmp; path is empty when none could be made.
struct TemporaryFolder {
    std::string path;
    TemporaryFolder() {
        char pattern[] = "/tmp/spherarium-test-XXXXXX";
        path = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TemporaryFolder() {
        if (!path.empty()) {
            std::filesystem::remove_all(path);
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    /// The path of name inside the folder.
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

/// HOME set to home for as long as it lives, then as it was (or unset again).
struct HomeSetting {
    std::string saved;
    bool wasSet;
    explicit HomeSetting(const std::string& home) {
        const char* previous = std::getenv("HOME");
        wasSet = previous != nullptr;
        saved = wasSet ? previous : "";
        setenv("HOME", home.c_str(), 1);
    }
    ~HomeSetting() {
        if (wasSet) {
            setenv("HOME", saved.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }
    HomeSetting(const HomeSetting&) = delete;
    HomeSetting& operator=(const HomeSetting&) = delete;
};
