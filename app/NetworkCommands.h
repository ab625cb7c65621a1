#pragma once
// The commands that bring a lost data directory back: mounting its mount point again,
// listing the network's file servers, and mounting a chosen server's share there. Each
// is a command template in the engine configuration, so that a site can put in its own;
// the defaults below serve where none is set, and a template set to empty text runs
// nothing.
//
// A template is split into arguments at blanks (double quotes keep blanks inside one
// argument) before its placeholders are filled in, so a server name or a path is only
// ever part of one argument and is never read by a shell.
#include "platform/CommandRunner.h"

#include <string>
#include <utility>
#include <vector>

inline constexpr const char* RemountCommandSetting = "\\VITALSTEP\\COMMANDS\\;REMOUNT";
inline constexpr const char* ServerListCommandSetting = "\\VITALSTEP\\COMMANDS\\;SERVER LIST";
inline constexpr const char* ServerMountCommandSetting = "\\VITALSTEP\\COMMANDS\\;SERVER MOUNT";

// {MOUNTPOINT}: the mount point that holds the data directory.
inline constexpr const char* DefaultRemountCommand = "mount {MOUNTPOINT}";
// Writes one line per server, "\\NAME" and its remark, to standard output.
inline constexpr const char* DefaultServerListCommand = "smbtree -N -S";
// {SERVER}: the chosen server's name without its leading backslashes.
inline constexpr const char* DefaultServerMountCommand = "mount -t cifs //{SERVER}/c {MOUNTPOINT}";

using TPlaceholders = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> ExpandCommandTemplate(const std::string& commandTemplate,
                                               const TPlaceholders& values);

TCommand RemountCommand(const std::string& mountPoint);
// The listing goes to listingFile.
TCommand ServerListCommand(const std::string& listingFile);
// server as listed ("\\NAME"); its leading backslashes are dropped.
TCommand ServerMountCommand(const std::string& server, const std::string& mountPoint);
