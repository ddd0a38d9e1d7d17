#pragma once
// Runs a program as a child of the test, one of its output streams written to a file, and
// waits for it: what the tests that run the game's binary stand on.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace child_process {

// Runs `args` (args[0] looked up on PATH) with stream `stream` (STDOUT_FILENO, STDERR_FILENO,
// or -1 for none) written to `output`; answers its exit code, or -1 when it could not start or
// did not exit normally (a signal ended it).
inline int run(std::vector<std::string> args, int stream = -1,
               const std::filesystem::path& output = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (stream >= 0)
        posix_spawn_file_actions_addopen(&files, stream, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program held at its first line on stdout: its stdout is a pipe already full, so that its
// first write there waits until the test lets it go. What it did before that line is done;
// what comes after is not begun. For the tests that send a signal at that moment.
class HeldAtFirstLine {
  public:
    explicit HeldAtFirstLine(std::vector<std::string> args) {
        int ends[2];
        if (pipe(ends) != 0) return;
        read_end_ = ends[0];
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(ends[1], block.data(), block.size()) > 0) {
        }
        while (write(ends[1], "x", 1) > 0) {
        }
        fcntl(ends[1], F_SETFL, 0);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&files, ends[0]);
        posix_spawnattr_t attributes;  // a process group of its own: all of it can be ended
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawnp(&pid_, argv[0], &files, &attributes, argv.data(), environ) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
        close(ends[1]);
    }
    ~HeldAtFirstLine() {
        if (pid_ > 0 && status_ < 0) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (read_end_ >= 0) close(read_end_);
    }
    HeldAtFirstLine(const HeldAtFirstLine&) = delete;
    HeldAtFirstLine& operator=(const HeldAtFirstLine&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits until the program (or one it started: xvfb-run's) sits in its write to stdout
    // (/proc/PID/syscall: write, fd 1) and answers that process, or -1 when none got there in
    // `patience`.
    pid_t wait_until_held(std::chrono::seconds patience = std::chrono::seconds(60)) {
        const auto give_up = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < give_up) {
            for (pid_t p : family())
                if (writes_stdout(p)) return p;
            if (waitpid(pid_, &status_, WNOHANG) == pid_) return -1;  // ended first
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

    // Lets the program go on (its output read and dropped) and answers its exit code, -1 when
    // a signal ended it, or -2 when it was still running after `patience` (then killed): a
    // hang guard, far beyond any run the tests ask for.
    int release_and_wait(std::chrono::seconds patience = std::chrono::seconds(300)) {
        const auto give_up = std::chrono::steady_clock::now() + patience;
        fcntl(read_end_, F_SETFL, O_NONBLOCK);
        char buffer[1 << 16];
        for (;;) {
            while (read(read_end_, buffer, sizeof buffer) > 0) {
            }
            if (status_ >= 0) return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                status_ = status;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (done < 0) return -1;
            if (std::chrono::steady_clock::now() > give_up) return -2;  // the destructor kills
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

  private:
    static bool writes_stdout(pid_t p) {
        std::ifstream in("/proc/" + std::to_string(p) + "/syscall");
        std::string number, fd;
        return in >> number >> fd && number == "1" && fd == "0x1";
    }
    static pid_t parent_of(pid_t p) {
        std::ifstream in("/proc/" + std::to_string(p) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto paren = text.rfind(')');  // the command's name may hold spaces
        if (paren == std::string::npos) return -1;
        std::istringstream rest(text.substr(paren + 1));
        std::string state;
        pid_t parent = -1;
        rest >> state >> parent;
        return parent;
    }
    // The program and every process under it.
    std::vector<pid_t> family() const {
        std::vector<pid_t> found = {pid_};
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            const pid_t p = std::stoi(name);
            for (pid_t up = parent_of(p), steps = 0; up > 1 && steps < 64;
                 up = parent_of(up), ++steps)
                if (up == pid_) {
                    found.push_back(p);
                    break;
                }
        }
        return found;
    }

    pid_t pid_ = -1;
    int read_end_ = -1;
    int status_ = -1;
};

}  // namespace child_process
