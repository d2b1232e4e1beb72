#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Engine/Wave/SignalGenerator.h"
#include "Engine/Wave/SignalKernels.h"

class TWaveEditor;
class Wave;

// The operations of the editor's process, filter and generate menus on a
// wave document, shared by the editor window and the command line. Each
// runs inside one update bracket, so the editing front end takes its undo
// snapshot first and a single undo reverts it.

// The sample operations that run through the common frame.
enum class EditOperation : uint8_t {
    FadeIn,
    FadeOut,
    Taper,
    Add,
    Subtract,
    Multiply,
    Divide,
    Reverse,
    Silence,
    Normalize,
    Rectify,
    MovingAverage,
    Lowpass,
    Highpass,
    PreEmphasis,
    DeEmphasis,
};

// The parameters of every operation; each reads the members its dialog
// sets and ignores the rest.
struct EditParams {
    double constant = 0.0;           // add, subtract: whole numbers
    double factor = 1.0;             // multiply, divide, pre- and de-emphasis
    int32_t percent = 100;           // normalise: the peak becomes percent % of 32767
    std::string window = "HAMMING";  // moving average
    uint32_t width = 5;              // moving average, points
    double cutoffHz = 2000.0;        // low-pass and high-pass
    double edgeHz = 1000.0;
    double rippleDb = 3.0;
    double gainDb = 60.0;
    std::string taperFunction = "Sinc";  // taper
    double startFactor = 1.0;
    double endFactor = 1.0;
    double topFactor = 0.5;
    double headMs = 1.0;
    double tailMs = 1.0;
};

// A kernel over the samples of one channel, sample i at samples[i * stride]
// (one channel of interleaved stereo is worked on in place); false leaves
// them unchanged.
using ChannelKernel = std::function<bool(int16_t* samples, uint32_t count, uint32_t stride)>;
// Wraps a kernel that needs its samples side by side: a strided channel is
// gathered into a scratch array first and scattered back after.
ChannelKernel Contiguous(std::function<bool(int16_t* samples, uint32_t count)> kernel);

// The common frame of the sample operations:
// 1. an empty selection selects the whole sound (and stays so);
// 2. one update bracket (the undo snapshot);
// 3. the selection of the active channel, of a mono sound, or of each
//    channel of a stereo sound in turn when both are active, is run through
//    the kernel where it lies in the document's memory (kernels that need a
//    plain array get a scratch copy, see Contiguous), so the samples are
//    not copied out and back.
// False, with the reason in the document's error text, for a read-only
// document (nothing is touched), or when a channel could not be read, run
// or written (the bracket is still closed, the other channel still done).
bool ProcessSelection(Wave& wave, const ChannelKernel& kernel);

// One operation through the common frame, with the document's progress
// observers and cancel for the long ones (filters, moving average).
// Parameters the operation cannot use (a divisor of 0, a filter whose
// cutoff equals its edge or whose design is impossible) are refused before
// the bracket opens, with the message of the dialog, so nothing changes.
bool ApplyEditOperation(Wave& wave, EditOperation operation, const EditParams& params);

// Makes the selection `ms` long (trunc(rate ms / 1000) frames): at a cursor
// that many silent frames are inserted, a shorter selection is padded with
// silence, a longer one loses its first frames.
bool InsertPause(TWaveEditor& editor, double ms);

// Replaces the selection (or inserts at the cursor) a signal of `lengthMs`,
// `amplitudeDb` of 16-bit full scale and `frequencyHz`, in the active
// channel or in both channels of a stereo sound in turn; the selection then
// covers it. Nothing happens (true) when the length comes to no frames.
bool GenerateSignal(TWaveEditor& editor, SignalGenerator::Shape shape, double lengthMs,
                    double amplitudeDb, double frequencyHz);

// Converts the whole sound to `newRate` with the conversion dialog's filter
// (cutoff in percent of the lower Nyquist frequency, pass-band ripple and
// stop-band attenuation in dB), in one undoable change; the displayed range
// and the selection are scaled with it. The converted sound is made before
// anything changes, so an impossible design, a failure or the document's
// cancel leaves the sound as it was; false with the reason.
bool ResampleWave(Wave& wave, uint32_t newRate, double cutoffPercent, double rippleDb,
                  double gainDb);

// The operation's name on the command line ("fade-in", "moving-average",
// ...), and back; false for an unknown name.
const char* EditOperationName(EditOperation operation);
bool EditOperationFromName(const std::string& name, EditOperation& operation);
