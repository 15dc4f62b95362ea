/*
 * Keeps every window of the form as plain records in one file-scope State, built from the real
 * WindowDesc and ControlDesc tables, so the shell and the handlers can run against it in a native
 * test. LoadWindow hands the kOps table to LoadWindowWith. Each build operation logs a Step,
 * noting whether events were held at that moment, and then consults the BuildHooks to fail, throw
 * or call back at a chosen point. The user actions (Click, Type, Tick) and the app-facing calls
 * (ReadText, WriteText, PutClipboardText) read and change those same records, and Allocate applies
 * the heap limit to texts. Reset clears both this state and the shell's, so every test must call
 * it first.
 */
#include "tests/unit/memory_form.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "app/form.h"
#include "app/shell.h"
#include "ui/main/clipboard.h"

namespace memory_form {
namespace {

// desc points into the window's ControlDesc array. text and checked start as copies of the
// description and are then changed by user actions and WriteText.
struct ControlRecord {
    const ControlDesc* desc;
    Text text;
    int checked = 0;
    bool visible = false;
    bool timerRunning = false;
};

struct WindowRecord {
    const WindowDesc* desc = nullptr;  // null while the window does not exist
    std::vector<ControlRecord> controls;
    bool minimised = false;
    bool shown = false;
};

// Reset replaces the single instance wholesale. A heapLimit of SIZE_MAX means that no size is
// refused.
struct State {
    WindowRecord windows[kWindowCount];
    std::vector<Step> steps;
    std::vector<TextWrite> textWrites;
    std::vector<TopmostWrite> topmostWrites;
    Clipboard clipboard;
    bool clipboardSucceeds = true;
    std::size_t heapLimit = SIZE_MAX;
    int failureSignals = 0;
    bool quitPosted = false;
    BuildHooks hooks;
};

State state;

// The id is used as an array index, so its int value must be below kWindowCount.
WindowRecord& Window(WindowId w) { return state.windows[static_cast<int>(w)]; }

// Capturing EventsHeld() here lets a test check that each build step ran while the shell was
// holding events.
void Log(Step::Op op, WindowId w, std::size_t index = 0) {
    state.steps.push_back({op, w, index, EventsHeld()});
}

// This is a linear search by unit name that returns the first match. A closed window has an empty
// control list, so it always yields null.
ControlRecord* Find(WindowId w, const char* unit) {
    for (ControlRecord& c : Window(w).controls)
        if (std::strcmp(c.desc->unit, unit) == 0) return &c;
    return nullptr;
}

// Used by the test-side actions. Unlike Find, it turns a closed window or an unknown unit into a
// logic_error, so a typo in a test cannot pass silently.
ControlRecord& Existing(WindowId w, const char* unit) {
    if (Window(w).desc == nullptr) throw std::logic_error(std::string("window not open for ") + unit);
    ControlRecord* c = Find(w, unit);
    if (c == nullptr) throw std::logic_error(std::string("no control ") + unit);
    return *c;
}

// --- the build operations -----------------------------------------------------

[[noreturn]] void ThrowFailure() {
    if (state.hooks.throwFault) throw std::logic_error("a fault in the build");
    throw std::bad_alloc();
}

bool OpIsOpen(WindowId w) { return Window(w).desc != nullptr; }
bool OpIsMinimised(WindowId w) { return Window(w).minimised; }

void OpRestore(WindowId w) {
    Log(Step::Restore, w);
    Window(w).minimised = false;
}

void OpActivate(WindowId w) { Log(Step::Activate, w); }

// The step is logged before the failure check, so a failed creation still shows in Steps(). On a
// returned failure the old record is left untouched. On a thrown failure the window already counts
// as open when the exception leaves.
bool OpCreateWindow(const WindowDesc& d) {
    Log(Step::CreateWindow, d.id);
    const bool fails = state.hooks.failCreateWindow == static_cast<int>(d.id);
    if (fails && !state.hooks.failByThrow) return false;
    // Starting from a fresh record drops any controls and flags left over from an earlier life of
    // the window.
    Window(d.id) = WindowRecord{};
    Window(d.id).desc = &d;
    if (fails) ThrowFailure();
    return true;
}

bool OpCreateControl(const WindowDesc& d, std::size_t i) {
    Log(Step::CreateControl, d.id, i);
    // failControlAt only counts when failControlOf names this window.
    const bool fails = state.hooks.failControlOf == static_cast<int>(d.id) && state.hooks.failControlAt == i;
    if (fails && !state.hooks.failByThrow) return false;
    const ControlDesc& c = d.controls[i];
    // A control starts hidden until ShowControl. A timer runs from creation only when its period
    // is positive.
    Window(d.id).controls.push_back({
        .desc = &c,
        .text = c.text,
        .checked = c.checked ? 1 : 0,
        .timerRunning = c.kind == Kind::Timer && c.period > 0,
    });
    if (fails) ThrowFailure();
    // The hook runs only after a successful creation, once the record exists. This lets a test
    // close the window in the middle of a build.
    if (state.hooks.afterCreateControl) state.hooks.afterCreateControl(d.id, i);
    return true;
}

void OpShowControl(const WindowDesc& d, std::size_t i) {
    Log(Step::ShowControl, d.id, i);
    // The throw comes before visible is set. at(i) throws out_of_range if control i was never
    // created.
    if (state.hooks.failShowOf == static_cast<int>(d.id) && state.hooks.failShowAt == i) ThrowFailure();
    Window(d.id).controls.at(i).visible = true;
}

void Destroy(WindowId w) {
    // This must be read before the reset, because the reset clears desc.
    const bool existed = Window(w).desc != nullptr;
    Window(w) = WindowRecord{};
    // As on Win32, only a window that existed reports its destruction.
    if (existed && WindowDestroyed(w)) state.quitPosted = true;
}

void OpDestroyWindow(WindowId w) {
    Log(Step::DestroyWindow, w);
    Destroy(w);
}

void OpShowWindow(WindowId w) {
    Log(Step::ShowWindow, w);
    Window(w).shown = true;
    Window(w).minimised = false;
    if (state.hooks.afterShowWindow) state.hooks.afterShowWindow(w);
}

// The table LoadWindow passes to LoadWindowWith. Each entry is one of the operations above.
const BuildOps kOps = {
    .isOpen = OpIsOpen,
    .isMinimised = OpIsMinimised,
    .restore = OpRestore,
    .activate = OpActivate,
    .createWindow = OpCreateWindow,
    .createControl = OpCreateControl,
    .showControl = OpShowControl,
    .destroyWindow = OpDestroyWindow,
    .showWindow = OpShowWindow,
};

}  // namespace

void PrintTo(const Step& step, std::ostream* out) {
    // The names must follow the order of Step::Op. Any window other than Main prints as
    // "examples".
    static const char* const kNames[] = {"Restore",       "Activate",      "CreateWindow", "CreateControl",
                                         "ShowControl",   "DestroyWindow", "ShowWindow"};
    *out << kNames[step.op] << (step.window == WindowId::Main ? "(main" : "(examples");
    if (step.op == Step::CreateControl || step.op == Step::ShowControl) *out << ", " << step.index;
    *out << (step.held ? ", held)" : ")");
}

// No WindowDestroyed notice is sent for windows that were open, because the records are simply
// replaced.
void Reset() {
    ResetShell();
    state = State{};
}

void Click(WindowId w, const char* unit) {
    ControlRecord& c = Existing(w, unit);
    switch (c.desc->kind) {
        case Kind::CheckBox:
            // checked is kept at 0 or 1 everywhere in this file, so 1 minus it toggles between the
            // two.
            c.checked = 1 - c.checked;
            break;
        case Kind::OptionButton:
            // The Win32 runtime keeps the group exclusive itself, and not while a build holds events.
            if (EventsHeld()) break;
            // Every option button of the window is cleared, the clicked one included, and then the
            // clicked one is set.
            for (ControlRecord& other : Window(w).controls)
                if (other.desc->kind == Kind::OptionButton) other.checked = 0;
            c.checked = 1;
            break;
        case Kind::PushButton:
        case Kind::PictureButton:
            break;
        case Kind::Label:
        case Kind::Edit:
        case Kind::Timer:
            // Leaving here skips the Deliver below, so these kinds never run a click handler.
            return;
    }
    // Delivered after the state change, so the handler reads the new checked state.
    Deliver(c.desc->onClick);
}

void Type(WindowId w, const char* unit, const Text& text) {
    ControlRecord& c = Existing(w, unit);
    if (c.desc->kind != Kind::Edit) throw std::logic_error(std::string("not an edit box: ") + unit);
    c.text = text;
}

void Tick(WindowId w, const char* unit) {
    ControlRecord& c = Existing(w, unit);
    if (c.desc->kind != Kind::Timer) throw std::logic_error(std::string("not a timer: ") + unit);
    // A stopped timer ignores ticks and delivers nothing.
    if (c.timerRunning) Deliver(c.desc->onClick);
}

void SetChecked(WindowId w, const char* unit, int checked) { Existing(w, unit).checked = checked ? 1 : 0; }

void Minimise(WindowId w) {
    if (Window(w).desc == nullptr) throw std::logic_error("minimising a closed window");
    Window(w).minimised = true;
}

bool CloseWindow(WindowId w) {
    if (Window(w).desc == nullptr) throw std::logic_error("closing a closed window");
    // Cleared first, so the result reports only what this close caused.
    state.quitPosted = false;
    Destroy(w);
    return state.quitPosted;
}

const Text& TextOf(WindowId w, const char* unit) { return Existing(w, unit).text; }
bool IsOpen(WindowId w) { return Window(w).desc != nullptr; }
bool IsVisible(WindowId w, const char* unit) { return Existing(w, unit).visible; }
bool IsShown(WindowId w) { return Window(w).desc != nullptr && Window(w).shown; }
bool TimerRunning(WindowId w, const char* unit) { return Existing(w, unit).timerRunning; }

BuildHooks& Hooks() { return state.hooks; }
void SetClipboardSucceeds(bool succeeds) { state.clipboardSucceeds = succeeds; }
void SetHeapLimit(std::size_t bytes) { state.heapLimit = bytes; }
int FailureSignals() { return state.failureSignals; }
const Clipboard& ClipboardState() { return state.clipboard; }
const std::vector<Step>& Steps() { return state.steps; }
const std::vector<TextWrite>& TextWrites() { return state.textWrites; }
const std::vector<TopmostWrite>& TopmostWrites() { return state.topmostWrites; }
bool QuitPosted() { return state.quitPosted; }

}  // namespace memory_form

