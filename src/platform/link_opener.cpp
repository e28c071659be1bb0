#include "platform/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

#include "engine/log.h"

extern char** environ;

namespace platform {
namespace {

LinkOpenerSettings gSettings;

bool IsWebLink(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Started directly, never through a shell, so nothing in the link is ever interpreted.
void StartBrowser(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        engine::Log::Warning("OpenURL: no browser could be started for " + url);
        return;
    }
    // Reap it in the background so no zombie is left; xdg-open returns quickly.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

}  // namespace

void ConfigureLinkOpener(LinkOpenerSettings settings) { gSettings = std::move(settings); }

void OpenURL(const std::string& url) {
    engine::Log::Info("OpenURL " + url);
    if (!gSettings.deviceDir.empty()) {
        std::ofstream out(gSettings.deviceDir + "/opened_links.txt", std::ios::app);
        out << url << '\n';
        if (!out) engine::Log::Error("OpenURL: could not record the link in the device folder");
    }
    if (gSettings.openBrowser && IsWebLink(url)) StartBrowser(url);
}

}  // namespace platform
