#pragma once
// The committed assets the tests read, by the checkout's folder. CTest hands
// the folder over in VELMARO_SOURCE_DIR (tests/unit/CMakeLists.txt) rather
// than as a compiled-in literal: the tests are compiled with
// -fexec-charset=GBK, which would store a folder's Chinese letters as GBK
// bytes, naming a folder that does not exist. The environment carries the
// bytes as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace unit_assets {

// The file assets/NAME of the checkout, whole; empty, with a failure that
// names it, when there is no such file: the assets are committed, so a
// missing one is a fault, never a reason to skip.
inline std::vector<std::uint8_t> Read(const char* name) {
    const char* dir = std::getenv("VELMARO_SOURCE_DIR");
    if (dir == nullptr || *dir == '\0') {
        ADD_FAILURE() << "VELMARO_SOURCE_DIR is not set: run the tests through ctest";
        return {};
    }
    const std::filesystem::path path = std::filesystem::path(dir) / "assets" / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace unit_assets
