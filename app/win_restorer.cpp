#include "app/win_restorer.h"

#include "app/ini_values.h"
#include "registry/registry.h"

#include <iostream>

namespace lx {

const char *const kWinRestorerDefaultFlagText =
    "Попытка инициализации параметров с позицией окна по умолчанию  с установленным "
    "элементом [default]. Параметры по умолчанию могут содержать только установленные "
    "элементы -  [size, location, state]. ";

TWinRestorer::TWinRestorer(TWinRestorerFlags defaultFlags) : m_defaultFlags(defaultFlags)
{
    if (defaultFlags & wrDefault)
        throw EWinRestorer(kWinRestorerDefaultFlagText);
}

std::string TWinRestorer::KeyPathFor(const std::string &className)
{
    return std::string(kMainKey) + "\\FORMS\\" + className;
}

namespace {

// The placement is a convenience: a registry that cannot be read or written
// (damaged or changed by hand while the program runs) leaves the window as
// it is and never stops it from opening or closing. These calls run inside
// window events, where an exception would end the program.
template <class F> void tolerateRegistryErrors(const char *what, F &&f)
{
    try {
        f();
    } catch (const reg::RegistryError &e) {
        std::cerr << "lanerix: " << what << ": " << e.what() << '\n';
    }
}

} // namespace

void TWinRestorer::Restore(IPlacedWindow &window, TWinRestorerFlags flags) const
{
    tolerateRegistryErrors("положение окна не восстановлено", [&] { restore(window, flags); });
}

void TWinRestorer::Save(IPlacedWindow &window, TWinRestorerFlags flags) const
{
    tolerateRegistryErrors("положение окна не сохранено", [&] { save(window, flags); });
}

bool TWinRestorer::HasPlacement(const std::string &className) const
{
    bool stored = false;
    tolerateRegistryErrors("положение окна не прочитано", [&] {
        const TIniValues ini(KeyPathFor(className));
        stored = ini.ValueExists("_Width") || ini.ValueExists("_WindowState");
    });
    return stored;
}

void TWinRestorer::restore(IPlacedWindow &window, TWinRestorerFlags flags) const
{
    TIniValues ini(KeyPathFor(window.ClassName()));
    if (flags & wrDefault)
        flags = m_defaultFlags;

    if (flags & wrState) {
        switch (ini.ReadInteger("_WindowState", 0)) {
        case 1:
            window.SetState(TWindowState::Minimized);
            break;
        case 2:
            window.SetState(TWindowState::Normal);
            break;
        case 3:
            window.SetState(TWindowState::Maximized);
            break;
        default:
            break; // anything else leaves the state as it is
        }
    }

    TWindowBounds b = window.Bounds();
    if (flags & wrSize) {
        b.width = ini.ReadInteger("_Width", b.width);
        b.height = ini.ReadInteger("_Height", b.height);
    }
    if (flags & wrLocation) {
        b.top = ini.ReadInteger("_Top", b.top);
        b.left = ini.ReadInteger("_Left", b.left);
    }
    window.SetBounds(b);
}

void TWinRestorer::save(IPlacedWindow &window, TWinRestorerFlags flags) const
{
    TIniValues ini(KeyPathFor(window.ClassName()));
    if (flags & wrDefault)
        flags = m_defaultFlags;

    const TWindowBounds b = window.Bounds();
    // One write of the file for the whole placement.
    ini.RegistryKey().registry().transaction([&] {
        if (flags & wrSize) {
            ini.WriteInteger("_Width", b.width);
            ini.WriteInteger("_Height", b.height);
        }
        if (flags & wrLocation) {
            ini.WriteInteger("_Top", b.top);
            ini.WriteInteger("_Left", b.left);
        }
        if (flags & wrState)
            ini.WriteInteger("_WindowState", static_cast<std::int32_t>(window.State()));
    });
}

} // namespace lx
