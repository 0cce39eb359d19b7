/*
 * Builds the main window's title and status-bar panel texts by plain concatenation, and sizes the
 * database panel from the character count of its text.
 */
#include "app/main_window_text.h"

namespace lx {

std::string MainWindowTitle(const std::string &lpuName, const std::string &fileVersion,
                            bool testMode)
{
    std::string title = "Lanerix  " + lpuName + " версия " + fileVersion;
    if (testMode)
        title += " Тестовый режим";
    return title;
}

std::string DatabasePanelText(const std::string &databasePath, const std::string &dbVersionText)
{
    return "База данных: " + databasePath + "  " + dbVersionText;
}

std::size_t Utf8Length(const std::string &text)
{
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point
    // counts once: a four-letter Cyrillic word is 8 bytes but gives 4.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

int DatabasePanelWidth(const std::string &panelText)
{
    // Code points, not bytes, so Cyrillic text is not sized twice as wide: a 20-character text
    // gives 120 pixels.
    return 6 * static_cast<int>(Utf8Length(panelText));
}

std::string UserPanelText(const std::string &userName)
{
    return "Пользователь: " + userName;
}

} // namespace lx
