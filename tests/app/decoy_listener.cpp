// A listener that only notes who comes: it brings the loopback interface up (in a network
// namespace of its own it starts down), listens on 127.0.0.1:PORT, says "ready" on its output,
// and writes one line to LOG for every connection it is offered, until it is ended.
//   decoy_listener PORT LOG

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: decoy_listener PORT LOG\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq lo{};
    std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
    if (control < 0 || ::ioctl(control, SIOCGIFFLAGS, &lo) != 0) {
        std::perror("decoy_listener: the loopback interface");
        return 1;
    }
    lo.ifr_flags = short(lo.ifr_flags | IFF_UP);
    if (::ioctl(control, SIOCSIFFLAGS, &lo) != 0) {
        std::perror("decoy_listener: bringing the loopback interface up");
        return 1;
    }
    ::close(control);
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    if (listener < 0 ||
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0) {
        std::perror("decoy_listener: listening");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (true) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int connection =
            ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &length, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        if (FILE* log = std::fopen(argv[2], "a")) {
            std::fprintf(log, "a connection from port %d\n", ntohs(from.sin_port));
            std::fclose(log);
        }
        ::close(connection);
    }
}
