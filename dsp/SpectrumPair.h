#pragma once

// The steps shared by the block transforms that carry two real frames a and b of n samples in
// one complex FFT: Z = FFT(a + i b) is split into the spectra A and B by conjugate symmetry,
// and the inverse is the forward FFT of conj(A) + i conj(B), which gives n (a + i b).
// Plain loops over caller arrays; no state, no allocation.

// Z in (x = Re Z, y = Im Z) becomes A in (x, imA) and B in (y, imB) for bins 0 .. n/2, with the
// imaginary parts of bins 0 and n/2 set to 0. Bins above n/2 of x and y are left as they were.
void separateSpectra(float* x, float* y, float* imA, float* imB, int n) noexcept;

// Bins n/2+1 .. n-1 from bins 1 .. n/2-1: re[n-i] = re[i], im[n-i] = -im[i].
void mirrorSpectrum(float* re, float* im, int n) noexcept;

// (reA, imA), (reB, imB) full spectra; reA becomes reA + imB and reB becomes reB - imA, so that
// complexFft(reA, reB, n) yields n a in reA and n b in reB.
void conjugatePair(float* reA, const float* imA, float* reB, const float* imB, int n) noexcept;
