#include "app/headless/crash_report.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
constexpr size_t kPathSize = 4096;
constexpr off_t kLogTail = 3000;  // bytes: the last lines of the log, some twenty

// What the handler reads, made before any crash: no allocation happens in the handler.
struct CrashPlaces {
    char version[64] = "";
    char report[kPathSize] = "";  // empty: the report goes to stderr
    char log[kPathSize] = "";     // empty: no log to copy from
    struct sigaction previous[kSignalCount] = {};
    bool installed = false;
};
CrashPlaces g_places;
// A stack of its own for the handler, so that a stack overflow can still be reported. Not
// SIGSTKSZ: it is no constant in newer C libraries.
alignas(16) char g_handler_stack[64 * 1024];
// Set by the first fatal signal: one that follows while it is handled (the abort a
// sanitizer's report ends with) takes its course without a second report over the first.
volatile std::sig_atomic_t g_reported = 0;

void put(int fd, const char* text) {
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t done = write(fd, text, left);
        if (done <= 0) return;
        text += done;
        left -= static_cast<size_t>(done);
    }
}

void put_number(int fd, long long value) {
    char digits[24];
    char* p = digits + sizeof digits;
    *--p = '\0';
    const bool negative = value < 0;
    unsigned long long n = negative ? 0ull - static_cast<unsigned long long>(value)
                                    : static_cast<unsigned long long>(value);
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    if (negative) *--p = '-';
    put(fd, p);
}

const char* signal_name(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV, a bad memory access";
        case SIGBUS:
            return "SIGBUS, a bad memory access";
        case SIGFPE:
            return "SIGFPE, an arithmetic error";
        case SIGILL:
            return "SIGILL, an illegal instruction";
        case SIGABRT:
            return "SIGABRT, the program aborted";
    }
    return "a fatal signal";
}

// The tail of the log file from its first whole line.
void put_log_tail(int fd) {
    const int in = open(g_places.log, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        put(fd, "(the log cannot be read)\n");
        return;
    }
    const off_t end = lseek(in, 0, SEEK_END);
    const off_t from = end > kLogTail ? end - kLogTail : 0;
    char text[kLogTail + 1];
    ssize_t got = 0;
    if (end >= 0 && lseek(in, from, SEEK_SET) == from) got = read(in, text, sizeof text - 1);
    close(in);
    if (got <= 0) return;
    text[got] = '\0';
    char* start = text;
    if (from > 0)
        while (*start && *start++ != '\n') {
        }
    put(fd, start);
    if (text[got - 1] != '\n') put(fd, "\n");
}

void put_report(int fd, int signal) {
    put(fd, "Curbside ");
    put(fd, g_places.version);
    put(fd, " crashed: signal ");
    put_number(fd, signal);
    put(fd, " (");
    put(fd, signal_name(signal));
    put(fd, ")\nTime: ");
    put_number(fd, static_cast<long long>(time(nullptr)));
    put(fd, " (seconds since 1970, UTC)\nBacktrace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
    if (g_places.log[0]) {
        put(fd, "The last lines of the log (");
        put(fd, g_places.log);
        put(fd, "):\n");
        put_log_tail(fd);
    }
}

void on_fatal_signal(int signal, siginfo_t* info, void* context) {
    const int saved_errno = errno;
    if (!g_reported) {
        g_reported = 1;
        const int report = g_places.report[0] ? open(g_places.report,
                                                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                                              : -1;
        if (report >= 0) {
            put_report(report, signal);
            close(report);
            put(STDERR_FILENO, "curbside: crashed (");
            put(STDERR_FILENO, signal_name(signal));
            put(STDERR_FILENO, "); the report is ");
            put(STDERR_FILENO, g_places.report);
            put(STDERR_FILENO, "\n");
        } else {
            put_report(STDERR_FILENO, signal);
        }
    }
    // The signal's own course: the handler that was there before (a sanitizer's report), or
    // the default action once this handler returns (the faulting instruction runs again) or
    // at once for a signal sent from outside.
    int slot = 0;
    while (slot < kSignalCount && kFatalSignals[slot] != signal) ++slot;
    const struct sigaction& before = g_places.previous[slot < kSignalCount ? slot : 0];
    sigaction(signal, &before, nullptr);
    errno = saved_errno;
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
        before.sa_sigaction(signal, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
    } else {
        raise(signal);
    }
}

void copy_path(char* to, const std::optional<fs::path>& path) {
    const std::string text = path ? path->string() : std::string();
    if (text.size() >= kPathSize) {
        to[0] = '\0';  // too long to keep: the report goes to stderr, no log is copied
        return;
    }
    std::memcpy(to, text.c_str(), text.size() + 1);
}

}  // namespace

void install_crash_handler(std::string_view version, const std::optional<fs::path>& state_dir,
                           const std::optional<fs::path>& log_file) {
    const size_t size = std::min(version.size(), sizeof g_places.version - 1);
    std::memcpy(g_places.version, version.data(), size);
    g_places.version[size] = '\0';
    copy_path(g_places.report,
              state_dir ? std::optional<fs::path>(*state_dir / kCrashFileName) : std::nullopt);
    copy_path(g_places.log, log_file);
    if (g_places.installed) return;
    g_places.installed = true;
    // The first backtrace() loads the unwinder (a malloc): done here, not in the handler.
    void* frame[1];
    backtrace(frame, 1);
    stack_t stack{};
    stack.ss_sp = g_handler_stack;
    stack.ss_size = sizeof g_handler_stack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kFatalSignals[i], &action, &g_places.previous[i]);
}

std::optional<fs::path> take_crash_report(const fs::path& state_dir) {
    std::error_code ec;
    const fs::path crash = state_dir / kCrashFileName;
    if (!fs::is_regular_file(crash, ec)) return std::nullopt;
    const fs::path report = state_dir / kCrashReportFileName;
    fs::rename(crash, report, ec);
    return ec ? crash : report;
}

}  // namespace app
