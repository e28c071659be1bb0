#pragma once
// A fresh engine for every test: no scenes, clock at zero. Frames advance exactly 1/60 s.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/templates.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Engine::Shutdown(); }
    void TearDown() override { engine::Engine::Shutdown(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Frame(1.f / 60.f);
    }
};
