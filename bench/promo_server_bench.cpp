// The promotion server's answer time while other clients hold connections, against the real
// volley-promo-server process on loopback.
//   Held/N: N connections held open the whole time, half of them silent (the server drops them
//           after its 1 s idle timeout) and half sending half a header and then a byte every
//           2 s (dropped at the 5 s request deadline); each one dropped comes straight back.
//           Meanwhile one ordinary client fetches the catalogue every 5 ms on a new connection
//           for 12 s: the time from connecting to the end of the answer, as p50, p99 and max.
// Each run first checks that all N are connected and, at the end, that the server really cut
// silent and dripping ones and that every fetch was a whole catalogue; it fails otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_main.h"
#include "support/promo_server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

int Connect(int port) { return promo_test::ConnectLoopback(port); }

// Keeps `count` connections open until stopped, opening a new one for each the server ends.
class Holders {
  public:
    Holders(int port, int count) : mPort(port) {
        for (int i = 0; i < count; ++i) mHeld.push_back(Open(i % 2 == 1));
        open = static_cast<int>(
            std::count_if(mHeld.begin(), mHeld.end(), [](const Conn& c) { return c.fd >= 0; }));
        mThread = std::thread([this] { Run(); });
    }
    ~Holders() {
        mStop = true;
        mThread.join();
        for (const Conn& c : mHeld)
            if (c.fd >= 0) close(c.fd);
    }
    std::atomic<int> open = 0, silentCut = 0, drippingCut = 0, drips = 0;

  private:
    struct Conn {
        int fd = -1;
        bool drips = false;
    };

    Conn Open(bool drips) const {
        Conn c{Connect(mPort), drips};
        static const std::string half =
            "GET /remote_config/conf/ HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: slo";
        if (c.fd >= 0 && drips) (void)!send(c.fd, half.data(), half.size(), MSG_NOSIGNAL);
        return c;
    }

    void Run() {
        auto lastDrip = Clock::now();
        while (!mStop) {
            std::vector<pollfd> polls;
            for (const Conn& c : mHeld) polls.push_back({c.fd, POLLIN, 0});
            if (poll(polls.data(), polls.size(), 50) > 0) {
                for (size_t i = 0; i < polls.size(); ++i) {
                    if (polls[i].revents == 0) continue;
                    char buffer[4096];
                    if (recv(mHeld[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) continue;
                    close(mHeld[i].fd);
                    (mHeld[i].drips ? drippingCut : silentCut)++;
                    mHeld[i] = Open(mHeld[i].drips);
                    if (mHeld[i].fd < 0) open--;
                }
            }
            if (Clock::now() - lastDrip < std::chrono::seconds(2)) continue;
            lastDrip = Clock::now();
            for (const Conn& c : mHeld)
                if (c.drips && send(c.fd, "w", 1, MSG_NOSIGNAL) == 1) drips++;
        }
    }

    const int mPort;
    std::vector<Conn> mHeld;  // touched only by the thread once it runs
    std::atomic<bool> mStop = false;
    std::thread mThread;
};

// The server logs every request: its output is read all along, or it stalls on a full pipe.
class OutputReader {
  public:
    explicit OutputReader(promo_test::PromoServerProcess& server)
        : mThread([this, &server] {
              while (!mDone) server.Output();
          }) {}
    ~OutputReader() {
        mDone = true;
        mThread.join();
    }

  private:
    std::atomic<bool> mDone = false;
    std::thread mThread;
};

std::string Catalogue() {
    std::ifstream in(std::string(VOLLEY_ASSET_DIR) + "/promo/conf/index.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_FetchWhileConnectionsAreHeld(benchmark::State& state) {
    const int held = static_cast<int>(state.range(0));
    const std::string catalogue = Catalogue();
    std::vector<double> times;
    int bad = 0;
    int silentCut = 0, drippingCut = 0;
    for (auto _ : state) {
        promo_test::PromoServerProcess server({"--port", "0"});
        if (server.port <= 0) {
            state.SkipWithError(("the server did not start: " + server.Output()).c_str());
            return;
        }
        OutputReader reader(server);
        Holders holders(server.port, held);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (holders.open != held) {
            state.SkipWithError("not every held connection is open");
            return;
        }
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(12)) {
            const auto t = Clock::now();
            const promo_test::Answer a = promo_test::RawGet(server.port, "/remote_config/conf/");
            times.push_back(Ms(Clock::now() - t).count());
            if (a.status != 200 || a.body != catalogue) ++bad;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        silentCut = holders.silentCut;
        drippingCut = holders.drippingCut;
        if (held > 0 && (silentCut < held / 2 || drippingCut < held / 2 || holders.drips == 0)) {
            state.SkipWithError("the held connections were not silent and dripping as described");
            return;
        }
    }
    if (bad > 0 || times.empty()) {
        state.SkipWithError(
            (std::to_string(bad) + " fetches were not the whole catalogue").c_str());
        return;
    }
    std::sort(times.begin(), times.end());
    state.counters["fetches"] = static_cast<double>(times.size());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["max_ms"] = times.back();
    state.counters["silent_cut"] = silentCut;
    state.counters["dripping_cut"] = drippingCut;
}

}  // namespace

BENCHMARK(BM_FetchWhileConnectionsAreHeld)
    ->ArgName("held")
    ->Arg(0)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

VOLLEY_BENCHMARK_MAIN()
