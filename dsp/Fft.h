#pragma once

// In-place, unscaled power-of-two FFTs in single precision, split radix: the twiddles come from
// four sine/cosine values by recurrences, read from tables built once at load up to 8192 points.
// From 256 to 8192 points they run in the widest SIMD lanes the processor has (FftPath.h), the
// same floats on every path. Arrays on 64-byte boundaries run fastest. Forward sign convention X[k] = sum x[t] e^(-2 pi
// i k t / n). Stateless and allocation-free; any thread. A size that is not a power of two from 2 to 2^30 leaves the
// data untouched.

// log2(n) for a power of two n >= 2; 0 for anything else (n <= 1 included).
int fftLog2(int n) noexcept;

// x (n reals) becomes Re X[0..n/2] followed by Im X[n/2-1] .. Im X[1].
void realFft(float* x, int n) noexcept;

// (re, im) becomes the forward transform of re + i*im; natural order in and out.
void complexFft(float* re, float* im, int n) noexcept;
