// The version a user sees in the .exe's properties, read the way Explorer
// reads it: the fixed FILEVERSION and PRODUCTVERSION, and the FileVersion and
// ProductVersion texts of the language the resource names. Each must be the
// version the build was configured with (the VERSION file), so a version
// written into the resource script by hand cannot ship.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"

namespace e2e {
namespace {

std::wstring Configured() {
    const std::string version = VELMARO_CONFIGURED_VERSION;
    return std::wstring(version.begin(), version.end());
}

std::wstring Dotted(DWORD high, DWORD low) {
    return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
           std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
}

TEST(FileProperties, ShowTheConfiguredVersion) {
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeW(ToolPath().c_str(), &unused);
    ASSERT_GT(size, 0u) << "the .exe has no version resource";
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(ToolPath().c_str(), 0, size, info.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), Configured() + L".0");
    EXPECT_EQ(Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), Configured() + L".0");

    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_GE(length, 2 * sizeof(WORD));
    const auto* language = static_cast<const WORD*>(value);
    wchar_t block[40];
    std::swprintf(block, 40, L"\\StringFileInfo\\%04x%04x\\", language[0], language[1]);
    for (const wchar_t* name : {L"FileVersion", L"ProductVersion"}) {
        SCOPED_TRACE(testing::Message() << std::string(name, name + std::wcslen(name)));
        ASSERT_TRUE(VerQueryValueW(info.data(), (block + std::wstring(name)).c_str(), &value, &length));
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), Configured());
    }
}

}  // namespace
}  // namespace e2e
