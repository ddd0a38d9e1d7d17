#pragma once
// Runs a program as a child of the test, one of its output streams written to a file, and
// waits for it: what the tests that run the game's binary stand on.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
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

}  // namespace child_process
