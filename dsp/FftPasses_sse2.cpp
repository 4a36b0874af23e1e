// The transforms' passes in four-float lanes: baseline x86-64.
#include "dsp/FftPasses.h"
#include "dsp/FftPath.h"

const FftPath& fftSse2Path() noexcept
{
    using Lanes = fft_passes::Lanes<4>;
    static constexpr FftPath kPath{"sse2", fft_passes::realOn<Lanes>, fft_passes::complexOn<Lanes>};
    return kPath;
}
