#pragma once
// EngineTest plus a fresh preference store in a temporary data folder, and fresh managers.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/singleton.h"
#include "engine/files.h"
#include "engine/pref_store.h"
#include "support/engine_fixture.h"

class StoreTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetSingletons();
        char tmpl[] = "/tmp/volley-test-XXXXXX";
        dataDir = mkdtemp(tmpl);
        engine::files::SetDataPath(dataDir);
        OpenStore();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetSingletons();
        engine::InstallPrefs(nullptr);
        std::filesystem::remove_all(dataDir);
    }
    void OpenStore() { engine::InstallPrefs(engine::PrefStore::Open(dataDir + "/prefs.sqlite3")); }
    std::string Stored(const std::string& key) {
        return engine::Prefs()->GetString(key).value_or("<missing>");
    }
    /// Simulates a relaunch: managers and objects go, the store file stays.
    void Relaunch() {
        engine::Engine::Shutdown();
        ResetSingletons();
        engine::InstallPrefs(nullptr);  // the old process's connection is gone
        OpenStore();
    }
    std::string dataDir;
};
