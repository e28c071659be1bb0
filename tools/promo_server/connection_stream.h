#pragma once
// One client connection as the library reads and writes it, with a deadline on the request.
// The library's own socket stream only has a timeout per read, so a client that sends a byte
// every few seconds keeps its connection, and a thread, for good. Here every read also stops
// at the request's deadline, and the connection is marked so the server closes it instead of
// waiting for another request.
#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>

namespace promo_server {

class ConnectionStream final : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;

    /// stopped is read while waiting, so a stopping server never waits out a timeout.
    ConnectionStream(int sock, const std::atomic<bool>& stopped) : mSock(sock), mStopped(stopped) {}

    /// A request has begun: every read from now on ends at now + allowance.
    void StartDeadline(Clock::duration allowance) { mDeadline = Clock::now() + allowance; }
    /// The request is whole; answering it has no deadline.
    void ClearDeadline() { mDeadline = Clock::time_point::max(); }
    /// True once a read stopped at the deadline.
    bool Expired() const { return mExpired; }
    /// Waits up to timeout for the next request's first byte (false: none, or the client left).
    bool WaitForRequest(Clock::duration timeout);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return mSock; }

  private:
    /// Polls for events until one comes, the time is up or the server stops.
    bool Wait(short events, Clock::time_point until) const;

    static constexpr auto kReadTimeout = std::chrono::seconds(5);
    static constexpr auto kWriteTimeout = std::chrono::seconds(5);

    const int mSock;
    const std::atomic<bool>& mStopped;
    Clock::time_point mDeadline = Clock::time_point::max();
    bool mExpired = false;
    // The library reads a request line byte by byte: serve those from one recv.
    std::array<char, 4096> mBuffer;
    size_t mBufferStart = 0, mBufferEnd = 0;
};

}  // namespace promo_server
