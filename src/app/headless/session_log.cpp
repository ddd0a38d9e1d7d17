/*
 * Keeps a timestamped text log for each run. The constructor shifts the earlier runs' files and
 * opens a fresh one, and write() appends to it. The first failure fills problem_, after which
 * write() does nothing.
 */
#include "app/headless/session_log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace app {

namespace fs = std::filesystem;

namespace {

fs::path run_file(const fs::path& dir, int age) {
    return dir /
           (age == 0 ? std::string(kLogFileName) : kLogFileName + ("." + std::to_string(age)));
}

}  // namespace

std::string log_time_now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part below a whole second: 12345 ms gives 345.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms));
    return text;
}

std::string session_header(std::string_view version, const fs::path& data_dir,
                           std::string_view video, std::string_view audio) {
    return "Curbside " + std::string(version) + " started; data folder " + data_dir.string() +
           "; video " + std::string(video) + "; audio " + std::string(audio);
}

SessionLog::SessionLog(std::optional<fs::path> dir) {
    // Leaves file_ empty, which makes every write() return at once.
    if (!dir) return;
    std::error_code ec;
    // The oldest kept run makes room; each other moves up one.
    fs::remove(run_file(*dir, kLogRunsKept - 1), ec);
    // Goes from older to newer so that no file lands on one not yet moved: .1 becomes .2 before
    // curbside.log becomes .1.
    for (int age = kLogRunsKept - 2; age >= 0; --age) {
        const fs::path from = run_file(*dir, age);
        // symlink_status does not follow links, so a dangling link is moved along too.
        if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, run_file(*dir, age + 1), ec);
    }
    file_ = run_file(*dir, 0);
    out_.open(*file_, std::ios::out | std::ios::trunc);
    if (!out_) problem_ = "the log " + file_->string() + " cannot be written";
}

void SessionLog::write(std::string_view line) {
    if (!file_ || !problem_.empty()) return;
    out_ << log_time_now() << ' ' << line << '\n';
    // Flushed per line, so a failed write shows in the check below and not some lines later.
    out_.flush();
    if (!out_) problem_ = "the log " + file_->string() + " cannot be written";
}

}  // namespace app
