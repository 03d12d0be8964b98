// ChooseColorW over QColorDialog.
#include "ui/widgets/choose_colour.h"

#include <QColorDialog>
#include <algorithm>

#include "platform/sheets/sheet_messages.h"

namespace qv::ui {
namespace {

QColor FromColourRef(COLORREF colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

COLORREF ToColourRef(const QColor& colour) {
  return static_cast<COLORREF>(colour.red()) | (static_cast<COLORREF>(colour.green()) << 8) |
         (static_cast<COLORREF>(colour.blue()) << 16);
}

constexpr int kCustomColours = 16;

}  // namespace

BOOL ChooseColorW(CHOOSECOLORW* choose) {
  if (!choose) return FALSE;
  QColorDialog dialog(qv::sheets::WidgetOf(choose->hwndOwner));
  dialog.setObjectName(kChooseColourName);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (choose->Flags & CC_RGBINIT) dialog.setCurrentColor(FromColourRef(choose->rgbResult));
  const int slotCount = std::min(kCustomColours, QColorDialog::customCount());
  if (choose->lpCustColors)
    for (int i = 0; i < slotCount; ++i) QColorDialog::setCustomColor(i, FromColourRef(choose->lpCustColors[i]));
  if (dialog.exec() != QDialog::Accepted) return FALSE;
  choose->rgbResult = ToColourRef(dialog.selectedColor());
  if (choose->lpCustColors)
    for (int i = 0; i < slotCount; ++i) choose->lpCustColors[i] = ToColourRef(QColorDialog::customColor(i));
  return TRUE;
}

}  // namespace qv::ui
