// The one small interface through which the paper settings tool asks questions and shows
// messages: caption, text, buttons and icon. Widgets show a box; tests and the command line
// answer it themselves.
#pragma once

#include <string>

namespace qv::papers {

enum class Buttons { Ok,
                     YesNo };
enum class Icon { Warning,
                  Information,
                  Question,
                  Stop };
enum class Answer { Ok,
                    Yes,
                    No };

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // caption and text are UTF-8. Every box of the tool is system-modal.
  virtual Answer show(const std::string& caption, const std::string& text, Buttons buttons,
                      Icon icon) = 0;
};

// Shows an OK message with the warning icon, the form every refusal of the tool takes.
inline void Warn(MessageBox& box, const std::string& caption, const std::string& text) {
  box.show(caption, text, Buttons::Ok, Icon::Warning);
}
// Asks a Yes/No question with the warning icon; true for Yes.
inline bool AskYesNo(MessageBox& box, const std::string& caption, const std::string& text) {
  return box.show(caption, text, Buttons::YesNo, Icon::Warning) == Answer::Yes;
}

}  // namespace qv::papers
