#pragma once

#include <memory>

class QApplication;

// The GUI application the drawing commands need for fonts and widgets, on
// the offscreen platform: images are drawn without a window and without any
// display. Null when the process already has one (a batch makes one for all
// its files).
//
// Without a desktop session (cron, SSH, a cluster node) the user's runtime
// folder is not set. Nothing here needs it, but the GUI layer looks into it
// while it starts (for a sandbox marker), and would warn on every run and
// make a fallback folder; it is shown an empty private one instead, which
// goes again once the application stands.
std::unique_ptr<QApplication> OffscreenApplication();
