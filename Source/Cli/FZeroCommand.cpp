#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Cli/CliAnalysis.h"
#include "Cli/CliBatch.h"
#include "Cli/CliOptions.h"
#include "Cli/CliSound.h"
#include "Cli/Commands.h"
#include "Engine/Analysis/FZeroFile.h"
#include "Engine/Analysis/FZeroPlotObject.h"
#include "Engine/Analysis/TextNumber.h"
#include "Engine/Wave/Wave.h"

namespace {

constexpr const char* kHelp =
    "usage: tessivox-cli f0 IN [--min HZ] [--max HZ] [--shift-ms MS] [--threshold X]\n"
    "                       [--data-level DB] [--from FRAME] [--to FRAME] [--channel 1|2]\n"
    "                       [-o OUT.txt|OUT.xf0] [--json]\n"
    "       tessivox-cli f0 --convert IN.xf0|IN.txt OUT.txt|OUT.xf0 --sound SOUND\n"
    "Analyses F0 as the F0 page does and writes the F0 text file to stdout: one line per\n"
    "frame, the time in ms, the F0 in Hz (0 for unvoiced frames and frames without F0) and\n"
    "the category (1 voiced, 0 unvoiced, 2 F0 not visible, 3 one band only, -1 unknown),\n"
    "tab-separated; or writes OUT as a text or binary F0 file by its extension.\n"
    "Defaults: the search band 85 to 450 Hz, a frame every 10 ms, the voicing threshold\n"
    "0.7, the data level 50 dB of 16-bit samples. FROM and TO (exclusive) are sample\n"
    "frames; frames outside them stay unknown. A stereo sound needs --channel.\n"
    "--convert turns one F0 file into the other; SOUND gives the frame grid.\n";

bool TypeOfPath(const std::string& path, FZeroFileType& type) {
    auto endsWith = [&](const char* ext) {
        const std::string e(ext);
        if (path.size() < e.size()) {
            return false;
        }
        std::string tail = path.substr(path.size() - e.size());
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return tail == e;
    };
    type = endsWith(".xf0")   ? FZeroFileType::Binary
           : endsWith(".txt") ? FZeroFileType::Text
                              : FZeroFileType::None;
    return type != FZeroFileType::None;
}

std::string FormatJson(const FZeroFileContents& contents) {
    std::string out = "[";
    bool firstLine = true;
    const size_t frames = contents.records[0].size();
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < contents.channelCount; ++c) {
            if (i >= contents.records[c].size()) {
                continue;
            }
            const FZeroRecordType& r = contents.records[c][i];
            const bool noValue = r.f0 == FZeroRecordType::kNoF0 ||
                                 r.flag == static_cast<int8_t>(FZeroFlag::Unvoiced);
            out += firstLine ? "\n  " : ",\n  ";
            firstLine = false;
            out += "{\"time_ms\": " + FormatInteger(r.timeMs) +
                   ", \"f0_hz\": " + FormatFixed(noValue ? 0.0 : r.f0, 3) +
                   ", \"flag\": " + FormatInteger(r.flag) + "}";
        }
    }
    return out + "\n]\n";
}

int Convert(CliOptions& options) {
    const auto& files = options.Files();
    const auto soundPath = options.Value("--sound");
    if (files.size() != 2 || !soundPath) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    const std::string& in = files[0];
    const std::string& out = files[1];
    FZeroFileType inType, outType;
    if (!TypeOfPath(out, outType)) {
        return ReportFailure(out, "the output needs the extension .txt or .xf0");
    }
    TypeOfPath(in, inType);
    Wave wave;
    std::string error;
    // Only the sound's grid matters here, so either channel will do.
    if (!OpenAnalysedSound(options, *soundPath, 1, wave, error)) {
        return ReportFailure(*soundPath, error);
    }
    // The file keeps its own frame shift: read it first to set the page's.
    FZeroSoundLayout sound = FZeroSoundLayout::Of(wave);
    FZeroFileContents peek;
    const bool binary = inType == FZeroFileType::Binary;
    const bool read = binary ? ReadFZeroBinary(in, peek, error)
                             : ReadFZeroText(in, sound.samplingRate, sound.frames, peek, error);
    if (!read) {
        return ReportFailure(in, error);
    }
    FZeroPlotObject track;
    track.SetFrameShiftMs(peek.frameShiftMs);
    const bool loaded = binary ? track.LoadBinary(in, sound) : track.LoadText(in, sound);
    if (!loaded) {
        return ReportFailure(in, track.GetErrorText());
    }
    if (!track.Save(out, outType)) {
        return ReportFailure(out, track.GetErrorText());
    }
    return 0;
}

