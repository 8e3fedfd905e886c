// Runs a program (no shell) and times its start with the steady clock: the
// moment its "first paint" line arrives on its standard output, the moment
// it has ended, and from the kernel its CPU time (user + system) and peak
// resident memory. A program that has not printed its first paint within the
// time-out is killed.
//   lumivox_start_timer SECONDS PROGRAM [ARG ...]
// Prints "<first paint s> <end s> <cpu s> <peak KiB> <rest of the line>"
// (the rest is what the program printed after "first paint, "), or
// "FAILED <why>" and exits with 1.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SECONDS PROGRAM [ARG ...]\n", argv[0]);
        return 2;
    }
    const double limit = std::atof(argv[1]);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return 2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    // posix_spawn answers its error instead of setting errno.
    if (const int error = posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ); error != 0) {
        std::printf("FAILED cannot start %s: %s\n", argv[2], std::strerror(error));
        return 1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    // The program's output, line by line, until its first paint or its end.
    std::string pending, firstPaint;
    double paintAt = -1;
    bool killed = false;
    for (;;) {
        const double left = limit - secondsSince(start);
        if (left <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, std::size_t(n));
        std::size_t eol;
        while (paintAt < 0 && (eol = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            static const std::string marker = "first paint";
            if (line.compare(0, marker.size(), marker) == 0) {
                paintAt = secondsSince(start);
                firstPaint = line.size() > marker.size() + 2 ? line.substr(marker.size() + 2) : std::string();
            }
        }
        // After the first paint the rest is only drained.
    }
    // Whatever the program writes after its first paint is not read; a
    // program still running past the limit is killed there.
    rusage usage{};
    int status = 0;
    for (;;) {
        const pid_t r = wait4(pid, &status, WNOHANG, &usage);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) break;
        if (secondsSince(start) > limit && !killed) {
            kill(pid, SIGKILL);
            killed = true;
        }
        usleep(200);
    }
    const double endAt = secondsSince(start);
    close(out[0]);
    if (paintAt < 0 || killed) {
        std::printf("FAILED %s after %.3f s\n", killed ? "killed at the time-out" : "ended without a first paint", endAt);
        return 1;
    }
    std::printf("%.6f %.6f %.6f %ld %s\n", paintAt, endAt, seconds(usage.ru_utime) + seconds(usage.ru_stime),
                usage.ru_maxrss, firstPaint.c_str());
    return 0;
}
