/*
 * Moves a connection's bytes between its socket and the library, never blocking past a time limit
 * while it waits for the socket. Reads are served from mBuffer and go to recv only once it is
 * empty; writes go straight to send. Both first go through Wait, which also gives up when mStopped
 * is set.
 */
#include "connection_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace promo_server {
namespace {

// Short enough that a stop is seen at once, long enough to cost nothing.
constexpr auto kStopCheck = std::chrono::milliseconds(100);

// For any other address family ip becomes empty and port keeps the caller's value.
void Address(const sockaddr_storage& addr, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (addr.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        port = ntohs(in.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& in = reinterpret_cast<const sockaddr_in6&>(addr);
        inet_ntop(AF_INET6, &in.sin6_addr, text, sizeof text);
        port = ntohs(in.sin6_port);
    }
    ip = text;
}

}  // namespace

bool ConnectionStream::Wait(short events, Clock::time_point until) const {
    for (;;) {
        if (mStopped) return false;
        const Clock::time_point now = Clock::now();
        if (now >= until) return false;
        const auto slice = std::min<Clock::duration>(until - now, kStopCheck);
        pollfd p{mSock, events, 0};
        const int ready = poll(
            &p, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
        // poll also counts a hangup or socket error as ready, so true does not promise data; the
        // recv or send that follows reports it.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool ConnectionStream::WaitForRequest(Clock::duration timeout) {
    if (mBufferStart < mBufferEnd) return true;  // already here, sent with the last one
    return Wait(POLLIN, Clock::now() + timeout);
}

bool ConnectionStream::is_readable() const {
    if (mBufferStart < mBufferEnd) return true;
    return Wait(POLLIN, std::min(mDeadline, Clock::now() + kReadTimeout));
}

bool ConnectionStream::is_writable() const { return Wait(POLLOUT, Clock::now() + kWriteTimeout); }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (mBufferStart == mBufferEnd) {
        if (!is_readable()) {
            // A wait also fails on a stop or after kReadTimeout of silence; only a passed deadline
            // marks the connection expired.
            if (Clock::now() >= mDeadline) mExpired = true;
            return -1;
        }
        const ssize_t n = recv(mSock, mBuffer.data(), mBuffer.size(), 0);
        if (n <= 0) return n;
        mBufferStart = 0;
        mBufferEnd = static_cast<size_t>(n);
    }
    // May return less than asked: with 10 bytes buffered, a read of 4 leaves 6 for the next call.
    const size_t n = std::min(size, mBufferEnd - mBufferStart);
    std::memcpy(ptr, mBuffer.data() + mBufferStart, n);
    mBufferStart += n;
    return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. send may take only
    // part of size.
    return send(mSock, ptr, size, MSG_NOSIGNAL);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (getpeername(mSock, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        Address(addr, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (getsockname(mSock, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        Address(addr, ip, port);
}

}  // namespace promo_server
