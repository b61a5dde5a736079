// Points file descriptor 1 elsewhere for a while and reads back what reached
// it. The printer writes through C stdio, so every switch flushes stdout.
#pragma once

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace capture {

// Every byte written to fd so far, read without moving its offset.
inline std::string contents(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()));
        if (got <= 0) return text;
        text.append(buffer, static_cast<size_t>(got));
    }
}

// Points fd 1 at sink, or closes it for a negative sink, until destroyed.
class Fd1Redirect {
public:
    explicit Fd1Redirect(int sink) {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        if (sink < 0)
            close(STDOUT_FILENO);
        else
            dup2(sink, STDOUT_FILENO);
    }
    ~Fd1Redirect() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    Fd1Redirect(const Fd1Redirect&) = delete;
    Fd1Redirect& operator=(const Fd1Redirect&) = delete;

private:
    int saved_;
};

class TempFile {
public:
    TempFile() : file_(std::tmpfile()) {
        if (!file_) throw std::runtime_error("tmpfile() failed");
    }
    ~TempFile() { std::fclose(file_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fileno(file_); }
    std::string contents() const { return capture::contents(fd()); }

private:
    std::FILE* file_;
};

struct Output {
    std::string at_return;  // on fd 1 when the call returned, before any flush of ours
    std::string held_back;  // what our own fflush(stdout) added after that
};

// Runs call with fd 1 on a temporary file. call must not report test
// failures itself: they would land in the file.
inline Output run(const std::function<void()>& call) {
    TempFile file;
    Output output;
    {
        Fd1Redirect redirect(file.fd());
        call();
        output.at_return = file.contents();
    }
    output.held_back = file.contents().substr(output.at_return.size());
    return output;
}

} // namespace capture
