#include "FileLauncher.h"

#include <QDesktopServices>
#include <QUrl>

bool TFileLauncher::Open(const QString &FilePath) noexcept
{
    try {
        // Takes both web addresses and absolute file paths.
        const QUrl url = QUrl::fromUserInput(FilePath);
        return url.isValid() && QDesktopServices::openUrl(url);
    } catch (...) {
        return false;
    }
}
