#include "Engine/Mark/MarkFiles.h"

#include <filesystem>

#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/XMKImporter.h"

namespace {

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return ext;
}

std::string UnknownKindText(const std::string& path) {
    return path + ": unknown mark file type (the extension is not one of " +
           KnownMarkFileExtensions() + ")";
}

}  // namespace

MarkFileKind MarkFileKindOf(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".xk3") {
        return MarkFileKind::XK3;
    }
    if (ext == ".xk2") {
        return MarkFileKind::XK2;
    }
    if (ext == ".xmk") {
        return MarkFileKind::XMK;
    }
    return MarkFileKind::Unknown;
}

const char* KnownMarkFileExtensions() {
    return ".xk3, .xk2, .xmk";
}

bool LoadMarkFile(const std::string& path, MarkObject& marks, std::string& error,
                  std::vector<std::string>& warnings) {
    const MarkFileKind kind = MarkFileKindOf(path);
    if (kind == MarkFileKind::XK3) {
        marks.SetFileName(path);
        const bool ok = marks.LoadXK3();
        error = marks.GetErrorText();
        warnings = marks.GetWarnings();
        return ok;
    }
    if (kind == MarkFileKind::XK2 || kind == MarkFileKind::XMK) {
        XMKImporter importer(path, kind == MarkFileKind::XK2);
        const bool ok = importer.Import(marks);
        error = importer.GetErrorText();
        warnings = importer.GetWarnings();
        return ok;
    }
    error = UnknownKindText(path);
    return false;
}

bool SaveMarkFile(const std::string& path, MarkObject& marks, std::string& error,
                  std::vector<std::string>& warnings) {
    const MarkFileKind kind = MarkFileKindOf(path);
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
    if (kind == MarkFileKind::XK2 || kind == MarkFileKind::XMK) {
        XMKExporter exporter(path, kind == MarkFileKind::XK2);
        const bool ok = exporter.Export(marks);
        error = exporter.GetErrorText();
        warnings = exporter.GetWarnings();
        return ok;
    }
    error = UnknownKindText(path);
    return false;
}

std::vector<std::string> MarkFileLosses(MarkFileKind kind, const MarkObject& marks) {
    std::vector<std::string> losses;
    if (kind != MarkFileKind::XK2 && kind != MarkFileKind::XMK) {
        return losses;
    }
    int32_t periods = 0;
    int32_t onChannel = 0;
    int32_t locked = 0;
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem& m = *marks.Item(i);
        periods += m.GetLength() > 0 ? 1 : 0;
        onChannel += m.GetChannel() != 0 ? 1 : 0;
        locked += m.IsLocked() ? 1 : 0;
    }
    const auto add = [&](int32_t count, const std::string& what) {
        if (count > 0) {
            losses.push_back(what + " of " + std::to_string(count) + " mark(s)");
        }
    };
    add(periods, "the lengths");
    if (kind == MarkFileKind::XMK) {
        add(onChannel, "the channels");
        add(locked, "the locks");
    }
    if (!marks.GetComment().empty()) {
        losses.push_back("the comment");
    }
    return losses;
}
