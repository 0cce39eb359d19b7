#pragma once
// The update log file ("updblog.txt" by default): Windows-1251 text, one line
// per call, kept read-only between writes so that nobody edits it by accident.

#include <filesystem>
#include <string>

namespace lx::upd {

class UpdateLog
{
public:
    bool Enabled = true;
    std::filesystem::path FileName;

    // Creates the folder when missing, makes an existing file writable, and
    // when enabled appends the line and makes the file read-only again.
    // Input/output errors throw lx::Error.
    void Write(const std::string &utf8Line) const;

    // Deletes the log file when it exists.
    void Clear() const;
};

} // namespace lx::upd
