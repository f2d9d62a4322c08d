// Measures the time from launching a program until its first window is mapped on the X server,
// for two programs in alternation so that both see the same machine state.
//   startup_probe RUNS PROGRAM_A PROGRAM_B
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Listens on the root window for children being mapped, launches the program, and takes the time
// from just before the fork to the first matching event.
double MillisecondsUntilMapped(Display* display, const char* program)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // Discards events still queued from an earlier run, whose MapNotify would otherwise end this
    // wait at once. Selecting input before the fork means an early map is not missed.
    XSync(display, True);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        // Reached when execl fails; _exit leaves without flushing the stdio buffers copied from
        // the parent.
        _exit(127);
    }
    XEvent event;
    do {
        // Override-redirect windows, such as menus and tooltips, do not count as the program's
        // window.
        XNextEvent(display, &event);
    } while (event.type != MapNotify || event.xmap.override_redirect);
    const auto mapped = std::chrono::steady_clock::now();

    kill(child, SIGTERM);
    // Waits for the child to end, so that it does not run on into the next measurement.
    waitpid(child, nullptr, 0);
    XSelectInput(display, root, NoEventMask);
    return std::chrono::duration<double, std::milli>(mapped - start).count();
}

// Sorts its own copy and needs at least one value. An even count gives the upper middle: of 4
// values, index 2, the third smallest.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM_A PROGRAM_B\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    std::vector<double> first;
    std::vector<double> second;
    MillisecondsUntilMapped(display, argv[2]); // warms the file cache for both
    MillisecondsUntilMapped(display, argv[3]);
    for (int i = 0; i < runs; ++i) {
        first.push_back(MillisecondsUntilMapped(display, argv[2]));
        second.push_back(MillisecondsUntilMapped(display, argv[3]));
    }
    const double a = Median(first);
    const double b = Median(second);
    std::printf("%-40s median %7.1f ms, best %7.1f ms\n", argv[2], a,
                *std::min_element(first.begin(), first.end()));
    std::printf("%-40s median %7.1f ms, best %7.1f ms\n", argv[3], b,
                *std::min_element(second.begin(), second.end()));
    // Below 1 means PROGRAM_A is faster: 120 ms against 150 ms prints 0.80.
    std::printf("ratio of medians: %.2f\n", a / b);
    XCloseDisplay(display);
    return 0;
}
