#include "Engine/Mark/LabelExchange.h"

#include "Engine/Mark/MarkObject.h"

bool LabelImporter::Import(MarkObject& marks) {
    if (marks.GetFormat().GetSamplingRate() == 0) {
        return Fail("the marks have no sampling rate to convert times with");
    }
    LabelTextLines text;
    std::string error;
    if (!ReadLabelTextFile(fileName, encoding, text, error, errorLine)) {
        errorText = error;
        return false;
    }
    encodingName = text.encodingName;
    marks.BeginUpdate();
    marks.ClearMarks();
    marks.GetColorTable().ResetDefaults();
    marks.RaiseAll();
    const bool ok = ReadLines(marks, text.lines);
    marks.EndUpdate();
    return ok;
}

bool LabelExporter::Export(const MarkObject& marks) {
    if (marks.GetFormat().GetSamplingRate() == 0) {
        return Fail("the marks have no sampling rate to convert positions with");
    }
    LabelTextWriter out(encoding);
    if (!WriteLines(marks, out)) {
        return false;
    }
    std::string error;
    if (!out.Save(fileName, error)) {
        errorText = error;
        return false;
    }
    return true;
}
