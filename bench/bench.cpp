// The benchmark driver: runs the tool and the reference program side by side
// under Wine and prints what each costs, with the ratio and the goal.
//
//   velmaro-bench PROGRAM.exe REFERENCE.exe [--pairs N] [--idle-seconds S] [--idle-rounds R]
//                 [--clicks N] [--opens N] [--out FILE] [--only launch,idle,generate,size,stress,session]
//                 [--plain REFERENCE-PLAIN.exe] [--rig windows_rig.dll]
//
// Everything is measured from outside, as a user's machine would see it:
// windows are found by title and owner, buttons by their captions, and CPU
// and memory are read from the Linux side where Wine's own answers are empty.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "bench/measures.h"
#include "bench/table.h"

using namespace bench;

int wmain(int argc, wchar_t** argv) {
    Programs p;
    std::wstring only;  // comma-separated measures; all when empty
    int pairs = 41, idleSeconds = 10, idleRounds = 6, clicks = 1000, opens = 200, generateClicks = 40;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == L"--pairs" && hasValue) pairs = _wtoi(argv[++i]);
        else if (a == L"--idle-seconds" && hasValue) idleSeconds = _wtoi(argv[++i]);
        else if (a == L"--idle-rounds" && hasValue) idleRounds = _wtoi(argv[++i]);
        else if (a == L"--clicks" && hasValue) clicks = _wtoi(argv[++i]);
        else if (a == L"--opens" && hasValue) opens = _wtoi(argv[++i]);
        else if (a == L"--out" && hasValue) outFile = _wfopen(argv[++i], L"wb");
        else if (a == L"--only" && hasValue) only = argv[++i];
        else if (a == L"--plain" && hasValue) p.plain = argv[++i];
        else if (a == L"--rig" && hasValue) p.rig = argv[++i];
        else if (p.program.empty()) p.program = a;
        else if (p.reference.empty()) p.reference = a;
    }
    if (p.program.empty() || p.reference.empty() || pairs < 1 || idleSeconds < 1 || idleRounds < 1) {
        fprintf(stderr,
                "usage: velmaro-bench PROGRAM.exe REFERENCE.exe [--pairs N] [--idle-seconds S]\n"
                "                     [--idle-rounds R] [--clicks N] [--opens N] [--out FILE]\n"
                "                     [--only launch,idle,generate,size,stress,session] [--plain REFERENCE-PLAIN.exe]\n"
                "                     [--rig windows_rig.dll]\n");
        return 2;
    }
    // UTF-8 and Linux line ends, for the terminal and the file that Wine runs under.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);

    Print("Velmaro chat benchmark under Wine: the program against the cheapest program with its main window\n");
    Print("program:   %s\nreference: %s\n\n", Narrow(p.program).c_str(), Narrow(p.reference).c_str());
    Print("%-38s %14s %14s %7s  %-30s %s\n", "Measure", "program", "reference", "ratio", "goal", "result");
    auto wanted = [&](const wchar_t* name) { return only.empty() || only.find(name) != std::wstring::npos; };
    if (wanted(L"launch")) MeasureLaunch(p, pairs);
    if (wanted(L"idle")) ReportStartMemory(MeasureIdle(p, idleSeconds, idleRounds));
    if (wanted(L"generate")) MeasureGenerate(p, generateClicks);
    if (wanted(L"size")) ReportSizes(p);
    if (wanted(L"stress")) MeasureStress(p, clicks, opens);
    if (wanted(L"session")) MeasureSession(p);
    Print("\n%s\n", missed == 0 ? "All goals met." : Fmt("%.0f goal(s) MISSED.", missed).c_str());
    if (outFile) fclose(outFile);
    return missed == 0 ? 0 : 1;
}
