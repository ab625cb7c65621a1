#pragma once
// File dialogs that start where the user last went for the same purpose (saving a
// report, opening one, exporting the visits), else in the user's Documents folder, and
// never in the program's working directory.
#include "UserInterface.h"

#include <optional>
#include <string>

// The folder a dialog for purpose starts in.
std::string StartFolder(const std::string& purpose);
// Remembers the folder of fileName for the next dialog of purpose.
void RememberFolder(const std::string& purpose, const std::string& fileName);

// UI().AskSaveFileName / AskOpenFileName, started in StartFolder(purpose); a chosen
// file's folder is remembered.
std::optional<TSaveFileAnswer> AskSaveFileIn(const std::string& purpose, TSaveFileRequest request);
std::optional<std::string> AskOpenFileIn(const std::string& purpose, TOpenFileRequest request);
