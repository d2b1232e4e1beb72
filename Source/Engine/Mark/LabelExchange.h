#pragma once

#include <string>
#include <vector>

#include "Engine/Mark/LabelText.h"
#include "Engine/Mark/MarkImporter.h"

class MarkObject;

// Base of the readers of the text label files: reads the file's lines,
// then replaces the whole set in one bracket (no marks, default colour
// groups) with what the format's ReadLines adds. The bracket is closed on
// every exit; after a failure the set keeps what was read.
class LabelImporter : public MarkImporter {
public:
    LabelImporter(std::string fileName, LabelTextEncoding encoding_)
        : MarkImporter(std::move(fileName)), encoding(encoding_) {}
    bool Import(MarkObject& marks) final;
    // The encoding the file was read in ("UTF-8", "CP932", "UTF-16").
    const std::string& GetEncodingName() const { return encodingName; }

protected:
    // lines[k] is line k + 1 of the file.
    virtual bool ReadLines(MarkObject& marks, const std::vector<std::string>& lines) = 0;
    // Fails at the 1-based line.
    bool FailAt(size_t index, const std::string& what) {
        return Fail("line " + std::to_string(index + 1) + ": " + what,
                    static_cast<int32_t>(index + 1));
    }

private:
    LabelTextEncoding encoding;
    std::string encodingName;
};

// Base of the writers of the text label files: the format's WriteLines
// fills the text, which is written in one encoding through a temporary
// file beside the target.
class LabelExporter : public MarkExporter {
public:
    LabelExporter(std::string fileName, TextEncoding encoding_)
        : MarkExporter(std::move(fileName)), encoding(encoding_) {}
    bool Export(const MarkObject& marks) final;

protected:
    virtual bool WriteLines(const MarkObject& marks, LabelTextWriter& out) = 0;

private:
    TextEncoding encoding;
};
