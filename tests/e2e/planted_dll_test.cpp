// Nothing planted beside the tool runs inside it. A downloaded tool is
// started where it lands, a folder that also holds whatever else a web page
// has saved there; for a DLL loaded by name that is not one of the system's
// known DLLs, Windows looks in the program's own folder first. So a DLL of
// ours that leaves a mark when it runs (planted_dll.cpp) is put beside a copy
// of the tool, and in the folder it is started from, under every name the
// tool's process loads by name once it runs. Wine prefers its own builtin
// DLLs; it is told to prefer a native one for those names, as Windows does.
// Then the tool is used as a screen reader's user uses it: the examples
// window opened, a copy from each window, every control of both asked for
// its accessible object. No mark may appear, and the names the tool gives
// must still be read, from the system's own accessibility library.
//
// Everything happens in a folder of its own under %TEMP%, so that no other
// test's tool sees a planted DLL.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/accessibility.h"
#include "tests/e2e/examples_window.h"

namespace e2e {
namespace {

// The DLLs the tool's process loads by name that are not known DLLs, as
// Wine's +loaddll channel shows them: the common controls, the tool's own
// requests for a screen reader (oleacc, oleaut32) and what the platform's
// libraries load for it (the themes, and msimg32 for them). Not version.dll:
// Wine's own user32 imports it, so under Wine it comes with user32 before
// any program's first line, which Windows' user32 does not do.
const wchar_t* const kPlantedNames[] = {L"comctl32", L"oleacc", L"oleaut32", L"uxtheme", L"msimg32"};

constexpr wchar_t kMarkFile[] = L"planted-ran.txt";
// The copy's name: Wine's overrides below are kept by it, and no other
// test's tool has it.
constexpr wchar_t kCopyName[] = L"velmaro-chat-downloaded.exe";

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n);
}

// What a mark file holds, as UTF-8; nothing when there is no mark.
std::optional<std::string> MarkFile(const std::wstring& folder) {
    HANDLE file = CreateFileW((folder + kMarkFile).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string text(4096, '\0');
    DWORD read = 0;
    ReadFile(file, text.data(), DWORD(text.size()), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    return text;
}

// The marks in a folder, a line each. Every load counts, the ones made
// while the platform's libraries are attached before the tool's first line
// among them.
std::string MarksIn(const std::wstring& folder) {
    const std::optional<std::string> text = MarkFile(folder);
    if (!text) return {};
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text->size();) {
        const std::size_t end = std::min(text->find('\n', at), text->size());
        lines.push_back(text->substr(at, end - at));
        at = end + 1;
    }
    std::string marks;
    for (std::size_t i = 0; i < lines.size(); i += 2)
        marks += lines[i] + " in " + (i + 1 < lines.size() ? lines[i + 1] : "") + "\n";
    return marks;
}

// Two new folders under %TEMP%: one holding a copy of the tool, one to
// start it from, each with the planted DLL under every name. Removed with
// this object, with whatever the tool left in them.
class PlantedFolders {
public:
    PlantedFolders() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        root_ = std::wstring(temp) + L"velmaro-planted-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        tool_ = root_ + L"Downloads\\";
        start_ = root_ + L"start\\";
        const std::wstring planted = FolderOf(ThisProgram()) + L"planted_dll.dll";
        Remove();  // what a run cut short left, in a prefix that reuses process ids
        ok_ = CreateDirectoryW(root_.c_str(), nullptr) && CreateDirectoryW(tool_.c_str(), nullptr) &&
              CreateDirectoryW(start_.c_str(), nullptr) &&
              CopyFileW(ToolPath().c_str(), (tool_ + kCopyName).c_str(), TRUE);
        for (const std::wstring& folder : {tool_, start_})
            for (const wchar_t* name : kPlantedNames)
                ok_ = ok_ && CopyFileW(planted.c_str(), (folder + name + L".dll").c_str(), TRUE);
    }
    ~PlantedFolders() { Remove(); }
    PlantedFolders(const PlantedFolders&) = delete;
    PlantedFolders& operator=(const PlantedFolders&) = delete;

    bool ok() const { return ok_; }
    std::wstring ToolExe() const { return tool_ + kCopyName; }
    const std::wstring& ToolFolder() const { return tool_; }
    const std::wstring& StartFolder() const { return start_; }

private:
    void Remove() const {
        for (const std::wstring& folder : {tool_, start_}) {
            WIN32_FIND_DATAW found;
            HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
            if (search == INVALID_HANDLE_VALUE) continue;
            do DeleteFileW((folder + found.cFileName).c_str());
            while (FindNextFileW(search, &found));
            FindClose(search);
            RemoveDirectoryW(folder.c_str());
        }
        RemoveDirectoryW(root_.c_str());
    }

    std::wstring root_, tool_, start_;
    bool ok_ = false;
};

