#pragma once

// Loopback ports for servers the tests start themselves and may start again on the same port.
//
// A port the kernel hands out (bind to port 0) lies in its ephemeral range, which it also uses
// for the local end of every outgoing connection: while a test's server is away, any socket on
// the machine may take that port, and the server cannot come back on it. So these ports are
// drawn at random below that range, where only another explicit bind can take them.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace zalvoria::testing {

// Whether a loopback listener could be bound on `port` now.
inline bool LoopbackPortFree(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return free;
}

// A free loopback port outside the kernel's ephemeral range (free when asked; the caller
// binds it soon after), or the kernel's own choice when none is found.
inline int FreePort() {
    int lowest_ephemeral = 32768;
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    range >> lowest_ephemeral;
    const int first = 10000;
    if (lowest_ephemeral > first + 1000) {
        std::random_device seed;
        std::mt19937 draw(seed());
        std::uniform_int_distribution<int> port(first, lowest_ephemeral - 1);
        for (int attempt = 0; attempt < 64; ++attempt) {
            const int candidate = port(draw);
            if (LoopbackPortFree(candidate)) {
                return candidate;
            }
        }
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int chosen = -1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        chosen = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        close(fd);
    }
    return chosen;
}

}  // namespace zalvoria::testing
