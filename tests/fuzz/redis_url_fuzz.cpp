// The --store URL of zalvoria-server, read by ParseRedisUrl. Besides not crashing:
// - a URL that holds a "user:password@" is never taken;
// - what is taken has a host, a port from 1 to 65535 and a database from 0 to 2^20;
// - the URL written again from what was read reads back the same.

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "server/redis_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    const std::string url(fuzz::Text(data, size));
    const std::optional<RedisAddress> address = ParseRedisUrl(url);
    if (!address) {
        return 0;
    }
    fuzz::Check(url.find('@') == std::string::npos, "a URL with a password is refused", url);
    fuzz::Check(!address->host.empty(), "a taken URL names a host", url);
    fuzz::Check(address->port >= 1 && address->port <= 65535, "the port is a TCP port", url);
    fuzz::Check(address->database >= 0 && address->database <= (1 << 20),
                "the database number is in range", url);
    fuzz::Check(address->password.empty(), "no password comes from a URL", url);
    const std::string again = "redis://" + address->host + ":" + std::to_string(address->port) +
                              "/" + std::to_string(address->database);
    const std::optional<RedisAddress> back = ParseRedisUrl(again);
    fuzz::Check(back && back->host == address->host && back->port == address->port &&
                    back->database == address->database,
                "the URL written again reads back the same", url);
    return 0;
}
