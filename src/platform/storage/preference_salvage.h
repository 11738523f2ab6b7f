#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zalvoria {

// Saves what can still be read from a damaged preference store: every row that SQLite can read
// (walking the table from both ends and then looking up each key its index still holds, so a
// damaged page costs only the rows on it, and a damaged index none) is copied into a new store
// file `fresh`, with the game's table and its index built afresh. Where two rows hold one key
// the later one wins, as the last write did.
//
// `damaged` is only read. `fresh` must not exist yet. Returns the number of keys copied (0 when
// nothing could be read, which still makes an empty store), or nullopt with `error` when the
// fresh file cannot be written; nothing of it is left then.
std::optional<std::size_t> SalvagePreferences(const std::filesystem::path& damaged,
                                              const std::filesystem::path& fresh,
                                              std::string& error);

}  // namespace zalvoria
