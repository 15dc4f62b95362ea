// What a start of the program costs beside the reference: the time until it
// is seen, its idle CPU, its memory after start, and its size on disk.
#include "bench/measures.h"

#include "bench/linux_side.h"

namespace bench {

// Each of pairs + 1 rounds launches the program and then the reference, and the round with i = -1
// is dropped. With 41 pairs that is 84 launches and 41 timings per program. A failed launch is
// counted and leaves no timing, so the two samples can differ in size.
void MeasureLaunch(const Programs& p, int pairs) {
    Stats times[2];
    int failures = 0;
    // The first pair warms the file cache and the wineserver and is not counted.
    for (int i = -1; i < pairs; ++i)
        for (int which = 0; which < 2; ++which) {
            Run run;
            const bool ok = Launch(which == 0 ? p.program : p.reference, run);
            if (ok && i >= 0) times[which].Add(run.visibleMs);
            if (!ok) ++failures;
            Close(run);
        }
    const double prog = times[0].Median(), ref = times[1].Median();
    // The goal needs at least one timing from each program. With a reference median of 10.0 ms,
    // the program passes at up to 11.0 ms.
    const Goal goal = {times[0].v.size() > 0 && times[1].v.size() > 0 && prog <= 1.10 * ref};
    Row("Launch to visible and painted, ms", Fmt("%.1f", prog).c_str(), Fmt("%.1f", ref).c_str(),
        Ratio(prog, ref).c_str(), "<= 1.10 x reference", &goal);
    PrintSpread(times);
    Print("  (from CreateProcess until the window is visible with its %d controls painted on the screen;\n"
          "   %d alternating pairs, medians%s)\n", kVisibleControls, pairs,
          failures ? Fmt(", %.0f launches failed", failures).c_str() : "");
}

namespace {

struct Idle {
    double cpuMs = -1, serverMs = -1;
    Memory memory;
};

// cpuMs and serverMs stay -1 when the launch or the Linux pid lookup fails, so MeasureIdle can
// tell a failed run from a zero reading.
Idle MeasureIdleOnce(const std::wstring& exe, int seconds) {
    Idle idle;
    Run run;
    if (Launch(exe, run) && ResolveLinuxPid(run)) {
        Sleep(1000);  // past start-up, with both timers ticking
        idle.memory = MemoryOf(run);
        // The wineserver is looked up on every run. When it is not found, serverMs stays -1 and
        // that run adds no server sample.
        const long server = WineserverPid();
        const double cpu0 = LinuxCpuMs(run.linuxPid), server0 = server > 0 ? LinuxCpuMs(server) : 0;
        Sleep(DWORD(seconds) * 1000);
        // Scales the CPU spent in the window to ms per 10 s. For example, 12 ms over 6 s becomes
        // 12 × 10 / 6 = 20.
        idle.cpuMs = (LinuxCpuMs(run.linuxPid) - cpu0) * 10.0 / seconds;
        if (server > 0) idle.serverMs = (LinuxCpuMs(server) - server0) * 10.0 / seconds;
    }
    Close(run);
    return idle;
}

}  // namespace

IdleResult MeasureIdle(const Programs& p, int seconds, int rounds) {
    IdleResult r;
    // Rounds in the order program, reference, reference, program, ...: a run
    // that comes second costs a little differently, whichever program it is.
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 2; ++k) {
            // Round 0 gives which = 0, 1 and round 1 gives 1, 0, so each program comes first in
            // half the rounds.
            const int which = k ^ (round & 1);
            const Idle idle = MeasureIdleOnce(which == 0 ? p.program : p.reference, seconds);
            if (idle.cpuMs >= 0) r.cpu[which].Add(idle.cpuMs);
            if (idle.serverMs >= 0) r.server[which].Add(idle.serverMs);
            // Only round 0 fills the memory, so ReportStartMemory shows one start of each program
            // rather than a median.
            if (round == 0) r.memory[which] = idle.memory;
        }
    const double prog = r.cpu[0].Median(), ref = r.cpu[1].Median();
    const Goal goal = {r.cpu[0].v.size() > 0 && r.cpu[1].v.size() > 0 && prog <= 1.10 * ref};
    Row("Idle CPU, ms per 10 s (process)", Fmt("%.1f", prog).c_str(), Fmt("%.1f", ref).c_str(),
        Ratio(prog, ref).c_str(), "<= 1.10 x reference", &goal);
    PrintSpread(r.cpu);
    // The wineserver row appears only when the program's run found the wineserver at least once.
    if (!r.server[0].v.empty()) {
        const double sp = r.server[0].Median(), sr = r.server[1].Median();
        Row("  wineserver CPU meanwhile, ms/10 s", Fmt("%.1f", sp).c_str(), Fmt("%.1f", sr).c_str(),
            Ratio(sp, sr).c_str(), "(for information)", nullptr);
    }
    Print("  (%d rounds of %d s each after 1 s of settling; all threads of the Linux process,\n"
          "   from /proc/PID/task/*/schedstat, as GetProcessTimes under Wine reports the caller's own)\n",
          rounds, seconds);
    return r;
}

