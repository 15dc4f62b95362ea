// The Linux side, read through Wine's Z: drive: processes, their CPU time
// and memory, where Wine's own answers are empty.
#pragma once

#include <string>
#include <vector>

namespace bench {

std::string ReadLinuxFile(const std::wstring& path);
// The numeric entries of a /proc folder.
std::vector<std::wstring> ListLinuxDir(const std::wstring& dir);

// Wine's Windows process ids are not Linux ids. Each launch carries a unique
// token on its command line, which Wine shows as the Linux process's cmdline.
long FindLinuxPid(const std::string& token);

// CPU time of all threads of a Linux process, in ms.
double LinuxCpuMs(long pid);

// The wineserver of this session: the process that does the server side of
// every timer tick and window placement.
long WineserverPid();

// A "Key: value kB" line of /proc/PID/status, in KiB; -1 when missing.
long ProcStatusKiB(long pid, const char* key);

}  // namespace bench
