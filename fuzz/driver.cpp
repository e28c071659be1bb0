// One libFuzzer binary per target; VOLLEY_FUZZ_TARGET names which check it drives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/log.h"
#include "fuzz_targets.h"

namespace {

fuzz::Check gCheck = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const fuzz::Target& t : fuzz::kTargets)
        if (std::strcmp(t.name, VOLLEY_FUZZ_TARGET) == 0) gCheck = t.check;
    if (!gCheck) {
        std::fprintf(stderr, "no fuzz check named %s\n", VOLLEY_FUZZ_TARGET);
        std::abort();
    }
    // Parsers log what they skip; at thousands of inputs a second only errors are worth a line.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = gCheck(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "fuzz check failed: %s\n", broken.c_str());
        std::abort();  // libFuzzer saves the input as a crash
    }
    return 0;
}
