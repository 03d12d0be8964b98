// ChooseColorW over QColorDialog.
#include "ui/widgets/choose_colour.h"

#include <QColorDialog>
#include <algorithm>

#include "platform/graphics/colour_value.h"
#include "platform/sheets/sheet_messages.h"

namespace qv::ui {
namespace {

// Wraps Qt's colour dialog in a ChooseColorW-style call, copying colours in before it runs and out
// after OK. Qt keeps custom colours in static slots shared by its colour dialogs, so the caller's
// array is loaded into them on each call. A cancel returns before anything is written back.
constexpr int kCustomColours = 16;

}  // namespace

BOOL ChooseColorW(CHOOSECOLORW* choose) {
  if (!choose) return FALSE;
  QColorDialog dialog(qv::sheets::WidgetOf(choose->hwndOwner));
  dialog.setObjectName(kChooseColourName);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (choose->Flags & CC_RGBINIT) dialog.setCurrentColor(graphics::QColorOfValue(choose->rgbResult));
  // The smaller of both counts keeps the loops inside the caller's 16 entries and Qt's own slots.
  const int slotCount = std::min(kCustomColours, QColorDialog::customCount());
  if (choose->lpCustColors)
    for (int i = 0; i < slotCount; ++i) QColorDialog::setCustomColor(i, graphics::QColorOfValue(choose->lpCustColors[i]));
  if (dialog.exec() != QDialog::Accepted) return FALSE;
  choose->rgbResult = graphics::ValueOfQColor(dialog.selectedColor());
  if (choose->lpCustColors)
    for (int i = 0; i < slotCount; ++i) choose->lpCustColors[i] = graphics::ValueOfQColor(QColorDialog::customColor(i));
  return TRUE;
}

}  // namespace qv::ui
