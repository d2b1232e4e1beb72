#pragma once

#include <cstdint>
#include <string>

// The test signals of the editor's generate menu: sine, rectangle,
// triangle, sawtooth, pulse and noise, sampled as 16-bit values.
//
// Two pieces of state live for the whole process, as they always have: the
// pulse generator's previous sine value (so a pulse train continues across
// calls) and the seeds of the noise generator, which start at 1, 1, 1 and
// are never reseeded, so every run of the program produces the same noise
// sequence. They are used from the user-interface thread (or one command)
// only; ResetState puts both back to their start, for tests.
namespace SignalGenerator {

enum class Shape : uint8_t { Sine, Rectangular, Triangular, SawWave, Pulse, Noise };

// The generator names the settings and the command line use, compared
// without regard to case: "SINE", "RECTANGULAR", "TRIANGULAR", "SAW WAVE",
// "PULSE"; any other name is noise.
Shape ShapeFromName(const std::string& name);
const char* ShapeName(Shape shape);

// The amplitude of a level in dB of 16-bit full scale: 10^(dB/20), at most
// 32767.
double AmplitudeFromDb(double db);

// Fills count samples j = 0 ... count - 1 of the shape with a period of
// rate / frequency samples; each value is trunc(amplitude w(phase)),
// saturated. The frequency is not used for noise. False, with nothing
// written, for a rate or (except for noise) a frequency that is not
// positive.
bool Generate(Shape shape, double amplitude, double frequencyHz, uint32_t rate, int16_t* samples,
              uint32_t count);

// The Wichmann-Hill generator (Applied Statistics algorithm AS 183): the
// next value, uniform in [0, 1).
double NextUniform();

void ResetState();

}  // namespace SignalGenerator
