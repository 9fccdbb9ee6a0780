// N whole runs of the engine over one word, with a pacer that never looks: a fixed amount
// of work for counting instructions (callgrind) when timings are too noisy to compare
// two builds.
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null build-bench/bench/engine_runs MISSISSIPPI 50
#include "searchengine.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Quiet final : Pacer {
    void pump(std::uint64_t) override {}
    std::uint64_t callsBeforeLook() const override { return UINT64_MAX; }
    bool keepGoing() const override { return true; }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: engine_runs WORD RUNS   (WORD in ASCII capitals)\n");
        return 2;
    }
    const std::string letters = argv[1];
    const std::u16string word(letters.begin(), letters.end());
    const int runs = std::atoi(argv[2]);
    std::uint64_t lines = 0;
    for (int run = 0; run < runs; ++run) {
        SearchEngine engine(word);
        Quiet pacer;
        engine.run(pacer);
        lines += engine.foundCount();
    }
    std::printf("%llu lines\n", static_cast<unsigned long long>(lines));
    return 0;
}
