// The window placement store over a recording window.

#include "app/ini_values.h"
#include "app/win_restorer.h"
#include "registry/registry.h"
#include "tests/settings/settings_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>

using lx::EWinRestorer;
using lx::TIniValues;
using lx::TWindowBounds;
using lx::TWindowState;
using lx::TWinRestorer;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// A window with no widget behind it. It records each SetBounds and SetState call as text, in call
// order, so tests can check which setters Restore used and in what sequence. Its current bounds
// and state are public fields.
class RecordingWindow : public lx::IPlacedWindow
{
public:
    RecordingWindow(std::string className, TWindowBounds bounds,
                    TWindowState state = TWindowState::Normal)
        : bounds(bounds), state(state), m_className(std::move(className))
    {}

    std::string ClassName() const override { return m_className; }
    TWindowBounds Bounds() const override { return bounds; }
    void SetBounds(const TWindowBounds &b) override
    {
        bounds = b;
        // Each bounds call is recorded as "bounds left,top,width,height", so a whole sequence of
        // calls compares as a list of strings.
        calls.push_back("bounds " + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
                        std::to_string(b.width) + "," + std::to_string(b.height));
    }
    TWindowState State() const override { return state; }
    void SetState(TWindowState s) override
    {
        state = s;
        // The state is recorded as the integer value of the enum, so strings such as "state 3" in
        // the tests rely on those values.
        calls.push_back("state " + std::to_string(static_cast<int>(s)));
    }

    TWindowBounds bounds;
    TWindowState state;
    std::vector<std::string> calls;

private:
    std::string m_className;
};

// Writes placement values straight into the registry, without Save, so Restore can be tested on
// chosen, partial or odd values.
class WinRestorer : public lx::test::RegistryFileTest
{
protected:
    // Stores a placement for class name; a negative number leaves the value out.
    void store(const std::string &className, int left, int top, int width, int height, int state)
    {
        TIniValues ini(TWinRestorer::KeyPathFor(className));
        const std::pair<const char *, int> values[] = {{"_Left", left},
                                                       {"_Top", top},
                                                       {"_Width", width},
                                                       {"_Height", height},
                                                       {"_WindowState", state}};
        // A negative number is skipped, which is how tests leave a value out; this helper
        // therefore cannot store a negative coordinate.
        for (const auto &[name, value] : values)
            if (value >= 0)
                ini.WriteInteger(name, value);
    }
};

TEST_F(WinRestorer, DefaultFlagsWithDefaultAreRefused)
{
    const std::string expected =
        "Попытка инициализации параметров с позицией окна по умолчанию  с установленным "
        "элементом [default]. Параметры по умолчанию могут содержать только установленные "
        "элементы -  [size, location, state]. ";
    // All 16 combinations of four flag bits are tried. Any combination containing wrDefault must
    // throw with exactly the expected message; every other combination must come back unchanged
    // from DefaultFlags.
    for (unsigned flags = 0; flags < 16; ++flags) {
        SCOPED_TRACE(flags);
        if (flags & lx::wrDefault) {
            try {
                TWinRestorer r(static_cast<lx::TWinRestorerFlags>(flags));
                ADD_FAILURE() << "accepted";
            } catch (const EWinRestorer &e) {
                EXPECT_EQ(std::string(e.what()), expected);
            }
        } else {
            EXPECT_EQ(TWinRestorer(static_cast<lx::TWinRestorerFlags>(flags)).DefaultFlags(),
                      flags);
        }
    }
    // The three flags are the bits 2, 4 and 8, and kWinRestorerAll is their sum, 14, so it never
    // contains wrDefault.
    EXPECT_EQ(lx::kWinRestorerAll, 14);
    EXPECT_EQ(lx::wrSize, 2);
    EXPECT_EQ(lx::wrLocation, 4);
    EXPECT_EQ(lx::wrState, 8);
}

