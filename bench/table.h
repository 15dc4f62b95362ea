// Printing the table: each row to the terminal and the results file, the
// figures in it (medians and spreads), and the count of missed goals.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

extern FILE* outFile;  // the results file (--out), or none
extern int missed;     // goals missed so far: the exit code depends on it

void Print(const char* format, ...);

// Text as UTF-8, for the terminal and the file.
std::string Narrow(const std::wstring& w);

struct Stats {
    std::vector<double> v;
    void Add(double x) { v.push_back(x); }
    double At(double q) const {  // linear interpolation between order statistics
        if (v.empty()) return 0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        const double pos = q * double(s.size() - 1);
        const std::size_t i = std::size_t(pos);
        return i + 1 < s.size() ? s[i] + (pos - double(i)) * (s[i + 1] - s[i]) : s[i];
    }
    double Median() const { return At(0.5); }
};

struct Goal {
    bool met;
    const char* Word() const { return met ? "met" : "MISSED"; }
};

// One row of the table; a row with a result counts towards `missed`.
void Row(const char* what, const char* program, const char* reference, const char* ratio,
         const char* goal, const Goal* result);

std::string Fmt(const char* format, double x);
std::string Ratio(double program, double reference);

// min/q1/q3/max of the program's [0] and the reference's [1] figures.
void PrintSpread(const Stats (&s)[2]);

}  // namespace bench
