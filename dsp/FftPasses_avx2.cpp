// The transforms' passes in eight-float lanes. Built with AVX2 enabled (and no FMA: every
// operation rounds on its own) and reached only where the processor has it.
#include "dsp/FftLanes8.h"
#include "dsp/FftPath.h"

const FftPath& fftAvx2Path() noexcept
{
    using Lanes = fft_passes::Lanes<8>;
    static constexpr FftPath kPath{"avx2", fft_passes::realOn<Lanes>, fft_passes::complexOn<Lanes>};
    return kPath;
}
