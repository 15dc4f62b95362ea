// A dark contrast palette for the tests and the README's screenshot.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// Sets Windows' "High Contrast Black" colours for the whole session (a
// program started afterwards draws in them) and puts the ones before back.
// Given a window of the running tool (started with the rig), the colours
// are set inside the tool too, as for a palette changed while it runs.
class DarkPalette {
public:
    explicit DarkPalette(HWND running = nullptr);
    ~DarkPalette();
    DarkPalette(const DarkPalette&) = delete;
    DarkPalette& operator=(const DarkPalette&) = delete;
    bool Set() const { return set_; }

private:
    std::vector<COLORREF> saved_;
    HWND running_ = nullptr;
    bool set_ = false;
};

// For scripts/screenshots: starts the tool under the dark palette with the
// rig's contrast flag on and the examples window open, writes `ready` once
// it shows so, and keeps it so until that file is deleted (a minute at
// most). 0 when it showed.
int ShowUnderContrast(const std::wstring& ready);

}  // namespace e2e
