// The install id's file, on any bytes found under its name. Besides not crashing:
// - the game always gets an install id, and the id the file's first line holds when it holds
//   one;
// - afterwards the file holds that id, and the next start gets the same one.

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/storage/install_id.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    static fuzz::FuzzFolder folder("fuzz-install-id");
    folder.Empty();
    const std::string bytes(fuzz::Text(data, size));
    folder.Write(kInstallIdFile, bytes);
    const std::string id = InstallId(folder.path());
    fuzz::Check(IsInstallId(id), "the game always gets an install id", bytes);
    if (const auto held = ParseInstallIdFile(bytes.substr(0, 256))) {
        fuzz::Check(id == *held, "the id the file holds is kept", bytes);
    }
    fuzz::Check(InstallId(folder.path()) == id, "the next start gets the same id", bytes);
    return 0;
}