// Analyses one sound: the text the command prints, or (with -o) the F0
// file written. The exit status, with any failure reported.
int FZeroOfFile(CliOptions& options, const std::string& path, std::string& text) {
    FZeroAnalysisSettings settings;
    std::optional<long long> minHz, maxHz, shift, level, from, to, channel;
    if (!options.Number("--min", 1, 2000, minHz) || !options.Number("--max", 1, 2000, maxHz) ||
        !options.Number("--shift-ms", 1, 50, shift) ||
        !options.Number("--data-level", -200, 200, level) ||
        !options.Number("--from", 0, 4294967295LL, from) ||
        !options.Number("--to", 0, 4294967295LL, to) ||
        !options.Number("--channel", 1, 2, channel)) {
        return ReportFailure("f0", options.GetErrorText());
    }
    settings.calcMinHz = static_cast<int32_t>(minHz.value_or(settings.calcMinHz));
    settings.calcMaxHz = static_cast<int32_t>(maxHz.value_or(settings.calcMaxHz));
    settings.plotWidthMs = static_cast<int32_t>(shift.value_or(settings.plotWidthMs));
    settings.dataLevelDb = static_cast<int32_t>(level.value_or(settings.dataLevelDb));
    if (const auto text = options.Value("--threshold")) {
        if (!ParseDecimal(*text, settings.uvThreshold)) {
            return ReportFailure("f0", "--threshold needs a number, not \"" + *text + "\"");
        }
    }
    if (settings.calcMaxHz < settings.calcMinHz) {
        return ReportFailure("f0", "--max must not lie below --min");
    }
    FZeroFileType outType = FZeroFileType::None;
    const auto outPath = options.Value("-o");
    if (outPath && !TypeOfPath(*outPath, outType)) {
        return ReportFailure(*outPath, "the output needs the extension .txt or .xf0");
    }
    Wave wave;
    std::string error;
    Scope range;
    if (!OpenAnalysedSound(options, path, channel, wave, error) ||
        !AnalysedRange(from, to, wave.FrameCount(), range, error)) {
        return ReportFailure(path, error);
    }
    FZeroPlotObject track;
    float largest = 0.0f;
    const FZeroRunStatus status = track.AnalyzeAll(wave, settings, range, nullptr, largest);
    if (status != FZeroRunStatus::Done) {
        return ReportFailure(path, status == FZeroRunStatus::Failed ? track.GetErrorText()
                                                                    : "the F0 analysis failed");
    }
    if (outPath) {
        if (!track.Save(*outPath, outType)) {
            return ReportFailure(*outPath, track.GetErrorText());
        }
        return 0;
    }
    // The track of the channel analysed, as the text file holds a mono one.
    FZeroFileContents contents;
    contents.channelCount = 1;
    contents.frameShiftMs = static_cast<uint16_t>(settings.plotWidthMs);
    contents.records[0] = track.ActiveRecords();
    text = options.Has("--json") ? FormatJson(contents) : FormatFZeroText(contents);
    return 0;
}

}  // namespace

int RunFZeroCommand(int argc, char** argv, int first) {
    std::set<std::string> valueOptions = InputValueOptions();
    valueOptions.insert({"--min", "--max", "--shift-ms", "--threshold", "--data-level", "--from",
                         "--to", "--channel", "-o", "--sound"});
    CliOptions options(valueOptions, {"--json", "--convert"});
    AllowBatchOptions(options);
    if (const int status = ParseCommand(options, argc, argv, first, "f0", kHelp, 1, 2);
        status >= 0) {
        return status;
    }
    if (options.Has("--convert")) {
        return Convert(options);
    }
    if (WantsBatch(options)) {
        if (options.Has("-o")) {
            return ReportFailure("f0", "give -o or --out-dir, not both");
        }
        BatchCommand batch;
        batch.name = "f0";
        batch.extension = options.Has("--json") ? "json" : "txt";
        batch.task = WriteTextOutput(FromStatusText(FZeroOfFile));
        return RunBatch(options, argc, argv, first, batch);
    }
    if (options.Files().size() != 1) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    std::string text;
    if (const int status = FZeroOfFile(options, options.Files().front(), text); status != 0) {
        return status;
    }
    return WriteToStdout(text) ? 0 : ReportFailure("f0", "cannot write the output");
}
