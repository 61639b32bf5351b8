// A program that writes a line and then crashes: the harness test runs it to see that a crash
// ends the run at once, with a failure and with the line kept.
#include <cstdio>

int main()
{
    std::puts("before the crash");
    std::fflush(stdout);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
