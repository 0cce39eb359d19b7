// Makes every strict RecordingMessages of a test executable fail the running
// test with the text of a question (or passphrase prompt) nobody scripted.
#include "common/messages.h"

#include <gtest/gtest.h>

namespace {

struct FailOnUnexpectedMessages
{
    FailOnUnexpectedMessages()
    {
        lx::setUnexpectedMessageHandler(
            [](const std::string &what) { ADD_FAILURE() << "message stub: " << what; });
    }
};

const FailOnUnexpectedMessages g_install;

} // namespace

// Referenced from the link line so that the linker keeps this file.
extern "C" const int lx_test_strict_messages_anchor = 0;
