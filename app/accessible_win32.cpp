// Names for screen readers. The platform's standard object already knows a
// control's role, state, value, place and actions; it only guesses the name
// (an edit box after the nearest static going back through the z-order,
// which here is a colour's caption) and has no description. So the control
// answers WM_GETOBJECT with a small object of ours that says those two
// itself and hands every other call to the standard one.
//
// oleacc.dll and oleaut32.dll are loaded on the first request, from the
// system folder only: a tool that no screen reader asks pays nothing for
// them at start, and one beside the .exe never runs.
#include "app/accessible_win32.h"

#include <commctrl.h>
#include <oleacc.h>

#include <new>
#include <string>

#include "app/callback_win32.h"
#include "app/common_controls_win32.h"
#include "app/gbk_win32.h"
#include "app/system_library_win32.h"

namespace {

// MinGW's liboleacc.a resolves IID_IAccessible to an import thunk, which
// would pass garbage for an IID: the interface ids are spelled out here.
constexpr IID kIUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

constexpr UINT_PTR kSubclassId = 0x4143;  // "AC"

// Functions of Windows' accessibility and automation libraries, looked up
// once; all null when they are not there.
struct AccessibilityApi {
    HRESULT(WINAPI* createStandard)(HWND, LONG, REFIID, void**) = nullptr;
    LRESULT(WINAPI* resultFromObject)(REFIID, WPARAM, IUnknown*) = nullptr;
    BSTR(WINAPI* allocString)(const OLECHAR*) = nullptr;
};

template <typename Fn>
void Find(HMODULE module, const char* name, Fn* out) {
    *out = FunctionOf<Fn>(module, name);
}

const AccessibilityApi& Api() {
    static const AccessibilityApi api = [] {
        AccessibilityApi a;
        HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
        HMODULE oleaut = LoadSystemLibrary(L"oleaut32.dll");
        Find(oleacc, "CreateStdAccessibleObject", &a.createStandard);
        Find(oleacc, "LresultFromObject", &a.resultFromObject);
        Find(oleaut, "SysAllocString", &a.allocString);
        if (!a.createStandard || !a.resultFromObject || !a.allocString) a = {};
        return a;
    }();
    return api;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// One control's object. The control holds one reference from the first
// request until it is destroyed; each client that was handed the object
// holds its own, and after the control is gone gets an error for every call.
class NamedAccessible final : public IAccessible, public IOleWindow {
public:
    NamedAccessible(HWND control, IAccessible* standard, const ControlDesc& c)
        : control_(control), standard_(standard), desc_(&c) {}

    // The control is being destroyed: clients in other processes are cut
    // off, and those that still call get an error.
    void Disconnect() {
        CoDisconnectObject(static_cast<IAccessible*>(this), 0);
        if (standard_ != nullptr) standard_->Release();
        standard_ = nullptr;
        control_ = nullptr;
    }

private:
    HRESULT Query(REFIID iid, void** out) {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(iid, kIUnknown) || IsEqualIID(iid, kIDispatch) || IsEqualIID(iid, kIAccessible)) {
            *out = static_cast<IAccessible*>(this);
        } else if (IsEqualIID(iid, kIOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    HRESULT WindowOf(HWND* out) const {
        if (out == nullptr) return E_POINTER;
        *out = control_;
        return control_ != nullptr ? S_OK : RPC_E_DISCONNECTED;
    }

    // A call to hand on to the platform's object, or an error once the
    // control is gone. Forward and SayOwn only make the work that Answer
    // runs, and cannot throw: they capture references and pointers.
    template <auto Method, typename... Args>
    auto Forward(Args&... args) noexcept {
        return [this, &args...] { return standard_ != nullptr ? (standard_->*Method)(args...) : RPC_E_DISCONNECTED; };
    }

    // The text of the description table for the object itself, where it has
    // one; else what the platform says.
    template <auto Method>
    auto SayOwn(const char* text, VARIANT& child, BSTR* out) noexcept {
        return [this, text, &child, out] {
            if (standard_ != nullptr && IsSelf(child) && *text != '\0') return Say(text, out);
            return Forward<Method>(child, out)();
        };
    }

    static HRESULT Say(const char* text, BSTR* out) {
        if (out == nullptr) return E_POINTER;
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): an object exists only once Api() found all its functions
        *out = Api().allocString(Wide(text).c_str());
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

public:
    // Every method answers through Answer: whatever its work throws (a
    // conversion out of memory) comes back as E_OUTOFMEMORY with the
    // out-parameters cleared, never as an exception to the screen reader.

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return Answer([&] { return Query(iid, out); }, out);
    }
    // Only counting, which cannot throw.
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return ULONG(left);
    }

    // IOleWindow: how a client finds the window behind the object.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        return Answer([&] { return WindowOf(out); }, out);
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override {
        return Answer([] { return E_NOTIMPL; });
    }

    // What this object says itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return Answer(SayOwn<&IAccessible::get_accName>(desc_->accName, child, out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return Answer(SayOwn<&IAccessible::get_accDescription>(desc_->accDescription, child, out), out);
    }

    // IDispatch and the rest of IAccessible: the platform's own answers.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        return Answer(Forward<&IDispatch::GetTypeInfoCount>(n), n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID lcid, ITypeInfo** info) override {
        return Answer(Forward<&IDispatch::GetTypeInfo>(i, lcid, info), info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID lcid, DISPID* ids) override {
        return Answer(Forward<&IDispatch::GetIDsOfNames>(iid, names, n, lcid, ids), ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* error, UINT* badArg) override {
        return Answer(Forward<&IDispatch::Invoke>(id, iid, lcid, flags, params, result, error, badArg), result, error,
                      badArg);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        return Answer(Forward<&IAccessible::get_accParent>(out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override {
        return Answer(Forward<&IAccessible::get_accChildCount>(out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return Answer(Forward<&IAccessible::get_accChild>(child, out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return Answer(Forward<&IAccessible::get_accValue>(child, out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return Answer(Forward<&IAccessible::get_accRole>(child, out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return Answer(Forward<&IAccessible::get_accState>(child, out), out);
    }
    // UI Automation, which Narrator reads through, takes its help text from
    // here and has nothing for the description: the hint is served as both.
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return Answer(SayOwn<&IAccessible::get_accHelp>(desc_->accDescription, child, out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return Answer(Forward<&IAccessible::get_accHelpTopic>(file, child, topic), file, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return Answer(Forward<&IAccessible::get_accKeyboardShortcut>(child, out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        return Answer(Forward<&IAccessible::get_accFocus>(out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        return Answer(Forward<&IAccessible::get_accSelection>(out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return Answer(Forward<&IAccessible::get_accDefaultAction>(child, out), out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return Answer(Forward<&IAccessible::accSelect>(flags, child));
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT child) override {
        return Answer(Forward<&IAccessible::accLocation>(x, y, w, h, child), x, y, w, h);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG dir, VARIANT start, VARIANT* out) override {
        return Answer(Forward<&IAccessible::accNavigate>(dir, start, out), out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        return Answer(Forward<&IAccessible::accHitTest>(x, y, out), out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return Answer(Forward<&IAccessible::accDoDefaultAction>(child));
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return Answer(Forward<&IAccessible::put_accName>(child, name));
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return Answer(Forward<&IAccessible::put_accValue>(child, value));
    }

private:
    ~NamedAccessible() = default;  // only through Release

    LONG refs_ = 1;
    HWND control_;
    IAccessible* standard_;  // null once the control is gone
    const ControlDesc* desc_;
};

// What the subclass keeps per control.
struct Served {
    const ControlDesc* desc;
    NamedAccessible* object = nullptr;  // made on the first request
};

LRESULT Serve(HWND control, Served& s, WPARAM wParam, LPARAM lParam) {
    const AccessibilityApi& api = Api();
    if (api.createStandard == nullptr) return comctl::DefSubclassProc(control, WM_GETOBJECT, wParam, lParam);
    if (s.object == nullptr) {
        IAccessible* standard = nullptr;
        if (FAILED(api.createStandard(control, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&standard))) ||
            standard == nullptr)
            return comctl::DefSubclassProc(control, WM_GETOBJECT, wParam, lParam);
        // Out of memory for ours: the platform's object answers alone.
        s.object = new (std::nothrow) NamedAccessible(control, standard, *s.desc);
        if (s.object == nullptr) {
            standard->Release();
            return comctl::DefSubclassProc(control, WM_GETOBJECT, wParam, lParam);
        }
    }
    return api.resultFromObject(kIAccessible, wParam, static_cast<IAccessible*>(s.object));
}

LRESULT AccessibleProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
    auto* s = reinterpret_cast<Served*>(ref);
    switch (msg) {
        case WM_GETOBJECT:
            // lParam is a 32-bit object id, however wide the parameter.
            if (LONG(DWORD(lParam)) == OBJID_CLIENT) return Serve(h, *s, wParam, lParam);
            break;
        case WM_NCDESTROY:
            comctl::RemoveWindowSubclass(h, GuardedSubclassProc<AccessibleProc>, kSubclassId);
            if (s->object != nullptr) {
                s->object->Disconnect();
                s->object->Release();
            }
            delete s;
            break;
    }
    return comctl::DefSubclassProc(h, msg, wParam, lParam);
}

}  // namespace

bool ServeAccessibleText(HWND control, const ControlDesc& c) {
    if (*c.accName == '\0' && *c.accDescription == '\0') return true;  // the platform's own object will do
    auto* s = new Served{&c};
    if (comctl::SetWindowSubclass(control, GuardedSubclassProc<AccessibleProc>, kSubclassId, reinterpret_cast<DWORD_PTR>(s)))
        return true;
    delete s;
    return false;
}
