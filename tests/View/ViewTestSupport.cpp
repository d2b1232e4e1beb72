#include "View/ViewTestSupport.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <memory>

#include "Engine/Stream/SoundMemoryStream.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"

namespace viewtest {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "view_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        static auto* app = new QApplication(argc, argv);
        (void)app;
    }
}

void SetSamples(Wave& wave, uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    const SoundFormat format = WorkingFormat(channels, rate);
    wave.NewSound(format);
    std::vector<int16_t> copy = samples;
    SoundMemoryStream stream(copy.data(), static_cast<uint32_t>(copy.size() / channels), format);
    wave.BeginUpdate();
    if (!copy.empty()) {
        wave.GetData().InsertFrom(stream, 0, 0);
    }
    wave.EndUpdate();
}

std::vector<int16_t> DocumentSamples(Wave& wave, int channel) {
    std::unique_ptr<SoundStream> stream =
        wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), channel);
    const int perFrame = channel == 0 ? wave.GetWorkingFormat().GetChannels() : 1;
    std::vector<int16_t> samples(size_t{wave.FrameCount()} * perFrame);
    uint32_t done = 0;
    while (stream && done < wave.FrameCount()) {
        int32_t got = 0;
        if (!stream->Read(samples.data() + size_t{done} * perFrame, wave.FrameCount() - done,
                          &got) ||
            got <= 0) {
            break;
        }
        done += static_cast<uint32_t>(got);
    }
    return samples;
}

std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("TESSIVOX_VIEW_ARTEFACTS");
    QString folder =
        dir != nullptr ? QString::fromLocal8Bit(dir) : QDir::tempPath() + "/tessivox-view";
    QDir().mkpath(folder);
    return (folder + "/" + QString::fromStdString(name)).toStdString();
}

bool HasColour(const QImage& image, int x, int top, int bottom, QRgb colour) {
    for (int y = top; y < bottom; ++y) {
        if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
            return true;
        }
    }
    return false;
}

int CountColumnsWithColour(const QImage& image, int left, int right, int top, int bottom,
                           QRgb colour) {
    int count = 0;
    for (int x = left; x < right; ++x) {
        count += HasColour(image, x, top, bottom, colour) ? 1 : 0;
    }
    return count;
}

}  // namespace viewtest

// The font configuration library keeps its caches to the end of the process
// on purpose; in sanitized builds that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
