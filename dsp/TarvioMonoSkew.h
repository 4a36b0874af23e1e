#pragma once

#include <type_traits>

// Runs Bands notch bands in series over n samples with the bands skewed: in step j band b works
// on sample j − b, taking the output band b − 1 gave in the step before. The bands of one step
// do not wait for each other, so the processor overlaps them; each band still sees its samples
// in order and computes exactly what it would alone. load(i) gives input sample i, store(i, v)
// takes the last band's output for sample i (never before load(i) has been called), step(b, v)
// runs band b on one sample. Value is a sample of one channel or a set of lanes.
template <int Bands, class Value, class Load, class Store, class Step>
inline void runSkewed(int n, Load load, Store store, Step step)
{
    Value carry[Bands] = {};  // carry[b]: band b's latest output
    // Inlined also where it checks: called out of line, it would hold the running values in
    // memory through the whole block.
    const auto stepAt = [&](int j, auto checked) __attribute__((always_inline))
    {
        // From the last band down, so each band reads what the one before gave in the last step.
#pragma GCC unroll 3
        for (int b = Bands - 1; b >= 0; --b)
        {
            const int i = j - b;
            if constexpr (decltype(checked)::value)
            {
                if (i < 0 || i >= n)
                {
                    continue;
                }
            }
            carry[b] = step(b, b == 0 ? load(i) : carry[b - 1]);
            if (b == Bands - 1)
            {
                store(i, carry[b]);
            }
        }
    };
    int j = 0;
    for (; j < Bands - 1 && j < n + Bands - 1; ++j)
    {
        stepAt(j, std::true_type{});
    }
    for (; j < n; ++j)
    {
        stepAt(j, std::false_type{});
    }
    for (; j < n + Bands - 1; ++j)
    {
        stepAt(j, std::true_type{});
    }
}
