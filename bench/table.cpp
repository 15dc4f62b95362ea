/*
 * Holds the shared output state and the formatting helpers. Print writes each line to the terminal
 * and, when outFile is set, to the results file, flushing both after every line. Row prints one
 * table line and counts missed goals; Fmt, Ratio and PrintSpread format figures for it.
 */
#include "bench/table.h"

#include <windows.h>

#include <cstdarg>

namespace bench {

FILE* outFile;
int missed;

void Print(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // Lines longer than 1023 characters are cut by vsnprintf.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    fputs(line, stdout);
    fflush(stdout);
    if (outFile) {
        fputs(line, outFile);
        fflush(outFile);
    }
}

std::string Narrow(const std::wstring& w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // n counts the terminator, so L"ab" gives n = 3 and a two-byte string; a failed call gives 0
    // and an empty string.
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
    return s;
}

void Row(const char* what, const char* program, const char* reference, const char* ratio,
         const char* goal, const Goal* result) {
    if (result && !result->met) ++missed;
    Print("%-38s %14s %14s %7s  %-30s %s\n", what, program, reference, ratio, goal,
          result ? result->Word() : "");
}

std::string Fmt(const char* format, double x) {
    char s[64];
    snprintf(s, sizeof s, format, x);
    return s;
}

std::string Ratio(double program, double reference) {
    // A reference of zero or below gives n/a instead of a division; 30 over 20 gives 1.50.
    return reference > 0 ? Fmt("%.2f", program / reference) : "n/a";
}

void PrintSpread(const Stats (&s)[2]) {
    Print("  min/q1/q3/max: program %.1f/%.1f/%.1f/%.1f, reference %.1f/%.1f/%.1f/%.1f\n", s[0].At(0),
          s[0].At(0.25), s[0].At(0.75), s[0].At(1), s[1].At(0), s[1].At(0.25), s[1].At(0.75), s[1].At(1));
}

}  // namespace bench