void ReportStartMemory(const IdleResult& idle) {
    const Memory& mp = idle.memory[0];
    const Memory& mr = idle.memory[1];
    const double diff = mp.pagefileKiB - mr.pagefileKiB;
    // Negative readings count as unmeasured and fail the goal. Otherwise the program may use up to
    // 1024 KiB more than the reference; for example, 5000 against 4200 gives +800, which is met.
    const Goal goal = {mp.pagefileKiB >= 0 && mr.pagefileKiB >= 0 && diff <= 1024};
    Row("Private bytes after start, KiB", Fmt("%.0f", mp.pagefileKiB).c_str(), Fmt("%.0f", mr.pagefileKiB).c_str(),
        Fmt("%+.0f", diff).c_str(), "<= reference + 1024 KiB", &goal);
    Row("  RssAnon from /proc, KiB", Fmt("%.0f", double(mp.rssAnonKiB)).c_str(),
        Fmt("%.0f", double(mr.rssAnonKiB)).c_str(), "", "", nullptr);
    Row("  handles after start", Fmt("%.0f", double(mp.handles)).c_str(), Fmt("%.0f", double(mr.handles)).c_str(),
        "", "", nullptr);
    Row("  windows after start", Fmt("%.0f", double(mp.windows)).c_str(), Fmt("%.0f", double(mr.windows)).c_str(),
        "", "", nullptr);
    Row("  GDI objects after start", Fmt("%.0f", double(mp.gdi)).c_str(), Fmt("%.0f", double(mr.gdi)).c_str(), "",
        "", nullptr);
    Print("  (private bytes = PagefileUsage of GetProcessMemoryInfo, which Wine 8 fills with the Linux\n"
          "   anonymous resident memory; its PrivateUsage reads %.0f and GetProcessHandleCount 0, so handles\n"
          "   come from the system handle table)\n",
          mp.privateKiB);
}

namespace {

double FileKiB(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a)) return -1;
    // Joins the two 32-bit halves of the size, with 4294967296 = 2^32. For example, a file of
    // 600,000 bytes gives 585.9 KiB. The function returns -1 when the attributes cannot be read.
    return (double(a.nFileSizeHigh) * 4294967296.0 + a.nFileSizeLow) / 1024;
}

}  // namespace

void ReportSizes(const Programs& p) {
    const double prog = FileKiB(p.program), ref = FileKiB(p.reference);
    // 400 KiB until the pictures for 200 % display scale came in.
    const Goal goal = {prog >= 0 && prog <= 512};
    Row(".exe size, KiB", Fmt("%.0f", prog).c_str(), Fmt("%.0f", ref).c_str(), Ratio(prog, ref).c_str(),
        "<= 512 KiB", &goal);
}

}  // namespace bench
