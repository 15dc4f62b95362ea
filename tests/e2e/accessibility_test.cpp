// What a screen reader reads of the tool, read as one reads it: from another
// process, through the accessible object each control gives. The edit boxes,
// the clear buttons and the picture buttons are read by the names the tool
// gives them; every other control by its caption, as the platform reads it.
// Roles are the platform's own, and an edit box's value is its text.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

#include "tests/e2e/accessibility.h"
#include "tests/e2e/examples_window.h"
#include "tests/e2e/scaled.h"
#include "tests/e2e/soak_support.h"

namespace e2e {
namespace {

struct Spoken {
    const char* unit;
    const wchar_t* name;
};
const Spoken kMainNames[] = {
    {"编辑框1", L"输入变色字体前边的字"},   {"编辑框2", L"输入要变色的字"},
    {"编辑框3", L"输入变色字体后边的字"},   {"编辑框4", L"生成结果"},
    {"按钮1", L"清空输入变色字体前边的字"}, {"按钮2", L"清空输入要变色的字"},
    {"按钮3", L"清空输入变色字体后边的字"},
};
// 超级按钮1, 2, 3, top to bottom; each with the hint as its description.
const wchar_t* const kExampleNames[3] = {L"憨批救我！！！", L"我这里有老婆", L"我这里有 AK47-火麒麟"};
constexpr wchar_t kHint[] = L"点击即可复制";

// The name a main-window control must be read by: its own, else its caption.
std::wstring ExpectedName(const MainControlRow& row) {
    for (const Spoken& s : kMainNames)
        if (std::strcmp(s.unit, row.unit) == 0) return s.name;
    return row.text;
}

std::string Shown(const AccText& t) {
    if (t.text) {
        std::string quoted = Utf8(*t.text);
        quoted.insert(quoted.begin(), '"');
        quoted.push_back('"');
        return quoted;
    }
    char failed[32];
    std::snprintf(failed, sizeof failed, "no text (0x%08lX)", static_cast<unsigned long>(t.result));
    return failed;
}

// Fails the current test unless the control reads with that name and
// description (empty: none), the description as its help text too, and the
// role of a plain control like it.
void ExpectRead(HWND control, const std::wstring& name, const std::wstring& description) {
    const AccessibleRef a = AccessibleOf(control);
    ASSERT_TRUE(a) << "no accessible object";
    const AccText n = NameOf(a), d = DescriptionOf(a), h = HelpOf(a);
    EXPECT_EQ(n.text, std::optional(name)) << "name: " << Shown(n);
    EXPECT_EQ(d.text.value_or(L""), description) << "description: " << Shown(d);
    // The hint is UI Automation's help text too.
    EXPECT_EQ(h.text.value_or(L""), description) << "help: " << Shown(h);
    const Control c = Describe(control);
    EXPECT_EQ(RoleOf(a), PlainRole(c.cls, c.style)) << "role of a " << Utf8(c.cls);
}

// The names of the rows that have their own, at the controls found at `dpi`.
void ExpectMainNames(const Tool& tool, int dpi) {
    const MainControls c = FindMainControls(tool, dpi);
    ASSERT_FALSE(testing::Test::HasFailure());
    const HWND named[] = {c.input1, c.input2, c.input3, c.output, c.clear1, c.clear2, c.clear3};
    static_assert(std::size(named) == std::size(kMainNames));
    for (std::size_t i = 0; i < std::size(named); ++i) {
        SCOPED_TRACE(kMainNames[i].unit);
        ExpectRead(named[i], kMainNames[i].name, L"");
    }
}

void ExpectExampleNames(const ExamplesWindow& w) {
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("超级按钮" + std::to_string(i + 1));
        ExpectRead(w.button[i], kExampleNames[i], kHint);
    }
}

using Accessibility = SharedTool;

TEST_F(Accessibility, EveryControlReadsByItsNameOrElseItsCaption) {
    const std::vector<Control> children = tool->Children();
    ASSERT_EQ(children.size(), std::size(kMainControlRows));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const MainControlRow& row = kMainControlRows[i];
        if (row.kind == ControlKind::Timer) continue;  // hidden: nothing to read
        SCOPED_TRACE(testing::Message() << "#" << i + 1 << " " << row.unit);
        ExpectRead(children[i].hwnd, ExpectedName(row), L"");
    }
}

