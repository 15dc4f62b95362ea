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
const wchar_t* const kRefused[] = {L"comctl32"};

// The copy in a folder of its own under %TEMP%, gone with this object.
class ToolCopy {
public:
    ToolCopy() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"velmaro-no-controls-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        ok_ = CopyFileW(ToolPath().c_str(), Exe().c_str(), FALSE);
    }
    ~ToolCopy() {
        DeleteFileW(Exe().c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    ToolCopy(const ToolCopy&) = delete;
    ToolCopy& operator=(const ToolCopy&) = delete;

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
    const ToolCopy copy;
    ASSERT_TRUE(copy.ok()) << "the copy of the tool could not be made";
    // An empty load order: the DLL is not loaded at all.
    const WineDllOverrides overrides(kCopyName, kRefused, L"");
    ASSERT_TRUE(overrides.ok()) << "Wine's DLL override could not be set";

    std::wstring command = L"\"" + copy.Exe() + L"\"";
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
