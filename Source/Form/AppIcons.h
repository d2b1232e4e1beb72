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
};

QIcon Get(Id id);
// Our own drawing alone, without the theme.
QIcon Bundled(Id id);
}  // namespace AppIcons
