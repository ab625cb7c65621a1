// The libFuzzer entry points of one target, chosen by VITALSTEP_FUZZ_TARGET.
#include "FuzzTargets.h"

#include <QGuiApplication>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Fonts are measured and drawn through Qt, which needs an application but no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VITALSTEP_FUZZ_TARGET(data, size);
    return 0;
}
