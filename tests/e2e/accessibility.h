// Reading the tool as a screen reader does: through Active Accessibility,
// from this process, the object each control gives for OBJID_CLIENT.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <optional>
#include <string>

namespace e2e {

// One reference to a control's accessible object; released with it.
class AccessibleRef {
public:
    AccessibleRef() = default;
    explicit AccessibleRef(IAccessible* p) : p_(p) {}
    AccessibleRef(AccessibleRef&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    AccessibleRef& operator=(AccessibleRef&& other) noexcept;
    AccessibleRef(const AccessibleRef&) = delete;
    AccessibleRef& operator=(const AccessibleRef&) = delete;
    ~AccessibleRef();
    IAccessible* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    IAccessible* p_ = nullptr;
};

// AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible); empty
// when it fails.
AccessibleRef AccessibleOf(HWND window);

// One property of the object itself (CHILDID_SELF). A call that fails gives
// nothing; a call that succeeds without a text gives the empty string.
struct AccText {
    HRESULT result = E_FAIL;
    std::optional<std::wstring> text;
};
AccText NameOf(const AccessibleRef& a);
AccText DescriptionOf(const AccessibleRef& a);
AccText HelpOf(const AccessibleRef& a);  // what UI Automation reads as HelpText
AccText ValueOf(const AccessibleRef& a);
// The role, or -1 when the call fails.
LONG RoleOf(const AccessibleRef& a);

// The role the platform gives a plain control of that class and style made
// by this process: the control as Windows itself presents it.
LONG PlainRole(const std::wstring& cls, LONG style);

}  // namespace e2e
