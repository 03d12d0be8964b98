// One page of the object property sheet: read from the selected object when first shown,
// checked when left or applied, written back by its OK step.
#pragma once

#include <QWidget>

#include <optional>

#include "label/editing/image_view_state.h"
#include "label/image_document.h"
#include "label/properties/colour_palette.h"
#include "label/properties/property_values.h"

namespace qv::papers {
class MessageBox;
}

namespace qv::image {

class ColourButton;

// What the pages of one sheet share: the object, the view it is shown in, the messages and the
// colour handed to and from the colour popup.
struct PropertySheetContext {
  ImageViewState& view;
  int index;
  papers::MessageBox& messages;
  ColourChoice colourChoice;
  CQV620PAPDoc& document() { return view.document(); }
  const ObjectRecord& record() { return view.document().object(index).record; }
};

class PropertyPage : public QWidget {
  Q_OBJECT
 public:
  PropertyPage(int dialogId, const char* title, PropertySheetContext& context, QWidget* parent = nullptr);

  QString title() const { return title_; }
  bool shown() const { return shown_; }
  // The page comes to the front: read the object the first time.
  void activate();
  // Leaving or applying: the data exchange checks of its edits.
  virtual std::optional<Refusal> check() const { return std::nullopt; }
  // The OK step; false keeps the sheet open on this page.
  virtual bool apply() = 0;
  // Shows the refusal's message and puts the focus on its control.
  void refuse(const Refusal& refusal);

 signals:
  void changed();

 protected:
  virtual void initialise() = 0;
  // Opens the colour popup under the button from colour; the new colour when it ended with OK.
  std::optional<std::uint32_t> chooseColour(ColourButton& button, std::uint32_t colour);

  PropertySheetContext& context_;

 private:
  QString title_;
  bool shown_ = false;
};

}  // namespace qv::image
