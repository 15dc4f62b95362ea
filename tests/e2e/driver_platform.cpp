// The tool's path, the Wine underneath, its per-program DLL overrides, and
// the display scale the prefix gives a program that starts.
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>

#include "tests/e2e/driver.h"

namespace e2e {

// --- the tool's path -----------------------------------------------------------

namespace {

std::wstring toolPath;

}  // namespace

void SetToolPath(std::wstring path) {
    if (!path.empty() && path[0] == L'/') {
        // Under Wine a Unix path needs its DOS name before CreateProcess takes it.
        using ToDos = LPWSTR(CDECL*)(LPCSTR);
        auto toDos = reinterpret_cast<ToDos>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
        if (toDos) {
            const int n = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
            std::string unix(std::size_t(n), '\0');
            WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, unix.data(), n, nullptr, nullptr);
            if (LPWSTR dos = toDos(unix.c_str())) {
                path = dos;
                HeapFree(GetProcessHeap(), 0, dos);
            }
        }
    }
    toolPath = std::move(path);
}

const std::wstring& ToolPath() { return toolPath; }

// --- the platform ---------------------------------------------------------------

std::string WineVersion() {
    using GetVersion = const char*(CDECL*)();
    auto get = reinterpret_cast<GetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
    return get ? std::string(get()) : std::string();
}

int WineMajor() { return std::atoi(WineVersion().c_str()); }

std::string Utf8(std::wstring_view text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// --- display scale -------------------------------------------------------------

// --- Wine's DLL overrides for one program -------------------------------------

WineDllOverrides::WineDllOverrides(const std::wstring& program, std::span<const wchar_t* const> dlls,
                                   const wchar_t* order)
    : key_(L"Software\\Wine\\AppDefaults\\" + program) {
    HKEY key = nullptr;
    ok_ = RegCreateKeyExW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                          nullptr, &key, nullptr) == ERROR_SUCCESS;
    const DWORD bytes = DWORD((std::wcslen(order) + 1) * sizeof(wchar_t));
    for (const wchar_t* dll : dlls)
        ok_ = ok_ && RegSetValueExW(key, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(order), bytes) == ERROR_SUCCESS;
    if (key != nullptr) RegCloseKey(key);
}

WineDllOverrides::~WineDllOverrides() {
    RegDeleteKeyW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, key_.c_str());
}

namespace {

const wchar_t kUserScaleKey[] = L"Control Panel\\Desktop";
const wchar_t kMachineScaleKey[] = L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts";

bool StoreDword(HKEY root, const wchar_t* key, DWORD value) {
    HKEY k = nullptr;
    if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) != ERROR_SUCCESS) return false;
    const bool ok = RegSetValueExW(k, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                   sizeof value) == ERROR_SUCCESS;
    RegCloseKey(k);
    return ok;
}

}  // namespace

int StoredDisplayScale() {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kUserScaleKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return kBaseDpi;
    return int(value);
}

bool StoreDisplayScale(int dpi) {
    // Both, as the display settings write them: Wine takes the user's value
    // when there is one and the machine's otherwise.
    const bool user = StoreDword(HKEY_CURRENT_USER, kUserScaleKey, DWORD(dpi));
    const bool machine = StoreDword(HKEY_LOCAL_MACHINE, kMachineScaleKey, DWORD(dpi));
    return user && machine;
}

}  // namespace e2e
