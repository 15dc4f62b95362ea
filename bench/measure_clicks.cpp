// What clicks cost: a generate with long inputs, timed, and the stress of
// many clicks and opens, watched for leaks.
#include "bench/measures.h"

#include <vector>

#include "bench/linux_side.h"
#include "bench/windows_side.h"

namespace bench {

void MeasureStress(const Programs& p, int clicks, int opens) {
    Run run;
    if (!Launch(p.program, run) || !ResolveLinuxPid(run)) {
        Print("error: stress: the program could not be started\n");
        ++missed;
        Close(run);
        return;
    }
    HWND generate = ChildByText(run.main, L"生成");
    HWND copy = ChildByText(run.main, L"复制");
    HWND examples = ChildByText(run.main, L"示例");
    const std::vector<HWND> edits = EditBoxes(run.main);
    if (!generate || !copy || !examples || edits.size() != 4) {
        Print("error: stress: the buttons 生成, 复制, 示例 or the four edit boxes were not found\n");
        ++missed;
        Close(run);
        return;
    }
    SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"我这里有"));
    SendMessageW(edits[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"老婆"));
    SendMessageW(edits[2], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"！"));

    int failures = 0;
    double openMs = 0;
    auto clickBoth = [&](int n) {
        for (int i = 0; i < n; ++i) failures += !Click(generate) + !Click(copy);
    };
    auto openAndClose = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const double t0 = Now();
            HWND w = nullptr;
            if (Click(examples)) w = FindWindowOf(kExamplesTitle, run.pi.dwProcessId);
            if (!w) {
                ++failures;
                continue;
            }
            // Paint it as the screen would, so that drawing is part of every open.
            RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            PostMessageW(w, WM_CLOSE, 0, 0);
            const double t1 = Now();
            while (IsWindow(w) && Now() - t1 < 5000) Sleep(1);
            if (IsWindow(w)) ++failures;
            openMs += Now() - t0;
        }
    };

    Sleep(1000);
    const Memory start = MemoryOf(run);
    // One-time costs (first clipboard use, first picture decode) are not leaks.
    clickBoth(10);
    openAndClose(5);
    Sleep(500);
    const Memory warm = MemoryOf(run);
    const double t0 = Now();
    clickBoth(clicks);
    const double clickMs = Now() - t0;
    openMs = 0;
    openAndClose(opens);
    Sleep(1000);
    const Memory after = MemoryOf(run);
    Close(run);

    Print("\nStress of the program: %d x (生成 + 复制) in %.1f s, %d opens and closes of 彩色字体示例 in %.1f s%s\n",
          clicks, clickMs / 1000, opens, openMs / 1000, failures ? Fmt(", %.0f FAILED steps", failures).c_str() : "");
    Print("%-30s %12s %14s %13s %8s  %-18s %s\n", "", "after start", "after warm-up", "after stress", "growth",
          "goal", "result");
    auto line = [&](const char* what, double s0, double s1, double s2, double allowed, const char* goalText) {
        const bool measurable = s0 >= 0 && s1 >= 0 && s2 >= 0;
        const Goal goal = {failures == 0 && measurable && s2 - s1 <= allowed};
        if (goalText && !goal.met) ++missed;
        Print("%-30s %12.0f %14.0f %13.0f %+8.0f  %-18s %s\n", what, s0, s1, s2, s2 - s1, goalText ? goalText : "",
              goalText ? goal.Word() : "");
    };
    // Wine's heap takes pages from the system a few at a time, whatever the
    // program does; a leak of one small block per step shows as far more.
    line("Private bytes, KiB", start.pagefileKiB, warm.pagefileKiB, after.pagefileKiB, 64, "<= 64 KiB");
    line("  RssAnon from /proc, KiB", double(start.rssAnonKiB), double(warm.rssAnonKiB), double(after.rssAnonKiB), 0,
         nullptr);
    line("Handles", double(start.handles), double(warm.handles), double(after.handles), 0, "none");
    line("GDI objects", double(start.gdi), double(warm.gdi), double(after.gdi), 0, "none");
    line("Windows", double(start.windows), double(warm.windows), double(after.windows), 0, "none");
    Print("  (growth from after warm-up to after stress: the warm-up of 10 clicks each and 5 opens takes the\n"
          "   one-time costs, such as the first clipboard use; GDI objects are counted in Wine's GDI handle\n"
          "   table of the process, as GetGuiResources is a stub that answers 0 under Wine)\n");
}

