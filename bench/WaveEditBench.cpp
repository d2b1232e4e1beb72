// Loading, editing and undoing an hour of 44.1 kHz stereo through the wave
// document, beside sox decoding the same file and a plain memcpy of the
// sound's bytes.
// usage: WaveEditBench [FILE]   (without FILE, an hour of sine is made with sox)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/File/SndFileType.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "Engine/Wave/WaveObject.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    std::filesystem::path made;
    if (argc > 1) {
        path = argv[1];
    } else {
        made = std::filesystem::temp_directory_path() / "tessivox-bench-hour.wav";
        path = made.string();
        const std::string make =
            "sox -n -r 44100 -b 16 -c 2 '" + path + "' synth 3600 sine 220 sine 330 vol 0.5";
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "cannot make the test file with sox\n");
            return 1;
        }
    }
    std::system(("cat '" + path + "' > /dev/null").c_str());

    auto t = std::chrono::steady_clock::now();
    std::system(("sox -D '" + path + "' -t raw - > /dev/null").c_str());
    const double soxSeconds = Seconds(t);

    Wave wave;
    TWaveEditor editor(wave);
    t = std::chrono::steady_clock::now();
    {
        auto guard = editor.SuspendUndo();
        if (!wave.OpenFile(path, FileTypeIdFromPath(path), SoundFormat(), false)) {
            std::fprintf(stderr, "%s\n", wave.GetErrorText().c_str());
            return 1;
        }
    }
    const double loadSeconds = Seconds(t);

    const size_t bytes = size_t{wave.FrameCount()} * wave.GetWorkingFormat().GetBlockAlign();
    // A plain copy into memory never touched, as the first snapshot of a
    // session has to make it (the system supplies zeroed pages as they are
    // first written).
    double freshMemcpySeconds = 0;
    {
        auto* fresh = static_cast<uint8_t*>(std::malloc(bytes));
        const auto* from = static_cast<WaveEditableObject&>(wave.GetData()).Samples();
        t = std::chrono::steady_clock::now();
        std::memcpy(fresh, from, bytes);
        freshMemcpySeconds = Seconds(t);
        // The copy is used, so it is made.
        std::printf("(a byte of the fresh copy: %u)\n", fresh[bytes / 2]);
        std::free(fresh);
    }
    std::vector<uint8_t> copy(bytes);
    const auto* samples = static_cast<WaveEditableObject&>(wave.GetData()).Samples();
    std::memcpy(copy.data(), samples, bytes);  // first touch of the pages
    t = std::chrono::steady_clock::now();
    std::memcpy(copy.data(), samples, bytes);
    const double memcpySeconds = Seconds(t);

    // One edit: delete a second in the middle; the snapshot is taken first.
    wave.SelectionScope().SetStart(wave.FrameCount() / 2);
    wave.SelectionScope().SetLength(44100);
    t = std::chrono::steady_clock::now();
    editor.Delete();
    const double firstEditSeconds = Seconds(t);
    t = std::chrono::steady_clock::now();
    editor.Undo();
    const double undoSeconds = Seconds(t);
    // A second edit, of the last frame only, so that its time is the
    // snapshot's copy into the block the first edit left.
    wave.SelectionScope().SetStart(wave.FrameCount() - 1);
    wave.SelectionScope().SetLength(1);
    t = std::chrono::steady_clock::now();
    editor.Delete();
    const double secondEditSeconds = Seconds(t);

    std::printf("sound: %u frames, %.1f MB\n", wave.FrameCount() + 44100, bytes / 1e6);
    std::printf(
        "load through the document  %8.3f s   sox decode %8.3f s   ratio %.2f (goal <= 1.0)\n",
        loadSeconds, soxSeconds, loadSeconds / soxSeconds);
    std::printf(
        "first edit (snapshot into a new block, and the edit) %8.3f s   memcpy into new memory "
        "%8.3f s   ratio %.2f\n",
        firstEditSeconds, freshMemcpySeconds, firstEditSeconds / freshMemcpySeconds);
    std::printf(
        "one-frame edit: snapshot in the kept block %8.3f s   ratio to memcpy %.2f (goal <= "
        "1.1)\n",
        secondEditSeconds, secondEditSeconds / memcpySeconds);
    std::printf("undo                       %8.3f ms  (goal <= 10 ms)\n", undoSeconds * 1000);
    if (!made.empty()) {
        std::filesystem::remove(made);
    }
    return 0;
}
