// The pictures of the tool's window: application icon, tool-bar buttons and navigation-bar
// items, painted here at their cell sizes with their transparent colours cut out.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace bar_pictures {

inline constexpr QSize kStandardCell{16, 15};   // tool-bar resource 128
inline constexpr QSize kObjectCell{24, 24};     // bitmap resource 146
inline constexpr QSize kLargeItemCell{40, 40};  // bitmap resource 134, grey 0x808080 transparent
inline constexpr QSize kSmallItemCell{16, 16};  // bitmap resource 132, 0x808000 transparent

// Navigation item pictures.
enum Item { kSheets = 0,
            kNotebook = 1,
            kDrawing = 2,
            kPrinter = 3 };

QIcon ApplicationIcon();  // icon 128
// The standard bar's button for a command (New, Open, Save, Cut, Copy, Paste, About).
QPixmap StandardBarPicture(int command);
// The object bar's button for a command (corner marks, image, text, line, rectangle, rounded
// rectangle, ellipse).
QPixmap ObjectBarPicture(int command);
QPixmap NavigationPicture(Item item, bool large);

}  // namespace bar_pictures
