// The application the widget tests run in (offscreen), with the fonts the tool installs.
#pragma once

class QWidget;

namespace qv::image::testing {
// Grabs the widget into /tmp/NAME.png for a look at it.
void SavePicture(QWidget& widget, const char* name);
}  // namespace qv::image::testing
