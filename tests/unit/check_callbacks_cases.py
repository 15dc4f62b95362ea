#!/usr/bin/env python3
"""check-callbacks run on planted sources, each a file of its own: every way
in that keeps what it throws passes, and each that does not is listed with
its file and name.

Each case is first compiled (-fsyntax-only) by the real 32-bit build's own command (one of
velmaro-chat's, with only its file and object changed), so that it is code
the build accepts; then the commands are rewritten for clang as for the
analysers (scripts/analyse-commands) and judged in one run of the tool.
An empty list of files and a file that does not parse must fail the tool.

Usage: check_callbacks_cases.py TOOL SOURCE_DIR I686_BUILD_DIR WORK_DIR
"""
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys

# What every case file starts with.
PRELUDE = """\
#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>

#include "app/callback_win32.h"

HRESULT Say(VARIANT child, BSTR* out);
void Prepare();
ULONG Count() noexcept;
std::wstring Wide();
"""

# A COM object of the tool's; "class" cases are written into its body.
CLASS_START = """\
class Planted : public IAccessible {
    LONG refs_ = 1;

public:
"""
CLASS_END = "\n};\n"

# (name, where, expected, source): `where` is "class" (in Planted's body),
# "file" (at file scope), or ".hpp"/".inl" (at file scope in a header of
# that name that the case's .cpp includes); `expected` is None for a case
# that passes, else the qualified name the tool must list.
CASES = [
    # Guarded, every way it can be written.
    ("stdmethodcalltype", "class", None, """
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return Answer([&] { return Say(child, out); }, out);
    }"""),
    ("stdmethodimp", "class", None, """
    STDMETHODIMP get_accName(VARIANT child, BSTR* out) override { return Answer([&] { return S_OK; }, out); }"""),
    ("stdmethodimp_out_of_class", "file", None, """
class Named : public IAccessible {
public:
    STDMETHODIMP get_accName(VARIANT child, BSTR* out) override;
};
STDMETHODIMP Named::get_accName(VARIANT child, BSTR* out) {
    return Answer([&] { return Say(child, out); }, out);
}"""),
    ("ifacemethodimp", "class", None, """
    IFACEMETHODIMP get_accRole(VARIANT child, VARIANT* out) override { return Answer([&] { return S_OK; }, out); }"""),
    ("stdmethod_named", "class", None, """
    STDMETHOD(get_accHelp)(VARIANT child, BSTR* out) override { return Answer([&] { return S_OK; }, out); }"""),
    ("counts_noexcept", "class", None, """
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ULONG(InterlockedIncrement(&refs_)); }
    IFACEMETHODIMP_(ULONG) Release() noexcept override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return ULONG(left);
    }"""),
    ("counts_noexcept_other_spellings", "class", None, """
    STDMETHOD_(ULONG, AddRef)() noexcept override { return 2; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }"""),
    ("words_in_literals", "class", None, """
    // HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override { return S_OK; }
    const char* text = "STDMETHODIMP get_accValue() { return S_OK; }";
    /* IFACEMETHODIMP get_accState() { return S_OK; } */"""),
    # The project's own forms: a noexcept factory that only returns a
    # lambda, a template one among them, called with names only.
    ("noexcept_factories", "class", None, """
    template <auto Method, typename... Args>
    auto Forward(Args&... args) noexcept {
        return [this, &args...] { return (this->*Method)(args...); };
    }
    auto SayOwn(const char* text, VARIANT& child, BSTR* out) noexcept {
        return [this, text, &child, out] { return *text != '\\0' ? Say(child, out) : get_accValue(child, out); };
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return Answer(SayOwn(own_, child, out), out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return Answer(Forward<&Planted::get_accName>(child, out), out);
    }
    const char* own_ = "";"""),
    # A procedure registered through the templates, and one that guards
    # itself with Guarded, each lambda capturing only names.
    ("through_the_templates", "file", None, """
LRESULT Body(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }
void Register(WNDCLASSW& wc) { wc.lpfnWndProc = GuardedWindowProc<Body>; }
LRESULT CALLBACK Own(HWND h, UINT msg, WPARAM w, LPARAM l) noexcept {
    return Guarded([&] { return Body(h, msg, w, l); }, [&] { return DefWindowProcW(h, msg, w, l); });
}"""),

    # Not guarded: COM methods.
    ("stdmethodimp_bare", "class", "Planted::get_accName", """
    STDMETHODIMP get_accName(VARIANT child, BSTR* out) override { return Say(child, out); }"""),
    ("stdmethodimp_typed", "class", "Planted::get_accValue", """
    STDMETHODIMP_(HRESULT) get_accValue(VARIANT child, BSTR* out) override { return Say(child, out); }"""),
    ("ifacemethodimp_bare", "class", "Planted::get_accRole", """
    IFACEMETHODIMP get_accRole(VARIANT child, VARIANT* out) override { return S_OK; }"""),
    ("ifacemethodimp_typed", "class", "Planted::AddRef", """
    IFACEMETHODIMP_(ULONG) AddRef() override { return 2; }"""),
    ("stdmethod_named_bare", "class", "Planted::get_accHelp", """
    STDMETHOD(get_accHelp)(VARIANT child, BSTR* out) override { return S_OK; }"""),
    ("noexcept_but_not_counting", "class", "Planted::get_accName", """
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) noexcept override {
        return Say(child, out);
    }"""),
    ("noexcept_false", "class", "Planted::Release", """
    ULONG STDMETHODCALLTYPE Release() noexcept(false) override { return 1; }"""),
    ("noexcept_false_spaced", "class", "Planted::AddRef", """
    STDMETHODIMP_(ULONG) AddRef() noexcept (false) override { return 2; }"""),
    ("noexcept_in_a_comment", "class", "Planted::Release", """
    ULONG STDMETHODCALLTYPE Release() override {  // noexcept: only counts
        return 1;
    }"""),
    ("noexcept_in_the_body", "class", "Planted::AddRef", """
    ULONG STDMETHODCALLTYPE AddRef() override { static_assert(noexcept(Count())); return Count(); }"""),
    ("answer_in_a_comment", "class", "Planted::get_accState", """
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override { /* { return Answer( */
        return S_OK;
    }"""),
    ("answer_after_other_work", "class", "Planted::get_accValue", """
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        Prepare();
        return Answer([&] { return S_OK; }, out);
    }"""),
    ("declared_apart", "class", "Planted::get_accName", """
    STDMETHOD(get_accName)(VARIANT child, BSTR* out) override;"""),
    ("stdapicalltype", "class", "Planted::get_accName", """
    HRESULT STDAPICALLTYPE get_accName(VARIANT child, BSTR* out) override { return Say(child, out); }"""),
    ("stdcall_attribute", "class", "Planted::get_accName", """
    HRESULT __attribute__((stdcall)) get_accName(VARIANT child, BSTR* out) override { return Say(child, out); }"""),
    ("convention_of_a_macro", "class", "Planted::get_accName", """
#define COMCALL __stdcall
    HRESULT COMCALL get_accName(VARIANT child, BSTR* out) override { return Say(child, out); }"""),
    ("raw_string_opens_a_comment", "class", "Planted::get_accName", """
    const char* opens = R"x(" /*)x";
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override { return Say(child, out); }
    const char* closes = "*/";"""),
    # Work in Answer's arguments runs before Answer is entered.
    ("answer_of_a_working_call", "class", "Planted::get_accName", """
    static std::function<HRESULT()> MakeWork() { Prepare(); return [] { return S_OK; }; }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override { return Answer(MakeWork(), out); }"""),
    ("answer_of_a_factory_not_noexcept", "class", "Planted::get_accName", """
    static auto MakeWork() { return [] { return S_OK; }; }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override { return Answer(MakeWork(), out); }"""),
    ("answer_of_a_noexcept_factory_that_works", "class", "Planted::get_accName", """
    static auto MakeWork() noexcept { Prepare(); return [] { return S_OK; }; }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override { return Answer(MakeWork(), out); }"""),
    ("answer_of_a_factory_given_work", "class", "Planted::get_accName", """
    static auto Saying(std::wstring text, BSTR* out) noexcept { return [out] { return *out != nullptr ? S_OK : E_FAIL; }; }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override { return Answer(Saying(Wide(), out), out); }"""),
    ("answer_of_a_copying_capture", "class", "Planted::get_accName", """
    std::wstring name_;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return Answer([name = name_, out] { return name.empty() ? S_FALSE : S_OK; }, out);
    }"""),
    ("answer_of_a_working_out_parameter", "class", "Planted::get_accName", """
    static BSTR* Cleared(BSTR* out) { Prepare(); return out; }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return Answer([&] { return Say(child, out); }, Cleared(out));
    }"""),
    ("answer_of_another_file", "file", "Fake::get_accName", """
namespace fake {
template <typename Work, typename... Out>
HRESULT Answer(Work&& work, Out*...) { return work(); }
}  // namespace fake
class Fake : public IAccessible {
public:
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return fake::Answer([&] { return Say(child, out); }, out);
    }
};"""),

    # Not guarded: procedures, however their convention is spelled, and
    # functions whose address reaches Windows with none.
    ("procedure", "file", "Proc", """
LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }"""),
    ("far_pascal", "file", "WndProc", """
LRESULT FAR PASCAL WndProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }"""),
    ("ntapi", "file", "Callback", """
VOID NTAPI Callback(PVOID, BOOLEAN) { Prepare(); }"""),
    ("name_on_the_next_line", "file", "Proc", """
LRESULT CALLBACK \\
Proc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }"""),
    ("timer_procedure", "file", "OnTimer", """
VOID CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { Prepare(); }
void Start(HWND h) { SetTimer(h, 1, 100, OnTimer); }"""),
    ("hook_procedure", "file", "OnKey", """
LRESULT CALLBACK OnKey(int code, WPARAM w, LPARAM l) { Prepare(); return CallNextHookEx(nullptr, code, w, l); }"""),
    ("template_procedure", "file", "Window::Proc", """
template <typename T>
struct Window {
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l);
};
template <typename T>
LRESULT CALLBACK Window<T>::Proc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }"""),
    ("function_template_procedure", "file", "Proc", """
template <int N>
LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w + N, l); }
void Register(WNDCLASSW& wc) { wc.lpfnWndProc = Proc<1>; }"""),
    ("cast_to_a_procedure", "file", "Plain", """
LRESULT Plain(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }
void Register(WNDCLASSW& wc) { wc.lpfnWndProc = reinterpret_cast<WNDPROC>(&Plain); }"""),
    ("cast_to_a_number", "file", "Plain", """
LRESULT Plain(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }
void Subclass(HWND h) { SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)Plain); }"""),
    ("lambda_as_a_procedure", "file", "a lambda", """
void Register(WNDCLASSW& wc) {
    wc.lpfnWndProc = reinterpret_cast<WNDPROC>(+[](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        return DefWindowProcW(h, msg, w, l);
    });
}"""),
    ("guarded_given_work", "file", "Own", """
std::function<LRESULT()> Work(HWND h) { Prepare(); return [h] { return LRESULT(h != nullptr); }; }
LRESULT CALLBACK Own(HWND h, UINT msg, WPARAM w, LPARAM l) noexcept {
    return Guarded(Work(h), [&] { return DefWindowProcW(h, msg, w, l); });
}"""),
    # Files the build includes by any name are read as compiled.
    ("in_a_hpp", ".hpp", "Proc", """
#pragma once
inline LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }"""),
    ("in_an_inl", ".inl", "Planted::get_accName", """
#pragma once
class Planted : public IAccessible {
public:
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override { return Say(child, out); }
};"""),
]


