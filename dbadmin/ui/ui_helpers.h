#pragma once
// Small pieces the database administration windows share.

#include <QApplication>
#include <QString>

#include <string>

namespace lx::ui::dbadmin_ui {

// The caption of the windows' message boxes.
inline constexpr const char *kCaption = "Внимание";

// The hourglass for the life of the object.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

inline QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace lx::ui::dbadmin_ui
