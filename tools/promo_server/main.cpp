// volley-promo-server: serves a folder of promotion catalogues, icons and pictures on
// 127.0.0.1 for the game to download, and the filter check that lets its ads start.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "promo_server.h"
#include "promo_server_options.h"

int main(int argc, char** argv) {
    using namespace promo_server;
    const std::string defaultRoot = VOLLEY_PROMO_DIR;
    ParseResult parsed =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), defaultRoot);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "volley-promo-server: %s\n%s", parsed.error.c_str(),
                     Usage(defaultRoot).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(Usage(defaultRoot).c_str(), stdout);
        return 0;
    }

    // Signals are taken by this thread alone, so the server's threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // A login shell's soft limit of 1024 descriptors would refuse clients long before the
    // server's cap on connections.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        const rlim_t wanted = 2 * PromoServer::kMaxConnections;
        if (files.rlim_cur < wanted) {
            files.rlim_cur =
                files.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, files.rlim_max);
            setrlimit(RLIMIT_NOFILE, &files);
        }
    }

    PromoServer server(parsed.options);
    std::string error;
    if (!server.Bind(&error)) {
        std::fprintf(stderr, "volley-promo-server: %s\n", error.c_str());
        return 1;
    }
    PromoServer::Log("serving " + parsed.options.root + " on http://" + parsed.options.host + ":" +
                     std::to_string(server.Port()));

    bool listening = true;
    std::atomic<bool> ended = false;
    std::thread worker([&] {
        listening = server.Run();
        ended = true;
    });
    bool running = true;
    while (running) {
        timespec tick{0, 200 * 1000 * 1000};
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        if (signal == SIGINT || signal == SIGTERM) {
            PromoServer::Log(std::string("stopping on ") +
                             (signal == SIGINT ? "SIGINT" : "SIGTERM"));
            running = false;
        }
        // The listener ends by itself only when it failed.
        if (ended) running = false;
    }
    // The library drops a stop that comes before its listener runs (a SIGTERM right after the
    // start line): ask again until the listener has ended.
    while (!ended) {
        server.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    worker.join();
    PromoServer::Log("stopped");
    return listening ? 0 : 1;
}
