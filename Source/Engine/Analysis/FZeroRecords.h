#pragma once

#include <cstdint>
#include <vector>

// The voicing category of one F0 frame: set by the analysis (voiced or
// unvoiced) and corrected by the user.
enum class FZeroFlag : int8_t {
    Unknown = -1,
    Unvoiced = 0,
    Voiced = 1,
    F0Invisible = 2,  // the F0 cannot be seen in the spectrogram
    OneBand = 3,      // only one harmonic band is visible
};

// True for the codes -1 to 3; files may hold anything.
inline bool IsFZeroFlag(int value) {
    return value >= -1 && value <= 3;
}

// One frame of an F0 track.
struct FZeroRecordType {
    static constexpr float kNoF0 = -1.0f;

    float f0 = kNoF0;  // Hz
    int8_t flag = static_cast<int8_t>(FZeroFlag::Unknown);
    int32_t timeMs = 0;  // frame index x frame shift
};

// One channel's frames.
using FZeroRecords = std::vector<FZeroRecordType>;
