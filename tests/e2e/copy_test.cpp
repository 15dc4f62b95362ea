// Copy and clear. The clipboard is read by the test process and compared
// byte for byte with GBK.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/gbk_texts.h"
#include "tests/e2e/main_controls.h"

namespace e2e {
namespace {

class Copy : public SharedTool {
protected:
    // Clicks 复制 and reads the clipboard once the tool has changed it.
    std::optional<ClipboardContent> CopyAndRead() {
        const DWORD before = ClipboardSequence();
        Click(c.copy);
        if (!WaitUntil([&] { return ClipboardSequence() != before; }, 5s)) return std::nullopt;
        return ReadClipboard();
    }
};

// The bytes the clipboard must hold: the text's GBK bytes and one NUL.
std::string WithNul(std::wstring_view text) { return Gbk(text) + '\0'; }

TEST_F(Copy, PutsTheOutputBoxAsGbkBytesWithOneNul) {
    for (const wchar_t* output : {L"<red>hello</red>", L"我这里有<red>老婆</red>", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(output)));
        ASSERT_TRUE(PutClipboardBytes("something else"));
        SetText(c.output, output);
        const auto got = CopyAndRead();
        ASSERT_TRUE(got) << "the clipboard did not change";
        ASSERT_TRUE(got->text) << "no CF_TEXT";
        EXPECT_EQ(*got->text, WithNul(output));
    }
}

TEST_F(Copy, TakesTheOutputBoxAsTheUserEditedIt) {
    ResetMainWindow(c);
    SetText(c.input2, L"老婆");
    Click(c.generate);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(c.output) == L"<red>老婆</red>"; }, 5s));
    Click(c.output);
    ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == c.output; }, 5s));
    Key(VK_END);
    Type(L"！！");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(c.output) == L"<red>老婆</red>！！"; }, 5s))
        << testing::PrintToString(TextOf(c.output));
    const auto got = CopyAndRead();
    ASSERT_TRUE(got && got->text);
    EXPECT_EQ(*got->text, WithNul(L"<red>老婆</red>！！"));
}

TEST_F(Copy, ConfirmsOnTheCaptionUntilTheTimerResetsIt) {
    ASSERT_TRUE(SyncToCaptionReset(*tool, c)) << "the caption never went back to 复制";
    SetText(c.output, L"abc");
    const auto clicked = std::chrono::steady_clock::now();
    Click(c.copy);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(c.copy) == L"复制成功"; }, 1s, 2ms))
        << testing::PrintToString(TextOf(c.copy));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(c.copy) == L"复制"; }, 3500ms, 2ms))
        << "still " << testing::PrintToString(TextOf(c.copy));
    // The reset comes with the 3-second timer's next tick, which is most of a
    // period away right after a reset: not at once, not from a short timer.
    EXPECT_GE(std::chrono::steady_clock::now() - clicked, 1500ms);
}

// Another program that keeps the clipboard past the tool's wait: the copy
// gives up, says so, and leaves the clipboard as it was, without freezing
// the window for long.
TEST_F(Copy, FailsAndLeavesTheClipboardAloneWhileAnotherProgramHoldsIt) {
    ASSERT_TRUE(SyncToCaptionReset(*tool, c));
    ASSERT_TRUE(PutClipboardBytes("before"));
    const DWORD sequence = ClipboardSequence();
    SetText(c.output, L"我这里有<red>老婆</red>");
    std::wstring caption;
    std::chrono::steady_clock::duration answered{};
    {
        ClipboardHolder holder(1500ms);
        ASSERT_TRUE(holder.Held());
        const auto clicked = std::chrono::steady_clock::now();
        Click(c.copy);
        // Held until the tool has answered the click.
        EXPECT_TRUE(WaitUntil([&] { return (caption = TextOf(c.copy)) != L"复制"; }, 1200ms, 2ms));
        answered = std::chrono::steady_clock::now() - clicked;
    }
    EXPECT_EQ(caption, L"复制失败");
    EXPECT_LT(answered, 400ms) << "the window was frozen for "
                               << std::chrono::duration_cast<Millis>(answered).count() << " ms";
    const auto got = ReadClipboard();
    ASSERT_TRUE(got && got->text);
    EXPECT_EQ(*got->text, WithNul(L"before"));
    EXPECT_EQ(ClipboardSequence(), sequence);
}

