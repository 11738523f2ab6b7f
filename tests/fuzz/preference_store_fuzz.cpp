// The preference store's open path on any file found where prefs.sqlite should be: a store of
// ours, a damaged one, another program's database, or no database at all. Besides not
// crashing:
// - the store opens, every time (the folder can be written, so the worst is a fresh store);
// - it takes a write and gives it back;
// - opened again, it opens without being set aside and still holds the write.

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/storage/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    static fuzz::FuzzFolder folder("fuzz-preference-store");
    folder.Empty();
    const auto file = folder.Write("prefs.sqlite", fuzz::Text(data, size));

    std::string said;
    auto log = [&said](std::string line) { said += line + "\n"; };
    {
        auto store = PreferenceStore::Open(file, log);
        fuzz::Check(store != nullptr, "a store opens on whatever file was there", said);
        // What a salvaged store kept must read without a fault (a wrong type reads the fallback).
        (void)store->GetInt("Total Gem");
        (void)store->GetString("Player Username");
        (void)store->GetFloat("Music Volume");
        store->SetInt("fuzz written", 408);
        fuzz::Check(store->GetInt("fuzz written") == 408, "a write reads back", said);
    }
    said.clear();
    auto again = PreferenceStore::Open(file, log);
    fuzz::Check(again != nullptr && said.empty(), "the store opens again as it was left", said);
    fuzz::Check(again->GetInt("fuzz written") == 408, "the write outlives the store", said);
    return 0;
}
