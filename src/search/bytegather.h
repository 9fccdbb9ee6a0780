#pragma once

#include <cstddef>
#include <cstdint>

// out[i] = table[from[i]] for i in [0, bytes), where every from[i] is below 16: a byte
// gather from a 16-byte table.
//
//   const char line[16] = "ABC\n";
//   const std::uint8_t from[] = {0, 2, 1, 3, 1, 0, 2, 3};
//   gatherBytes(from, 8, line, out);   // "ACB\nBAC\n"
//
// Cost: 32 bytes an instruction where the processor has AVX2's byte shuffle, 16 with
// SSSE3's, one byte a step otherwise. The processor is asked once, on the first call; this
// file is the program's only place that asks it anything, and a compiler without the
// x86 intrinsics builds the plain loop alone.
void gatherBytes(const std::uint8_t *from, std::size_t bytes, const char *table, char *out);
