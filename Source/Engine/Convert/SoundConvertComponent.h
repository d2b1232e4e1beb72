#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Stream/SoundFormat.h"

// One step of format conversion: encoding, byte order, channels, rate or
// duration. A component is prepared for a pair of formats and a maximum
// number of input frames per call, then fed buffers of interleaved frames.
//
// Rules every component keeps:
// - Prepare may be called again to start a new run.
// - Convert never receives more frames than the maximum given to Prepare and
//   never produces more than the maximum Prepare returned.
// - Finish delivers, at most the prepared output maximum per call, what the
//   component still holds after the last input. A caller calls it until it
//   yields 0 frames; the run is then over and the next run starts with
//   Prepare.
class SoundConvertComponent {
public:
    SoundConvertComponent() = default;
    SoundConvertComponent(const SoundConvertComponent&) = delete;
    SoundConvertComponent& operator=(const SoundConvertComponent&) = delete;
    virtual ~SoundConvertComponent() = default;

    virtual bool CanConvert(const SoundFormat& in, const SoundFormat& out) const = 0;
    // A new component of the same class and settings; it is prepared again
    // before use.
    virtual std::unique_ptr<SoundConvertComponent> Clone() const = 0;
    virtual bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                         uint32_t& outMaxFrames) = 0;
    virtual bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) = 0;
    virtual bool Finish(void* out, uint32_t& outFrames) = 0;
    // Why the last Prepare returned false, for the user ("24-bit float
    // samples are not supported"); empty where the component cannot say.
    virtual std::string PrepareFailure() const { return {}; }
    // The factor by which the component changes the duration beyond the
    // ratio of the sampling rates.
    virtual long double Ratio() const { return 1.0L; }
};
