#include "app/gbk_win32.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

// One pass each way: a GBK byte gives at most one UTF-16 unit and a UTF-16
// unit at most two GBK bytes, so the buffer is sized up front and trimmed,
// instead of a second conversion just to measure (long lines pass here).
std::wstring Wide(const Text& gbk) {
    if (gbk.empty()) return {};
    // The conversion counts in int: a longer text would come back empty.
    if (gbk.size() > std::size_t(INT_MAX)) throw std::length_error("text too long for Windows");
    std::wstring wide(gbk.size(), L'\0');
    const int n = MultiByteToWideChar(kGbk, 0, gbk.data(), int(gbk.size()), wide.data(), int(wide.size()));
    wide.resize(std::size_t(n > 0 ? n : 0));
    return wide;
}

namespace {

bool IsHigh(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// GBK has no character beyond the first plane (emoji, rare Han). The
// conversion would give one "?" per half of such a character; the player
// typed one character, so one "?" stands for it.
std::wstring OneMarkPerCharacter(const wchar_t* wide, int length) {
    std::wstring out;
    out.reserve(std::size_t(length));
    for (int i = 0; i < length; ++i) {
        if (IsHigh(wide[i]) && i + 1 < length && IsLow(wide[i + 1])) {
            out.push_back(L'?');
            ++i;
        } else {
            out.push_back(wide[i]);
        }
    }
    return out;
}

}  // namespace

Text Gbk(const wchar_t* wide, int length) {
    if (length <= 0) return {};
    std::wstring collapsed;
    for (int i = 0; i + 1 < length; ++i)
        if (IsHigh(wide[i]) && IsLow(wide[i + 1])) {
            collapsed = OneMarkPerCharacter(wide, length);
            wide = collapsed.data();
            length = int(collapsed.size());
            break;
        }
    // Past int's range the worst case cannot be asked for: measure first.
    const int room = length <= 0x3FFFFFFF
                         ? length * 2
                         : WideCharToMultiByte(kGbk, 0, wide, length, nullptr, 0, nullptr, nullptr);
    // A text whose GBK bytes int cannot count is not read as an empty one,
    // or a line would be composed without it.
    if (room <= 0) throw std::length_error("text too long for Windows");
    Text gbk(std::size_t(room), '\0');
    const int n = WideCharToMultiByte(kGbk, 0, wide, length, gbk.data(), room, nullptr, nullptr);
    gbk.resize(std::size_t(n > 0 ? n : 0));
    return gbk;
}
