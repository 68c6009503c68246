#pragma once
// AssetCache: what asset files hold, kept by name while the search paths stay the same.
// Every use first asks for the current map, which is emptied when the search paths have
// changed since the last ask (AssetFiles::generation()): another pack may hold other
// files under the same names.

#include <cstdint>
#include <map>
#include <string>

#include "engine/assets/asset_files.h"

namespace ge {

template <class Value, class Key = std::string>
class AssetCache {
  public:
    /// The entries of the current search paths.
    std::map<Key, Value>& current() {
        const std::uint64_t now = AssetFiles::get().generation();
        if (generation_ != now) {
            entries_.clear();
            generation_ = now;
        }
        return entries_;
    }
    void clear() { entries_.clear(); }

  private:
    std::uint64_t generation_ = 0;
    std::map<Key, Value> entries_;
};

}  // namespace ge
