#pragma once
// A folder of scratch files for one test, in the build tree next to the program under test
// (never the system's temporary folder), made empty at the start and removed at the end.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_folder {

// The folder of this process's scratch files named `name`, under the build tree's
// test-scratch/ (not made here).
inline std::filesystem::path path_for(const std::string& name) {
    return std::filesystem::path(CURBSIDE_BINARY).parent_path().parent_path() / "test-scratch" /
           (name + "_" + std::to_string(getpid()));
}

class Scratch {
  public:
    // `name`: the test's own, so tests running side by side (ctest -j) never share a folder.
    explicit Scratch(const std::string& name)
        : path_(path_for(name)) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        // Read-only folders the test left are made writable, so that they can go.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace test_folder
