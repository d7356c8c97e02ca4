#pragma once

#include "app/settings/settings_file.h"

#include <optional>

class QWidget;

namespace Scrivolt {

// Where the author left off, kept in the settings file: the profile in use,
// the main window's place and size and the site list's width. Each problem
// (a damaged file, a profile gone since) is posted as a notice; nothing the
// author has is changed by it.
class WindowSettings
{
public:
    explicit WindowSettings(const QString &path = SettingsFile::defaultPath());

    // Makes the profile in use when the program last ended the current
    // profile again, as the article manager's OK does.
    void restoreProfile();
    // Puts the window where it was; false when nothing was kept (or the
    // place kept is of no use on these screens).
    bool restoreWindow(QWidget *window) const;
    // The list's width (twips) kept, if one was.
    std::optional<int> listWidth() const;

    // Keeps the profile in use now (none, once it is deleted).
    void keepProfile();
    // Keeps the window's place and size and the list's width.
    void keepWindow(const QWidget *window, int listWidth);

private:
    void save();

    SettingsFile m_file;
    bool m_toldUnsaved = false;
};

} // namespace Scrivolt
