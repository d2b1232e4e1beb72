#pragma once

#include <cstdint>

// What the audio objects tell their observers. Observers are called on the
// audio object's own thread and hand any work for the user interface over
// to its thread themselves.
struct AudioCallbackParams {
    enum Event : int32_t {
        Started = 1,     // the playback or recording thread started; value 0
        Ended = 2,       // playback: the device position in frames when it ended;
                         // recording: the frames written in all
        BufferDone = 3,  // playback: frames played so far; recording: frames written so far
        Failed = 4,      // the device or the stream failed; value 0
    };

    int32_t event = 0;
    uint32_t value = 0;
};
