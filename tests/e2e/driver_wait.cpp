// Waiting: every wait polls a condition with a bound, pumping the test's
// own messages meanwhile.
#include <cstdlib>

#include "tests/e2e/driver_internal.h"

namespace e2e {

// Dispatches every message already queued for this thread and never blocks, so the test's own
// windows keep being served between polls.
void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Computed once and cached. An unset, non-numeric, zero or negative value gives 1; "3" triples
// every WaitUntil limit.
int Slowness() {
    static const int factor = [] {
        const wchar_t* v = _wgetenv(L"VELMARO_E2E_SLOW");
        const int n = v ? _wtoi(v) : 1;
        return n > 1 ? n : 1;
    }();
    return factor;
}

namespace {

// Pumps before each test of done, so done sees the latest state. The deadline is checked only
// after done, so done runs at least once even with a zero span. The wait returns early when input
// arrives.
void Pump(const std::function<bool()>& done, Millis span, Millis every) {
    const auto end = std::chrono::steady_clock::now() + span;
    for (;;) {
        PumpPending();
        if (done()) return;
        if (std::chrono::steady_clock::now() >= end) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(every.count()), QS_ALLINPUT);
    }
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, Millis limit, Millis every) {
    bool held = false;
    // held keeps done's last answer, which is the result even when the deadline ended the loop.
    Pump([&] { return held = done(); }, limit * Slowness(), every);
    return held;
}

void PumpFor(Millis span) {
    // Not scaled by Slowness, unlike WaitUntil.
    Pump([] { return false; }, span, 5ms);
}

}  // namespace e2e
