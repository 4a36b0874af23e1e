#pragma once

#include <new>

namespace mirrow
{
// Allocates a table of `channels` rows of `length` zeroed elements into *buffers. The caller owns
// the table and the rows and gives them back with releaseChannelBuffers. A negative count raises
// std::bad_alloc; on any failure nothing stays allocated and *buffers is left as it was.
template <typename T>
void allocateChannelBuffers(T*** buffers, int channels, int length)
{
    if (channels < 0 || length < 0)
        throw std::bad_alloc();
    T** table = new T*[channels]();
    int allocated = 0;
    try
    {
        for (; allocated < channels; ++allocated)
            table[allocated] = new T[length]();
    }
    catch (...)
    {
        for (int k = 0; k < allocated; ++k)
            delete[] table[k];
        delete[] table;
        throw;
    }
    *buffers = table;
}

// Releases every row of a table from allocateChannelBuffers, then the table; null is accepted.
template <typename T>
void releaseChannelBuffers(T** buffers, int channels) noexcept
{
    if (buffers == nullptr)
        return;
    for (int k = 0; k < channels; ++k)
        delete[] buffers[k];
    delete[] buffers;
}
}  // namespace mirrow
