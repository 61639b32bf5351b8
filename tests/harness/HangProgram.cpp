// A program that writes a line and then never ends: the harness test runs it to see that the
// test's time-out kills it, with the line kept.
#include <cstdio>
#include <windows.h>

int main()
{
    std::puts("before the hang");
    std::fflush(stdout);
    for (;;)
        Sleep(1000);
}
