// The clipboard, read, written and held open by the test process.
#include <algorithm>
#include <cstring>

#include "tests/e2e/driver_internal.h"

namespace e2e {

namespace {

// Owns what the test places on the clipboard, for the life of the process, on
// a thread that always pumps: EmptyClipboard in another program sends the
// owner a message and waits for it.
class ClipboardOwner {
public:
    static HWND Window() {
        static ClipboardOwner owner;
        return owner.hwnd_;
    }

private:
    ClipboardOwner() {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread([this, ready] {
            hwnd_ = CreatePlain(WS_EX_TOOLWINDOW, WS_POPUP, RECT{0, 0, 1, 1});
            SetEvent(ready);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        }).detach();
        WaitForSingleObject(ready, 5000);
        CloseHandle(ready);
    }
    HWND hwnd_ = nullptr;
};

bool OpenClipboardWithin(HWND owner, Millis limit) {
    return WaitUntil([owner] { return OpenClipboard(owner) != 0; }, limit, 2ms);
}

}  // namespace

std::optional<ClipboardContent> ReadClipboard(Millis limit) {
    if (!OpenClipboardWithin(nullptr, limit)) return std::nullopt;
    ClipboardContent content;
    if (IsClipboardFormatAvailable(CF_TEXT)) {
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            if (const auto* p = static_cast<const char*>(GlobalLock(h))) {
                content.text.emplace(p, GlobalSize(h));
                GlobalUnlock(h);
            }
        }
    }
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
                const std::size_t most = GlobalSize(h) / sizeof(wchar_t);
                content.unicode.emplace(p, std::find(p, p + most, L'\0'));
                GlobalUnlock(h);
            }
        }
    }
    if (IsClipboardFormatAvailable(CF_LOCALE)) {
        if (HANDLE h = GetClipboardData(CF_LOCALE)) {
            if (const auto* p = static_cast<const LCID*>(GlobalLock(h))) {
                content.locale = *p;
                GlobalUnlock(h);
            }
        }
    }
    CloseClipboard();
    return content;
}

namespace {

// One block in one format, placed under the test's own clipboard owner.
bool PutClipboardBlock(UINT format, const void* data, std::size_t size) {
    if (!OpenClipboardWithin(ClipboardOwner::Window(), 3s)) return false;
    bool placed = false;
    if (EmptyClipboard()) {
        if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size)) {
            std::memcpy(GlobalLock(block), data, size);
            GlobalUnlock(block);
            placed = SetClipboardData(format, block) != nullptr;
            if (!placed) GlobalFree(block);
        }
    }
    CloseClipboard();
    return placed;
}

}  // namespace

bool PutClipboardBytes(const std::string& bytes) {
    return PutClipboardBlock(CF_TEXT, bytes.c_str(), bytes.size() + 1);
}

bool PutClipboardUnicode(const std::wstring& text) {
    return PutClipboardBlock(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

DWORD ClipboardSequence() { return GetClipboardSequenceNumber(); }

ClipboardHolder::ClipboardHolder(Millis span) {
    opened_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread(&ClipboardHolder::Run, this, span);
    WaitForSingleObject(opened_, 5000);
}

ClipboardHolder::~ClipboardHolder() {
    Release();
    if (thread_.joinable()) thread_.join();
    CloseHandle(opened_);
    CloseHandle(release_);
}

void ClipboardHolder::Release() { SetEvent(release_); }

void ClipboardHolder::Run(Millis span) {
    HWND own = CreatePlain(WS_EX_TOOLWINDOW, WS_POPUP, RECT{0, 0, 1, 1});
    held_ = own != nullptr && OpenClipboardWithin(own, 3s);
    SetEvent(opened_);
    if (held_) {
        // Keep answering messages while holding: OpenClipboard in another
        // program asks the holder before it gives up.
        const auto end = std::chrono::steady_clock::now() + span;
        for (;;) {
            const auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            const DWORD r = MsgWaitForMultipleObjects(1, &release_, FALSE, DWORD(left.count()), QS_ALLINPUT);
            if (r == WAIT_OBJECT_0) break;
            PumpPending();
        }
        CloseClipboard();
    }
    if (own) DestroyWindow(own);
}

}  // namespace e2e