// Starts the copy of the tool from the start folder; this program's own
// folder and tool path are as before once the tool has started.
std::optional<Tool> LaunchPlanted(const PlantedFolders& folders) {
    wchar_t previousFolder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previousFolder);
    const std::wstring previousTool = ToolPath();
    SetToolPath(folders.ToolExe());
    SetCurrentDirectoryW(folders.StartFolder().c_str());
    std::optional<Tool> tool = Tool::Launch();
    SetCurrentDirectoryW(previousFolder);
    SetToolPath(previousTool);
    return tool;
}

// The names the tool gives for a screen reader, which the platform alone
// would not: the edit boxes' and the example buttons'.
void ExpectOwnNames(const MainControls& c, const ExamplesWindow& w) {
    const std::pair<HWND, const wchar_t*> named[] = {
        {c.input1, L"输入变色字体前边的字"}, {c.input2, L"输入要变色的字"}, {c.input3, L"输入变色字体后边的字"},
        {c.output, L"生成结果"},           {w.button[0], L"憨批救我！！！"}, {w.button[1], L"我这里有老婆"},
        {w.button[2], L"我这里有 AK47-火麒麟"},
    };
    for (const auto& [control, name] : named)
        EXPECT_EQ(NameOf(AccessibleOf(control)).text, std::optional<std::wstring>(name)) << Utf8(name);
}

// Every control of a window gives an accessible object that reads a name.
void AskEveryControl(HWND window, const char* which) {
    for (const Control& control : ChildrenOf(window)) {
        if (!control.visible) continue;
        SCOPED_TRACE(testing::Message() << which << ": " << Utf8(control.cls) << " \"" << Utf8(control.text) << "\"");
        const AccessibleRef a = AccessibleOf(control.hwnd);
        ASSERT_TRUE(a) << "no accessible object";
        EXPECT_TRUE(SUCCEEDED(NameOf(a).result));
    }
}

// Uses the tool started beside the planted DLLs as a screen reader's user
// does: every control read, a copy from each window.
void UseAsAScreenReaderUserDoes(const PlantedFolders& folders) {
    std::optional<Tool> tool = LaunchPlanted(folders);
    ASSERT_TRUE(tool) << "the tool did not start beside the planted DLLs";
    const MainControls c = FindMainControls(*tool);
    ASSERT_FALSE(testing::Test::HasFailure());
    AskEveryControl(tool->Main(), "main window");

    ASSERT_TRUE(SetText(c.input2, L"老婆"));
    Click(c.generate);
    ASSERT_TRUE(WaitUntil([&] { return !TextOf(c.output).empty(); }, 5s));
    DWORD before = ClipboardSequence();
    Click(c.copy);
    EXPECT_TRUE(WaitUntil([&] { return ClipboardSequence() != before; }, 5s)) << "the main window's copy";

    const ExamplesWindow w = ClickExamples(*tool, c.examples);
    ASSERT_NE(w.window, nullptr);
    ASSERT_TRUE(Activate(w.window));
    before = ClipboardSequence();
    Click(w.button[0]);
    const std::string expected = ExampleClipboardBytes(1);
    EXPECT_EQ(WaitForClipboard(before, expected), expected) << "the examples window's copy";

    AskEveryControl(w.window, "examples window");
    ExpectOwnNames(c, w);
    EXPECT_TRUE(CloseAndWait(w.window));
    EXPECT_TRUE(tool->Running());
}  // the tool is closed here, so that whatever it loads on its way out counts too

TEST(PlantedDll, NoneRunsInTheToolAndTheNamesAreStillRead) {
    PlantedFolders folders;
    ASSERT_TRUE(folders.ok()) << "the folders for the planted DLL could not be made";
    // A native DLL first for every planted name, as Windows takes one.
    const WineDllOverrides overrides(kCopyName, kPlantedNames, L"native,builtin");
    ASSERT_TRUE(overrides.ok()) << "Wine's DLL overrides could not be set";
    UseAsAScreenReaderUserDoes(folders);
    // Whatever went wrong above, a mark is what this test is about.
    for (const std::wstring& folder : {folders.ToolFolder(), folders.StartFolder()})
        EXPECT_EQ(MarksIn(folder), "") << "a planted DLL ran";
}

}  // namespace
}  // namespace e2e
