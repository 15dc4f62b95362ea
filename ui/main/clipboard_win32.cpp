// The clipboard operation. The block is prepared before the clipboard is
// touched, so a failure never leaves the player's clipboard emptied.
#include <windows.h>

#include <cstring>

#include "ui/main/clipboard.h"

namespace {

// Chinese (PRC): tells Windows which code page turns our CF_TEXT into
// Unicode, whatever the reader's own language is.
constexpr LCID kChinese = 0x0804;

// Clipboard history, remote-desktop agents and clipboard managers open the
// clipboard right after every change, so a quick second copy can find it
// held. The wait is a span of time, not a number of tries: a Sleep lasts at
// least one timer tick, 15.6 ms by default on Windows and about 1 ms under
// Wine. Long enough to outlast a hold of 150 ms, short enough that the
// window never freezes for long.
constexpr LONGLONG kOpenBudgetMs = 250;
constexpr DWORD kOpenRetryMs = 5;

HGLOBAL BlockWith(const void* data, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block == nullptr) return nullptr;
    void* p = GlobalLock(block);
    if (p == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, data, size);
    GlobalUnlock(block);
    return block;
}

// A window of our own owns what we place: opened without an owner, the
// clipboard may refuse SetClipboardData after EmptyClipboard.
HWND Owner() {
    static HWND owner = CreateWindowExW(0, L"Static", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

LONGLONG Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

bool OpenWithRetry() {
    LARGE_INTEGER perSecond;
    QueryPerformanceFrequency(&perSecond);
    const LONGLONG start = Now();
    for (;;) {
        if (OpenClipboard(Owner())) return true;
        if ((Now() - start) * 1000 >= kOpenBudgetMs * perSecond.QuadPart) return false;
        Sleep(kOpenRetryMs);
    }
}

}  // namespace

bool PutClipboardText(const Text& text) {
    const std::size_t n = std::strlen(text.c_str());
    HGLOBAL textBlock = BlockWith(text.c_str(), n + 1);
    if (textBlock == nullptr) return false;
    const LCID locale = kChinese;
    HGLOBAL localeBlock = BlockWith(&locale, sizeof locale);
    if (localeBlock == nullptr || !OpenWithRetry()) {
        GlobalFree(textBlock);
        if (localeBlock) GlobalFree(localeBlock);
        return false;
    }
    bool placed = false;
    if (EmptyClipboard()) {
        placed = SetClipboardData(CF_TEXT, textBlock) != nullptr;
        if (placed && SetClipboardData(CF_LOCALE, localeBlock) != nullptr) localeBlock = nullptr;
    }
    // SetClipboardData takes a block only when it succeeds; cppcheck takes
    // every call as handing it over.
    // cppcheck-suppress doubleFree ; freed only where the clipboard refused it
    if (!placed) GlobalFree(textBlock);  // the clipboard took ownership only on success
    // cppcheck-suppress doubleFree ; null once the clipboard took it
    if (localeBlock) GlobalFree(localeBlock);
    CloseClipboard();
    return placed;
}
