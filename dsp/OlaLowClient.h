#pragma once

// What OlaLow hands its spectra to. Called on the filter owner's audio thread from inside the
// filter's processing, once per frame, with one channel's spectrum (re[0], im[0], bins 0 .. N/2,
// valid for the call only); must not allocate or block.
class IOlaLowClient
{
public:
    virtual void addPowerSpectrum(float** re, float** im) = 0;

protected:
    ~IOlaLowClient() = default;
};
