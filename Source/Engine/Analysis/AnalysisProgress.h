#pragma once

#include <cstdint>
#include <string>

// The progress display a long analysis shows while it runs: a caption and a
// bar from 0 to a maximum. The editor implements it over the main window's
// progress display; Update returns false once the user pressed Esc, and the
// analysis then stops.
class AnalysisProgress {
public:
    virtual ~AnalysisProgress() = default;
    virtual void Show(const std::string& caption, uint64_t maximum) = 0;
    virtual bool Update(uint64_t position) = 0;
    virtual void Hide() = 0;
};