TEST_F(WinRestorer, PlacementLivesUnderTheFormsKey)
{
    EXPECT_EQ(TWinRestorer::KeyPathFor("TfrmHL"), "Software\\VaskorRF\\LANERIX\\FORMS\\TfrmHL");
    RecordingWindow w("TfrmMKB10", {10, 20, 300, 200}, TWindowState::Maximized);
    // Saving with all flags must write exactly five values under the class's key and nothing else.
    TWinRestorer().Save(w, lx::kWinRestorerAll);

    auto key = lx::reg::Key::open("Software\\VaskorRF\\LANERIX\\FORMS\\TfrmMKB10", false);
    ASSERT_NE(key, nullptr);
    EXPECT_THAT(key->valueNames(),
                UnorderedElementsAre("_Left", "_Top", "_Width", "_Height", "_WindowState"));
    EXPECT_EQ(key->readInteger("_Left"), 10);
    EXPECT_EQ(key->readInteger("_Top"), 20);
    EXPECT_EQ(key->readInteger("_Width"), 300);
    EXPECT_EQ(key->readInteger("_Height"), 200);
    // Maximized is stored as 3.
    EXPECT_EQ(key->readInteger("_WindowState"), 3);
}

TEST_F(WinRestorer, SaveWritesTheStateNumbers)
{
    const std::pair<TWindowState, int> cases[] = {
        {TWindowState::Minimized, 1}, {TWindowState::Normal, 2}, {TWindowState::Maximized, 3}};
    for (const auto &[state, stored] : cases) {
        RecordingWindow w("TfrmState", {1, 2, 3, 4}, state);
        TWinRestorer().Save(w, lx::wrState);
        // The fallback 0 matches none of the expected numbers, so a value left unwritten fails the
        // check.
        EXPECT_EQ(TIniValues(TWinRestorer::KeyPathFor("TfrmState")).ReadInteger("_WindowState", 0),
                  stored);
    }
}

TEST_F(WinRestorer, RestoreAppliesTheStateBeforeTheBounds)
{
    store("TfrmMainLPU", 11, 22, 640, 480, 3);
    RecordingWindow w("TfrmMainLPU", {0, 0, 100, 100});
    TWinRestorer().Restore(w, lx::kWinRestorerAll);
    // The state is applied first and the bounds second, so the stored bounds are the last thing
    // set on the window.
    EXPECT_THAT(w.calls, ElementsAre("state 3", "bounds 11,22,640,480"));
}

TEST_F(WinRestorer, UnknownStateLeavesTheStateButAppliesTheBounds)
{
    struct Case
    {
        int stored; // -1: missing
        std::vector<std::string> calls;
    };
    // Only 1, 2 and 3 lead to a SetState call. For 0, 4, 7 or a missing value there is no state
    // call, but the bounds are still applied in every case.
    const Case cases[] = {
        {0, {"bounds 5,6,700,500"}},
        {7, {"bounds 5,6,700,500"}},
        {4, {"bounds 5,6,700,500"}},
        {-1, {"bounds 5,6,700,500"}},
        {1, {"state 1", "bounds 5,6,700,500"}},
        {2, {"state 2", "bounds 5,6,700,500"}},
        {3, {"state 3", "bounds 5,6,700,500"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // The key is deleted before every round because store leaves _WindowState out for -1;
        // without this, the previous round's value would still be read.
        lx::reg::Registry::currentUser()->deleteKey(TWinRestorer::KeyPathFor("TfrmHL"));
        store("TfrmHL", 5, 6, 700, 500, c.stored);
        // The window starts maximised, so for the refused numbers its recorded calls must hold no
        // state change.
        RecordingWindow w("TfrmHL", {0, 0, 10, 10}, TWindowState::Maximized);
        TWinRestorer().Restore(w, lx::kWinRestorerAll);
        EXPECT_EQ(w.calls, c.calls);
    }
}

TEST_F(WinRestorer, FlagsChooseWhatIsRestored)
{
    // The stored state 1 (minimised) differs from the window's default Normal, so the effect of
    // wrState can be seen on its own.
    store("TfrmFlags", 50, 60, 800, 600, 1);
    const TWindowBounds current{1, 2, 3, 4};
    struct Case
    {
        lx::TWinRestorerFlags flags;
        TWindowBounds bounds;
        TWindowState state;
    };
    // wrSize takes only width and height, wrLocation only left and top, and wrState only the
    // state. With 0 nothing stored is applied.
    const Case cases[] = {
        {0, {1, 2, 3, 4}, TWindowState::Normal},
        {lx::wrSize, {1, 2, 800, 600}, TWindowState::Normal},
        {lx::wrLocation, {50, 60, 3, 4}, TWindowState::Normal},
        {lx::wrState, {1, 2, 3, 4}, TWindowState::Minimized},
        {lx::kWinRestorerAll, {50, 60, 800, 600}, TWindowState::Minimized},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.flags));
        RecordingWindow w("TfrmFlags", current);
        TWinRestorer().Restore(w, c.flags);
        EXPECT_EQ(w.bounds, c.bounds);
        EXPECT_EQ(w.state, c.state);
        // rfind("bounds", 0) == 0 is a prefix test. For every case, 0 included, the bounds must be
        // applied in one final SetBounds call.
        EXPECT_EQ(w.calls.back().rfind("bounds", 0), 0u) << "bounds are set in one step, last";
    }
}