def real_command(build_dir):
    """One C++ command of velmaro-chat in the 32-bit build, split."""
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        for e in json.load(f):
            args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
            if "-c" in args and "-o" in args and "/velmaro-chat.dir/" in "/" + args[args.index("-o") + 1] \
                    and e["file"].endswith(".cpp"):
                return args
    sys.exit(f"check_callbacks_cases: no C++ command of velmaro-chat in {build_dir}")


def command_for(template, source, obj):
    args = list(template)
    args[args.index("-c") + 1] = source
    args[args.index("-o") + 1] = obj
    # The build's warnings are the analysers' business, not the cases'.
    return args + ["-Wno-error"]


def write_case(work, name, where, source):
    """Writes the case's files; returns (the .cpp, the file a finding names)."""
    cpp = os.path.join(work, "app", f"{name}_win32.cpp")
    text = PRELUDE
    named = cpp
    if where == "class":
        text += CLASS_START + source + CLASS_END
    elif where == "file":
        text += source + "\n"
    else:
        named = os.path.join(work, "app", name + where)
        with open(named, "w") as f:
            f.write(source + "\n")
        text += f'#include "{name}{where}"\n'
    with open(cpp, "w") as f:
        f.write(text)
    return cpp, os.path.relpath(named, work)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def main():
    tool, source_dir, build_dir, work = sys.argv[1:5]
    template = real_command(build_dir)
    analyse_commands = os.path.join(source_dir, "scripts", "analyse-commands")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "app"))
    os.makedirs(os.path.join(work, "planted.dir"))

    entries, named = [], {}
    for name, where, expected, source in CASES:
        cpp, shown = write_case(work, name, where, source)
        named[name] = shown
        entries.append({"directory": work, "file": cpp,
                        "arguments": command_for(template, cpp, os.path.join("planted.dir", name + ".obj"))})
    failures = []

    # Each case is code the real build accepts.
    def compile_one(e):
        args = e["arguments"]
        args = [a for i, a in enumerate(args) if a != "-o" and (i == 0 or args[i - 1] != "-o")]
        args[args.index("-c")] = "-fsyntax-only"
        return e, run(args, cwd=e["directory"])
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for e, r in pool.map(compile_one, entries):
            if r.returncode != 0:
                failures.append(f"{e['file']}: the 32-bit build does not compile it:\n{r.stderr}")
    if failures:
        sys.exit("\n".join(failures))

    def judge(db_dir, entries):
        os.makedirs(db_dir, exist_ok=True)
        with open(os.path.join(db_dir, "compile_commands.json"), "w") as f:
            json.dump(entries, f, indent=1)
        clang_dir = os.path.join(db_dir, "clang")
        r = run([analyse_commands, db_dir, "planted", "", clang_dir])
        if r.returncode != 0:
            sys.exit(f"check_callbacks_cases: analyse-commands failed:\n{r.stderr}")
        return run([tool, "--root", work, "--guards", source_dir, "-p", clang_dir])

    r = judge(os.path.join(work, "all"), entries)
    if r.returncode not in (0, 1):
        sys.exit(f"check_callbacks_cases: check-callbacks could not judge the cases:\n{r.stdout}{r.stderr}")
    lines = r.stdout.splitlines()
    for name, where, expected, source in CASES:
        mine = [l for l in lines if l.startswith(named[name] + ":")]
        if expected is None and mine:
            failures.append(f"{name}: listed, but it is guarded:\n  " + "\n  ".join(mine))
        elif expected is not None and not any(f": {expected}: " in l for l in mine):
            failures.append(f"{name}: {expected} is not guarded, but was not listed" +
                            ("".join("\n  " + l for l in mine) if mine else ""))

    # Fails closed: nothing to judge, or a file that does not parse.
    none = os.path.join(work, "none")
    os.makedirs(none)
    with open(os.path.join(none, "compile_commands.json"), "w") as f:
        json.dump([], f)
    r = run([tool, "--root", work, "--guards", source_dir, "-p", none])
    if r.returncode != 2:
        failures.append(f"no file to judge: check-callbacks exited {r.returncode}, not 2")
    broken = os.path.join(work, "app", "broken_win32.cpp")
    with open(broken, "w") as f:
        f.write(PRELUDE + "LRESULT CALLBACK Proc(HWND h) { return h; \n")
    r = judge(os.path.join(work, "broken"), [{"directory": work, "file": broken,
               "arguments": command_for(template, broken, os.path.join("planted.dir", "broken.obj"))}])
    if r.returncode != 2:
        failures.append(f"a file that does not parse: check-callbacks exited {r.returncode}, not 2")

    if failures:
        sys.exit("check-callbacks judged planted sources wrongly:\n" + "\n".join(failures))
    print(f"check_callbacks_cases: {len(CASES)} planted cases judged as expected")


main()
