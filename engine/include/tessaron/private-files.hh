// Files and folders that may hold secrets (passwords in the configuration, keys, retained ZRTP secrets, the
// message history) are the user's alone: files 0600, folders 0700. Used by the engine for what it writes and by
// the application for its own folders and for the files it makes for the engine.
#pragma once

#include <string>

namespace tessaron {
namespace files {

// Takes every permission of the group and others from an existing file or folder; true when it is missing or
// the user's alone afterwards.
bool keepPrivate(const std::string &path);
// Creates the folder (mode 0700, as its missing parents) or brings an existing one to the user alone; true when
// it exists and is the user's alone afterwards.
bool makePrivateFolder(const std::string &path);
// Creates the file empty with mode 0600, and its folder as makePath() does, or brings an existing one to the user
// alone; true when it exists and is the user's alone afterwards.
bool makePrivateFile(const std::string &path);

} // namespace files
} // namespace tessaron
