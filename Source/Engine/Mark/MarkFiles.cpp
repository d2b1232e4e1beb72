#include "Engine/Mark/MarkFiles.h"

#include <filesystem>
#include <memory>

#include "Engine/Mark/CSJTranscriptFile.h"
#include "Engine/Mark/HTKLabelFile.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/TextGridFile.h"
#include "Engine/Mark/TextMarkFile.h"
#include "Engine/Mark/XMKImporter.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

struct KindName {
    MarkFileKind kind;
    const char* name;
    const char* extensions[2];
};

constexpr KindName kKinds[] = {
    {MarkFileKind::XK3, "xk3", {".xk3", nullptr}},
    {MarkFileKind::XK2, "xk2", {".xk2", nullptr}},
    {MarkFileKind::XMK, "xmk", {".xmk", nullptr}},
    {MarkFileKind::TextMarks, "text", {".mrk", ".lbl"}},
    {MarkFileKind::HTKLabels, "htk", {".lab", nullptr}},
    {MarkFileKind::CSJTranscript, "csj", {".trn", nullptr}},
    {MarkFileKind::TextGrid, "textgrid", {".textgrid", nullptr}},
};

std::string UnknownKindText(const std::string& path) {
    return path + ": unknown mark file type (the extension is not one of " +
           KnownMarkFileExtensions() + ")";
}

// The reader of the label files and the older mark files.
std::unique_ptr<MarkImporter> CreateImporter(const std::string& path, MarkFileKind kind,
                                             const MarkFileOptions& options) {
    const LabelTextEncoding encoding{options.readEncoding};
    switch (kind) {
        case MarkFileKind::XK2:
        case MarkFileKind::XMK:
            return std::make_unique<XMKImporter>(path, kind == MarkFileKind::XK2);
        case MarkFileKind::TextMarks:
            return std::make_unique<TextMarkImporter>(path, encoding);
        case MarkFileKind::HTKLabels:
            return std::make_unique<HTKLabelImporter>(path, encoding);
        case MarkFileKind::CSJTranscript:
            return std::make_unique<CSJTranscriptImporter>(path, encoding);
        case MarkFileKind::TextGrid:
            return std::make_unique<TextGridImporter>(path, encoding);
        default:
            return nullptr;
    }
}

// UTF-8 for HTK and TextGrids (the tools of that field read it); CP932 for the formats
// the old releases exchanged.
std::unique_ptr<MarkExporter> CreateExporter(const std::string& path, MarkFileKind kind,
                                             const MarkFileOptions& options) {
    const auto encoding = [&](TextEncoding usual) { return options.writeEncoding.value_or(usual); };
    switch (kind) {
        case MarkFileKind::XK2:
        case MarkFileKind::XMK:
            return std::make_unique<XMKExporter>(path, kind == MarkFileKind::XK2);
        case MarkFileKind::TextMarks:
            return std::make_unique<TextMarkExporter>(path, encoding(TextEncoding::Cp932));
        case MarkFileKind::HTKLabels:
            return std::make_unique<HTKLabelExporter>(path, encoding(TextEncoding::Utf8));
        case MarkFileKind::CSJTranscript:
            return std::make_unique<CSJTranscriptExporter>(path, encoding(TextEncoding::Cp932));
        case MarkFileKind::TextGrid:
            return std::make_unique<TextGridExporter>(path, encoding(TextEncoding::Utf8));
        default:
            return nullptr;
    }
}

}  // namespace

MarkFileKind MarkFileKindOf(const std::string& path) {
    const std::string ext = Lower(std::filesystem::path(path).extension().string());
    for (const KindName& k : kKinds) {
        for (const char* e : k.extensions) {
            if (e != nullptr && ext == e) {
                return k.kind;
            }
        }
    }
    return MarkFileKind::Unknown;
}

MarkFileKind MarkFileKindNamed(const std::string& name) {
    for (const KindName& k : kKinds) {
        if (Lower(name) == k.name) {
            return k.kind;
        }
    }
    return MarkFileKind::Unknown;
}

const char* KnownMarkFileExtensions() {
    return ".xk3, .xk2, .xmk, .mrk, .lbl, .lab, .trn";
}

const char* KnownMarkFileKindNames() {
    return "xk3, xk2, xmk, text, htk, csj";
}

bool MarkFileHoldsRate(MarkFileKind kind) {
    return kind == MarkFileKind::XK3 || kind == MarkFileKind::XK2 || kind == MarkFileKind::XMK;
}

bool MarkFileHoldsTimes(MarkFileKind kind) {
    return kind == MarkFileKind::HTKLabels || kind == MarkFileKind::CSJTranscript ||
           kind == MarkFileKind::TextGrid;
}

