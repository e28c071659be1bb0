/*
 * Vets a link, then logs, records and shows it. OpenURL takes the scheme with SchemeOf and refuses
 * the link there, or appends it to the device's file, tells the listener and picks one place to
 * show it: an emulated page or the desktop's browser. The query helpers serve that choice, since a
 * link whose "id" value is a package name goes to the store page. Every step reads the settings
 * that ConfigureLinkOpener replaces as a whole, so configure before the first link.
 */
#include "platform/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <fstream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/log.h"
#include "platform/browser_page.h"
#include "platform/store_page.h"

extern char** environ;

namespace platform {
namespace {

// Until it is configured, the empty folder and false flags mean an accepted link is logged and
// nothing more. No lock guards it, so configure and open on the same thread.
LinkOpenerSettings gSettings;

std::string Lower(std::string text) {
    // The unsigned cast matters: tolower is undefined for a negative char, which bytes above 0x7f
    // are where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The scheme as RFC 3986 spells it, lower-cased; empty when the text has none.
std::string SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // Digits and "+", "-", "." count only after the first letter, so "a1:x" gives "a1" but
        // "1a:x" gives nothing. A "/" before the colon also gives nothing, while "localhost:80"
        // reads as scheme "localhost".
        if (!(std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'))))
            return {};
    }
    return Lower(url.substr(0, colon));
}

bool HasControlCharacter(const std::string& text) {
    // Read as unsigned, or UTF-8 bytes from 0x80 up could be negative and pass for control
    // characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// A refused link is written with its control characters shown, so it cannot forge log lines.
std::string Visible(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // A newline, 0x0A, becomes "%0A": the high half picks '0' and the low half 'A'. A "%" already
    // in the text stays as it is, so the result is for reading and can't be decoded back.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            out += std::string("%") + hex[c >> 4] + hex[c & 15];
        else
            out += static_cast<char>(c);
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "%41" becomes 4 * 16 + 1 = 65, 'A'. A cut-off or non-hex escape such as "%4" at the end
        // is kept literally, and "+" is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Skipping both digits decodes once only: "%2541" ends as "%41", not "A".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsPackageName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    // "<=" gives a trailing dot one more round, where the empty part is refused: "com." fails at
    // start 4. After the last part start is size + 1, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('.', start);
        if (end == std::string::npos) end = name.size();
        if (end == start || !std::isalpha(static_cast<unsigned char>(name[start]))) return false;
        for (size_t i = start; i < end; ++i) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (!std::isalnum(c) && c != '_') return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

// The first value of key in the link's query, percent-decoded; empty when there is none.
std::string QueryValue(const std::string& url, const std::string& key) {
    const auto query = url.find('?');
    if (query == std::string::npos) return {};
    std::string rest = url.substr(query + 1);
    rest = rest.substr(0, rest.find('#'));
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('&', start);
        if (end == std::string::npos) end = rest.size();
        // Comparing "id=" from the start of a pair keeps "gid=1" and "idx=1" from matching. In
        // "gid=1&id=a.b" the second pair starts at 6, so the value starts at 9 and is 12 - 6 - 2 -
        // 1 = 3 long.
        if (rest.compare(start, key.size() + 1, key + "=") == 0)
            return PercentDecode(rest.substr(start + key.size() + 1, end - start - key.size() - 1));
        start = end + 1;
    }
    return {};
}

#ifdef __EMSCRIPTEN__
// In a page the desktop's browser is a new tab.
void StartBrowser(const std::string& url) {
    // "noopener" leaves the new tab without a handle on the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}
#else
// Started directly, never through a shell, so nothing in the link is ever interpreted.
void StartBrowser(const std::string& url) {
    // The link is a single argument whatever it contains, and the null ends the list. Only a
    // failure to start is reported; the exit status is collected below but not looked at.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        engine::Log::Warning("OpenURL: no browser could be started for " + url);
        return;
    }
    // Reaped off the main thread, so no zombie is left and the frame never waits for it.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}
#endif

// A failed write is logged and does not stop the link from opening.
void Record(const std::string& url) {
    if (gSettings.deviceDir.empty()) return;
    std::ofstream out(gSettings.deviceDir + "/opened_links.txt", std::ios::app);
    out << url << '\n';
    if (!out) engine::Log::Error("OpenURL: could not record the link in the device folder");
}

}  // namespace

void ConfigureLinkOpener(LinkOpenerSettings settings) { gSettings = std::move(settings); }

std::string StoreLinkFor(const std::string& packageId) {
    return "market://details?id=" + packageId;
}

std::string StorePackageOf(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    // The host is not checked: an http link counts as a store link when its id passes, so
    // "?id=com.a.b" does and "?id=42" does not.
    if (scheme != "market" && scheme != "http" && scheme != "https") return {};
    std::string id = QueryValue(url, "id");
    return IsPackageName(id) ? id : std::string();
}

bool OpenURL(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (HasControlCharacter(url) || (scheme != "http" && scheme != "https" && scheme != "market")) {
        engine::Log::Warning("OpenURL refused " + Visible(url) +
                             ": only http, https and market links are opened");
        return false;
    }
    engine::Log::Info("OpenURL " + url);
    Record(url);
    // Told after the record and before a page opens.
    if (gSettings.onOpened) gSettings.onOpened(url);
    const std::string package = StorePackageOf(url);
    const bool device = !gSettings.deviceDir.empty();
    if (device && gSettings.showDevicePages) {
        if (!package.empty())
            StorePage::Open(package, QueryValue(url, "referrer"), gSettings.deviceDir);
        else if (scheme != "market")
            BrowserPage::Open(url);
    }
    // Market links end here and never reach the desktop's browser. One that names no app still
    // returns true, because false means refused.
    if (scheme == "market") {
        if (package.empty()) engine::Log::Warning("OpenURL: the store link names no app: " + url);
        return true;
    }
    // The emulated device has its own browser: nothing of the device's opens on the desktop.
    if (!device && gSettings.openBrowser) StartBrowser(url);
    return true;
}

}  // namespace platform
