#include "core/vector_state.h"

namespace tavrel {

void ClearUpperVectorState() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx = __builtin_cpu_supports("avx");
    // vzeroupper keeps the lower 128 bits of every register, which is all this code uses.
    if (hasAvx) __asm__ volatile("vzeroupper" ::: "memory");
#endif
}

}  // namespace tavrel
