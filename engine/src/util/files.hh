// Small file-system helpers of the engine.
#pragma once

#include <string>
#include <sys/types.h>

#include <tessaron/private-files.hh>

namespace tessaron {
namespace files {

std::string dirName(const std::string &path);
// Creates the folder and its parents, those it makes with mode 0700; true when it exists afterwards.
bool makePath(const std::string &path);
// Writes "<path>.tmp" in the same folder, syncs it and renames it over path: readers see either the old
// or the new content, never a part. The file gets the given mode, or keeps its own where that grants less. A
// symbolic link is followed: the file it leads to is replaced, and the link kept.
bool writeAtomically(const std::string &path, const std::string &content, mode_t mode);
bool readAll(const std::string &path, std::string &content);
// Reads a regular file of at most maxSize bytes; a device, pipe or socket is not even opened. On failure,
// error says why ("No such file or directory", "not a regular file", "larger than <maxSize> bytes").
bool readRegularFile(const std::string &path, size_t maxSize, std::string &content, std::string &error);
// Creates, empty and only for us, a new file named `name` in dir (made when missing), or "<stem> (<n>).<rest>"
// when that name is taken (n from 1 to 999, stem up to the first "." of the name); its path, or "" when none
// could be made. name must hold no folder part.
std::string reserveFile(const std::string &dir, const std::string &name);

} // namespace files
} // namespace tessaron