TEST_F(Accessibility, AnEditBoxsValueIsItsTextAndItsNameStays) {
    ResetMainWindow(c);
    Click(c.input2);
    ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == c.input2; }, 5s));
    Type(L"老婆");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(c.input2) == L"老婆"; }, 5s));
    Click(c.generate);
    const std::wstring line = L"<red>老婆</red>";
    ASSERT_TRUE(WaitUntil([&] { return TextOf(c.output) == line; }, 5s));
    for (auto [control, value, name] : {std::tuple{c.input2, L"老婆", L"输入要变色的字"},
                                        std::tuple{c.output, line.c_str(), L"生成结果"},
                                        std::tuple{c.input1, L"", L"输入变色字体前边的字"}}) {
        const AccessibleRef a = AccessibleOf(control);
        ASSERT_TRUE(a);
        const AccText v = ValueOf(a);
        EXPECT_EQ(v.text, std::optional<std::wstring>(value)) << Utf8(name) << ": " << Shown(v);
        EXPECT_EQ(NameOf(a).text, std::optional<std::wstring>(name));
    }
}

TEST_F(Accessibility, TheCopyButtonIsReadByTheCaptionItShows) {
    ResetMainWindow(c);
    ASSERT_TRUE(SetText(c.input2, L"老婆"));
    Click(c.generate);
    ASSERT_TRUE(WaitUntil([&] { return !TextOf(c.output).empty(); }, 5s));
    Click(c.copy);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(c.copy) == L"复制成功"; }, 3s));
    EXPECT_EQ(NameOf(AccessibleOf(c.copy)).text, std::optional<std::wstring>(L"复制成功"));
    EXPECT_EQ(TextOf(c.input1), L"") << "names are for screen readers: no caption changes";
}

// A screen reader asks over and over, of the objects it holds: 10,000 names
// leave nothing of the tool's behind. Wine 10 itself keeps about 65 bytes
// a call in the serving process, for any call of any object; so the growth
// is set against that of as many calls of the role, which the tool only
// hands on to the platform's object (Wine 8 keeps nothing for either). Each
// is asked in three rounds and judged by its least: a leak grows in every
// round, while the heap taking a new megabyte once, which Wine 8 does now
// and then, shows in one.
TEST_F(Accessibility, TenThousandNameRequestsLeaveNothingOfTheToolsBehind) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, tool->Pid());
    ASSERT_NE(process, nullptr);
    const auto memory = [&] {
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof pmc;
        return GetProcessMemoryInfo(process, &pmc, sizeof pmc) ? std::int64_t(pmc.PagefileUsage) : -1;
    };
    const HWND named[] = {c.input1, c.input2, c.input3, c.output, c.clear1, c.clear2, c.clear3};
    std::vector<AccessibleRef> held;
    std::vector<LONG> roles;
    for (HWND h : named) {
        held.push_back(AccessibleOf(h));
        roles.push_back(RoleOf(held.back()));
    }
    // One kind of call asked `times` times round the controls; false at the
    // first answer that is not the right one.
    const auto roundTheControls = [&](const auto& rightFor) {
        return [&, rightFor](int times) {
            for (int i = 0; i < times; ++i)
                if (!rightFor(std::size_t(i) % std::size(named))) return false;
            return true;
        };
    };
    const auto names = roundTheControls([&](std::size_t k) {
        return NameOf(held[k]).text == std::optional<std::wstring>(kMainNames[k].name);
    });
    const auto rolesAsked = roundTheControls([&](std::size_t k) { return RoleOf(held[k]) == roles[k]; });
    ASSERT_TRUE(names(1000) && rolesAsked(1000)) << "a call went wrong while warming up";
    constexpr int kRounds = 3, kPerRound = 3334;
    // The growth of the least round, for all rounds; -1 when an answer was wrong.
    const auto growth = [&](const auto& ask) -> std::int64_t {
        std::int64_t least = INT64_MAX;
        for (int round = 0; round < kRounds; ++round) {
            const std::int64_t before = memory();
            if (!ask(kPerRound)) return -1;
            least = std::min(least, memory() - before);
        }
        return least * kRounds;
    };
    const std::int64_t byRoles = growth(rolesAsked);
    const DWORD started = GetTickCount();
    const std::int64_t byNames = growth(names);
    const DWORD took = GetTickCount() - started;
    CloseHandle(process);
    ASSERT_NE(byRoles, -1) << "a role went wrong";
    ASSERT_NE(byNames, -1) << "a name went wrong";
    std::printf("accessibility soak: %d names in %lu ms; the tool's memory grew %lld KiB by them, %lld KiB by "
                "as many roles\n",
                kRounds * kPerRound, static_cast<unsigned long>(took), static_cast<long long>(byNames / 1024),
                static_cast<long long>(byRoles / 1024));
    EXPECT_LE(byNames, byRoles + 64 * 1024) << "names grew " << byNames / 1024 << " KiB, roles " << byRoles / 1024;
    EXPECT_TRUE(Answers(tool->Main()));
}

