// Does on purpose what the sanitizer build must report: a double of 1e30
// cast to int. Run by CTest in that build only, which expects the report.
#include <cstdio>

int main(int argc, char**)
{
    volatile double big = 1e30 * argc;  // not folded at compile time
    const int cut = static_cast<int>(big);
    std::printf("%d\n", cut);
    return 0;
}
