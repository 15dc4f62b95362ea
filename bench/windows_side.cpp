/*
 * Counts a process's resources from outside, where the usual calls answer 0 under Wine. Handles
 * come from the system-wide handle table filtered by owner pid, and GDI objects from the
 * per-process table the PEB points to. Windows are counted by walking the pid's top-level windows
 * and all their descendants. The remaining functions find the main window by title and owner. They
 * list its visible children with each rect in parent client coordinates, an edit flag taken from
 * the class and up to 63 characters of text, and pick children by text or as edit boxes ordered
 * top to bottom.
 */
#include "bench/windows_side.h"

#include <winternl.h>

#include <algorithm>
#include <cstddef>

namespace bench {

namespace {

// GetProcessHandleCount answers 0 under Wine; the system handle table does not.
struct HandleEntry {
    // Only ownerPid is read; the other fields give each entry its size in the table.
    ULONG ownerPid;
    BYTE objectType, flags;
    USHORT value;
    PVOID object;
    ULONG access;
};
struct HandleTable {
    ULONG count;
    // Declared with one entry; the loop reads count entries on from here, inside the buffer.
    HandleEntry handles[1];
};

}  // namespace

long HandleCount(DWORD pid) {
    using Query = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    static const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    constexpr ULONG kSystemHandleInformation = 16;
    constexpr NTSTATUS kLengthMismatch = NTSTATUS(0xC0000004L);
    std::vector<BYTE> buf(1 << 16);
    for (;;) {
        ULONG need = 0;
        const NTSTATUS s = query(kSystemHandleInformation, buf.data(), ULONG(buf.size()), &need);
        if (s == kLengthMismatch) {
            // The buffer grows to whichever is larger: double its size or the size asked for. At
            // 64 KiB with need = 200 KiB it becomes 200 KiB; with need = 0 it becomes 128 KiB.
            buf.resize(std::max<std::size_t>(buf.size() * 2, need));
            continue;
        }
        // Any other failure gives -1, the value Memory uses for a figure not known.
        if (s != 0) return -1;
        break;
    }
    const auto* table = reinterpret_cast<const HandleTable*>(buf.data());
    long n = 0;
    // The table holds the handles of all processes, so only entries owned by pid are counted.
    for (ULONG i = 0; i < table->count; ++i)
        if (table->handles[i].ownerPid == pid) ++n;
    return n;
}

namespace {

// GDI objects: GetGuiResources is a stub under Wine 8 that answers 0, but
// Wine keeps each process's GDI handle table where Windows keeps one, behind
// the PEB's GdiSharedHandleTable; a used entry has a non-zero type.
struct GdiEntry {
    UINT64 object;
    ULONG owner;
    USHORT unique;
    UCHAR type, flags;
    UINT64 user;
};
constexpr std::size_t kGdiHandles = 0x10000;
constexpr std::size_t kPebGdiTable = 0xF8;  // x64 PEB

}  // namespace

long GdiObjects(HANDLE process) {
    // A non-zero answer is used as it is; only 0 falls through to reading the table.
    const DWORD answer = GetGuiResources(process, GR_GDIOBJECTS);
    if (answer != 0) return long(answer);
    PROCESS_BASIC_INFORMATION pbi = {};
    ULONG len;
    // The PEB address comes from the basic information, and the table pointer is read at the PEB
    // offset.
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &pbi, sizeof pbi, &len) != 0) return -1;
    UINT64 table = 0;
    SIZE_T got;
    if (!ReadProcessMemory(process, reinterpret_cast<BYTE*>(pbi.PebBaseAddress) + kPebGdiTable, &table,
                           sizeof table, &got) || table == 0)
        return -1;
    // Entries are taken from the bottom up. Read a page's worth at a time and
    // stop after the first stretch never used: reading the whole table would
    // make the kernel back all of it, and the process would seem to grow by
    // 1.5 MiB.
    constexpr std::size_t kPerRead = 4096 / sizeof(GdiEntry);
    // GdiEntry takes 24 bytes with normal alignment, so each read covers 170 entries.
    GdiEntry chunk[kPerRead];
    long n = 0;
    // Reads chunk by chunk until all 65536 entries are done or a chunk shows no sign of use.
    for (std::size_t first = 0; first < kGdiHandles; first += kPerRead) {
        const std::size_t count = std::min(kPerRead, kGdiHandles - first);
        if (!ReadProcessMemory(process, reinterpret_cast<void*>(table + first * sizeof(GdiEntry)), chunk,
                               count * sizeof(GdiEntry), &got))
            return -1;
        bool everUsed = false;
        for (std::size_t i = 0; i < count; ++i) {
            // n counts entries in use now. everUsed also accepts a freed entry whose unique or
            // object field is still set, so a gap left by freed objects does not end the scan.
            n += chunk[i].type != 0;
            everUsed = everUsed || chunk[i].type != 0 || chunk[i].unique != 0 || chunk[i].object != 0;
        }
        if (!everUsed) break;
    }
    return n;
}

