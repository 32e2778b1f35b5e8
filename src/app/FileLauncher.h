#pragma once

#include <QString>

// Opens a file or a web address with the desktop's default handler.
class TFileLauncher
{
public:
    TFileLauncher() = delete;

    // True when the desktop took the request; false when it refused it or the request could
    // not be made. Never throws.
    static bool Open(const QString &FilePath) noexcept;
};
