#pragma once
// Writes the SQLite store could not make yet because another program holds the file's write
// lock: the values by key (none for a deleted key) and whether everything before them was
// cleared. Reads look here first, so the game sees its own writes while they wait.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store.hpp"

namespace engine {

class PendingWrites {
  public:
    bool empty() const { return !cleared_ && values_.empty(); }
    size_t size() const { return values_.size() + (cleared_ ? 1 : 0); }

    void put(std::string_view key, std::optional<StoredValue> value) {
        values_.insert_or_assign(std::string(key), std::move(value));
    }
    void clear_all() {
        values_.clear();
        cleared_ = true;
    }

    // Whether the key's value is decided here, and then that value (none: absent).
    bool decides(std::string_view key, std::optional<StoredValue>& value) const {
        if (auto it = values_.find(key); it != values_.end()) {
            value = it->second;
            return true;
        }
        if (cleared_) value.reset();
        return cleared_;
    }

    bool cleared() const { return cleared_; }
    const std::map<std::string, std::optional<StoredValue>, std::less<>>& values() const {
        return values_;
    }

  private:
    std::map<std::string, std::optional<StoredValue>, std::less<>> values_;
    bool cleared_ = false;
};

}  // namespace engine
