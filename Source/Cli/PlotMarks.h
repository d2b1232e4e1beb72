#pragma once

#include <QImage>
#include <QRect>
#include <string>

#include "Engine/Wave/Scope.h"

class SoundFormat;

// The mark strip of a mark file drawn over a waveform page, as the editor
// shows it: the plot rectangle (rulers included), glyphs at the ruler's
// depth, the channels' marks in their halves. False with the reason when
// the file cannot be read.
bool DrawMarkFileOverPlot(QImage& image, const QRect& plot, int rulerHeight,
                          const SoundFormat& soundFormat, const Scope& display,
                          const std::string& marksPath, std::string& error);
