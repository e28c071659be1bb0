#pragma once
// Runs the volley program as a person would from a shell, and reads what it leaves behind.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "engine/pref_store.h"

struct RunResult {
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline RunResult RunVolley(const std::vector<std::string>& args) {
    std::string cmd = ShellQuote(VOLLEY_BINARY);
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    cmd += " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// A fresh data folder, removed afterwards.
struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/volley-e2e-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return path + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name)) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// Stores values as a previous run would have left them.
    void Seed(const std::vector<std::pair<std::string, std::string>>& values) const {
        auto store = engine::PrefStore::Open(File("prefs.sqlite3"));
        for (auto& [k, v] : values) store->SetString(k, v);
    }
    engine::Json Prefs() const {
        RunResult r = RunVolley({"--data-dir", path, "--dump-prefs"});
        return engine::Json::parse(r.out, nullptr, false);
    }
    engine::Json Pref(const std::string& key) const {
        engine::Json all = Prefs();
        if (!all.contains(key)) return nullptr;
        return engine::Json::parse(all[key].get<std::string>(), nullptr, false);
    }
};

/// The dumped scene's entry for the first object whose path ends with suffix; null if none.
inline engine::Json FindInDump(const engine::Json& dump, const std::string& suffix) {
    for (const auto& e : dump) {
        const std::string path = e["path"];
        if (path == suffix ||
            (path.size() > suffix.size() &&
             path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
             path[path.size() - suffix.size() - 1] == '/'))
            return e;
    }
    return nullptr;
}
