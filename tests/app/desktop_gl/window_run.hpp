#pragma once
// The program in a window under a virtual X server (xvfb-run) for the tests that start it with
// hostile files and events: the command line, and the way to run it as a user who cannot write
// where root could (root writes into read-only folders anyway).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace window_run {

namespace fs = std::filesystem;

inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// The X server's client libraries keep memory to the end of the process on purpose; in a
// sanitizer build that reads as leaks of the program under test. The sound goes nowhere.
inline void prepare_environment() {
    std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS",
           (asan.empty() ? std::string() : asan + ":").append("detect_leaks=0").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// What runs the program as someone who is not root, when the test is root: `setpriv` to the
// user nobody. The virtual server then lets any client in (-ac), as nobody cannot read root's
// X authority file.
inline std::vector<std::string> as_plain_user() {
    if (geteuid() != 0) return {};
    return {"setpriv", "--reuid", "65534", "--regid", "65534", "--clear-groups"};
}

// xvfb-run on a 1024 x 768 screen, its authority file in `scratch`, running `program`.
inline std::vector<std::string> under_xvfb(const fs::path& scratch,
                                           std::vector<std::string> program) {
    // Test processes run side by side: each looks for a free X display from its own number.
    const std::string display = std::to_string(100 + getpid() % 5000);
    fs::create_directories(scratch);
    std::vector<std::string> args = {"xvfb-run", "-a",
                                     "-n",       display,
                                     "-f",       (scratch / "Xauthority").string(),
                                     "-s",       "-ac -screen 0 1024x768x24"};
    args.insert(args.end(), program.begin(), program.end());
    return args;
}

// `program` under xvfb-run as above; as soon as its window is there it takes the focus and
// xdotool presses `keys` ("F1 Down Return", X's key names) into it. Presses made before the
// first frame wait in SDL's queue for it.
inline std::vector<std::string> pressing(const fs::path& scratch,
                                         const std::vector<std::string>& program,
                                         const std::string& keys) {
    std::string line;
    for (const std::string& arg : program) line += "'" + arg + "' ";
    const std::string script = line +
                               "& game=$!; xdotool search --sync --name '^Curbside$' "
                               "windowfocus --sync key --delay 30 " +
                               keys + "; wait $game";
    return under_xvfb(scratch, {"sh", "-c", script});
}

// The game with the test scene and `extra` options.
inline std::vector<std::string> game(std::vector<std::string> extra) {
    std::vector<std::string> args = {
        CURBSIDE_BINARY, "--content",
        std::string(CURBSIDE_SOURCE_DIR) + "/tests/app/content/window"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace window_run
