// The engine's tests run on doctest's own runner, natively and as Windows programs.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>
