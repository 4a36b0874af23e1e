#pragma once

namespace mirrow
{
// A buffer seen as channels of elements. Implementations answer for the thread that owns them.
class IBuffer
{
public:
    virtual ~IBuffer() = default;

    // data := start of the channel's elements and true, or null and false for a channel that
    // does not exist.
    virtual bool getChannel(int channel, void*& data) = 0;
    virtual bool getNumChannels(int& count) = 0;
};
}  // namespace mirrow