// Clipboard managers, clipboard history and remote-desktop agents open the
// clipboard after every change and keep it a moment: the copy waits them out.
TEST_F(Copy, SucceedsWhenTheClipboardIsHeldOnlyBriefly) {
    for (const Millis hold : {10ms, 150ms}) {
        SCOPED_TRACE(testing::Message() << "held for " << hold.count() << " ms");
        ASSERT_TRUE(SyncToCaptionReset(*tool, c));
        ASSERT_TRUE(PutClipboardBytes("before"));
        SetText(c.output, L"短暂");
        std::wstring caption;
        {
            ClipboardHolder holder(hold);
            ASSERT_TRUE(holder.Held());
            Click(c.copy);
            EXPECT_TRUE(WaitUntil([&] { return (caption = TextOf(c.copy)) != L"复制"; }, 2s, 2ms));
        }
        EXPECT_EQ(caption, L"复制成功");
        const auto got = ReadClipboard();
        ASSERT_TRUE(got && got->text);
        EXPECT_EQ(*got->text, WithNul(L"短暂"));
    }
}

// Paints a mark over a control's place on the screen, from outside: it stays
// there until the control repaints itself.
bool MarkOnScreen(HWND control, COLORREF colour) {
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) return false;
    RECT r = ScreenRectOf(control);
    InflateRect(&r, -4, -4);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, dc);
    GdiFlush();
    return true;
}

POINT CentreOf(HWND control) {
    const RECT r = ScreenRectOf(control);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(Copy, LeavesTheCaptionAloneWhenTheTimerFindsItReset) {
    constexpr COLORREF kMark = RGB(255, 0, 255);
    ASSERT_TRUE(SyncToCaptionReset(*tool, c));
    // The reset's own repaint may reach the screen late on a busy machine and
    // cover a mark drawn before it: the mark is drawn again until it holds.
    const auto marked = [&] { return ScreenPixel(CentreOf(c.copy)) == kMark; };
    bool holds = false;
    for (int attempt = 0; attempt < 5 && !holds; ++attempt) {
        ASSERT_TRUE(MarkOnScreen(c.copy, kMark));
        holds = WaitUntil(marked, 1s) && (PumpFor(200ms), marked());
    }
    ASSERT_TRUE(holds) << "the mark never held";
    PumpFor(3500ms);  // one whole period: the timer ticks once while 复制 is shown
    EXPECT_EQ(ScreenPixel(CentreOf(c.copy)), kMark) << "the button repainted";
    // A real change repaints, so the mark's staying above means something.
    SetText(c.output, L"abc");
    Click(c.copy);
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(CentreOf(c.copy)) != kMark; }, 2s));
}

using Clear = SharedTool;

TEST_F(Clear, EachCrossEmptiesOnlyItsOwnInput) {
    struct Case {
        HWND MainControls::*button;
        HWND MainControls::*input;
    };
    const Case cases[] = {{&MainControls::clear1, &MainControls::input1},
                          {&MainControls::clear2, &MainControls::input2},
                          {&MainControls::clear3, &MainControls::input3}};
    for (const Case& k : cases) {
        ResetMainWindow(c);
        SetCheck(c.red, false);
        SetCheck(c.blue, true);
        SetCheck(c.enlarge, true);
        const HWND inputs[] = {c.input1, c.input2, c.input3};
        const std::wstring texts[] = {L"前边", L"要变色", L"后边"};
        for (int i = 0; i < 3; ++i) SetText(inputs[i], texts[i]);
        SetText(c.output, L"line");
        HWND input = c.*k.input;
        SCOPED_TRACE(testing::PrintToString(TextOf(input)));
        Click(c.*k.button);
        ASSERT_TRUE(WaitUntil([&] { return TextOf(input).empty(); }, 5s));
        for (int i = 0; i < 3; ++i) {
            if (inputs[i] == input) continue;
            EXPECT_EQ(TextOf(inputs[i]), texts[i]);
        }
        EXPECT_EQ(TextOf(c.output), L"line");
        EXPECT_EQ(CheckOf(c.blue), BST_CHECKED);
        EXPECT_EQ(CheckOf(c.enlarge), BST_CHECKED);
    }
}

}  // namespace
}  // namespace e2e
