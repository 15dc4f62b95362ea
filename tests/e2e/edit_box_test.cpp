// The edit boxes' line is centred, and the bands above and below it belong
// to the box as much as the line does: a click there focuses the box and
// places the caret as a click on the line at the same x, a drag there
// selects, and the pointer is the I-beam over the whole box.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/e2e/examples_window.h"

namespace e2e {
namespace {

// Screen places in an edit box: its line, and the middle rows of the bands
// between the sunken edge and the line.
struct EditPlaces {
    int lineY, aboveY, belowY;
    int left;  // the line's left end
};

std::optional<EditPlaces> PlacesOf(HWND edit) {
    const RECT outer = ScreenRectOf(edit);
    RECT line{};
    GetClientRect(edit, &line);
    MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&line), 2);
    const int innerTop = outer.top + GetSystemMetrics(SM_CYEDGE);
    const int innerBottom = outer.bottom - GetSystemMetrics(SM_CYEDGE);
    if (line.top <= innerTop || line.bottom >= innerBottom) return std::nullopt;  // no bands to click
    return EditPlaces{(line.top + line.bottom) / 2, (innerTop + line.top - 1) / 2,
                      (line.bottom + innerBottom) / 2, line.left};
}

struct Selection {
    DWORD start = 0, end = 0;
};

Selection SelectionOf(HWND edit) {
    Selection s;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s.start), reinterpret_cast<LPARAM>(&s.end));
    return s;
}

DWORD CaretOf(HWND edit) {
    const Selection s = SelectionOf(edit);
    return s.start == s.end ? s.start : DWORD(-1);
}

HCURSOR Pointer() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

using EditBox = SharedTool;

TEST_F(EditBox, AClickInABandFocusesTheBoxWithTheCaretAsOnTheLine) {
    const HWND edits[] = {c.input1, c.input2, c.input3, c.output};
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        HWND edit = edits[i];
        HWND other = edits[(i + 1) % std::size(edits)];
        SCOPED_TRACE("编辑框" + std::to_string(i + 1));
        const auto at = PlacesOf(edit);
        ASSERT_TRUE(at) << "the line fills the box: no bands";
        const auto otherAt = PlacesOf(other);
        ASSERT_TRUE(otherAt);
        SetText(edit, L"0123456789");
        const int x = at->left + 30;  // a few characters in

        // Each click comes with the focus elsewhere, so that the focus
        // arriving tells that the click has been handled.
        const auto focusElsewhere = [&] {
            ClickAt(POINT{otherAt->left + 100, otherAt->lineY});
            return WaitUntil([&] { return tool->Focus() == other; }, 5s);
        };
        ASSERT_TRUE(focusElsewhere());
        ClickAt(POINT{x, at->lineY});
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == edit; }, 5s));
        const DWORD onTheLine = CaretOf(edit);
        ASSERT_GT(onTheLine, 0u);
        ASSERT_LT(onTheLine, 10u);

        for (const int y : {at->aboveY, at->belowY}) {
            SCOPED_TRACE(y == at->aboveY ? "band above" : "band below");
            ASSERT_TRUE(focusElsewhere());
            ClickAt(POINT{x, y});
            EXPECT_TRUE(WaitUntil([&] { return tool->Focus() == edit; }, 5s)) << "the click did not focus the box";
            EXPECT_EQ(CaretOf(edit), onTheLine);
        }

        // A drag from the band above to the band below selects as on the line.
        // On a busy machine a step of it can be lost, or undone by a late
        // move: each step is seen done before the next, the move is made
        // sure as PointerBecomes makes one, and a drag that still ends with
        // anything but that selection is made again, whole.
        Selection got;
        const auto selected = [&](DWORD end) {
            return [&, end] { return (got = SelectionOf(edit)).start == 0 && got.end == end; };
        };
        const POINT from{at->left + 1, at->aboveY};  // before the first character
        const POINT to{x, at->belowY};
        std::string lost;
        const auto drag = [&] {
            LeftDownAt(from);
            lost = WaitUntil([&] { return selected(0)() && tool->Capture() == edit; }, 5s) ? "" : "the press, ";
            if (!MoveMouseUntil(to, selected(onTheLine), 1s)) lost += "the move, ";
            LeftUpAt(to);
            // A lost release is made again: one without a press is nothing.
            for (int attempt = 1; attempt < 4 && !WaitUntil([&] { return tool->Capture() != edit; }, 1s); ++attempt)
                LeftUpAt(to);
            if (tool->Capture() == edit) lost += "the release, ";
            return WaitUntil(selected(onTheLine), 1s);
        };
        bool dragged = false;
        for (int attempt = 0; attempt < 3 && !dragged; ++attempt) {
            if (attempt > 0) PumpFor(Millis(GetDoubleClickTime() + 50));  // a press, not a double-click
            dragged = drag();
        }
        EXPECT_TRUE(dragged) << "selected " << got.start << " to " << got.end << "; "
                             << (lost.empty() ? "every step was seen done" : "not seen done: " + lost);
        ASSERT_NE(tool->Capture(), edit) << "the box kept the mouse after the release";
        SetText(edit, L"");
    }
}

// Moves the pointer to `at` and waits until it shows what `want` accepts.
// The pointer changes only with the tool's answer to WM_SETCURSOR.
bool PointerBecomes(POINT at, const std::function<bool(HCURSOR)>& want) {
    return MoveMouseUntil(at, [&] { return want(Pointer()); });
}

// Cursor handles are the tool's own, so the arrow is taken from the
// window's face beside a box and the I-beam from a box's line, where the
// edit's class cursor shows; the two must differ.
TEST_F(EditBox, ThePointerIsTheIBeamOverTheWholeBox) {
    const RECT input1 = ScreenRectOf(c.input1);
    const POINT beside{input1.right + 2, input1.top + 12};
    const auto first = PlacesOf(c.input1);
    ASSERT_TRUE(first);
    // Taken in turns until they differ, and each seen again after a move
    // away: right after a move the pointer may still show what it showed
    // before, and on a loaded machine 150 ms have been too few for it to
    // settle, leaving a passing shape taken for the arrow.
    const POINT line{first->left + 100, first->lineY};
    HCURSOR arrow = nullptr, ibeam = nullptr;
    bool settled = false;
    for (int attempt = 0; attempt < 4 && !settled; ++attempt) {
        MoveMouse(beside);
        PumpFor(150ms);
        arrow = Pointer();
        settled = arrow != nullptr && PointerBecomes(line, [&](HCURSOR h) { return (ibeam = h) != arrow; }) &&
                  PointerBecomes(beside, [&](HCURSOR h) { return h == arrow; }) &&
                  PointerBecomes(line, [&](HCURSOR h) { return h == ibeam; });
    }
    ASSERT_TRUE(settled) << "no two shapes, one beside the box and one on the line, that each come back";

    const HWND edits[] = {c.input1, c.input2, c.input3, c.output};
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE("编辑框" + std::to_string(i + 1));
        const auto at = PlacesOf(edits[i]);
        ASSERT_TRUE(at);
        const int x = at->left + 100;
        for (const int y : {at->lineY, at->aboveY, at->belowY}) {
            SCOPED_TRACE(y == at->lineY ? "on the line" : y == at->aboveY ? "band above" : "band below");
            ASSERT_TRUE(PointerBecomes(beside, [&](HCURSOR h) { return h == arrow; }));
            EXPECT_TRUE(PointerBecomes(POINT{x, y}, [&](HCURSOR h) { return h == ibeam; })) << "not the I-beam";
        }
    }
    ParkPointer();
}

}  // namespace
}  // namespace e2e