// Each request for a control's object is answered with the one object the
// control keeps, never a new one: what a reader asks anew costs the tool
// nothing more. (Across processes an object is known by its IUnknown.)
TEST_F(Accessibility, EveryRequestGetsTheOneObjectTheControlKeeps) {
    const auto identity = [](const AccessibleRef& a) -> IUnknown* {
        IUnknown* unknown = nullptr;
        if (!a || FAILED(a.get()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)))) return nullptr;
        unknown->Release();  // `a` keeps it alive
        return unknown;
    };
    for (HWND control : {c.input1, c.clear3}) {
        const AccessibleRef first = AccessibleOf(control);
        ASSERT_NE(identity(first), nullptr);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(identity(AccessibleOf(control)), identity(first)) << "request " << i;
    }
}

using ExamplesAccessibility = ExamplesTest;

TEST_F(ExamplesAccessibility, EachButtonIsReadByItsNameWithTheHintInEveryOpening) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        const ExamplesWindow w = OpenFresh();
        ASSERT_NE(w.window, nullptr);
        ExpectExampleNames(w);
    }
}

TEST_F(ExamplesAccessibility, AnObjectHeldPastItsButtonAnswersWithAnError) {
    ExamplesWindow w = OpenFresh();
    ASSERT_NE(w.window, nullptr);
    const AccessibleRef held = AccessibleOf(w.button[1]);
    ASSERT_EQ(NameOf(held).text, std::optional<std::wstring>(kExampleNames[1]));
    ASSERT_TRUE(CloseAndWait(w.window));

    const AccText name = NameOf(held), description = DescriptionOf(held);
    EXPECT_TRUE(FAILED(name.result)) << "name after the button was destroyed: " << Shown(name);
    EXPECT_TRUE(FAILED(description.result)) << "description: " << Shown(description);
    EXPECT_EQ(RoleOf(held), -1);
    EXPECT_TRUE(tool->Running());
    EXPECT_TRUE(Answers(tool->Main()));
    w = OpenFresh();
    ASSERT_NE(w.window, nullptr);
    ExpectExampleNames(w);
}

// A move onto a monitor of another scale lays the windows out again; what
// they are read as stays.
using ScaledAccessibility = ScaledTool;

TEST_P(ScaledAccessibility, NamesHoldAfterAMoveOntoA200PercentMonitor) {
    constexpr int kMonitorDpi = 192;
    ASSERT_TRUE(MoveToDpi(tool->Main(), kMonitorDpi)) << "the rig did not answer";
    ExpectMainNames(*tool, kMonitorDpi);

    const MainControls c = FindMainControls(*tool, kMonitorDpi);
    ASSERT_FALSE(HasFailure());
    const ExamplesWindow opened = ClickExamples(*tool, c.examples, Dpi());
    ASSERT_NE(opened.window, nullptr);
    ASSERT_TRUE(MoveToDpi(opened.window, kMonitorDpi)) << "the rig did not answer";
    const ExamplesWindow moved = FindExampleButtons(opened.window, kMonitorDpi);
    ASSERT_FALSE(HasFailure()) << "the buttons are not at their 200 % places";
    ExpectExampleNames(moved);
    EXPECT_TRUE(CloseAndWait(opened.window));
}

INSTANTIATE_TEST_SUITE_P(, ScaledAccessibility, testing::Values(96), DpiName);

}  // namespace
}  // namespace e2e
