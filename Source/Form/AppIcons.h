#pragma once

#include <QIcon>

// The images of the toolbar and menu commands. Standard commands take the
// desktop's icon theme where it has the icon; every image also exists as a
// small drawing of our own, used when the theme lacks it (or there is no
// theme), and drawn sharp at any size.
namespace AppIcons {
enum class Id {
    NewFile,
    OpenFile,
    SaveFile,
    NewMarkFile,
    OpenMarkFile,
    SaveMarkFile,
    PlaySelection,
    PlayAll,
    Stop,
    Record,
    ZoomIn,
    ZoomOut,
    NarrowSpectrogram,
    WideSpectrogram,
    Power,
    F0,
    Formant,
    ShortTimeSpectrum,
    FocusLeft,
    FocusBoth,
    FocusRight,
    SpectrogramExpand,
    SpectrogramCut,
    Document,
    // The program's own icon, and the icons of the file types only
    // Tessivox reads (mark, F0 and formant files).
    Application,
    MarkFileType,
    F0FileType,
    FormantFileType,
};

QIcon Get(Id id);
// Our own drawing alone, without the theme.
QIcon Bundled(Id id);
// The SVG source of our own drawing.
QByteArray Svg(Id id);
}  // namespace AppIcons
