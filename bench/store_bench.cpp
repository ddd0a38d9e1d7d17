// The store's cost per call on the SQLite backend, in a fresh file in a temporary folder.
// Goal: one set_int (its own WAL transaction) has a median of at most 100 microseconds, so that
// storing coins or a setting never costs a frame. A read is measured beside it, and a write
// while another program holds the file's write lock: it must cost milliseconds at most (it
// waits in memory), never the second of the busy timeout.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store_sqlite.hpp"

namespace {

// A temporary folder, removed with the store file at the end.
class BenchDir {
  public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    std::filesystem::path file() const { return path_ / "store.sqlite"; }
    bool ok() const { return !path_.empty(); }

  private:
    std::filesystem::path path_;
};

// Every line the store logs is a failure here: the numbers would not be of a working store.
engine::StoreLog failure_log(benchmark::State& state) {
    return [&state](std::string_view line) { state.SkipWithError(std::string(line).c_str()); };
}

void BM_SqliteSetInt(benchmark::State& state) {
    BenchDir dir;
    if (!dir.ok()) return state.SkipWithError("cannot make a temporary folder");
    auto store = engine::open_sqlite_store(dir.file(), failure_log(state));
    int32_t coins = 0;
    for (auto _ : state) store->set_int("XPCoins", ++coins);
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

void BM_SqliteGetInt(benchmark::State& state) {
    BenchDir dir;
    if (!dir.ok()) return state.SkipWithError("cannot make a temporary folder");
    auto store = engine::open_sqlite_store(dir.file(), failure_log(state));
    // A store of the size the game keeps: a few dozen keys.
    for (int i = 0; i < 40; ++i) store->set_int("unlockedCars" + std::to_string(i), i);
    store->set_int("XPCoins", 4000);
    for (auto _ : state) benchmark::DoNotOptimize(store->get_int("XPCoins", 0));
}
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

void BM_SqliteSetIntWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
    BenchDir dir;
    if (!dir.ok()) return state.SkipWithError("cannot make a temporary folder");
    auto store = engine::open_sqlite_store(dir.file(), {});
    store->set_int("XPCoins", 0);
    sqlite3* other = nullptr;
    sqlite3_open(dir.file().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int32_t coins = 0;
    for (auto _ : state) store->set_int("XPCoins", ++coins);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    if (store->get_int("XPCoins", 0) != coins) state.SkipWithError("a write was lost");
}
BENCHMARK(BM_SqliteSetIntWhileAnotherProgramHoldsTheLock)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
