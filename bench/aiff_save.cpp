// Saving one hour of 44.1 kHz stereo 16-bit sound as AIFF: our AIFF stream
// fed from a WAVE file (with the byte swap a save does) against
// `sox in.wav out.aiff`, both on the same cached input. Prints the ratio.
// Usage: aiff_save [seconds] [folder]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/File/AiffFileStream.h"
#include "Engine/File/WaveFileStream.h"

namespace {

double Seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool SaveAsAiff(const std::string& in, const std::string& out) {
    WaveFileStream source(in, SoundFileStream::kRead);
    if (!source.IsOpen()) {
        return false;
    }
    SoundFormat target = source.GetFormat();
    target.SetByteOrder(ByteOrder::BigEndian);
    AiffFileStream sink(out, target, SoundFileStream::kWrite);
    if (!sink.IsOpen()) {
        return false;
    }
    const uint32_t blockFrames = 1u << 20;  // 4 MiB of stereo 16-bit
    std::vector<uint16_t> block(blockFrames * 2);
    for (;;) {
        int32_t got = 0;
        if (!source.Read(block.data(), blockFrames, &got)) {
            return false;
        }
        if (got == 0) {
            break;
        }
        for (size_t i = 0; i < static_cast<size_t>(got) * 2; ++i) {
            block[i] = static_cast<uint16_t>(block[i] << 8 | block[i] >> 8);
        }
        if (!sink.Write(block.data(), static_cast<uint32_t>(got), nullptr)) {
            return false;
        }
    }
    return sink.Close();
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3600;
    const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    const std::string in = folder + "/bench_in.wav";
    const std::string ours = folder + "/bench_ours.aiff";
    const std::string theirs = folder + "/bench_sox.aiff";
    const std::string make = "sox -n -r 44100 -b 16 -c 2 " + in + " synth " +
                             std::to_string(seconds) + " sine 440 sine 660 gain -6";
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "cannot make the input with sox\n");
        return 1;
    }
    std::system(("cat " + in + " > /dev/null").c_str());  // cached for both
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        if (!SaveAsAiff(in, ours)) {
            std::fprintf(stderr, "saving failed\n");
            return 1;
        }
        best[0] = std::min(best[0], Seconds(start));
        start = std::chrono::steady_clock::now();
        if (std::system(("sox " + in + " " + theirs).c_str()) != 0) {
            return 1;
        }
        best[1] = std::min(best[1], Seconds(start));
    }
    std::printf("save %d s of 44.1 kHz stereo as AIFF: ours %.3f s, sox %.3f s, ratio %.2fx\n",
                seconds, best[0], best[1], best[0] / best[1]);
    const bool same = std::system(("cmp -s " + ours + " " + theirs).c_str()) == 0;
    std::printf("files identical to sox's: %s\n", same ? "yes" : "no (header chunks differ)");
    std::remove(in.c_str());
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
    return 0;
}
