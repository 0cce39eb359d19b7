#pragma once
// The window placement store: size, position and state of each window class,
// kept in the subkey "FORMS\<class name>" of the main key.

#include "common/errors.h"

#include <cstdint>
#include <string>

namespace lx {

// Flags of Restore and Save, a set of four bits.
enum TWinRestorerFlag : std::uint8_t {
    wrDefault = 1,  // use the default flags given at construction
    wrSize = 2,     // "_Width", "_Height"
    wrLocation = 4, // "_Left", "_Top"
    wrState = 8,    // "_WindowState"
};
using TWinRestorerFlags = std::uint8_t;
// What every window of the program passes.
inline constexpr TWinRestorerFlags kWinRestorerAll = wrSize | wrLocation | wrState;

class EWinRestorer : public Error
{
public:
    using Error::Error;
};

// The stored "_WindowState" values.
enum class TWindowState : std::int32_t { Minimized = 1, Normal = 2, Maximized = 3 };

struct TWindowBounds
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TWindowBounds &) const = default;
};

// What the store needs of a window; the Qt adapter is in app/ui/win_restorer_qt.h.
class IPlacedWindow
{
public:
    virtual ~IPlacedWindow() = default;
    virtual std::string ClassName() const = 0;
    virtual TWindowBounds Bounds() const = 0;
    virtual void SetBounds(const TWindowBounds &bounds) = 0; // all four in one step
    virtual TWindowState State() const = 0;
    virtual void SetState(TWindowState state) = 0;
};

class TWinRestorer
{
public:
    // Default flags containing wrDefault throw EWinRestorer.
    explicit TWinRestorer(TWinRestorerFlags defaultFlags = kWinRestorerAll);

    TWinRestorerFlags DefaultFlags() const { return m_defaultFlags; }

    // A registry that cannot be read or written leaves the window as it is
    // (written to standard error); neither call throws a registry error.
    void Restore(IPlacedWindow &window, TWinRestorerFlags flags) const;
    void Save(IPlacedWindow &window, TWinRestorerFlags flags) const;

    // True when a size or a state is stored for the window class (false also
    // when the registry cannot be read).
    bool HasPlacement(const std::string &className) const;

    // "Software\VaskorRF\LANERIX\FORMS\<className>".
    static std::string KeyPathFor(const std::string &className);

private:
    void restore(IPlacedWindow &window, TWinRestorerFlags flags) const;
    void save(IPlacedWindow &window, TWinRestorerFlags flags) const;

    TWinRestorerFlags m_defaultFlags;
};

// The text of EWinRestorer.
extern const char *const kWinRestorerDefaultFlagText;

} // namespace lx
