#pragma once
// The message boxes of the updater library, all titled with its application
// title: error, warning, and a Yes/No question whose icon follows a kind.

#include "common/messages.h"

#include <string>

namespace lx::upd {

void ErrorBox(IMessages &messages, const std::string &text);
void WarningBox(IMessages &messages, const std::string &text);
// kind: 0 question, 1 warning, 2 information, 3 error. True for Yes.
bool QuestionBox(IMessages &messages, const std::string &text, int kind = 0);

} // namespace lx::upd
