// The player's folders: the XDG places (an empty or relative variable counts as unset), and
// folders that cannot be used answered with a reason instead of a thrown filesystem_error.

#include "app/headless/data_folder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "child_process.hpp"
#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;
using app::UserFolder;

// Sets the variables for the life of the object and puts the old values back after.
class Environment {
  public:
    // The old value is copied into `saved_` before the variable changes, because the pointer from
    // getenv may no longer be valid after setenv or unsetenv. A `value` of nullopt removes the
    // variable, while an empty string sets it to empty; the tests need both states.
    void set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~Environment() {
        // Newest entry first, so a variable set twice ends at its oldest value. With HOME=/a, then
        // set to /b and to /c, the list holds /a, /b; walking it backwards restores /b and then
        // /a.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1)
                       : unsetenv(it->first.c_str());
    }

  private:
    // One entry for each call of set(), in call order. nullopt records that the variable did not
    // exist, so it is unset again and not left behind empty.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UserFolders, FollowXdgVariablesAndTreatEmptyOrRelativeAsUnset) {
    struct Case {
        UserFolder kind;
        const char* variable;
        // nullopt leaves the variable unset; "" sets it to an empty string.
        std::optional<std::string> value, home;
        std::optional<fs::path> folder;
    };
    // The home folder is only the fallback: an absolute XDG value wins over it. With neither
    // usable, as with both empty or both unset, no folder is expected at all.
    const std::vector<Case> cases = {
        {UserFolder::Data, "XDG_DATA_HOME", "/x/data", "/h", "/x/data/curbside"},
        {UserFolder::Data, "XDG_DATA_HOME", "", "/h", "/h/.local/share/curbside"},
        {UserFolder::Data, "XDG_DATA_HOME", std::nullopt, "/h", "/h/.local/share/curbside"},
        {UserFolder::Data, "XDG_DATA_HOME", "relative", "/h", "/h/.local/share/curbside"},
        {UserFolder::Data, "XDG_DATA_HOME", "", "", std::nullopt},
        {UserFolder::Data, "XDG_DATA_HOME", std::nullopt, std::nullopt, std::nullopt},
        {UserFolder::State, "XDG_STATE_HOME", "/x/state", "/h", "/x/state/curbside"},
        {UserFolder::State, "XDG_STATE_HOME", "", "/h", "/h/.local/state/curbside"},
        {UserFolder::Config, "XDG_CONFIG_HOME", "/x/config", "/h", "/x/config/curbside"},
        {UserFolder::Config, "XDG_CONFIG_HOME", "", "/h", "/h/.config/curbside"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so its destructor restores both variables before the next case
        // sets its own.
        Environment env;
        env.set(c.variable, c.value);
        env.set("HOME", c.home);
        EXPECT_EQ(app::user_folder(c.kind), c.folder)
            << c.variable << "=" << c.value.value_or("(unset)")
            << " HOME=" << c.home.value_or("(unset)");
    }
}

TEST(PrepareFolder, AnswersWhyAFolderCannotBeUsedWithoutThrowing) {
    test_folder::Scratch scratch("prepare_folder");
    const fs::path file = scratch.path() / "a_file";
    std::ofstream(file) << "x";
    const fs::path read_only = scratch.path() / "read_only";
    fs::create_directories(read_only);
    // The owner may list and enter the folder but not create anything in it.
    chmod(read_only.c_str(), 0500);
    struct Case {
        const char* what;
        fs::path dir;
        std::string reason;  // empty: the folder can be used
    };
    // The 300-letter name exceeds the usual Linux limit of 255 bytes for a name, and the
    // 5000-letter one also the 4096 for a whole path. Root is not held back by permission bits, so
    // for root the last two rows expect success. Their order matters then: `sub` is made inside
    // `read_only`, which must still be empty when its own row is checked.
    const std::vector<Case> cases = {
        {"a new folder, made", scratch.path() / "new" / "deeper", ""},
        {"an existing folder", scratch.path(), ""},
        {"a file", file, "is a file"},
        {"a folder under a file", file / "inside" / "deeper", "which is a file"},
        {"a name too long", scratch.path() / std::string(300, 'a'), "too long"},
        {"a path too long", scratch.path() / fs::path(std::string(5000, 'b')), "too long"},
        {"a read-only folder", read_only, geteuid() == 0 ? "" : "Permission denied"},
        {"under a read-only folder", read_only / "sub", geteuid() == 0 ? "" : "Permission denied"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_NO_THROW(why = app::prepare_folder(c.dir)) << c.what;
        if (c.reason.empty()) {
            EXPECT_EQ(why, "") << c.what;
            EXPECT_TRUE(fs::is_directory(c.dir)) << c.what;
            // The scratch folder is exempt because it already holds `a_file` and `read_only`.
            EXPECT_TRUE(fs::is_empty(c.dir) || c.dir == scratch.path()) << "no probe left behind";
        } else {
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        }
    }
    // Gives the owner write permission back before `scratch` goes out of scope; a plain user needs
    // it to delete entries inside the folder.
    chmod(read_only.c_str(), 0700);
}

TEST(OldProgress, IsMovedOutOfTheDoubledFolderOnceAndNeverOverAnewerStore) {
    test_folder::Scratch scratch("old_progress");
    const fs::path dir = scratch.path() / "curbside";
    const fs::path old = dir / "curbside";
    fs::create_directories(old);
    std::ofstream(old / app::kStoreFileName) << "old";
    std::ofstream(old / (std::string(app::kStoreFileName) + "-wal")) << "wal";
    std::vector<std::string> lines;
    auto log = [&](std::string_view l) { lines.emplace_back(l); };

    EXPECT_EQ(app::adopt_old_progress(dir, log), dir);
    EXPECT_FALSE(fs::exists(old / app::kStoreFileName));
    std::ifstream moved(dir / app::kStoreFileName);
    std::string text;
    moved >> text;
    EXPECT_EQ(text, "old");
    EXPECT_TRUE(fs::exists(dir / (std::string(app::kStoreFileName) + "-wal")));
    // Two files were moved, the store and its "-wal" companion, but they are reported in a single
    // line.
    ASSERT_EQ(lines.size(), 1u);

    // A second old store does not replace the one now in use.
    std::ofstream(old / app::kStoreFileName) << "older";
    // This time `dir` already has a store, so the old one has to stay where it is; the answer is
    // still `dir`.
    EXPECT_EQ(app::adopt_old_progress(dir, log), dir);
    EXPECT_TRUE(fs::exists(old / app::kStoreFileName));
    std::ifstream kept(dir / app::kStoreFileName);
    kept >> text;
    EXPECT_EQ(text, "old");
}

// A --data-dir the player cannot write is refused with 2 and the system's own reason: the
// permission (run as a plain user when the test is root, who writes anyway), or the read-only
// disk (a read-only tmpfs mounted in a namespace of the program's own, where unshare can).
TEST(DataDirOption, AFolderThatCannotBeWrittenIsNamedWithItsReason) {
    test_folder::Scratch scratch("data_dir_reason");
    const fs::path read_only = scratch.path() / "read_only";
    fs::create_directories(read_only);
    chmod(read_only.c_str(), 0555);
    const fs::path mount = scratch.path() / "mount";
    fs::create_directories(mount);
    const std::string binary = CURBSIDE_BINARY;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string reason;
    };
    std::vector<Case> cases;
    // As root the program is started through setpriv with user and group 65534 and no extra
    // groups, since root would pass the permission check. The binary comes last, so the options
    // appended below reach it and not setpriv.
    std::vector<std::string> plain_user = {binary};
    if (geteuid() == 0)
        plain_user = {"setpriv", "--reuid", "65534", "--regid", "65534", "--clear-groups", binary};
    plain_user.insert(plain_user.end(), {"--headless", "--data-dir", read_only.string()});
    cases.push_back({"a read-only folder", plain_user, "Permission denied"});
    // A trial run finds out whether this machine lets unshare make user and mount namespaces; if
    // not, the case is left out. In the `sh -c` call the first argument after the script is $0,
    // the mount folder, and the next is $1, the program.
    if (child_process::run({"unshare", "-rm", "true"}) == 0)
        cases.push_back({"a read-only disk",
                         {"unshare", "-rm", "sh", "-c",
                          "mount -t tmpfs -o ro tmpfs \"$0\" && exec \"$1\" --headless "
                          "--data-dir \"$0\"",
                          mount.string(), binary},
                         "Read-only file system"});
    for (const Case& c : cases) {
        const fs::path err = scratch.path() / "stderr.txt";
        EXPECT_EQ(child_process::run(c.args, STDERR_FILENO, err), 2) << c.what;
        std::ifstream in(err);
        const std::string said((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(said.find("--data-dir"), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << c.what << ": " << said;
        // The reason must be the one that stopped the write, not a later complaint about a file
        // that was never made.
        EXPECT_EQ(said.find("No such file"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
    }
    chmod(read_only.c_str(), 0755);
}

}  // namespace
