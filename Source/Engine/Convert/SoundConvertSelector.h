#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Convert/SoundConvertComponent.h"

// Finds a component converting one format into another: a single component
// when one accepts the pair, otherwise a chain through a working format that
// changes the encoding, then the rate (at the input channel count), then the
// channel count, then the encoding again.
class SoundConvertSelector {
public:
    SoundConvertSelector();

    // A new component converting `in` to `out`, or null; then Reason() says
    // which step has no component.
    std::unique_ptr<SoundConvertComponent> Select(const SoundFormat& in, const SoundFormat& out);
    // One component for the pair, without building a chain, or null.
    std::unique_ptr<SoundConvertComponent> SelectSingle(const SoundFormat& in,
                                                        const SoundFormat& out) const;

    const std::string& Reason() const { return reason; }

    // Where further converters plug in. A codec is tried after the
    // sample-encoding converters and before the channel converter, in the
    // order added; the resampler converts the rate of mono sound and is
    // applied per channel to more channels.
    void AddCodec(const SoundConvertComponent& codec);
    void SetResampler(const SoundConvertComponent& prototype);

private:
    // Tried in order for every pair. The sample-encoding converters come
    // first, then the ADPCM codecs (G.721, IMA), then the
    // channel converter.
    std::vector<std::unique_ptr<SoundConvertComponent>> candidates;
    // The sampling-rate converter for mono; applied per channel otherwise.
    std::unique_ptr<SoundConvertComponent> resampler;
    std::string reason;
};

// A short description of a format for messages, such as
// "mulaw 8-bit 1 ch 8000 Hz".
std::string DescribeFormat(const SoundFormat& format);
