/*
 * Answers questions about a window description by scanning its control table from index 0 to count
 * and reading nothing else. The Tab order walks the table backwards, and the extent and lookup
 * walk it forwards.
 */
#include "app/description.h"

#include <cstring>

bool IsTabStop(const ControlDesc& c) {
    return c.kind != Kind::Timer && c.kind != Kind::Label;
}

std::size_t TabOrder(const WindowDesc& w, std::size_t* out, std::size_t cap) {
    std::size_t n = 0;
    // Walks from the last entry to the first, so controls 0 label, 1 check box, 2 edit give 2, 1.
    // Entries past cap are dropped, but the walk still ends.
    for (std::size_t i = w.count; i-- > 0;)
        if (IsTabStop(w.controls[i]) && n < cap) out[n++] = i;
    return n;
}

int CentredOrigin(int screen, int size) {
    return (screen - size) / 2;
}

Extent ControlsExtent(const WindowDesc& w) {
    Extent e;
    for (std::size_t i = 0; i < w.count; ++i) {
        const Rect& r = w.controls[i].rect;
        if (w.controls[i].kind == Kind::Timer) continue;
        if (r.left + r.width > e.right) e.right = r.left + r.width;
        if (r.top + r.height > e.bottom) e.bottom = r.top + r.height;
    }
    return e;
}

const ControlDesc* FindControl(const WindowDesc& w, const char* unit) {
    for (std::size_t i = 0; i < w.count; ++i)
        if (std::strcmp(w.controls[i].unit, unit) == 0) return &w.controls[i];
    return nullptr;
}
