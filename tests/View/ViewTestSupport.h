#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

class Wave;

namespace viewtest {

// The application object widgets and fonts need; created once.
void EnsureApplication();

// Replaces the document's sound by these interleaved samples, in one change
// as an edit makes it.
void SetSamples(Wave& wave, uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples);

// Samples of a sound file as the document reads it (all channels).
std::vector<int16_t> DocumentSamples(Wave& wave, int channel);

// Where tests leave the pictures they draw, for looking at.
std::string ArtefactPath(const std::string& name);

// Rows or columns of an image that hold a pixel of a colour.
bool HasColour(const QImage& image, int x, int top, int bottom, QRgb colour);
int CountColumnsWithColour(const QImage& image, int left, int right, int top, int bottom,
                           QRgb colour);

}  // namespace viewtest
