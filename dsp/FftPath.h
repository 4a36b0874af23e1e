#pragma once

#include <span>

// The transforms' passes for one instruction set, chosen once at run time by Fft.cpp: four-float
// lanes (SSE2, always there on x86-64), eight (AVX2) or sixteen (AVX-512), where the processor has
// them. Each covers the sizes 2^8 .. 2^13, which have twiddle tables; Fft.cpp's own passes take the
// others. Plain functions over caller arrays; any thread.
struct FftPath
{
    const char* name;
    // Whether the path covers log2(n) = m; false leaves the data untouched.
    bool (*real)(float* x, int m) noexcept;
    bool (*complex)(float* re, float* im, int m) noexcept;
};

const FftPath& fftSse2Path() noexcept;
const FftPath& fftAvx2Path() noexcept;    // only where the processor has AVX2
const FftPath& fftAvx512Path() noexcept;  // only where the processor has AVX-512 F

// The paths the processor can take, the fastest first.
std::span<const FftPath* const> fftPaths() noexcept;

// realFft and complexFft on a given path (the sizes it does not cover, and every size for a null
// path, on Fft.cpp's own passes).
void realFftOn(const FftPath* path, float* x, int n) noexcept;
void complexFftOn(const FftPath* path, float* re, float* im, int n) noexcept;
