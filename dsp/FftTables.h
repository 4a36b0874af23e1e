#pragma once

// The twiddles of every stage of realFft and complexFft for the sizes up to 2^kMaxTableLog2,
// computed once at static initialisation by the recurrences of FftSteps.h (the same steps in
// the same order, so the transforms read the very floats they would compute). Read-only after
// that, any thread; a size without a table, or a call before the tables exist, finds none and
// the transform runs the recurrence itself.

#include "dsp/FftSteps.h"

namespace fft_steps
{
constexpr int kMaxTableLog2 = 13;

// (cos, sin) of 2 pi / (2n) and of 6 pi / (2n), evaluated in double: both recurrences start here.
struct StartingValues
{
    Rotation first;
    Rotation third;
};

StartingValues startingValues(int n) noexcept;

// The starting pair doubled `doublings` times: the steps of the stage that many levels down.
StartingValues stageSteps(const StartingValues& start, int doublings) noexcept;

// realFft's stage of len = 2^k (k >= 4) of size 2^m: the twiddles of j = 1 .. len/8 - 1 at
// index j - 1. False when there is no table.
bool realStageTwiddles(int m, int k, Twiddles& twiddles) noexcept;

// complexFft's stage of len = 2^k (k >= 2) of size 2^m: the twiddles of j = 0 .. len/4 - 1.
bool complexStageTwiddles(int m, int k, Twiddles& twiddles) noexcept;
}  // namespace fft_steps
