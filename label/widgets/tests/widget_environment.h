// The application the widget tests run in (offscreen), with the fonts the tool installs.
#pragma once

class QWidget;

namespace qv::image::testing {
// Grabs the widget into $QV620_SCREENSHOT_DIR/label-editor-NAME.png when that is set.
void SavePicture(QWidget& widget, const char* name);
}  // namespace qv::image::testing
