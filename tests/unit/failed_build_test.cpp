// A window that cannot be built, for want of memory or of a handle: what was
// made of it is destroyed and it is not open, events flow again, and when
// the user asked for it, they hear that it did not open. Every step of both
// windows' builds is made to fail in turn, by answering false and by
// throwing; a throw that is a fault rather than a lack of memory is passed
// on, with the window destroyed all the same.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/shell.h"
#include "tests/unit/memory_form.h"
#include "ui/examples/examples_window.h"

namespace {

using memory_form::Click;
using memory_form::Tick;
using memory_form::Type;

constexpr WindowId kMain = WindowId::Main;
constexpr WindowId kExamples = WindowId::Examples;

struct Failure {
    enum Step { CreateWindow, CreateControl, ShowControl } step;
    std::size_t index;  // the control
    enum How { AnswersFalse, RunsOutOfMemory, Faults } how;
};

std::string NameOf(WindowId w, const Failure& f) {
    static const char* const kSteps[] = {"createWindow", "createControl", "showControl"};
    static const char* const kHows[] = {", answers false", ", runs out of memory", ", throws a fault"};
    std::string name = std::string(w == kMain ? "main: " : "examples: ") + kSteps[f.step];
    if (f.step != Failure::CreateWindow) name += " " + std::to_string(f.index);
    return name + kHows[f.how];
}

// Every step of the window's build that can fail: its creation and each
// control's, every way, and the showing of each control that is shown, which
// answers nothing and so can only throw.
std::vector<Failure> FailuresOf(WindowId w) {
    const WindowDesc& d = DescriptionOf(w);
    std::vector<Failure> all;
    for (Failure::How how : {Failure::AnswersFalse, Failure::RunsOutOfMemory, Failure::Faults}) {
        all.push_back({Failure::CreateWindow, 0, how});
        for (std::size_t i = 0; i < d.count; ++i) all.push_back({Failure::CreateControl, i, how});
        if (how == Failure::AnswersFalse) continue;
        for (std::size_t i = 0; i < d.count; ++i)
            if (d.controls[i].kind != Kind::Timer) all.push_back({Failure::ShowControl, i, how});
    }
    return all;
}

void Arrange(WindowId w, const Failure& f) {
    memory_form::BuildHooks& hooks = memory_form::Hooks();
    hooks = {};
    hooks.failByThrow = f.how != Failure::AnswersFalse;
    hooks.throwFault = f.how == Failure::Faults;
    switch (f.step) {
        case Failure::CreateWindow:
            hooks.failCreateWindow = int(w);
            break;
        case Failure::CreateControl:
            hooks.failControlOf = int(w);
            hooks.failControlAt = f.index;
            break;
        case Failure::ShowControl:
            hooks.failShowOf = int(w);
            hooks.failShowAt = f.index;
            break;
    }
}

// Handlers and timers of the main window run: generate writes its line,
// copy confirms, and the copy caption's timer puts the caption back.
void ExpectTheMainWindowWorks() {
    Type(kMain, "编辑框1", "a");
    Type(kMain, "编辑框2", "b");
    Type(kMain, "编辑框3", "c");
    Click(kMain, "按钮4");
    EXPECT_EQ(memory_form::TextOf(kMain, "编辑框4"), "a<red>b</red>c");
    Click(kMain, "按钮5");
    EXPECT_EQ(memory_form::ClipboardState().text, "a<red>b</red>c");
    EXPECT_EQ(ReadText(kMain, "按钮5"), "复制成功");
    Tick(kMain, "时钟1");
    EXPECT_EQ(ReadText(kMain, "按钮5"), "复制");
}

TEST(FailedBuild, TheMainWindowLeavesNothingOpenAndEventsFlow) {
    for (const Failure& f : FailuresOf(kMain)) {
        SCOPED_TRACE(NameOf(kMain, f));
        memory_form::Reset();
        Arrange(kMain, f);
        if (f.how == Failure::Faults)
            EXPECT_THROW(LoadWindow(kMain), std::logic_error);
        else
            EXPECT_FALSE(LoadWindow(kMain));
        EXPECT_FALSE(memory_form::IsOpen(kMain));
        EXPECT_FALSE(AnyWindowOpen());
        EXPECT_FALSE(EventsHeld());
        // Start-up says it in its fatal box; the next build works.
        memory_form::Hooks() = {};
        ASSERT_TRUE(LoadWindow(kMain));
        ExpectTheMainWindowWorks();
    }
}

TEST(FailedBuild, TheExamplesWindowIsHeardNotOpenAndTheMainWindowWorks) {
    for (const Failure& f : FailuresOf(kExamples)) {
        SCOPED_TRACE(NameOf(kExamples, f));
        memory_form::Reset();
        ASSERT_TRUE(LoadWindow(kMain));
        Arrange(kExamples, f);
        if (f.how == Failure::Faults) {
            // Not a lack of memory: the window procedure's guard hears it.
            EXPECT_THROW(Click(kMain, "按钮6"), std::logic_error);
        } else {
            Click(kMain, "按钮6");
            EXPECT_EQ(memory_form::FailureSignals(), 1) << "no error sound";
        }
        EXPECT_FALSE(memory_form::IsOpen(kExamples));
        EXPECT_FALSE(EventsHeld());
        ExpectTheMainWindowWorks();
        // Asked again with the memory back, it opens and copies.
        memory_form::Hooks() = {};
        Click(kMain, "按钮6");
        EXPECT_TRUE(memory_form::IsShown(kExamples));
        Click(kExamples, "超级按钮2");
        EXPECT_EQ(memory_form::ClipboardState().text, kExampleTexts[1]);
    }
}

}  // namespace
