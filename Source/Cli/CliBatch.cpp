#include "Cli/CliBatch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "Cli/CliText.h"
#include "Cli/Commands.h"
#include "Platform/System/SafeSave.h"
#include "Platform/System/Sha256.h"
#include "Platform/System/WorkerPool.h"

#ifndef TESSIVOX_VERSION_TEXT
#define TESSIVOX_VERSION_TEXT "8.0"
#endif

namespace {

constexpr long long kMaxJobs = 256;

// The options that say how a batch runs, not what each file gives: the
// manifest keeps them apart from the command's settings.
const std::set<std::string> kBatchValueOptions = {"--out-dir", "--files-from", "--jobs",
                                                  "--manifest"};
const std::set<std::string> kBatchFlags = {"-0", "--skip-existing"};

// The message of the file this thread works on, while a batch task runs.
thread_local std::string* batchFailure = nullptr;

// Collects what the task reports through ReportFailure while it runs.
class FailureCapture {
public:
    explicit FailureCapture(std::string& message) { batchFailure = &message; }
    ~FailureCapture() { batchFailure = nullptr; }
    FailureCapture(const FailureCapture&) = delete;
    FailureCapture& operator=(const FailureCapture&) = delete;
};

enum class FileStatus { Pending, Written, Skipped, Failed };

struct BatchFile {
    std::string input;
    std::string output;
    FileStatus status = FileStatus::Pending;
    std::string error;
    // For the manifest.
    uint64_t bytes = 0;
    std::string sha256;
};

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static constexpr char kDigits[] = "0123456789abcdef";
            out += "\\u00";
            out += kDigits[c >> 4];
            out += kDigits[c & 0x0f];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool ReadAll(std::FILE* file, std::string& text) {
    char chunk[1 << 14];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    return std::ferror(file) == 0;
}

// The names of a list: one a line (a carriage return before the line feed
// dropped), or NUL-separated; empty entries are skipped.
void SplitNames(const std::string& text, char separator, std::vector<std::string>& names) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string name = text.substr(start, end - start);
        if (separator == '\n' && !name.empty() && name.back() == '\r') {
            name.pop_back();
        }
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
        start = end + 1;
    }
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool IsExistingFile(const std::string& path) {
    struct stat s;
    return ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

bool IsExistingFolder(const std::string& path) {
    struct stat s;
    return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// Removes what a killed run left of its unfinished outputs: on a
// filesystem without unnamed files a save writes beside each target under
// ".<name>.tessivox-XXXXXX" (see SafeSave), and only a killed save leaves
// one. A resumed batch clears those of its own targets at once.
void RemoveUnfinishedSaves(const std::string& outDir, const std::vector<BatchFile>& files) {
    static constexpr char kMark[] = ".tessivox-";
    constexpr size_t kSuffix = sizeof kMark - 1 + 6;  // the mark and six random characters
    std::set<std::string> targets;
    for (const BatchFile& f : files) {
        targets.insert(std::filesystem::path(f.output).filename().string());
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(outDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 2 + kSuffix || name[0] != '.' ||
            name.compare(name.size() - kSuffix, sizeof kMark - 1, kMark) != 0) {
            continue;
        }
        if (targets.count(name.substr(1, name.size() - 1 - kSuffix)) != 0 &&
            entry.is_regular_file(ec)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

// "12/200 files, 35.1 files/s, 5 s left" on one line of a terminal.
class BatchProgress {
public:
    explicit BatchProgress(size_t total)
        : total(total), shown(::isatty(STDERR_FILENO) == 1), start(Clock::now()) {}

    void Show(size_t done) {
        if (!shown) {
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::string line = "\r" + std::to_string(done) + "/" + std::to_string(total) + " files";
        if (done > 0 && seconds > 0) {
            const double rate = static_cast<double>(done) / seconds;
            line += ", " + OneDecimal(rate) + " files/s, " +
                    std::to_string(
                        static_cast<long long>(static_cast<double>(total - done) / rate + 0.5)) +
                    " s left";
        }
        line += "\033[K";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
    // Clears the line before other text goes to stderr.
    void Clear() {
        if (shown) {
            std::fputs("\r\033[K", stderr);
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    static std::string OneDecimal(double value) {
        const long long tenths = static_cast<long long>(value * 10 + 0.5);
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }

    size_t total;
    bool shown;
    Clock::time_point start;
};

std::string ManifestText(const CliOptions& options, int argc, char** argv, int first,
                         const BatchCommand& command, const std::vector<BatchFile>& files) {
    std::string out =
        "{\n  \"program\": \"tessivox-cli\",\n  \"version\": " + JsonString(TESSIVOX_VERSION_TEXT) +
        ",\n  \"command\": " + JsonString(command.name) + ",\n  \"arguments\": [";
    for (int i = first; i < argc; ++i) {
        out += (i == first ? "" : ", ") + JsonString(argv[i]);
    }
    out += "],\n  \"settings\": {";
    bool any = false;
    for (const std::string& name : options.Given()) {
        if (kBatchValueOptions.count(name) != 0 || kBatchFlags.count(name) != 0) {
            continue;
        }
        out += (any ? ", " : "") + JsonString(name) + ": ";
        out += options.IsFlag(name) ? "true" : JsonString(options.Value(name).value_or(""));
        any = true;
    }
    out += "},\n  \"out_dir\": " + JsonString(options.Value("--out-dir").value_or("")) +
           ",\n  \"inputs\": [";
    static constexpr const char* kStatusNames[] = {"pending", "written", "skipped", "failed"};
    for (size_t i = 0; i < files.size(); ++i) {
        const BatchFile& f = files[i];
        out += i == 0 ? "\n    " : ",\n    ";
        out += "{\"path\": " + JsonString(f.input) + ", \"size\": ";
        out += f.sha256.empty() ? "null" : std::to_string(f.bytes);
        out += ", \"sha256\": " + (f.sha256.empty() ? std::string("null") : JsonString(f.sha256));
        out += ", \"output\": " + JsonString(f.output) + ", \"status\": \"" +
               kStatusNames[static_cast<int>(f.status)] + "\"";
        if (!f.error.empty()) {
            out += ", \"error\": " + JsonString(f.error);
        }
        out += "}";
    }
    return out + "\n  ]\n}\n";
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    std::string reason;
    if (!SafeSave::WriteWholeFile(path, text, reason)) {
        error = FailureText(path, reason);
        return false;
    }
    return true;
}

// Finds two inputs that would write the same output, or an output that
// would replace its own input; false with the message.
bool CheckOutputsDistinct(const std::vector<BatchFile>& files, std::string& error) {
    std::map<std::string, const BatchFile*> byOutput;
    for (const BatchFile& f : files) {
        const auto [it, added] = byOutput.emplace(f.output, &f);
        if (!added) {
            error = it->second->input == f.input
                        ? "\"" + f.input + "\" is given twice"
                        : "\"" + it->second->input + "\" and \"" + f.input +
                              "\" would both write \"" + f.output +
                              "\"; give files of distinct names to one --out-dir";
            return false;
        }
        if (SameFile(f.input, f.output)) {
            error = "the output of \"" + f.input +
                    "\" would replace the input itself; choose another --out-dir";
            return false;
        }
    }
    return true;
}

bool ReadJobs(CliOptions& options, size_t& jobs, std::string& error) {
    std::optional<long long> given;
    if (!options.Number("--jobs", 1, kMaxJobs, given)) {
        error = options.GetErrorText();
        return false;
    }
    jobs = given ? static_cast<size_t>(*given) : WorkerPool::Shared().ThreadCount();
    return true;
}

}  // namespace

void AllowBatchOptions(CliOptions& options) {
    options.Allow(kBatchValueOptions, kBatchFlags);
}

bool WantsBatch(const CliOptions& options) {
    return options.Has("--out-dir") || options.Has("--files-from");
}

std::string FailureText(const std::string& subject, const std::string& reason) {
    if (subject.empty() || reason.rfind(subject, 0) == 0) {
        return reason;
    }
    return subject + ": " + reason;
}

BatchFileTask WriteTextOutput(BatchTextTask task) {
    return [task = std::move(task)](CliOptions& options, const std::string& input,
                                    const std::string& output, std::string& error) {
        std::string text;
        return task(options, input, text, error) && WriteWholeFile(output, text, error);
    };
}

BatchFileTask FromStatus(BatchStatusTask task) {
    return [task = std::move(task)](CliOptions& options, const std::string& input,
                                    const std::string& output,
                                    std::string&) { return task(options, input, output) == 0; };
}

BatchTextTask FromStatusText(BatchStatusTextTask task) {
    return
        [task = std::move(task)](CliOptions& options, const std::string& input, std::string& text,
                                 std::string&) { return task(options, input, text) == 0; };
}

bool CaptureBatchFailure(const std::string& message) {
    if (batchFailure == nullptr) {
        return false;
    }
    if (batchFailure->empty()) {
        *batchFailure = message;
    }
    return true;
}

bool CollectBatchInputs(const CliOptions& options, std::vector<std::string>& inputs,
                        std::string& error, size_t firstFile) {
    const std::vector<std::string>& files = options.Files();
    inputs.assign(files.begin() + static_cast<std::ptrdiff_t>(std::min(firstFile, files.size())),
                  files.end());
    const std::optional<std::string> list = options.Value("--files-from");
    if (!list) {
        if (options.Has("-0")) {
            error = "-0 reads the names of --files-from; give --files-from LIST or -";
            return false;
        }
        return true;
    }
    std::string text;
    if (*list == "-") {
        if (!ReadAll(stdin, text)) {
            error = "cannot read the names of the files from standard input";
            return false;
        }
    } else {
        std::FILE* file = std::fopen(list->c_str(), "rb");
        if (file == nullptr) {
            error = FailureText(*list, "cannot open the list of files");
            return false;
        }
        const bool read = ReadAll(file, text);
        std::fclose(file);
        if (!read) {
            error = FailureText(*list, "cannot read the list of files");
            return false;
        }
    }
    SplitNames(text, options.Has("-0") ? '\0' : '\n', inputs);
    return true;
}

std::string BatchOutputPath(const std::string& outDir, const std::string& input,
                            const std::string& extension) {
    const std::filesystem::path name = std::filesystem::path(input).filename();
    std::string base = name.stem().string();
    const std::string own = name.extension().string();
    if (base.empty()) {
        base = name.string();
    }
    const std::string ext = extension.empty() ? own : "." + extension;
    std::string folder = outDir;
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + base + ext;
}

int RunBatch(CliOptions& options, int argc, char** argv, int first, const BatchCommand& command) {
    std::string error;
    std::vector<std::string> inputs;
    size_t jobs = 1;
    if (!ReadJobs(options, jobs, error) ||
        !CollectBatchInputs(options, inputs, error, command.firstFile)) {
        return ReportFailure(command.name, error);
    }
    const std::optional<std::string> outDir = options.Value("--out-dir");
    if (!outDir || outDir->empty()) {
        return ReportFailure(command.name, "a batch needs --out-dir DIR for its outputs");
    }
    if (inputs.empty()) {
        return ReportFailure(command.name, "no input files");
    }
    std::error_code ec;
    std::filesystem::create_directories(*outDir, ec);
    if (ec || !std::filesystem::is_directory(*outDir)) {
        return ReportFailure(*outDir, "cannot make the output folder");
    }
    std::vector<BatchFile> files(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        files[i].input = inputs[i];
        files[i].output = command.outputIsFolder
                              ? (std::filesystem::path(*outDir) /
                                 std::filesystem::path(inputs[i]).filename().stem())
                                    .string()
                              : BatchOutputPath(*outDir, inputs[i], command.extension);
    }
    if (!CheckOutputsDistinct(files, error)) {
        return ReportFailure(command.name, error);
    }
    const bool skipExisting = options.Has("--skip-existing");
    if (skipExisting) {
        RemoveUnfinishedSaves(*outDir, files);
    }
    const std::optional<std::string> manifest = options.Value("--manifest");

    BatchProgress progress(files.size());
    std::mutex reportMutex;
    std::atomic<size_t> done{0};
    auto runFile = [&](size_t index) {
        BatchFile& f = files[index];
        std::string reason;
        if (manifest && !Sha256::HashFile(f.input, f.sha256, f.bytes, reason)) {
            f.sha256.clear();
        }
        if (skipExisting &&
            (command.outputIsFolder ? IsExistingFolder(f.output) : IsExistingFile(f.output))) {
            f.status = FileStatus::Skipped;
        } else {
            CliOptions own = options;
            std::string reported;
            bool ok = false;
            {
                const FailureCapture capture(reported);
                ok = command.task(own, f.input, f.output, reason);
            }
            f.status = ok ? FileStatus::Written : FileStatus::Failed;
            if (!ok && reason.empty()) {
                reason = reported;
            }
        }
        if (f.status == FileStatus::Failed) {
            f.error = reason.empty() ? "failed" : FailureText(f.input, reason);
            if (!reason.empty()) {
                const std::lock_guard<std::mutex> lock(reportMutex);
                progress.Clear();
                std::fprintf(stderr, "tessivox-cli: %s\n", f.error.c_str());
            }
        }
        ++done;
    };
    // One file a worker at most; a lone file runs on this thread, where its
    // analysis may still spread over the shared pool.
    jobs = std::min(jobs, files.size());
    if (jobs == 1 || command.mainThreadOnly) {
        for (size_t i = 0; i < files.size(); ++i) {
            runFile(i);
            progress.Show(i + 1);
        }
    } else {
        WorkerPool pool(jobs);
        pool.ParallelFor(files.size(), runFile, [&](size_t, size_t) {
            const std::lock_guard<std::mutex> lock(reportMutex);
            progress.Show(done);
            return true;
        });
    }
    progress.Clear();

    size_t written = 0, skipped = 0, failed = 0;
    for (const BatchFile& f : files) {
        written += f.status == FileStatus::Written;
        skipped += f.status == FileStatus::Skipped;
        failed += f.status == FileStatus::Failed;
    }
    bool manifestFailed = false;
    if (manifest &&
        !WriteWholeFile(*manifest, ManifestText(options, argc, argv, first, command, files),
                        error)) {
        ReportFailure("", error);
        manifestFailed = true;
    }
    std::fprintf(stderr, "tessivox-cli: %s: %zu of %zu files written, %zu skipped, %zu failed\n",
                 command.name, written, files.size(), skipped, failed);
    return failed > 0 || manifestFailed ? 1 : 0;
}
