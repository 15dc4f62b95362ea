// A paste too large for the memory there is: generate and copy give up with
// every control as it was, the tool goes on, and the user hears it.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "app/form.h"
#include "app/shell.h"
#include "tests/unit/memory_form.h"

namespace {

using memory_form::Click;
using memory_form::Tick;
using memory_form::Type;

constexpr WindowId kMain = WindowId::Main;
const Text kCopy = "\xB8\xB4\xD6\xC6";                      // 复制
const Text kNotCopied = "\xB8\xB4\xD6\xC6\xCA\xA7\xB0\xDC";  // 复制失败

class OutOfMemory : public testing::Test {
protected:
    void SetUp() override {
        memory_form::Reset();
        ASSERT_TRUE(LoadWindow(kMain));
    }
    static constexpr const char* kInputs[3] = {"编辑框1", "编辑框2", "编辑框3"};
    void TypeInputs(std::size_t each) {
        for (int i = 0; i < 3; ++i) Type(kMain, kInputs[i], Text(each, char('a' + i)));
        Type(kMain, "编辑框4", "shown before");
    }
    void ExpectInputsAndOutputAsTyped(std::size_t each) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(memory_form::TextOf(kMain, kInputs[i]), Text(each, char('a' + i))) << kInputs[i];
        EXPECT_EQ(memory_form::TextOf(kMain, "编辑框4"), "shown before");
    }
};

TEST_F(OutOfMemory, GenerateGivesUpWithTheInputsAndTheOutputAsTheyWere) {
    // Where the memory runs out: reading an input, or writing the line,
    // three times as long.
    const struct {
        const char* where;
        std::size_t limit;
    } cases[] = {{"reading an input", 60'000}, {"writing the line", 200'000}};
    constexpr std::size_t kEach = 100'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        memory_form::Reset();
        ASSERT_TRUE(LoadWindow(kMain));
        TypeInputs(kEach);
        memory_form::SetHeapLimit(c.limit);
        const int before = memory_form::FailureSignals();
        EXPECT_NO_THROW(Click(kMain, "按钮4"));
        EXPECT_EQ(memory_form::FailureSignals(), before + 1) << "no error sound";
        memory_form::SetHeapLimit(SIZE_MAX);
        ExpectInputsAndOutputAsTyped(kEach);
        // Nothing is held up: once there is memory, generate works again.
        Click(kMain, "按钮4");
        EXPECT_EQ(memory_form::TextOf(kMain, "编辑框4").size(), 3 * kEach + 11);
    }
}

TEST_F(OutOfMemory, CopySaysItFailedAndLeavesTheClipboardAsItWas) {
    Type(kMain, "编辑框4", "on the clipboard");
    Click(kMain, "按钮5");
    Type(kMain, "编辑框4", Text(300'000, 'x'));
    memory_form::SetHeapLimit(100'000);
    EXPECT_NO_THROW(Click(kMain, "按钮5"));
    EXPECT_EQ(ReadText(kMain, "按钮5"), kNotCopied);
    EXPECT_EQ(memory_form::FailureSignals(), 1) << "no error sound";
    EXPECT_EQ(memory_form::ClipboardState().text, "on the clipboard");
    EXPECT_EQ(memory_form::TextOf(kMain, "编辑框4").size(), 300'000u);
    // The caption comes back as for any copy.
    memory_form::SetHeapLimit(SIZE_MAX);
    Tick(kMain, "时钟1");
    EXPECT_EQ(ReadText(kMain, "按钮5"), kCopy);
}

// A text past what Windows' conversions count is refused as too long, not as
// out of memory: the same sound, nothing ended. Anything else a handler
// throws is a fault of ours and is not hidden.
TEST(DeliverFailure, RunningOutOfMemoryOrRoomIsHeardAndEndsNothing) {
    memory_form::Reset();
    Deliver([] { throw std::bad_alloc(); });
    Deliver([] { throw std::length_error("text too long for Windows"); });
    EXPECT_EQ(memory_form::FailureSignals(), 2);
    EXPECT_THROW(Deliver([] { throw std::logic_error("a fault"); }), std::logic_error);
}

}  // namespace