TEST_F(WinRestorer, MissingValuesKeepTheWindowsOwn)
{
    // Left, height and state are left out, so Restore takes top 70 and width 900 from the store
    // and keeps the window's own left 1 and height 4.
    store("TfrmPart", -1, 70, 900, -1, -1);
    RecordingWindow w("TfrmPart", {1, 2, 3, 4});
    TWinRestorer().Restore(w, lx::kWinRestorerAll);
    EXPECT_EQ(w.bounds, (TWindowBounds{1, 70, 900, 4}));

    // Nothing stored at all: the designed bounds and state stay.
    RecordingWindow fresh("TfrmNeverSaved", {100, 100, 400, 300}, TWindowState::Normal);
    // A class never saved has no stored values, so Restore must leave both bounds and state as
    // designed.
    TWinRestorer().Restore(fresh, lx::kWinRestorerAll);
    EXPECT_EQ(fresh.bounds, (TWindowBounds{100, 100, 400, 300}));
    EXPECT_EQ(fresh.state, TWindowState::Normal);
}

TEST_F(WinRestorer, DefaultFlagTakesTheConstructionDefaults)
{
    store("TfrmDef", 50, 60, 800, 600, 3);
    // This restorer's construction defaults are wrSize only.
    TWinRestorer sizeOnly(lx::wrSize);
    RecordingWindow w("TfrmDef", {1, 2, 3, 4});
    // wrDefault in the call replaces the other flags with the construction defaults, so wrLocation
    // and wrState are ignored. Only the size 800 by 600 is applied, and the stored state 3 is not.
    sizeOnly.Restore(w, lx::wrDefault | lx::wrLocation | lx::wrState);
    EXPECT_EQ(w.bounds, (TWindowBounds{1, 2, 800, 600}));
    EXPECT_EQ(w.state, TWindowState::Normal);

    RecordingWindow other("TfrmDefSave", {7, 8, 9, 10});
    // The same holds for Save: wrDefault | wrSize with a wrLocation default writes only _Left and
    // _Top.
    TWinRestorer(lx::wrLocation).Save(other, lx::wrDefault | lx::wrSize);
    EXPECT_THAT(lx::reg::Key::open(TWinRestorer::KeyPathFor("TfrmDefSave"))->valueNames(),
                UnorderedElementsAre("_Left", "_Top"));
}