// --- app/form.h and ui/main/clipboard.h, realised in memory ----------------------

using namespace memory_form;

namespace {

// Only the size is checked and no memory is taken. A size equal to the limit passes.
void Allocate(std::size_t bytes) {
    if (bytes > state.heapLimit) throw std::bad_alloc();
}

}  // namespace

Text ReadText(WindowId w, const char* unit) {
    const ControlRecord* c = Find(w, unit);
    // A missing control reads as empty and is never checked against the heap limit.
    if (c == nullptr) return Text();
    Allocate(c->text.size());
    return c->text;
}

void WriteText(WindowId w, const char* unit, const Text& text) {
    if (ControlRecord* c = Find(w, unit)) {
        // The check comes before the assignment, so a refused write leaves the old text and adds
        // no TextWrite entry. Writes to a missing control are dropped without a log entry.
        Allocate(text.size());
        c->text = text;
        state.textWrites.push_back({w, unit, text});
    }
}

int ReadChecked(WindowId w, const char* unit) {
    const ControlRecord* c = Find(w, unit);
    // A missing control counts as unchecked.
    return c != nullptr && c->checked ? 1 : 0;
}

void WriteAlwaysOnTop(WindowId w, int on) {
    // Writes to a closed window are not recorded.
    if (Window(w).desc != nullptr) state.topmostWrites.push_back({w, on});
}

bool LoadWindow(WindowId w) { return LoadWindowWith(kOps, w); }

void SignalFailure() { ++state.failureSignals; }

bool PutClipboardText(const Text& text) {
    // A failed put leaves the clipboard as it was, as the Win32 operation does.
    if (!state.clipboardSucceeds || text.size() >= state.heapLimit) return false;
    state.clipboard.holdsText = true;
    state.clipboard.text = text;
    ++state.clipboard.puts;
    return true;
}
