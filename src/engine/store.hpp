#pragma once
// The persistent key-value store: every piece of progress the game keeps (coins, unlocked
// levels, owned vehicles and drivers, settings, the daily claim time) lives here, by key.
// A key holds one value of one type; writing it again with another type replaces both.
// The SQLite backend (store_sqlite.hpp) keeps the values across runs; the memory backend
// serves tests and the runs whose store file cannot be used.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class StoredType { Int, Float, String };

struct StoredValue {
    StoredType type;
    int32_t i = 0;
    float f = 0;
    std::string s;

    static StoredValue of_int(int32_t v) { return {StoredType::Int, v, 0, {}}; }
    static StoredValue of_float(float v) { return {StoredType::Float, 0, v, {}}; }
    static StoredValue of_string(std::string v) { return {StoredType::String, 0, 0, std::move(v)}; }
    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

class Store {
  public:
    virtual ~Store() = default;
    // Reads answer `def` when the key is absent or was written with another type.
    virtual int32_t get_int(std::string_view key, int32_t def) = 0;
    virtual float get_float(std::string_view key, float def) = 0;
    virtual std::string get_string(std::string_view key, std::string_view def) = 0;
    virtual void set_int(std::string_view key, int32_t value) = 0;
    virtual void set_float(std::string_view key, float value) = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    virtual bool has_key(std::string_view key) = 0;
    virtual void delete_key(std::string_view key) = 0;
    virtual void clear() = 0;  // every key; used by test set-up only, the game never calls it
    virtual std::optional<StoredValue> get(std::string_view key) = 0;  // value in its own type
    // Every stored key, in no particular order (a replay writes down the progress it starts
    // from).
    virtual std::vector<std::string> keys() = 0;
    // Runs fn; every write it makes is committed together or not at all (a purchase: coins
    // spent and ownership stored). Nested calls join the outer transaction. When fn throws,
    // the writes of that call (nested ones included) are undone and the exception propagates;
    // an outer call that catches it keeps its own writes.
    virtual void transaction(const std::function<void()>& fn) = 0;
};

// Receives the store's own lines (a damaged file moved aside, a write that failed); may be
// empty, which drops them.
using StoreLog = std::function<void(std::string_view line)>;

std::unique_ptr<Store> make_memory_store();
// Opens (creating if needed) the store file. Never throws for a bad file: see below.
// The folder is created if missing. A file that cannot be read or is damaged is moved aside
// to "<file>.corrupt-N" and the store starts empty; when even that fails, or the file is in
// use or read-only, this run keeps its values in memory and the file is left as it is. Each
// of these writes one line to `log`.
std::unique_ptr<Store> open_sqlite_store(const std::filesystem::path& file, StoreLog log);

}  // namespace engine
