#include <climits>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "stdout_capture.h"
#include "tarnwick.h"

namespace {

// The lines of text, each without its line feed; text must end in one.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(start, text.size()) << "text after the last line feed";
    return lines;
}

std::string heading(int n) {
    return "The steps to move " + std::to_string(n) + " disks";
}

// --- solution(n) for n of 1 and more ---------------------------------------

struct SolutionCase {
    int n;
    const char* first_move;
    const char* last_move;
    const char* whole_output;  // spelled out where short; null otherwise
};

void PrintTo(const SolutionCase& c, std::ostream* os) { *os << "n = " << c.n; }

class Solution : public testing::TestWithParam<SolutionCase> {
protected:
    // Output of solution(n); also checks that it returned 0 and that all of
    // it was on fd 1 when it returned.
    static std::string output_of(int n) {
        int result = -1;
        const capture::Output output = capture::run([&] { result = solution(n); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(output.held_back, "") << "left in the C buffer";
        return output.at_return;
    }
};

TEST_P(Solution, WritesTheHeadingAndOneLinePerMove) {
    const SolutionCase& c = GetParam();
    const std::string text = output_of(c.n);
    if (c.whole_output) {
        EXPECT_EQ(text, c.whole_output);
    }

    const std::vector<std::string> lines = lines_of(text);
    ASSERT_EQ(lines.size(), size_t{1} << c.n);
    EXPECT_EQ(lines.front(), heading(c.n));
    EXPECT_EQ(lines[1], c.first_move);
    EXPECT_EQ(lines[size_t{1} << (c.n - 1)], "A-->C") << "move of the largest disk";
    EXPECT_EQ(lines.back(), c.last_move);
}

// A legal replay that ends with every disk on C after 2^n - 1 moves is the
// one shortest solution, so this pins every move line.
TEST_P(Solution, MovesReplayLegallyOntoRodC) {
    const int n = GetParam().n;
    const std::vector<std::string> lines = lines_of(output_of(n));
    ASSERT_EQ(lines.size(), size_t{1} << n);

    std::vector<int> rods[3];  // disk sizes, bottom first
    for (int disk = n; disk >= 1; --disk) rods[0].push_back(disk);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        ASSERT_TRUE(line.size() == 5 && line.compare(1, 3, "-->") == 0 &&
                    line[0] >= 'A' && line[0] <= 'C' && line[4] >= 'A' && line[4] <= 'C' &&
                    line[0] != line[4])
            << "move " << i << ": " << line;
        std::vector<int>& from = rods[line[0] - 'A'];
        std::vector<int>& to = rods[line[4] - 'A'];
        ASSERT_FALSE(from.empty()) << "move " << i << " from an empty rod: " << line;
        ASSERT_TRUE(to.empty() || to.back() > from.back())
            << "move " << i << " puts disk " << from.back() << " on disk " << to.back();
        to.push_back(from.back());
        from.pop_back();
    }
    EXPECT_TRUE(rods[0].empty());
    EXPECT_TRUE(rods[1].empty());
    EXPECT_EQ(rods[2].size(), static_cast<size_t>(n));
}

INSTANTIATE_TEST_SUITE_P(
    Disks, Solution,
    testing::Values(
        SolutionCase{1, "A-->C", "A-->C", "The steps to move 1 disks\nA-->C\n"},
        SolutionCase{2, "A-->B", "B-->C", "The steps to move 2 disks\nA-->B\nA-->C\nB-->C\n"},
        SolutionCase{3, "A-->C", "A-->C",
                     "The steps to move 3 disks\nA-->C\nA-->B\nC-->B\nA-->C\nB-->A\nB-->C\nA-->C\n"},
        SolutionCase{4, "A-->B", "B-->C", nullptr},
        SolutionCase{10, "A-->B", "B-->C", nullptr},
        SolutionCase{12, "A-->B", "B-->C", nullptr}),
    [](const testing::TestParamInfo<SolutionCase>& info) {
        return "n" + std::to_string(info.param.n);
    });

// A count below 1 moves nothing; the heading is still written.
TEST(SolutionBelowOneDisk, WritesTheHeadingAloneAndReturnsZero) {
    for (const int n : {0, -3, INT_MIN}) {
        SCOPED_TRACE(n);
        int result = -1;
        const capture::Output output = capture::run([&] { result = solution(n); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(output.at_return, heading(n) + "\n");
        EXPECT_EQ(output.held_back, "");
    }
}

// --- exact bytes of hanoi() and move() -------------------------------------

struct CallCase {
    const char* name;
    std::function<void()> call;
    std::string bytes;  // on fd 1 when the call returns
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class PrinterBytes : public testing::TestWithParam<CallCase> {};

TEST_P(PrinterBytes, AreOnTheDescriptorWhenTheCallReturns) {
    const capture::Output output = capture::run(GetParam().call);
    EXPECT_EQ(output.at_return, GetParam().bytes);
    EXPECT_EQ(output.held_back, "") << "left in the C buffer";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PrinterBytes,
    testing::Values(
        CallCase{"move_A_C", [] { move('A', 'C'); }, "A-->C\n"},
        CallCase{"two_moves_in_call_order", [] { move('A', 'B'); move('C', 'A'); },
                 "A-->B\nC-->A\n"},
        CallCase{"move_zero_byte", [] { move('\0', 'C'); }, std::string(1, '\0') + "-->C\n"},
        CallCase{"move_byte_255", [] { move('\xff', '\x80'); }, "\xff-->\x80\n"},
        CallCase{"move_equal_letters", [] { move('B', 'B'); }, "B-->B\n"},
        CallCase{"hanoi_one_disk_skips_the_spare", [] { hanoi(1, 'X', 'Y', 'Z'); }, "X-->Z\n"},
        CallCase{"hanoi_two_disks_use_the_spare", [] { hanoi(2, 'X', 'Y', 'Z'); },
                 "X-->Y\nX-->Z\nY-->Z\n"},
        CallCase{"hanoi_zero_disks", [] { hanoi(0, 'A', 'B', 'C'); }, ""},
        CallCase{"hanoi_negative_count", [] { hanoi(-3, 'A', 'B', 'C'); }, ""},
        CallCase{"hanoi_INT_MIN", [] { hanoi(INT_MIN, 'A', 'B', 'C'); }, ""}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// --- flushing ---------------------------------------------------------------

// A seqpacket socket keeps the boundary of every write(2), so each record
// read back is one flush of the C buffer.
TEST(PrinterFlushing, EveryLineReachesTheDescriptorInAWriteOfItsOwn) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
    {
        capture::Fd1Redirect redirect(pair[1]);
        solution(4);
    }
    close(pair[1]);
    std::vector<std::string> writes;
    char buffer[512];
    for (ssize_t got; (got = recv(pair[0], buffer, sizeof buffer, 0)) > 0;)
        writes.emplace_back(buffer, static_cast<size_t>(got));
    close(pair[0]);

    std::vector<std::string> lines = lines_of(capture::run([] { solution(4); }).at_return);
    ASSERT_EQ(lines.size(), 16u);
    for (std::string& line : lines) line += '\n';
    EXPECT_EQ(writes, lines);
}

// std::cout shares the C buffer of stdout: text that printf left there goes
// out with the printer's first flush, ahead of the heading.
TEST(PrinterFlushing, KeepsItsPlaceAmongPrintfOutput) {
    const capture::Output output = capture::run([] {
        std::printf("before\n");
        solution(1);
        std::printf("after\n");
    });
    EXPECT_EQ(output.at_return, "before\n" + heading(1) + "\nA-->C\n");
    EXPECT_EQ(output.held_back, "after\n");
}

// --- a standard output that cannot be written -------------------------------

struct Breakage {
    const char* name;
    int (*open_sink)();  // what fd 1 becomes; negative: closed
};

void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name; }

int dev_full() { return open("/dev/full", O_WRONLY | O_CLOEXEC); }
int closed_fd() { return -1; }

// Drops what C stdio still holds and forgets its error.
void reset_stdout() {
    __fpurge(stdout);
    clearerr(stdout);
}

class BrokenStdout : public testing::TestWithParam<Breakage> {};

TEST_P(BrokenStdout, FailsTheStreamAndLaterCallsWriteNothing) {
    capture::TempFile later;
    const int sink = GetParam().open_sink();
    int first_result = -1, later_result = -1;
    bool raised = false, stream_failed = false;
    {
        capture::Fd1Redirect redirect(sink);
        try {
            first_result = solution(3);
            stream_failed = std::cout.fail();
            // fd 1 works again, but the stream stays failed.
            reset_stdout();
            dup2(later.fd(), STDOUT_FILENO);
            move('A', 'C');
            hanoi(2, 'A', 'B', 'C');
            later_result = solution(1);
            std::fflush(stdout);
        } catch (...) {
            raised = true;
        }
        reset_stdout();
        std::cout.clear();
    }
    if (sink >= 0) close(sink);

    EXPECT_FALSE(raised);
    EXPECT_TRUE(stream_failed);
    EXPECT_EQ(first_result, 0);
    EXPECT_EQ(later_result, 0);
    EXPECT_EQ(later.contents(), "");
    // Once the stream is cleared the printer writes again.
    EXPECT_EQ(capture::run([] { move('A', 'C'); }).at_return, "A-->C\n");
}

INSTANTIATE_TEST_SUITE_P(Stdout, BrokenStdout,
                         testing::Values(Breakage{"dev_full", dev_full},
                                         Breakage{"closed", closed_fd}),
                         [](const testing::TestParamInfo<Breakage>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
