// Run under Windows (or Wine) beside the program, by tests/e2e/windows_e2e.sh, which builds it
// with mingw-w64: finds the program's top-level windows by caption and says where they stand, in
// physical pixels, against the work area of their monitor (the screen less the taskbar), and
// whether their frame lets the user resize and maximise them. It can also maximise, restore,
// resize or close the topmost such window as the user would through its frame.
//   window_probe CAPTION [maximize | restore | size WIDTH HEIGHT | close]
// Prints, for each visible window of that caption, topmost first:
//   window X Y WIDTH HEIGHT work X Y WIDTH HEIGHT dpi N resizable 0|1 maximizable 0|1 maximized 0|1
// and exits with 1 when there is none after ten seconds.
#include <cstdio>
#include <cwchar>
#include <vector>
#include <windows.h>

namespace {

struct Search
{
    const wchar_t* caption;
    std::vector<HWND> found;
};

BOOL CALLBACK Visit(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    wchar_t caption[256];
    if (IsWindowVisible(window) && GetWindowTextW(window, caption, 256) > 0 &&
        std::wcscmp(caption, search->caption) == 0)
        search->found.push_back(window);
    return TRUE;
}

void Print(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    std::printf("window %ld %ld %ld %ld work %ld %ld %ld %ld dpi %u resizable %d maximizable %d "
                "maximized %d\n",
                frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                work.left, work.top, work.right - work.left, work.bottom - work.top,
                GetDpiForWindow(window), (style & WS_THICKFRAME) != 0,
                (style & WS_MAXIMIZEBOX) != 0, IsZoomed(window) != 0);
}

bool Is(const wchar_t* argument, const wchar_t* word)
{
    return std::wcscmp(argument, word) == 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    SetProcessDPIAware(); // physical pixels, as the screen has them
    if (argc < 2)
        return 2;
    Search search{argv[1], {}};
    for (int attempt = 0; attempt < 100 && search.found.empty(); ++attempt) {
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        if (search.found.empty())
            Sleep(100);
    }
    if (search.found.empty()) {
        std::printf("no window\n");
        return 1;
    }
    const HWND topmost = search.found.front();
    // What the frame's buttons and borders send; then a moment for the program to lay out.
    if (argc == 3 && Is(argv[2], L"maximize"))
        SendMessageW(topmost, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    else if (argc == 3 && Is(argv[2], L"restore"))
        SendMessageW(topmost, WM_SYSCOMMAND, SC_RESTORE, 0);
    else if (argc == 5 && Is(argv[2], L"size"))
        SetWindowPos(topmost, nullptr, 0, 0, _wtoi(argv[3]), _wtoi(argv[4]),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else if (argc == 3 && Is(argv[2], L"close")) {
        PostMessageW(topmost, WM_CLOSE, 0, 0);
        return 0;
    } else if (argc != 2)
        return 2;
    if (argc > 2)
        Sleep(500);
    for (HWND window : search.found)
        Print(window);
    return 0;
}
