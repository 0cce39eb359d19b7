#pragma once
// Texts of the main window: its title and the status-bar panels.

#include <string>

namespace lx {

// "Lanerix  " + institution + " версия " + version, then " Тестовый режим"
// when the program runs in test mode.
std::string MainWindowTitle(const std::string &lpuName, const std::string &fileVersion,
                            bool testMode);

// "База данных: " + path + "  " + version text.
std::string DatabasePanelText(const std::string &databasePath, const std::string &dbVersionText);

// The database panel is six pixels per character of its text.
int DatabasePanelWidth(const std::string &panelText);

// "Пользователь: " + user name.
std::string UserPanelText(const std::string &userName);

// Width of the panel with the number of selected certificate rows.
inline constexpr int kSelectedRowsPanelWidth = 130;

// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(const std::string &text);

} // namespace lx
