#pragma once
// The crash report: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) a short text
// - the version, the signal, a backtrace, the last lines of the run's log - is written to
// crash.txt in the state folder (to stderr when there is none), then the signal takes its
// own course (the handler that was there before, a sanitizer's, or the default: a core dump).
// The next start moves the report to crash-report.txt and says where it is, once.
// Needs: the state folder, prepared, and the run's log file; either may be none.
// Gives: install_crash_handler(), as early as the folders are known (again when they change);
// take_crash_report() at the next start.
// How: everything the handler needs is made beforehand - the paths as C strings, backtrace()
// called once so that the unwinder is loaded, an alternate stack for a stack overflow - and
// the handler itself calls only open, read, write, lseek, close, time, backtrace and
// backtrace_symbols_fd.

#include <filesystem>
#include <optional>
#include <string_view>

namespace app {

inline constexpr const char* kCrashFileName = "crash.txt";
inline constexpr const char* kCrashReportFileName = "crash-report.txt";

void install_crash_handler(std::string_view version,
                           const std::optional<std::filesystem::path>& state_dir,
                           const std::optional<std::filesystem::path>& log_file);

// The last run's report, moved to crash-report.txt in `state_dir` (over an older one); none
// when the last run did not crash.
std::optional<std::filesystem::path> take_crash_report(const std::filesystem::path& state_dir);

}  // namespace app
