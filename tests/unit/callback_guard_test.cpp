// What a way in from Windows does with a throw (app/callback_guard.h): the
// work's answer when it returns, the fallback's for anything thrown, and a
// failed COM call's out-parameters cleared.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "app/callback_guard.h"

namespace {

TEST(CallbackGuard, AnythingThrownGivesTheFallbacksAnswer) {
    const struct {
        const char* name;
        std::function<int()> work;
        int answer;
    } cases[] = {
        {"returns", [] { return 7; }, 7},
        {"out of memory", []() -> int { throw std::bad_alloc(); }, -1},
        {"a text too long", []() -> int { throw std::length_error("long"); }, -1},
        {"a fault", []() -> int { throw std::logic_error("fault"); }, -1},
        {"not even an exception", []() -> int { throw 3; }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int fallbacks = 0;
        const int answer = Guarded(c.work, [&] {
            ++fallbacks;
            return -1;
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(fallbacks, c.answer == -1 ? 1 : 0);
    }
}

TEST(CallbackGuard, ClearOutEmptiesEveryOutParameterGiven) {
    struct Variant {  // zeroed as VariantInit leaves it: empty
        unsigned short vt;
        long long value;
    };
    const wchar_t* text = L"left by the work";
    long number = 42;
    Variant variant = {3, 99};
    void* object = &number;
    ClearOut(&text, &number, &variant, &object, static_cast<int*>(nullptr));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(variant.vt, 0);
    EXPECT_EQ(variant.value, 0);
    EXPECT_EQ(object, nullptr);
}

}  // namespace
