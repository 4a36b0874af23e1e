#pragma once

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define DSP_DENORMAL_GUARD_MXCSR 1
#endif

// Scope guard for the audio thread: sets flush-to-zero and denormals-are-zero in MXCSR for
// the calling thread and restores the previous MXCSR when it goes out of scope. Nests; costs
// two register moves; does nothing on processors without MXCSR. Not copyable.
class DenormalGuard
{
public:
#if DSP_DENORMAL_GUARD_MXCSR
    static constexpr unsigned kFlushToZero = 0x8000u;
    static constexpr unsigned kDenormalsAreZero = 0x0040u;

    DenormalGuard() noexcept : m_nSavedCsr(_mm_getcsr())
    {
        _mm_setcsr(m_nSavedCsr | kFlushToZero | kDenormalsAreZero);
    }
    ~DenormalGuard()
    {
        _mm_setcsr(m_nSavedCsr);
    }
#else
    DenormalGuard() noexcept {}
    ~DenormalGuard() {}
#endif
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
#if DSP_DENORMAL_GUARD_MXCSR
    unsigned m_nSavedCsr;
#endif
};
