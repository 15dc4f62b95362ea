// A start that cannot get the common controls: the tool loads them itself
// at start rather than through its import table, so their absence is its
// own failure to handle. It must end as any failed start ends, with its
// fatal exit code, not crash and not show a window it could not finish.
// Wine is told to refuse comctl32 to a copy of the tool (a disabled DLL,
// per program); Windows has no such key and ignores it.
//
// The fatal box itself may not show then: under the manifest a message
// box's button and text are the common controls' own classes, and Wine's
// MessageBoxW returns at once without a window. Where it does show, it
// must say what failed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/e2e/driver.h"

namespace e2e {
namespace {

constexpr wchar_t kCopyName[] = L"velmaro-chat-no-controls.exe";
constexpr wchar_t kAppDefaults[] = L"Software\\Wine\\AppDefaults\\velmaro-chat-no-controls.exe";

// The copy in a folder of its own under %TEMP%, and Wine's override that
// refuses it comctl32; both gone with this object.
class WithoutCommonControls {
public:
    WithoutCommonControls() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"velmaro-no-controls-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        ok_ = CopyFileW(ToolPath().c_str(), Exe().c_str(), FALSE);
        HKEY key = nullptr;
        const std::wstring path = std::wstring(kAppDefaults) + L"\\DllOverrides";
        ok_ = ok_ && RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                     nullptr) == ERROR_SUCCESS;
        // An empty load order: the DLL is not loaded at all.
        ok_ = ok_ && RegSetValueExW(key, L"comctl32", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""),
                                    sizeof(wchar_t)) == ERROR_SUCCESS;
        if (key != nullptr) RegCloseKey(key);
    }
    ~WithoutCommonControls() {
        RegDeleteKeyW(HKEY_CURRENT_USER, (std::wstring(kAppDefaults) + L"\\DllOverrides").c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, kAppDefaults);
        DeleteFileW(Exe().c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    WithoutCommonControls(const WithoutCommonControls&) = delete;
    WithoutCommonControls& operator=(const WithoutCommonControls&) = delete;

    bool ok() const { return ok_; }
    std::wstring Exe() const { return folder_ + kCopyName; }

private:
    std::wstring folder_;
    bool ok_ = false;
};

// The text of a message box: its static control's.
std::wstring MessageOf(HWND box) {
    for (const Control& c : ChildrenOf(box))
        if (c.cls == L"Static" && !c.text.empty()) return c.text;
    return {};
}

TEST(StartupFailure, WithoutTheCommonControlsTheToolEndsAsAFailedStart) {
    if (WineMajor() == 0) GTEST_SKIP() << "only Wine can be told to refuse a DLL to one program";
    const WithoutCommonControls setup;
    ASSERT_TRUE(setup.ok()) << "the copy of the tool or Wine's override could not be made";

    std::wstring command = L"\"" + setup.Exe() + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);

    // Until the process ends: the fatal box, if one shows, is read and
    // closed; a main window must never show.
    bool mainShown = false;
    std::wstring message;
    const bool ended = WaitUntil(
        [&] {
            mainShown = mainShown || !WindowsOf(pi.dwProcessId, kMainTitle).empty();
            for (HWND box : WindowsOf(pi.dwProcessId, L"错误")) {
                message = MessageOf(box);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
            return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
        },
        20s);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi.hProcess, &code);
    if (!ended) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    EXPECT_TRUE(ended) << "the tool did not end";
    EXPECT_EQ(code, DWORD(-1)) << "not the fatal exit code (a crash, or a loader's refusal)";
    EXPECT_FALSE(mainShown) << "a main window without the common controls";
    if (!message.empty()) {
        EXPECT_EQ(message, L"运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n");
    }
}

}  // namespace
}  // namespace e2e
