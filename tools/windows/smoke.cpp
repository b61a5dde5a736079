// Smoke test of the cross-built Tarnwick.dll under Windows (or wine): loads
// the DLL, resolves its native exports by their mangled names and calls them.
// Usage: smoke.exe PATH\TO\Tarnwick.dll
// Prints PASS or FAIL per check; exits with 1 if any check failed.
//
// Both this program and the DLL import msvcrt.dll, so they share one C
// runtime: one stdout FILE and one descriptor table. That is what lets the
// program capture what the DLL's std::cout writes by pointing descriptor 1
// at a file, and what makes binary mode on that descriptor apply to the
// DLL's writes as well.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "tarnwick.h"

namespace {

using fibonacci_fn = decltype(&fibonacci);
using solution_fn = decltype(&solution);
using hanoi_fn = decltype(&hanoi);
using move_fn = decltype(&move);

int failures = 0;

// The detail, what was seen instead, is shown on failure only.
void report(bool ok, const std::string& what, const std::string& detail = "") {
    const bool show = !ok && !detail.empty();
    printf("%s: %s%s%s\n", ok ? "PASS" : "FAIL", what.c_str(), show ? ": " : "",
           show ? detail.c_str() : "");
    fflush(stdout);
    if (!ok) ++failures;
}

// Writes bytes so that a line feed or a zero byte shows in a report.
std::string visible(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c > 0x7e) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else out += static_cast<char>(c);
    }
    return out;
}

// Runs call with descriptor 1 on a binary-mode temporary file and returns
// the bytes written there. The file is read before stdout is flushed, so
// only what the call flushed itself is seen; what it left in the buffer
// is flushed into the file afterwards, never onto the report.
template <typename Call>
std::string capture_stdout(Call call) {
    char dir[MAX_PATH], path[MAX_PATH];
    if (!GetTempPathA(sizeof dir, dir) || !GetTempFileNameA(dir, "tw", 0, path))
        return "<no temporary file>";
    const int file = _open(path, _O_RDWR | _O_BINARY | _O_TRUNC, _S_IREAD | _S_IWRITE);
    if (file < 0) return "<temporary file does not open>";
    fflush(stdout);
    const int saved = _dup(1);
    _dup2(file, 1);
    call();
    std::string bytes;
    _lseek(file, 0, SEEK_SET);
    char buffer[4096];
    int got;
    while ((got = _read(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
    fflush(stdout);
    _dup2(saved, 1);
    _close(saved);
    _close(file);
    DeleteFileA(path);
    return bytes;
}

template <typename Fn>
Fn resolve(HMODULE dll, const char* name) {
    FARPROC address = GetProcAddress(dll, name);
    report(address != nullptr, std::string("export ") + name + " resolves");
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
}

void check_fibonacci(fibonacci_fn fib) {
    static const struct { int n; int expected; } cases[] = {
        {-3, -3}, {0, 0}, {1, 1}, {2, 1}, {10, 55}, {25, 75025}, {46, 1836311903},
    };
    for (const auto& c : cases) {
        const int got = fib(c.n);
        report(got == c.expected, "fibonacci(" + std::to_string(c.n) + ") == " +
               std::to_string(c.expected), "got " + std::to_string(got));
    }

    const int too_big = fibonacci_max + 1;
    const std::string call = "fibonacci(" + std::to_string(too_big) + ")";
    try {
        const int got = fib(too_big);
        report(false, call + " throws std::overflow_error", "returned " + std::to_string(got));
    } catch (const std::overflow_error& e) {
        const std::string message = e.what();
        report(message.compare(0, call.size(), call) == 0,
               call + " throws std::overflow_error, caught across the DLL boundary",
               message);
    } catch (const std::exception& e) {
        report(false, call + " throws std::overflow_error", std::string("caught another type: ") + e.what());
    } catch (...) {
        report(false, call + " throws std::overflow_error", "caught a non-standard exception");
    }
    report(fib(10) == 55, "fibonacci(10) still works after the throw");
}

void check_hanoi(solution_fn solution_, hanoi_fn hanoi_, move_fn move_) {
    int result = -1;
    const struct { const char* what; std::string expected; std::string got; } cases[] = {
        {"solution(3) writes the heading and seven moves",
         "The steps to move 3 disks\nA-->C\nA-->B\nC-->B\nA-->C\nB-->A\nB-->C\nA-->C\n",
         capture_stdout([&] { result = solution_(3); })},
        {"solution(1) writes the plural heading and one move",
         "The steps to move 1 disks\nA-->C\n",
         capture_stdout([&] { solution_(1); })},
        {"hanoi(2, 'X', 'Y', 'Z') moves through the spare rod",
         "X-->Y\nX-->Z\nY-->Z\n",
         capture_stdout([&] { hanoi_(2, 'X', 'Y', 'Z'); })},
        {"move('A', 'C') writes one line",
         "A-->C\n",
         capture_stdout([&] { move_('A', 'C'); })},
        {"move('\\0', '\\xff') writes the bytes themselves",
         std::string("\0-->\xff\n", 6),
         capture_stdout([&] { move_('\0', '\xff'); })},
    };
    for (const auto& c : cases)
        report(c.got == c.expected, c.what, "got \"" + visible(c.got) + "\"");
    report(result == 0, "solution(3) returns 0", "got " + std::to_string(result));
}

} // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 2) {
        fprintf(stderr, "usage: smoke.exe PATH\\TO\\Tarnwick.dll\n");
        return 2;
    }
    HMODULE dll = LoadLibraryA(argv[1]);
    report(dll != nullptr, std::string("LoadLibrary ") + argv[1],
           dll ? "" : "error " + std::to_string(GetLastError()));
    if (!dll) return 1;

    const auto fib = resolve<fibonacci_fn>(dll, "_Z9fibonaccii");
    const auto solution_ = resolve<solution_fn>(dll, "_Z8solutioni");
    const auto hanoi_ = resolve<hanoi_fn>(dll, "_Z5hanoiiccc");
    const auto move_ = resolve<move_fn>(dll, "_Z4movecc");
    if (fib) check_fibonacci(fib);
    if (solution_ && hanoi_ && move_) check_hanoi(solution_, hanoi_, move_);

    report(FreeLibrary(dll) != 0, "FreeLibrary");
    printf("%s: %d check(s) failed\n", failures ? "FAIL" : "PASS", failures);
    return failures ? 1 : 0;
}
