// A main frame for tests of the paper windows: an image that may hold objects, and a log of
// what the windows asked the frame to do.
#pragma once

#include <string>
#include <vector>

#include "papers/paper_list_host.h"
#include "papers/paper_tool.h"

namespace qv::papers::testing {

class FakePaperHost : public PaperListHost {
 public:
  explicit FakePaperHost(PaperTool& tool) : tool_(tool) {}
  bool objects = false;
  std::vector<std::string> log;

  bool hasObjects() const override { return objects; }
  void empty() override {
    objects = false;
    log.push_back("empty");
  }
  void makePaperCurrent(int index) override {
    tool_.setCurrentPaper(index);
    log.push_back("current " + std::to_string(index));
  }
  void papersChanged() override { log.push_back("changed"); }

 private:
  PaperTool& tool_;
};

}  // namespace qv::papers::testing
