#pragma once

#include <cstdint>
#include <memory>
#include <string>

class SoundStream;

// What the wave view needs of a sound player: play one stream on an output
// device, stop, and tell how far it got. The application gives the view an
// adapter over the audio layer's player; tests give it a player with a clock
// they drive.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Starts playing the stream (the document's working format for one or
    // all channels) on the named device, the default one for an empty name.
    // The player runs at 1 / speedRatio of real time. False when it could
    // not start; it then holds no stream.
    virtual bool Start(std::unique_ptr<SoundStream> stream, const std::string& deviceName,
                       double speedRatio) = 0;
    // Stops and releases the stream; returns when no thread reads it any
    // more.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Changes the speed of a running playback at once; false when the
    // player cannot.
    virtual bool ChangeSpeedRatio(double) { return false; }
    // Frames of the stream heard so far.
    virtual uint32_t PlayedFrames() const = 0;
    // Why the last Start failed, for the error box; empty when it did not.
    virtual std::string LastError() const { return {}; }
};
