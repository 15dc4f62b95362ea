#include "bench/linux_side.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace bench {

std::string ReadLinuxFile(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string data;
    char buf[4096];
    DWORD got;
    // /proc files report no size: read until the end.
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) data.append(buf, got);
    CloseHandle(h);
    return data;
}

std::vector<std::wstring> ListLinuxDir(const std::wstring& dir) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (fd.cFileName[0] >= L'0' && fd.cFileName[0] <= L'9') names.push_back(fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

namespace {

std::wstring ProcDir(long pid) { return L"Z:\\proc\\" + std::to_wstring(pid); }

// Nanoseconds on a CPU from a stat line: utime + stime, in clock ticks of 10 ms.
double StatCpuNs(const std::string& stat) {
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Fields after the command name start with field 3 (state); utime is 14, stime 15.
    const char* p = stat.c_str() + close + 2;
    for (int field = 3; field < 14 && *p; ++field) {
        p = strchr(p, ' ');
        if (!p) return 0;
        ++p;
    }
    char* end;
    const double utime = strtod(p, &end);
    const double stime = strtod(end, nullptr);
    return (utime + stime) * 1e7;
}

}  // namespace

long FindLinuxPid(const std::string& token) {
    for (const std::wstring& name : ListLinuxDir(L"Z:\\proc")) {
        const std::string cmdline = ReadLinuxFile(ProcDir(_wtol(name.c_str())) + L"\\cmdline");
        if (cmdline.find(token) != std::string::npos) return _wtol(name.c_str());
    }
    return -1;
}

// CPU time of all threads of a Linux process, in ms. schedstat counts in
// nanoseconds, where stat only counts 10 ms ticks; an idle window costs a few
// tens of ms per 10 s, so ticks would be too coarse.
double LinuxCpuMs(long pid) {
    const std::wstring tasks = ProcDir(pid) + L"\\task";
    double ns = 0;
    for (const std::wstring& tid : ListLinuxDir(tasks)) {
        const std::string sched = ReadLinuxFile(tasks + L"\\" + tid + L"\\schedstat");
        ns += sched.empty() ? StatCpuNs(ReadLinuxFile(tasks + L"\\" + tid + L"\\stat"))
                            : strtod(sched.c_str(), nullptr);
    }
    return ns / 1e6;
}

// Wine opens files in the wineserver, so "self" in /proc names the wineserver
// of this session: the process that does the server side of every timer tick
// and window placement.
long WineserverPid() {
    const std::string stat = ReadLinuxFile(L"Z:\\proc\\self\\stat");
    return stat.find("(wineserver") != std::string::npos ? atol(stat.c_str()) : -1;
}

long ProcStatusKiB(long pid, const char* key) {
    const std::string status = ReadLinuxFile(ProcDir(pid) + L"\\status");
    const std::size_t at = status.find(key);
    return at == std::string::npos ? -1 : atol(status.c_str() + at + strlen(key));
}

}  // namespace bench
