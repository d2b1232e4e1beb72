#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Mark/MarkObject.h"
#include "Support/TestSupport.h"

namespace marktest {

inline SoundFormat Format(uint16_t channels, uint32_t rate = 16000) {
    return SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, channels, rate, 16);
}

// Counts the notifications of a mark set and keeps the flags of the last.
class Recorder {
public:
    explicit Recorder(MarkObject& marks_) : marks(marks_) {
        marks.AddObserver(CallbackMethod<Recorder, MarkUpdateFlags>(this, &Recorder::OnChange));
    }
    ~Recorder() {
        marks.RemoveObserver(CallbackMethod<Recorder, MarkUpdateFlags>(this, &Recorder::OnChange));
    }
    void OnChange(MarkUpdateFlags& flags) {
        ++count;
        last = flags;
    }
    int count = 0;
    MarkUpdateFlags last;

private:
    MarkObject& marks;
};

// (position, channel) of every mark in sequence order.
inline std::vector<std::pair<uint32_t, int32_t>> Places(const MarkObject& marks) {
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (int32_t i = 0; i < marks.Count(); ++i) {
        out.emplace_back(marks.Item(i)->GetPosition(), marks.Item(i)->GetChannel());
    }
    return out;
}

inline std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

inline bool WriteText(const std::string& path, const std::string& text) {
    return testsupport::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Runs body in a child process whose files may not grow past 4096 bytes, as
// on a full disk; true when body returned true there.
inline bool RunWithSmallFileLimit(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace marktest
