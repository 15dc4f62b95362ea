// The measures: each runs the program and the reference as it needs and
// prints its rows of the table.
#pragma once

#include <string>

#include "bench/run.h"
#include "bench/table.h"

namespace bench {

struct Programs {
    std::wstring program, reference;
    std::wstring plain;  // the reference with plain WS_BORDER edit boxes; optional
    std::wstring rig;    // the end-to-end tests' hook library, for the session; optional
};

// Launch to visible and painted, in alternating pairs.
void MeasureLaunch(const Programs& p, int pairs);

// Idle CPU of each program over `rounds` runs of `seconds`; the memory after
// start comes with it and is printed by ReportStartMemory.
struct IdleResult {
    Stats cpu[2], server[2];
    Memory memory[2];  // after start, from the first round
};
IdleResult MeasureIdle(const Programs& p, int seconds, int rounds);
void ReportStartMemory(const IdleResult& idle);

// Generate with long inputs: the time and CPU of a click.
void MeasureGenerate(const Programs& p, int clicks);

// The size of each .exe.
void ReportSizes(const Programs& p);

// Generate and copy, then open and close the examples window, many times;
// whatever a click or an open leaks shows as growth between the samples.
void MeasureStress(const Programs& p, int clicks, int opens);

// Days of the examples window across monitors' scales and palettes: what the
// tool's heap holds each evening.
void MeasureSession(const Programs& p);

}  // namespace bench