namespace {

struct WindowCount {
    DWORD pid;
    long n;
};

// EnumChildWindows reaches every descendant, not only direct children, so nested controls count
// too.
BOOL CALLBACK CountChild(HWND, LPARAM p) {
    ++reinterpret_cast<WindowCount*>(p)->n;
    return TRUE;
}

BOOL CALLBACK CountTop(HWND h, LPARAM p) {
    auto* c = reinterpret_cast<WindowCount*>(p);
    DWORD pid;
    GetWindowThreadProcessId(h, &pid);
    // Top-level windows of other processes are skipped together with their children.
    if (pid == c->pid) {
        ++c->n;
        EnumChildWindows(h, CountChild, p);
    }
    return TRUE;
}

}  // namespace

long WindowsOf(DWORD pid) {
    WindowCount c = {pid, 0};
    EnumWindows(CountTop, reinterpret_cast<LPARAM>(&c));
    return c.n;
}

HWND FindWindowOf(const wchar_t* title, DWORD pid) {
    HWND h = nullptr;
    // Each call continues after h among top-level windows with this title, so same-titled windows
    // of other processes are passed over.
    while ((h = FindWindowExW(nullptr, h, nullptr, title)) != nullptr) {
        DWORD owner;
        GetWindowThreadProcessId(h, &owner);
        if (owner == pid) return h;
    }
    return nullptr;
}

namespace {

BOOL CALLBACK CollectChild(HWND h, LPARAM p) {
    // Hidden children are left out, but EnumChildWindows still visits their descendants.
    if (!IsWindowVisible(h)) return TRUE;
    auto* list = reinterpret_cast<std::vector<Child>*>(p);
    Child c = {h, {}, false, {}};
    GetWindowRect(h, &c.rect);
    // The screen rectangle is mapped into the parent's client coordinates as two POINTs, its two
    // corners.
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&c.rect), 2);
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    // Lowered so that any class name containing edit, in any case, marks an edit box.
    CharLowerW(cls);
    c.edit = wcsstr(cls, L"edit") != nullptr;
    wchar_t text[64] = {};
    // Text past 63 characters is cut, so ChildByText can only match short captions.
    GetWindowTextW(h, text, 64);
    c.text = text;
    list->push_back(c);
    return TRUE;
}

}  // namespace

std::vector<Child> VisibleChildren(HWND parent) {
    std::vector<Child> list;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&list));
    return list;
}

HWND ChildByText(HWND parent, const wchar_t* text) {
    for (const Child& c : VisibleChildren(parent))
        if (c.text == text) return c.hwnd;
    return nullptr;
}

std::vector<HWND> EditBoxes(HWND parent) {
    std::vector<Child> edits;
    for (const Child& c : VisibleChildren(parent))
        if (c.edit) edits.push_back(c);
    // Sorted by top edge; boxes with the same top may come in either order, since std::sort is not
    // stable.
    std::sort(edits.begin(), edits.end(), [](const Child& a, const Child& b) { return a.rect.top < b.rect.top; });
    std::vector<HWND> out;
    for (const Child& c : edits) out.push_back(c.hwnd);
    return out;
}

}  // namespace bench
