/*
 * Ends a connection from outside the HTTP library, which does not hand its socket to handlers. The
 * process's open descriptors are searched through /proc, so this works on Linux, for the socket
 * whose ports and peer address match the request. The response body is then moved into a content
 * provider, whose releaser shuts that socket down after the answer has gone out.
 */
#include "server/close_after_answer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace zalvoria {
namespace {

// The default port of -1 equals no real port, so a socket of another address family does not match
// a request.
struct Endpoint {
    std::string address;
    int port = -1;
};

Endpoint EndpointOf(const sockaddr_storage& socketAddress) {
    char text[INET6_ADDRSTRLEN] = {};
    if (socketAddress.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(socketAddress);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        return {text, ntohs(v4.sin_port)};
    }
    if (socketAddress.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(socketAddress);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return {text, ntohs(v6.sin6_port)};
    }
    return {};
}

// Descriptors that are not sockets are ruled out first. A listening socket shares the local port
// but has no peer, so getpeername fails and rules it out as well.
bool IsConnection(int fd, const httplib::Request& request) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return false;
    }
    sockaddr_storage local{};
    sockaddr_storage remote{};
    socklen_t localSize = sizeof local;
    socklen_t remoteSize = sizeof remote;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0) {
        return false;
    }
    Endpoint peer = EndpointOf(remote);
    return EndpointOf(local).port == request.local_port && peer.port == request.remote_port &&
           peer.address == request.remote_addr;
}

// The open socket whose ports and peer address are the request's; -1 when there is none.
int ConnectionSocket(const httplib::Request& request) {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        return -1;
    }
    int found = -1;
    while (dirent* entry = readdir(folder)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor opened for this very
        // listing.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(folder)) {
            continue;
        }
        if (IsConnection(static_cast<int>(fd), request)) {
            found = static_cast<int>(fd);
            break;
        }
    }
    closedir(folder);
    return found;
}

}  // namespace

void CloseAfterAnswer(const httplib::Request& request, httplib::Response& response) {
    response.set_header("Connection", "close");
    int fd = ConnectionSocket(request);
    if (fd < 0) {
        return;
    }
    // The answer goes out through a provider only for the sake of its releaser, which runs
    // when the library has written the answer and is done with the response.
    auto body = std::make_shared<std::string>(std::move(response.body));
    // Read before the header is erased. The erasing is needed because set_content_provider adds a
    // Content-Type of its own, and the headers can hold the same name twice.
    std::string contentType = response.get_header_value("Content-Type");
    response.body.clear();
    response.headers.erase("Content-Type");
    // The releaser shuts the socket down instead of closing it: the descriptor still belongs to
    // the library, and a second close could hit a number already reused.
    response.set_content_provider(
        body->size(), contentType,
        [body](size_t offset, size_t length, httplib::DataSink& sink) {
            return sink.write(body->data() + offset, length);
        },
        [fd](bool) { shutdown(fd, SHUT_RDWR); });
}

}  // namespace zalvoria
