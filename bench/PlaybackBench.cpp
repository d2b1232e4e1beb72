// Playback start-up and speech-rate conversion speed.
//  - from Play to the first buffer handed to the device, for a 10-minute
//    44.1 kHz stereo sound, the copy of the sound included (goal 150 ms);
//  - speech-rate conversion of 48 kHz speech-like sound at 50 % and 200 %
//    speed, as multiples of real time (goal 50x).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Engine/Audio/AudioPlayer.h"
#include "Engine/Convert/PicolaConvert.h"
#include "Engine/Convert/SoundConvertExecuter.h"
#include "Engine/Stream/SoundMemoryStream.h"
#include "Platform/Audio/TestAudio.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// A voice of slowly gliding pitch, so the period search has work to do.
void FillVoice(int16_t* x, size_t frames, uint16_t channels, uint32_t rate) {
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double f0 = 120 + 40 * std::sin(2 * M_PI * 0.3 * static_cast<double>(i) / rate);
        phase += f0 / rate;
        phase -= std::floor(phase);
        const auto v = static_cast<int16_t>(9000 * std::exp(-phase * 5) * std::cos(phase * 30));
        for (uint16_t c = 0; c < channels; ++c)
            x[i * channels + c] = v;
    }
}

}  // namespace

int main() {
    {
        const SoundFormat format = WorkingFormat(2, 44100);
        SoundMemoryStream document(format);
        const uint32_t frames = 44100 * 600;
        document.SetLength(frames);
        FillVoice(reinterpret_cast<int16_t*>(document.GetBuffer()), frames, 2, 44100);
        TestAudioSystem system;
        AudioPlayer player(AudioOutDevice(system, -1, kDefaultAudioDevice));
        document.Seek(0, 0);
        const auto t = std::chrono::steady_clock::now();
        player.SetSound(document);
        player.Play();
        auto line = system.Line(AudioDirection::Playback, kDefaultAudioDevice);
        while (line->FramesQueued() == 0) {
        }
        const double firstBuffer = Seconds(t);
        player.Stop();
        std::printf("play to first buffer, 10 min 44.1 kHz stereo: %.1f ms (goal <= 150 ms)\n",
                    firstBuffer * 1000);
    }
    const uint32_t rate = 48000;
    const uint32_t frames = rate * 60;
    const SoundFormat mono = WorkingFormat(1, rate);
    std::vector<int16_t> voice(frames);
    FillVoice(voice.data(), frames, 1, rate);
    for (double speedPercent : {50.0, 200.0}) {
        SoundMemoryStream in(voice.data(), frames, mono);
        SoundMemoryStream out(mono);
        PicolaConvert picola;
        picola.SetRatio(100.0 / speedPercent);
        SoundConvertExecuter executer;
        executer.SetConverter(picola);
        executer.SetChunkFrames(rate / 20);  // the player's 0.05 s chunks
        const auto t = std::chrono::steady_clock::now();
        executer.Execute(in, out);
        const double seconds = Seconds(t);
        std::printf(
            "speech rate %3.0f %% at 48 kHz: %.0fx real time (goal >= 50x), %u -> %u frames\n",
            speedPercent, 60.0 / seconds, frames, out.GetLength());
    }
    return 0;
}