namespace {

std::wstring Repeat(const std::wstring& unit, std::size_t length) {
    std::wstring s;
    while (s.size() < length) s += unit;
    s.resize(length);
    return s;
}

struct ClickCosts {
    Stats wall;  // from sending the click until the handler is done
    Stats cpu;   // CPU time of the program's Linux process meanwhile
};

bool MeasureGenerateOnce(const std::wstring& exe, int clicks, ClickCosts& costs) {
    Run run;
    if (!Launch(exe, run) || !ResolveLinuxPid(run)) {
        Close(run);
        return false;
    }
    HWND generate = ChildByText(run.main, L"生成");
    const std::vector<HWND> edits = EditBoxes(run.main);
    bool ok = generate && edits.size() == 4;
    constexpr std::size_t kLength = 30000;
    const std::wstring inputs[3] = {Repeat(L"我这里有彩色的字abc", kLength), Repeat(L"老婆<>xyz", kLength),
                                    Repeat(L"！物资色 123", kLength)};
    for (int i = 0; ok && i < 3; ++i)
        ok = SendMessageW(edits[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(inputs[i].c_str())) != 0 &&
             TextLength(edits[i]) == kLength;
    ok = ok && Click(generate);  // not timed: the first output allocation
    // "<red>" + 3 x 30,000 + "</red>": the click really composed the line.
    ok = ok && TextLength(edits[3]) == 3 * kLength + 11;
    for (int i = 0; ok && i < clicks; ++i) {
        // Let the output box finish painting the last line, so that no paint
        // of the previous click falls into this one's time.
        RedrawWindow(edits[3], nullptr, nullptr, RDW_UPDATENOW);
        Sleep(20);
        const double cpu0 = LinuxCpuMs(run.linuxPid);
        const double t0 = Now();
        ok = Click(generate);
        costs.wall.Add(Now() - t0);
        costs.cpu.Add(LinuxCpuMs(run.linuxPid) - cpu0);
    }
    if (!ok) Print("error: generate with long inputs failed for %s\n", Narrow(exe).c_str());
    Close(run);
    return ok;
}

}  // namespace

void MeasureGenerate(const Programs& p, int clicks) {
    const std::wstring* exes[3] = {&p.program, &p.reference, &p.plain};
    const int count = p.plain.empty() ? 2 : 3;
    ClickCosts costs[3];
    bool ok = true;
    // Four runs each, in a rotating order: a run's speed depends on the run as
    // well as on the machine's load at the time, and both should hit every
    // program alike.
    constexpr int kRuns = 4;
    for (int run = 0; run < kRuns; ++run)
        for (int k = 0; k < count; ++k) {
            const int which = (k + run) % count;
            ok = MeasureGenerateOnce(*exes[which], clicks / kRuns, costs[which]) && ok;
        }
    const double prog = costs[0].wall.Median(), ref = costs[1].wall.Median();
    const Goal goal = {ok && prog <= 1.10 * ref};
    Row("Generate, 3 x 30,000 chars, ms", Fmt("%.2f", prog).c_str(), Fmt("%.2f", ref).c_str(),
        Ratio(prog, ref).c_str(), "<= 1.10 x reference", &goal);
    const Stats wall[2] = {costs[0].wall, costs[1].wall};
    PrintSpread(wall);
    const double progCpu = costs[0].cpu.Median(), refCpu = costs[1].cpu.Median();
    Row("  CPU of the process per click, ms", Fmt("%.2f", progCpu).c_str(), Fmt("%.2f", refCpu).c_str(),
        Ratio(progCpu, refCpu).c_str(), "(for information)", nullptr);
    if (count == 3) {
        const double plain = costs[2].wall.Median();
        Row("  reference: sunken vs WS_BORDER boxes", Fmt("%.2f", ref).c_str(), Fmt("%.2f", plain).c_str(),
            Ratio(ref, plain).c_str(), "(the look's own cost)", nullptr);
    }
    Print("  (median of %d clicks each, over 4 runs; SendMessage(BM_CLICK) on 生成 returns when the handler\n"
          "   is done; CPU from /proc/PID/task/*/schedstat, unlike the time not stretched by other load)\n",
          int(costs[0].wall.v.size()));
}

}  // namespace bench
