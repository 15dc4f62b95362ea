# cmake/check-callbacks.cmake run on planted sources, one a run, each alone
# in a tree of its own: every spelling of a COM method that answers through
# Answer, or only counts and is noexcept, passes; each that does neither is
# listed by name.
# Usage: cmake -DCHECK=.../check-callbacks.cmake -DWORK=<scratch folder> -P check_callbacks_cases.cmake
if(NOT DEFINED CHECK OR NOT DEFINED WORK)
  message(FATAL_ERROR "check_callbacks_cases.cmake: -DCHECK=... and -DWORK=... needed")
endif()
set(failures "")

# `expect` is "passes" or the name the check must list.
function(planted what expect source)
  set(tree ${WORK}/${what})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/app/planted_win32.h "${source}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "passes")
    if(NOT code EQUAL 0)
      set(failures "${failures}\n${what}: listed, but it is guarded:\n${out}" PARENT_SCOPE)
    endif()
  elseif(code EQUAL 0)
    set(failures "${failures}\n${what}: passed, but ${expect} is not guarded" PARENT_SCOPE)
  elseif(NOT out MATCHES "app/planted_win32.h: [^\n]*[^A-Za-z0-9_]${expect}[(\n]")
    set(failures "${failures}\n${what}: listed without ${expect}:\n${out}" PARENT_SCOPE)
  endif()
  file(REMOVE_RECURSE ${tree})
endfunction()

# Guarded, every way it can be written.
planted(stdmethodcalltype passes [=[
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return Answer([&] { return Say(child, out); }, out);
    }]=])
planted(stdmethodimp passes [=[
    STDMETHODIMP get_accName(VARIANT child, BSTR* out) override { return Answer([&] { return S_OK; }, out); }]=])
planted(stdmethodimp_out_of_class passes [=[
    STDMETHODIMP Named::get_accName(VARIANT child, BSTR* out) {
        return Answer([&] { return Say(child, out); }, out);
    }]=])
planted(ifacemethodimp passes [=[
    IFACEMETHODIMP get_accRole(VARIANT child, VARIANT* out) override { return Answer([&] { return S_OK; }, out); }]=])
planted(stdmethod_named passes [=[
    STDMETHOD(get_accHelp)(VARIANT child, BSTR* out) override { return Answer([&] { return S_OK; }, out); }]=])
planted(counts_noexcept passes [=[
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ULONG(InterlockedIncrement(&refs_)); }
    IFACEMETHODIMP_(ULONG) Release() noexcept override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return ULONG(left);
    }
    STDMETHOD_(ULONG, AddRef)() noexcept override { return 2; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }]=])
planted(words_in_literals passes [=[
    // HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override { return S_OK; }
    const char* text = "STDMETHODIMP get_accValue() { return S_OK; }";
    /* IFACEMETHODIMP get_accState() { return S_OK; } */]=])

# Not guarded.
planted(stdmethodimp_bare get_accName [=[
    STDMETHODIMP get_accName(VARIANT child, BSTR* out) override { return Say(child, out); }]=])
planted(stdmethodimp_typed get_accValue [=[
    STDMETHODIMP_(HRESULT) get_accValue(VARIANT child, BSTR* out) override { return Say(child, out); }]=])
planted(ifacemethodimp_bare get_accRole [=[
    IFACEMETHODIMP get_accRole(VARIANT child, VARIANT* out) override { return S_OK; }]=])
planted(ifacemethodimp_typed AddRef [=[
    IFACEMETHODIMP_(ULONG) AddRef() override { return 2; }]=])
planted(stdmethod_named_bare get_accHelp [=[
    STDMETHOD(get_accHelp)(VARIANT child, BSTR* out) override { return S_OK; }]=])
planted(noexcept_but_not_counting get_accName [=[
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) noexcept override {
        return Say(child, out);
    }]=])
planted(noexcept_false Release [=[
    ULONG STDMETHODCALLTYPE Release() noexcept(false) override { return 1; }]=])
planted(noexcept_false_spaced AddRef [=[
    STDMETHODIMP_(ULONG) AddRef() noexcept (false) override { return 2; }]=])
planted(noexcept_in_a_comment Release [=[
    ULONG STDMETHODCALLTYPE Release() override {  // noexcept: only counts
        return 1;
    }]=])
planted(noexcept_in_the_body AddRef [=[
    ULONG STDMETHODCALLTYPE AddRef() override { static_assert(noexcept(Count())); return Count(); }]=])
planted(answer_in_a_comment get_accState [=[
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override { /* { return Answer( */
        return S_OK;
    }]=])
planted(answer_after_other_work get_accValue [=[
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        Prepare();
        return Answer([&] { return S_OK; }, out);
    }]=])
planted(declared_apart get_accName [=[
    STDMETHOD(get_accName)(VARIANT child, BSTR* out) override;]=])
planted(procedure Proc [=[
    LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }]=])

if(failures)
  message(FATAL_ERROR "check-callbacks.cmake judged planted sources wrongly:${failures}")
endif()
