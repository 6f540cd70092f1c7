#include "util/files.hh"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaron {
namespace files {

std::string dirName(const std::string &path) {
	const auto slash = path.find_last_of('/');
	if (slash == std::string::npos) return ".";
	if (slash == 0) return "/";
	return path.substr(0, slash);
}

bool makePath(const std::string &path) {
	if (path.empty()) return false;
	struct stat st {};
	if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
	const std::string parent = dirName(path);
	if (parent != path && parent != "." && parent != "/" && !makePath(parent)) return false;
	return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool keepPrivate(const std::string &path) {
	struct stat st {};
	if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
	if ((st.st_mode & 077) == 0) return true;
	return ::chmod(path.c_str(), st.st_mode & 0700) == 0;
}

bool makePrivateFolder(const std::string &path) {
	return makePath(path) && keepPrivate(path);
}

bool makePrivateFile(const std::string &path) {
	if (path.empty() || !makePath(dirName(path))) return false;
	// Created with its mode, never chmod-ed after: no moment where others could open it.
	const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd >= 0) return ::close(fd) == 0;
	return errno == EEXIST && keepPrivate(path);
}

namespace {
// The file a path names once its symbolic links are followed (a missing file included), or "" (errno set).
std::string linkTarget(const std::string &path) {
	std::string target = path;
	// As many links as the system follows itself.
	for (int hops = 0; hops < 40; ++hops) {
		std::string next(PATH_MAX, '\0');
		const ssize_t size = ::readlink(target.c_str(), next.data(), next.size());
		if (size < 0) return errno == EINVAL || errno == ENOENT ? target : "";
		if (static_cast<size_t>(size) == next.size()) {
			errno = ENAMETOOLONG;
			return "";
		}
		next.resize(static_cast<size_t>(size));
		target = next[0] == '/' ? next : dirName(target) + "/" + next;
	}
	errno = ELOOP;
	return "";
}
} // namespace

bool writeAtomically(const std::string &linkOrPath, const std::string &content, mode_t mode) {
	// A link (a dotfile manager keeps the file elsewhere) stays one: its target is the file replaced.
	const std::string path = linkTarget(linkOrPath);
	if (path.empty()) return false;
	struct stat st {};
	// A narrower mode of the file's own is kept; a wider one (a file another program made 0644) is not.
	const mode_t fileMode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & mode) : mode;
	const std::string temporary = path + ".tmp";
	// A copy left by an interrupted save may have another mode and other readers already: it goes, and the new
	// one is created with the mode.
	::unlink(temporary.c_str());
	const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, fileMode);
	if (fd < 0) return false;
	size_t written = 0;
	while (written < content.size()) {
		const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
		if (n < 0) {
			if (errno == EINTR) continue;
			const int saved = errno;
			::close(fd);
			::unlink(temporary.c_str());
			errno = saved;
			return false;
		}
		written += static_cast<size_t>(n);
	}
	if (::fsync(fd) != 0 || ::close(fd) != 0) {
		const int saved = errno;
		::unlink(temporary.c_str());
		errno = saved;
		return false;
	}
	if (::rename(temporary.c_str(), path.c_str()) != 0) {
		const int saved = errno;
		::unlink(temporary.c_str());
		errno = saved;
		return false;
	}
	return true;
}

bool readRegularFile(const std::string &path, size_t maxSize, std::string &content, std::string &error) {
	struct stat st {};
	if (::stat(path.c_str(), &st) != 0) {
		error = std::strerror(errno);
		return false;
	}
	if (!S_ISREG(st.st_mode)) {
		error = "not a regular file";
		return false;
	}
	// Opened without waiting, and checked again: the name may have been given to something else meanwhile.
	const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
	if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
		error = fd < 0 ? std::strerror(errno) : "not a regular file";
		if (fd >= 0) ::close(fd);
		return false;
	}
	// The size is checked before reading and while reading: the file may grow.
	const std::string tooLarge = "larger than " + std::to_string(maxSize) + " bytes";
	if (static_cast<unsigned long long>(st.st_size) > maxSize) error = tooLarge;
	std::string text;
	char buffer[65536];
	while (error.empty()) {
		const ssize_t n = ::read(fd, buffer, sizeof buffer);
		if (n < 0 && errno == EINTR) continue;
		if (n < 0) error = std::strerror(errno);
		if (n <= 0) break;
		text.append(buffer, static_cast<size_t>(n));
		if (text.size() > maxSize) error = tooLarge;
	}
	::close(fd);
	if (!error.empty()) return false;
	content = std::move(text);
	return true;
}

bool readAll(const std::string &path, std::string &content) {
	std::ifstream in(path, std::ios::binary);
	if (!in) return false;
	std::ostringstream buffer;
	buffer << in.rdbuf();
	content = buffer.str();
	return true;
}

std::string reserveFile(const std::string &dir, const std::string &name) {
	if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." || !makePath(dir)) return "";
	const size_t dot = name.find('.', 1);
	const std::string stem = name.substr(0, dot);
	const std::string rest = dot == std::string::npos ? "" : name.substr(dot);
	for (int n = 0; n < 1000; ++n) {
		const std::string path = dir + "/" + (n == 0 ? name : stem + " (" + std::to_string(n) + ")" + rest);
		const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
		if (fd >= 0) {
			::close(fd);
			return path;
		}
		if (errno != EEXIST) return "";
	}
	return "";
}

} // namespace files
} // namespace tessaron
