// A message box for tests: records every box shown and answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "papers/message_box.h"

namespace qv::papers::testing {

struct ShownBox {
  std::string caption;
  std::string text;
  Buttons buttons;
  Icon icon;
};

class RecordingMessageBox : public MessageBox {
 public:
  // Answers for Yes/No questions, in order; Yes once they run out.
  std::deque<Answer> answers;
  std::vector<ShownBox> shown;

  Answer show(const std::string& caption, const std::string& text, Buttons buttons, Icon icon) override {
    shown.push_back({caption, text, buttons, icon});
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answers.empty()) return Answer::Yes;
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::string lastText() const { return shown.empty() ? std::string() : shown.back().text; }
};

}  // namespace qv::papers::testing
