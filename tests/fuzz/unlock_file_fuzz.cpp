// The reader of a set's solved-list file, on any bytes found under its name; and the list
// written from any values. Besides not crashing:
// - a file read as sound is exactly the bytes the writer makes of what was read;
// - a damaged one says what is wrong;
// - any list written reads back the same.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/storage/int_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    static fuzz::FuzzFolder folder("fuzz-unlock-file");
    const std::string bytes(fuzz::Text(data, size));
    const auto file = folder.Write("set.txt.dat", bytes);

    const IntListRead found = ReadIntList(file);
    if (found.status == IntListRead::Status::ok) {
        fuzz::Check(EncodeIntList(found.values) == bytes,
                    "a sound file is what the writer makes of its list", bytes);
    } else {
        fuzz::Check(found.status == IntListRead::Status::damaged && !found.problem.empty(),
                    "a file that is there is sound or damaged, and says why", bytes);
    }

    std::vector<std::int32_t> values(size / sizeof(std::int32_t));
    if (!values.empty()) {
        std::memcpy(values.data(), data, values.size() * sizeof(std::int32_t));
    }
    std::string error;
    fuzz::Check(WriteIntList(file, values, error), "a list is written", error);
    const IntListRead back = ReadIntList(file);
    fuzz::Check(back.status == IntListRead::Status::ok && back.values == values,
                "a written list reads back the same", back.problem);
    return 0;
}
