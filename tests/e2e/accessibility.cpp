/*
 * Reads controls through Active Accessibility. AccessibleOf starts COM once, on the first call's
 * thread, and asks for a control's client object, which an AccessibleRef holds and releases on
 * destruction. Each property reader goes through Read: it asks about CHILDID_SELF, copies the BSTR
 * by its length, frees it and keeps the HRESULT. PlainRole gives a baseline by making a control of
 * the same class and style in this process and caching its role.
 */
#include "tests/e2e/accessibility.h"

#include <map>
#include <utility>

namespace e2e {

namespace {

// MinGW's liboleacc.a makes IID_IAccessible an import thunk, which passes
// garbage for an IID and gets E_NOINTERFACE: spelled out here.
constexpr IID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

void StartCom() {
    // The static runs CoInitializeEx only on the first call; later calls, from any thread, do
    // nothing.
    static const bool started = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)started;
}

VARIANT Self() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    // A VT_I4 holding CHILDID_SELF asks about the object itself, not one of its children.
    v.lVal = CHILDID_SELF;
    return v;
}

template <typename Get>
AccText Read(const AccessibleRef& a, Get get) {
    AccText out;
    if (!a) return out;
    BSTR text = nullptr;
    out.result = get(a.get(), Self(), &text);
    // Copied by length, so embedded nulls are kept. A null BSTR on success gives the empty string;
    // a failure leaves text unset.
    if (SUCCEEDED(out.result)) out.text = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
    // SysFreeString accepts null, so this runs on every path.
    SysFreeString(text);
    return out;
}

}  // namespace

AccessibleRef& AccessibleRef::operator=(AccessibleRef&& other) noexcept {
    // The swap gives the old pointer to other, whose destructor releases it.
    std::swap(p_, other.p_);
    return *this;
}

AccessibleRef::~AccessibleRef() {
    if (p_ != nullptr) p_->Release();
}

AccessibleRef AccessibleOf(HWND window) {
    StartCom();
    IAccessible* p = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), kIAccessible, reinterpret_cast<void**>(&p))))
        return {};
    return AccessibleRef(p);
}

AccText NameOf(const AccessibleRef& a) {
    return Read(a, [](IAccessible* p, VARIANT self, BSTR* out) { return p->get_accName(self, out); });
}

AccText DescriptionOf(const AccessibleRef& a) {
    return Read(a, [](IAccessible* p, VARIANT self, BSTR* out) { return p->get_accDescription(self, out); });
}

AccText HelpOf(const AccessibleRef& a) {
    return Read(a, [](IAccessible* p, VARIANT self, BSTR* out) { return p->get_accHelp(self, out); });
}

AccText ValueOf(const AccessibleRef& a) {
    return Read(a, [](IAccessible* p, VARIANT self, BSTR* out) { return p->get_accValue(self, out); });
}

LONG RoleOf(const AccessibleRef& a) {
    if (!a) return -1;
    VARIANT role;
    VariantInit(&role);
    // A role that comes back as anything but VT_I4 also gives -1.
    if (FAILED(a.get()->get_accRole(Self(), &role)) || role.vt != VT_I4) return -1;
    return role.lVal;
}

LONG PlainRole(const std::wstring& cls, LONG style) {
    static std::map<std::pair<std::wstring, LONG>, LONG> known;
    // WS_VISIBLE is masked off, so visible and hidden styles share one cache entry and the sample
    // control is made hidden.
    const auto key = std::pair{cls, style & ~LONG(WS_VISIBLE)};
    if (const auto it = known.find(key); it != known.end()) return it->second;
    // The popup parent is destroyed, and its child with it, right after the role is read.
    HWND parent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND control = CreateWindowExW(0, cls.c_str(), L"", DWORD(key.second) | WS_CHILD, 0, 0, 50, 20, parent, nullptr,
                                   nullptr, nullptr);
    // A class that cannot be created gives -1, and that answer is cached too.
    const LONG role = control != nullptr ? RoleOf(AccessibleOf(control)) : -1;
    DestroyWindow(parent);
    known[key] = role;
    return role;
}

}  // namespace e2e
