#pragma once
// Where this user's own settings live, as the desktop's base directory rules say.
#include <QString>
#include <filesystem>

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::filesystem::path UserConfigHome();
// The program's per-user settings (the preview's window, zoom and panels, the folders
// its file dialogs last used): one INI file under UserConfigHome()/vitalstep, apart from
// the suite's shared settings files, which the program must not write.
QString UserSettingsFile();
