// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/model_name.h"

#include "common/text.h"
#include "core/context.h"

namespace veltrano {

namespace {
// Recognises the radio from its ID reply and puts the model's name on the screen. The reply is
// kept in the display state, its code is looked up in a small table, and a match replaces the
// stored name.
struct Model {
  const char* code;
  const char* name;
};
constexpr Model models[] = {
    {"009", "TS-850S "}, {"004", "TS-440S"}, {"001", "TS-940S "}, {"002", "TS-811S"}, {"003", "TS-711S"}};
}  // namespace

void showModelName(Context& cx) {
  DisplayState& d = cx.state.display;
  const std::string& reply = cx.state.replies.replyBuffer;
  std::string code;
  const bool identified = reply.starts_with("ID");
  if (identified) {
    d.idReply = reply;
    // Positions count from 1: "ID009;" gives "009", which selects "TS-850S ".
    code = mid(d.idReply, 3, 3);
    for (const Model& m : models)
      if (code == m.code) d.modelName = m.name;
  }
  cx.locate(10, 49);
  cx.colour(0, 7);
  if (identified && code.starts_with("0")) cx.print(d.modelName);
}

}  // namespace veltrano
