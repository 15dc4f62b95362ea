#include "app/shell.h"

#include "app/form.h"

#include <new>
#include <stdexcept>
#include <vector>

const char* const kMessageDescriptions = "载入窗口模板数据段出错!";
const char* const kMessageStartWindow = "载入启动窗口失败";

namespace {

struct ShellState {
    int holdCount = 0;
    bool loopStarted = false;
    bool open[kWindowCount] = {};
    std::vector<Handler> endRoutines;
};

ShellState shell;

void DoNothing() {}

}  // namespace

void ResetShell() { shell = ShellState{}; }

bool EventsHeld() { return shell.holdCount > 0; }
EventHold::EventHold() { ++shell.holdCount; }
EventHold::~EventHold() { --shell.holdCount; }

namespace {

// The end of the program, or a fatal error: no handler runs any more.
void HoldEventsForGood() { ++shell.holdCount; }

// Runs work; true when it gave up for want of memory: more than there is
// (most of all after a huge paste), or a text longer than Windows' text
// functions take. Anything else it throws is passed on.
template <typename Work>
bool RanOutOfMemory(Work&& work) {
    try {
        work();
        return false;
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const std::length_error&) {
        return true;
    }
}

// The window and its controls, hidden, with events held; false at the first
// step that fails.
bool Build(const BuildOps& ops, const WindowDesc& desc) {
    const EventHold hold;
    if (!ops.createWindow(desc)) return false;
    for (std::size_t i = 0; i < desc.count; ++i)
        if (!ops.createControl(desc, i)) return false;
    for (std::size_t i = 0; i < desc.count; ++i)
        if (desc.controls[i].kind != Kind::Timer) ops.showControl(desc, i);
    return true;
}

}  // namespace

void Deliver(Handler handler) {
    if (EventsHeld() || handler == nullptr) return;
    // The handler gives up with the controls as they were; the tool goes on,
    // and the user hears that it did not work.
    if (RanOutOfMemory(handler)) SignalFailure();
}

void RegisterEndRoutine(Handler routine) {
    for (Handler r : shell.endRoutines)
        if (r == routine) return;
    shell.endRoutines.push_back(routine);
}

bool AnyWindowOpen() {
    for (bool o : shell.open)
        if (o) return true;
    return false;
}

bool WindowDestroyed(WindowId w) {
    shell.open[static_cast<int>(w)] = false;
    // Before the loop has started, start-up itself notices that nothing is open.
    return shell.loopStarted && !AnyWindowOpen();
}

bool LoadWindowWith(const BuildOps& ops, WindowId w) {
    if (ops.isOpen(w)) {
        if (ops.isMinimised(w))
            ops.restore(w);
        else
            ops.activate(w);
        return true;
    }
    const WindowDesc& desc = DescriptionOf(w);
    bool built = false;
    // A caption's conversion or a control's state that runs out of memory
    // fails the build, as a step that answers false does. Anything else is
    // a fault, passed on once what was made of the window is gone.
    try {
        RanOutOfMemory([&] { built = Build(ops, desc); });
    } catch (...) {
        ops.destroyWindow(w);
        throw;
    }
    if (!built) {
        ops.destroyWindow(w);
        return false;
    }
    shell.open[static_cast<int>(w)] = true;
    Deliver(desc.onCreated);
    if (!ops.isOpen(w)) return true;  // a created handler closed it
    ops.showWindow(w);
    return true;
}

Text FatalErrorText(const char* message) {
    return Text("运行时出错!\r\n\r\n错误信息：") + message + "\r\n";
}

int FatalError(const StartupOps& ops, const char* message) {
    HoldEventsForGood();  // no handler runs while the box is up, or after
    ops.showFatalBox(FatalErrorText(message));
    shell.endRoutines.clear();
    ops.releaseRuntime();
    return -1;
}

int RunApplication(const StartupOps& ops) {
    ops.addErrorModeFlags();
    if (!ops.startRuntime()) return FatalError(ops, kMessageDescriptions);
    // The tool keeps no program-wide data, so its initialisation step is empty.
    RegisterEndRoutine(DoNothing);
    if (!LoadWindow(WindowId::Main)) return FatalError(ops, kMessageStartWindow);
    shell.loopStarted = true;
    const int code = AnyWindowOpen() ? ops.runLoop() : 0;
    HoldEventsForGood();
    for (Handler r : shell.endRoutines) r();
    shell.endRoutines.clear();
    ops.releaseRuntime();
    return code;
}