std::string FindCompanionMarkFile(const std::string& soundPath) {
    std::filesystem::path exact(soundPath);
    exact.replace_extension(".xk3");
    std::error_code ec;
    if (std::filesystem::is_regular_file(exact, ec)) {
        return exact.string();
    }
    // File names are case-sensitive here, and the old releases wrote "TAKE.XK3".
    const std::filesystem::path folder =
        exact.has_parent_path() ? exact.parent_path() : std::filesystem::path(".");
    const std::string wanted = Lower(exact.filename().string());
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (Lower(entry.path().filename().string()) == wanted && entry.is_regular_file(ec)) {
            return (exact.has_parent_path() ? entry.path() : entry.path().filename()).string();
        }
    }
    return "";
}

bool LoadMarkFile(const std::string& path, MarkFileKind kind, MarkObject& marks,
                  const MarkFileOptions& options, std::string& error,
                  std::vector<std::string>& warnings) {
    if (kind == MarkFileKind::XK3) {
        marks.SetFileName(path);
        const bool ok = marks.LoadXK3();
        error = marks.GetErrorText();
        warnings = marks.GetWarnings();
        return ok;
    }
    std::unique_ptr<MarkImporter> importer = CreateImporter(path, kind, options);
    if (!importer) {
        error = UnknownKindText(path);
        return false;
    }
    const bool ok = importer->Import(marks);
    error = importer->GetErrorText();
    warnings = importer->GetWarnings();
    return ok;
}

bool LoadMarkFile(const std::string& path, MarkObject& marks, std::string& error,
                  std::vector<std::string>& warnings) {
    return LoadMarkFile(path, MarkFileKindOf(path), marks, {}, error, warnings);
}

bool SaveMarkFile(const std::string& path, MarkFileKind kind, MarkObject& marks,
                  const MarkFileOptions& options, std::string& error,
                  std::vector<std::string>& warnings) {
    if (kind == MarkFileKind::XK3) {
        const std::string previous = marks.GetFileName();
        marks.SetFileName(path);
        const bool ok = marks.SaveXK3();
        error = marks.GetErrorText();
        warnings = marks.GetWarnings();
        if (!ok) {
            marks.SetFileName(previous);
        }
        return ok;
    }
    std::unique_ptr<MarkExporter> exporter = CreateExporter(path, kind, options);
    if (!exporter) {
        error = UnknownKindText(path);
        return false;
    }
    const bool ok = exporter->Export(marks);
    error = exporter->GetErrorText();
    warnings = exporter->GetWarnings();
    return ok;
}

bool SaveMarkFile(const std::string& path, MarkObject& marks, std::string& error,
                  std::vector<std::string>& warnings) {
    return SaveMarkFile(path, MarkFileKindOf(path), marks, {}, error, warnings);
}

std::vector<std::string> MarkFileLosses(MarkFileKind kind, const MarkObject& marks) {
    std::vector<std::string> losses;
    if (kind == MarkFileKind::XK3 || kind == MarkFileKind::Unknown) {
        return losses;
    }
    int32_t periods = 0;
    int32_t onChannel = 0;
    int32_t locked = 0;
    int32_t colored = 0;
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& m = *marks.Item(i);
        periods += m.GetLength() > 0 ? 1 : 0;
        onChannel += m.GetChannel() != 0 ? 1 : 0;
        locked += m.IsLocked() ? 1 : 0;
        colored += m.GetColorIndex() != 0 ? 1 : 0;
    }
    const auto add = [&](int32_t count, const std::string& what) {
        if (count > 0) {
            losses.push_back(what + " of " + std::to_string(count) + " mark(s)");
        }
    };
    const bool keepsLengths = kind == MarkFileKind::HTKLabels ||
                              kind == MarkFileKind::CSJTranscript || kind == MarkFileKind::TextGrid;
    const bool keepsChannels = kind == MarkFileKind::XK2 || kind == MarkFileKind::CSJTranscript ||
                               kind == MarkFileKind::TextGrid;
    if (!keepsLengths) {
        add(periods, "lengths");
    }
    if (!keepsChannels) {
        add(onChannel, "channels");
    }
    if (kind != MarkFileKind::XK2) {
        add(locked, "locks");
    }
    if (kind != MarkFileKind::XK2 && kind != MarkFileKind::XMK) {
        add(colored, "colours");
    }
    if (!marks.GetComment().empty() && kind != MarkFileKind::CSJTranscript) {
        losses.push_back("comment");
    }
    return losses;
}