TEST_F(WinRestorer, SaveWritesOnlyTheFlaggedValues)
{
    const std::pair<lx::TWinRestorerFlags, std::vector<std::string>> cases[] = {
        {lx::wrSize, {"_Width", "_Height"}},
        {lx::wrLocation, {"_Left", "_Top"}},
        {lx::wrState, {"_WindowState"}},
        {0, {}},
    };
    for (const auto &[flags, names] : cases) {
        SCOPED_TRACE(int(flags));
        // Each case uses its own class name, so values written by an earlier case cannot appear in
        // this case's key.
        const std::string cls = "TfrmOnly" + std::to_string(flags);
        RecordingWindow w(cls, {1, 2, 3, 4});
        TWinRestorer().Save(w, flags);
        auto written = lx::reg::Key::open(TWinRestorer::KeyPathFor(cls))->valueNames();
        // The order of valueNames is not relied on; both lists are sorted before they are
        // compared.
        std::sort(written.begin(), written.end());
        auto expected = names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(written, expected);
    }
}

TEST_F(WinRestorer, EachClassKeepsItsOwnPlacement)
{
    // Two classes saved one after the other must not overwrite each other's values.
    RecordingWindow a("T_ReferenceKlProf", {1, 1, 500, 400});
    RecordingWindow b("T_ReferenceInshrds", {2, 2, 600, 300}, TWindowState::Minimized);
    TWinRestorer().Save(a, lx::kWinRestorerAll);
    TWinRestorer().Save(b, lx::kWinRestorerAll);

    RecordingWindow a2("T_ReferenceKlProf", {0, 0, 0, 0});
    RecordingWindow b2("T_ReferenceInshrds", {0, 0, 0, 0});
    TWinRestorer().Restore(a2, lx::kWinRestorerAll);
    TWinRestorer().Restore(b2, lx::kWinRestorerAll);
    EXPECT_EQ(a2.bounds, a.bounds);
    // a was built with the default Normal state, and that state is what comes back.
    EXPECT_EQ(a2.state, TWindowState::Normal);
    EXPECT_EQ(b2.bounds, b.bounds);
    EXPECT_EQ(b2.state, TWindowState::Minimized);
}

// Placement is read and written inside window events: a setting of the wrong
// type gives the designed bounds, and a damaged file neither stops the window
// nor gets written over.
TEST_F(WinRestorer, WrongTypesAndDamagedFilesLeaveTheWindowAsDesigned)
{
    const TWindowBounds designed{10, 20, 300, 200};
    {
        // Every value is written as a string rather than an integer, to see how Restore treats the
        // wrong type.
        TIniValues ini(TWinRestorer::KeyPathFor("TfrmWrong"));
        ini.WriteString("_Width", "wide");
        ini.WriteString("_Height", "250");
        ini.WriteString("_WindowState", "maximised");
        ini.WriteString("_Left", "");
    }
    RecordingWindow wrong("TfrmWrong", designed);
    TWinRestorer().Restore(wrong, lx::kWinRestorerAll);
    // Only _Height is applied, because its text "250" reads as a number. "wide", an empty string
    // and "maximised" leave the designed width, left and state in place.
    EXPECT_EQ(wrong.bounds, (TWindowBounds{10, 20, 300, 250}));
    EXPECT_EQ(wrong.state, TWindowState::Normal);

    // This text replaces the whole registry file. Restore and Save must not throw on it and must
    // leave both the window and the file unchanged.
    const std::string damaged = "key \"Software\"\n  binary \"x\" = 00\n";
    writeFileText(damaged);
    RecordingWindow window("TfrmDamaged", designed, TWindowState::Maximized);
    EXPECT_NO_THROW(TWinRestorer().Restore(window, lx::kWinRestorerAll));
    EXPECT_EQ(window.bounds, designed);
    EXPECT_EQ(window.state, TWindowState::Maximized);
    EXPECT_NO_THROW(TWinRestorer().Save(window, lx::kWinRestorerAll));
    // Save must not write over the damaged file, so its text stays exactly as written.
    EXPECT_EQ(fileText(), damaged);
}

} // namespace
