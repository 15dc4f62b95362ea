#pragma once
// Where Windows calls the tool back (window and subclass procedures, COM
// methods), nothing may be thrown back at it: C++ promises nothing of an
// exception that unwinds through Windows' own frames, and a COM caller may
// be a screen reader in another process. Each such entry runs its work
// through Guarded, which turns anything thrown (most of all std::bad_alloc
// of a text's conversion) into the entry's own fallback.

// work() when it returns; else fallback(), which must not throw itself.
template <typename Work, typename Fallback>
auto Guarded(Work&& work, Fallback&& fallback) noexcept -> decltype(work()) {
    try {
        return work();
    } catch (...) {
        return fallback();
    }
}

// The out-parameters of a call that failed, each one given cleared, so that
// the caller finds nothing to free: null pointers and strings, zero numbers,
// an empty VARIANT.
template <typename... Out>
void ClearOut(Out*... out) noexcept {
    ((out != nullptr ? void(*out = Out{}) : void()), ...);
}
