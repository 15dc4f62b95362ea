/*
 * Sets a fixed dark palette of system colours for the whole session and puts the earlier colours
 * back when destroyed. The constructor saves each element's current colour before calling
 * SetSysColors, and the destructor writes those saved values back in the same order. Given a
 * running tool window, it also sets each colour inside that process. ShowUnderContrast uses the
 * palette to start the tool, open the examples window and hold that state for a screenshot.
 */
#include "tests/e2e/contrast.h"

#include <cstdio>

#include "tests/e2e/examples_window.h"

namespace e2e {

namespace {

struct PaletteEntry {
    int element;
    COLORREF colour;
};
// The order of this table sets the order of elements, new colours and saved colours, and all three
// are matched by index.
const PaletteEntry kDarkPalette[] = {
    {COLOR_BTNFACE, RGB(0, 0, 0)},            {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_WINDOW, RGB(0, 0, 0)},             {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {COLOR_HIGHLIGHT, RGB(26, 235, 255)},     {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
    {COLOR_GRAYTEXT, RGB(63, 242, 63)},       {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DLIGHT, RGB(192, 192, 192)},
    {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
};

std::vector<int> Elements() {
    std::vector<int> elements;
    for (const PaletteEntry& e : kDarkPalette) elements.push_back(e.element);
    return elements;
}

}  // namespace

DarkPalette::DarkPalette(HWND running) {
    std::vector<COLORREF> colours;
    for (const PaletteEntry& e : kDarkPalette) {
        colours.push_back(e.colour);
        saved_.push_back(GetSysColor(e.element));
    }
    const std::vector<int> elements = Elements();
    set_ = SetSysColors(int(elements.size()), elements.data(), colours.data()) != 0;
    // Wine keeps each process's colours as read at its start: a running
    // tool hears the change only when it is made in its own process (the rig).
    running_ = running;
    if (running_ != nullptr)
        for (const PaletteEntry& e : kDarkPalette) set_ = SetSysColourInTool(running_, e.element, e.colour) && set_;
}

DarkPalette::~DarkPalette() {
    const std::vector<int> elements = Elements();
    SetSysColors(int(elements.size()), elements.data(), saved_.data());
    // If the tool has already exited, only the session colours are restored.
    if (running_ != nullptr && IsWindow(running_))
        for (std::size_t i = 0; i < elements.size(); ++i) SetSysColourInTool(running_, elements[i], saved_[i]);
}

int ShowUnderContrast(const std::wstring& ready) {
    const DarkPalette palette;
    if (!palette.Set()) return 1;
    std::optional<Tool> tool = Tool::Launch(20s, Rig::None, true);
    if (!tool || !SetContrastTheme(tool->Main(), true)) return 1;
    const MainControls c = FindMainControls(*tool);
    if (ClickExamples(*tool, c.examples).window == nullptr) return 1;
    ParkPointer();
    PumpFor(1s);
    // Creates an empty ready file, then polls every 100 ms until the caller deletes it, for 60 s
    // at most; 0 is returned even on timeout.
    if (FILE* f = _wfopen(ready.c_str(), L"w")) std::fclose(f);
    WaitUntil([&] { return GetFileAttributesW(ready.c_str()) == INVALID_FILE_ATTRIBUTES; }, 60s, 100ms);
    for (HWND h : ExamplesWindowsOf(tool->Pid())) CloseAndWait(h);
    return 0;
}

}  // namespace e2e
