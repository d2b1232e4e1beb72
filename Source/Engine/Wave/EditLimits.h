#pragma once

#include <cstdint>

#include "Engine/UiText.h"

// The ranges and messages of the parameters of the editor's process, filter
// and generate commands, shared by their dialogs and by the command line so
// both refuse the same values with the same words. The numbers in the names
// of the texts are their numbers in the message table.
namespace EditLimits {

struct Range {
    double low;
    double high;
    int decimals;
    bool Contains(double value) const { return value >= low && value <= high; }
};

inline constexpr Range kConstant{1.0, 32767.0, 0};  // add and subtract
inline constexpr Range kFactor{0.0, 10.0, 3};       // multiply and divide
inline constexpr Range kPercent{10.0, 100.0, 0};    // normalise
inline constexpr Range kAverageWidth{1.0, 32767.0, 0};
inline constexpr Range kFilterDb{0.01, 100.0, 2};  // ripple and stop-band gain
inline constexpr Range kEmphasis{0.01, 1.0, 2};
inline constexpr Range kPauseMs{1.0, 32767.0, 0};
inline constexpr Range kSignalMs{1.0, 32767.0, 0};
inline constexpr Range kSignalDb{0.01, 90.31, 2};
inline constexpr Range kTaperFactor{0.0, 10.0, 3};
inline constexpr Range kTaperMs{1.0, 32767.0, 0};
inline constexpr Range kResampleCutoff{0.0, 99.0, 0};  // percent
inline constexpr Range kResampleDb{0.01, 100.0, 2};
// Filter and generator frequencies run from this to half the sampling rate.
inline constexpr double kLowestHz = 1.0;
inline constexpr int kHzDecimals = 1;

// The lists the dialogs offer.
inline constexpr const char* kTaperFunctions[] = {"Linear", "Parabola", "Sine", "Sinc"};
inline constexpr const char* kAverageWindows[] = {"HANNING",  "HAMMING",  "RECTANGULAR",
                                                  "BLACKMAN", "BARTLETT", "SINC"};
inline constexpr uint32_t kTargetRates[] = {96000, 48000, 44100, 32000, 24000,
                                            22050, 16000, 12000, 11025, 8000};

inline constexpr const char* k13AddTitle = QT_TRANSLATE_NOOP("EditLimits", "加算");
inline constexpr const char* k14SubtractTitle = QT_TRANSLATE_NOOP("EditLimits", "減算");
inline constexpr const char* k15MultiplyTitle = QT_TRANSLATE_NOOP("EditLimits", "乗算");
inline constexpr const char* k16DivideTitle = QT_TRANSLATE_NOOP("EditLimits", "除算");
inline constexpr const char* k17DivideByZero =
    QT_TRANSLATE_NOOP("EditLimits", "0 で割ることは出来ません。");
inline constexpr const char* k18LowpassTitle =
    QT_TRANSLATE_NOOP("EditLimits", "ローパスフィルター");
inline constexpr const char* k19SameFrequency = QT_TRANSLATE_NOOP(
    "EditLimits",
    "カットオフとエッジに同じ周波数が指定されています。\nカットオフとエッジには、同じ周波数を指定"
    "できません。");
inline constexpr const char* k20HighpassTitle =
    QT_TRANSLATE_NOOP("EditLimits", "ハイパスフィルター");
inline constexpr const char* k21PreEmphasisTitle =
    QT_TRANSLATE_NOOP("EditLimits", "プリエンファシス");
inline constexpr const char* k22DeEmphasisTitle =
    QT_TRANSLATE_NOOP("EditLimits", "ディエンファシス");
inline constexpr const char* k23SineTitle = QT_TRANSLATE_NOOP("EditLimits", "サイン波");
inline constexpr const char* k24RectangleTitle = QT_TRANSLATE_NOOP("EditLimits", "方形波");
inline constexpr const char* k25TriangleTitle = QT_TRANSLATE_NOOP("EditLimits", "三角波");
inline constexpr const char* k26SawTitle = QT_TRANSLATE_NOOP("EditLimits", "ノコギリ波");
inline constexpr const char* k27PulseTitle = QT_TRANSLATE_NOOP("EditLimits", "パルス");
inline constexpr const char* k28NoiseTitle = QT_TRANSLATE_NOOP("EditLimits", "ノイズ");
inline constexpr const char* kFilterFrequencyRange =
    QT_TRANSLATE_NOOP("EditLimits", "１Hz～ナイキスト周波数以下の値を設定してください。");

// Checks a filter's cutoff and edge for a sound of `rate` Hz: each within
// 1 Hz ... rate / 2, and not equal. A cutoff below the edge is swapped with
// it, as the filter dialog has always done. Returns the message to show, or
// null when the pair can be used.
inline const char* CheckFilterEdges(double& cutoffHz, double& edgeHz, uint32_t rate) {
    const double nyquist = rate / 2.0;
    for (const double hz : {cutoffHz, edgeHz}) {
        if (!(hz >= kLowestHz && hz <= nyquist)) {
            return kFilterFrequencyRange;
        }
    }
    if (cutoffHz < edgeHz) {
        const double lower = cutoffHz;
        cutoffHz = edgeHz;
        edgeHz = lower;
    }
    return cutoffHz == edgeHz ? k19SameFrequency : nullptr;
}

}  // namespace EditLimits
