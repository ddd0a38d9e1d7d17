// The in-memory store: a sorted map that lives as long as the store object.
// A transaction copies the map on entry and puts the copy back if its function throws; the
// store holds a few dozen keys, so the copy costs less than keeping an undo log right.

#include <cassert>
#include <map>
#include <utility>

#include "engine/store.hpp"

namespace engine {
namespace {

// Keeps typed values in one map, with reads that check the type going through `find` and writes
// through `put`. A write replaces the whole value, type included, so a key never holds two types
// at once. As the map is the store's whole state, `transaction` can undo any mix of writes,
// deletes and clears by putting back a single copy.
class MemoryStore final : public Store {
  public:
    int32_t get_int(std::string_view key, int32_t def) override {
        const StoredValue* v = find(key, StoredType::Int);
        return v ? v->i : def;
    }
    float get_float(std::string_view key, float def) override {
        const StoredValue* v = find(key, StoredType::Float);
        return v ? v->f : def;
    }
    std::string get_string(std::string_view key, std::string_view def) override {
        const StoredValue* v = find(key, StoredType::String);
        return v ? v->s : std::string(def);
    }

    void set_int(std::string_view key, int32_t value) override {
        put(key, StoredValue::of_int(value));
    }
    void set_float(std::string_view key, float value) override {
        put(key, StoredValue::of_float(value));
    }
    void set_string(std::string_view key, std::string_view value) override {
        put(key, StoredValue::of_string(std::string(value)));
    }

    bool has_key(std::string_view key) override { return values_.find(key) != values_.end(); }

    void delete_key(std::string_view key) override {
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    }

    void clear() override { values_.clear(); }

    std::vector<std::string> keys() override {
        std::vector<std::string> all;
        for (const auto& [key, value] : values_) all.push_back(key);
        return all;
    }

    std::optional<StoredValue> get(std::string_view key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    void transaction(const std::function<void()>& fn) override {
        assert(fn && "transaction needs a function");
        // Each nested call takes its own copy, so a throw undoes just that level. With coins at
        // 10, an outer call writes 7 and an inner one writes 3, then throws: the inner restores 7,
        // and the outer restores 10 only if the exception leaves it too.
        auto before = values_;
        try {
            fn();
        } catch (...) {
            values_ = std::move(before);
            throw;
        }
    }

  private:
    // The pointer aims into the map and dies when the entry is erased or the map is replaced, so
    // callers copy the value out at once.
    const StoredValue* find(std::string_view key, StoredType type) const {
        auto it = values_.find(key);
        return it != values_.end() && it->second.type == type ? &it->second : nullptr;
    }

    void put(std::string_view key, StoredValue value) {
        if (auto it = values_.find(key); it != values_.end()) {
            it->second = std::move(value);
        } else {
            values_.emplace(std::string(key), std::move(value));
        }
    }

    // `std::less<>` lets lookups take a `string_view` without building a `std::string`.
    std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace

std::unique_ptr<Store> make_memory_store() {
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
