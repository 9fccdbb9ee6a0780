/*
 * Picks, once per process, the widest byte shuffle the processor supports and uses it as a lookup
 * into a 16-byte table. Each vector routine handles whole vectors and hands its remainder to the
 * next narrower one, from AVX2 to SSSE3 to the plain loop, so any length works. The table is
 * always loaded as a full 16 bytes, even when a line is shorter.
 */
#include "bytegather.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
// Only GCC or Clang on x86 get the intrinsics and __builtin_cpu_supports; elsewhere the macro
// stays undefined and only the plain loop is built.
#define LETTRUNE_BYTE_SHUFFLE 1
#include <immintrin.h>
#endif

namespace {

void gatherPlain(const std::uint8_t *from, std::size_t bytes, const char *table, char *out)
{
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = table[from[i]];
}

#ifdef LETTRUNE_BYTE_SHUFFLE
// The target attribute lets this one function use SSSE3 without requiring it of the whole build,
// and it is reached only after the runtime check. _mm_shuffle_epi8 reads each index's low 4 bits,
// so indices below 16 pick table bytes directly.
__attribute__((target("ssse3"))) void gatherSsse3(const std::uint8_t *from, std::size_t bytes, const char *table,
                                                  char *out)
{
    const __m128i line = _mm_loadu_si128(reinterpret_cast<const __m128i *>(table));
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_shuffle_epi8(line, index));
    }
    gatherPlain(from + i, bytes - i, table, out + i);
}

__attribute__((target("avx2"))) void gatherAvx2(const std::uint8_t *from, std::size_t bytes, const char *table,
                                                char *out)
{
    // The shuffle looks up within each 16-byte half: the line stands in both.
    const __m256i line = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(table)));
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + i + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), _mm256_shuffle_epi8(line, first));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i + 32), _mm256_shuffle_epi8(line, second));
    }
    // The leftover bytes, fewer than 64, go to the SSSE3 routine, which takes one more 16-byte
    // step where it can; processors with AVX2 also have SSSE3.
    gatherSsse3(from + i, bytes - i, table, out + i);
}
#endif

using Gather = void (*)(const std::uint8_t *, std::size_t, const char *, char *);

Gather fastestGather()
{
#ifdef LETTRUNE_BYTE_SHUFFLE
    if (__builtin_cpu_supports("avx2"))
        return gatherAvx2;
    if (__builtin_cpu_supports("ssse3"))
        return gatherSsse3;
#endif
    return gatherPlain;
}

} // namespace

void gatherBytes(const std::uint8_t *from, std::size_t bytes, const char *table, char *out)
{
    // A function-local static is initialised once, on the first call, even when threads reach that
    // call together.
    static const Gather gather = fastestGather();
    gather(from, bytes, table, out);
}
