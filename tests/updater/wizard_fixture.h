#pragma once
// The stand-alone wizard in a temporary start folder with a registry of its
// own, answering through strict RecordingMessages.

#include "common/messages.h"
#include "offscreen_app.h"
#include "registry/registry.h"
#include "tests/support/test_support.h"
#include "updater/library_settings.h"
#include "updater/ui/update_window.h"
#include "updater/update_engine.h"

#include <QListWidget>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

namespace lx::test {

class WizardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OffscreenApp();
        upd::Flags() = {};
        MakeWizard();
    }

    void TearDown() override
    {
        DropWizard();
        upd::Flags() = {};
    }

    void MakeWizard()
    {
        upd::UpdateEngine::Options o;
        o.messages = &messages;
        o.library.SmtpUrl = "smtp://127.0.0.1:1"; // nobody listens: a failure mail fails at once
        o.library.SupportMailbox = "support@localhost";
        engine = std::make_unique<upd::UpdateEngine>(std::move(o));
        window = std::make_unique<upd::TfrmUpdate>(*engine);
        engine->SetView(window.get());
    }

    void DropWizard()
    {
        if (engine)
            engine->SetView(nullptr);
        window.reset();
        engine.reset();
    }

    static std::unique_ptr<reg::Key> LibraryKey() { return reg::Key::open(upd::kLibraryKey, true); }

    upd::WizardPage Page() const { return window->CurrentPage(); }

    TempDir dir;
    InFolder inDir{dir.path()}; // the wizard's start folder
    PrivateRegistry registry;
    RecordingMessages messages;
    std::unique_ptr<upd::UpdateEngine> engine;
    std::unique_ptr<upd::TfrmUpdate> window;
};

} // namespace lx::test
