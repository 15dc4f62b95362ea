#include "bench/measures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/windows_side.h"
#include "tests/e2e/windows_rig.h"

namespace bench {

// What the tool holds after days on a desk of several monitors: each day
// the examples window is taken across monitors of ten scales, through ten
// palettes, and back to 100 % and the first face. Other scales every day,
// each day's last two at 187.5 % and 200 %, so that every evening leaves the
// same pictures behind. The tool keeps the pictures its windows show and at most four
// others (the last ones let go, kept for the next opening): the first day
// may keep up to four pictures more than the start, and the days after it
// nothing more. What the tool's code holds is read inside it, by the rig
// (the end-to-end tests' hook library, which also plays the monitor changes
// and sets the palette there): the busy blocks of the C runtime's heap. The
// private bytes of the process are shown beside it; Wine's own caches and
// its heap's free pages make them swing by a megabyte either way.
void MeasureSession(const Programs& p) {
    if (p.rig.empty()) {
        Print("\nSession: skipped, no --rig library given\n");
        return;
    }
    Run run;
    HMODULE rig = LoadLibraryW(p.rig.c_str());
    const char* hookName = e2e::RigHookName(e2e::Rig::None);
    const auto hook =
        rig ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(rig, hookName))) : nullptr;
    HHOOK hooked = nullptr;
    HWND examples = nullptr;
    if (hook && Launch(p.program, run) && ResolveLinuxPid(run))
        hooked = SetWindowsHookExW(WH_CALLWNDPROC, hook, rig, run.pi.dwThreadId);
    if (hooked) {
        HWND button = ChildByText(run.main, L"示例");
        if (button && Click(button)) examples = FindWindowOf(kExamplesTitle, run.pi.dwProcessId);
    }
    if (!examples) {
        Print("error: session: the program with the rig, or its examples window, could not be had\n");
        ++missed;
        if (hooked) UnhookWindowsHookEx(hooked);
        Close(run);
        return;
    }
    const UINT moveToDpi = RegisterWindowMessageW(kRigMoveToDpi);
    const UINT sysColour = RegisterWindowMessageW(kRigSysColour);
    const UINT askHeap = RegisterWindowMessageW(kRigAskHeap);
    int failures = 0;
    auto ask = [&](UINT msg, WPARAM w, LPARAM l) {
        DWORD_PTR r = 0;
        failures += SendMessageTimeoutW(examples, msg, w, l, SMTO_ABORTIFHUNG, 10000, &r) == 0;
        // Painted as the screen would, so the background is made at each scale.
        RedrawWindow(examples, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    struct Held {
        double heapKiB, privateKiB;
    };
    auto held = [&] {
        Sleep(500);
        ask(askHeap, 0, 0);
        const auto heap = reinterpret_cast<UINT_PTR>(GetPropW(examples, kRigHeapKiB));
        failures += heap == 0;
        return Held{double(heap), MemoryOf(run).pagefileKiB};
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    constexpr int kDays = 6;
    std::vector<Held> evenings = {held()};
    const double t0 = Now();
    for (int d = 0; d < kDays; ++d) {
        for (int i = 0; i < 8; ++i) ask(moveToDpi, WPARAM(100 + 10 * i + d), 0);  // 100 + d, 110 + d ... 170 + d
        ask(moveToDpi, 180, 0);
        ask(moveToDpi, 192, 0);
        for (int i = 0; i < 10; ++i) ask(sysColour, COLOR_BTNFACE, LPARAM(RGB(150 + 10 * i, 200, 250 - 10 * d)));
        ask(sysColour, COLOR_BTNFACE, LPARAM(face));
        ask(moveToDpi, 96, 0);
        evenings.push_back(held());
    }
    const double seconds = (Now() - t0) / 1000;
    UnhookWindowsHookEx(hooked);
    PostMessageW(examples, WM_CLOSE, 0, 0);
    Close(run);

    Print("\nSession: %d days of the examples window across 10 scales and 10 palettes, back to 100 %% each "
          "evening, in %.1f s%s\n",
          kDays, seconds, failures ? Fmt(", %.0f FAILED steps", failures).c_str() : "");
    Print("%-36s %9s", "held at 100 %, KiB", "at start");
    for (int d = 1; d <= kDays; ++d) Print("  %s%d", "day ", d);
    Print("\n%-36s %9.0f", "the tool's heap, busy", evenings[0].heapKiB);
    for (int d = 1; d <= kDays; ++d) Print(" %6.0f", evenings[std::size_t(d)].heapKiB);
    Print("\n%-36s %9.0f", "  private bytes of the process", evenings[0].privateKiB);
    for (int d = 1; d <= kDays; ++d) Print(" %6.0f", evenings[std::size_t(d)].privateKiB);
    Print("\n");
    // A picture for 200 % is at most picture A's 388 x 386 pixels of 4 bytes.
    constexpr double kFourPicturesKiB = 4 * 388 * 386 * 4 / 1024.0;
    const double firstDay = evenings[1].heapKiB - evenings[0].heapKiB;
    double later = 0;
    for (int d = 2; d <= kDays; ++d) later = std::max(later, std::abs(evenings[std::size_t(d)].heapKiB - evenings[1].heapKiB));
    const Goal firstGoal = {failures == 0 && firstDay <= kFourPicturesKiB};
    const Goal laterGoal = {failures == 0 && later <= 16};
    missed += !firstGoal.met + !laterGoal.met;
    Print("%-36s %+9.0f KiB  %-22s %s\n", "  day 1 over the start", firstDay,
          Fmt("<= %.0f KiB", kFourPicturesKiB).c_str(), firstGoal.Word());
    Print("%-36s %9.0f KiB  %-22s %s\n", "  days 2-6, most off day 1", later, "<= 16 KiB", laterGoal.Word());
    Print("  (day 1 may keep four pictures more than the start, at most four of 200 %%; the days after it,\n"
          "   at other scales, nothing more)\n");
}

}  // namespace bench
