# The engine's system libraries, found through pkg-config (Debian 12 packages).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LIBRE REQUIRED IMPORTED_TARGET libre)
pkg_check_modules(LIBREM REQUIRED IMPORTED_TARGET librem)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LDAP REQUIRED IMPORTED_TARGET ldap)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(SPEEXDSP REQUIRED IMPORTED_TARGET speexdsp)
# Sound files made elsewhere (ringtones, hold music): any PCM width or float.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Video: VP8 and H.264.
pkg_check_modules(VPX REQUIRED IMPORTED_TARGET vpx)
pkg_check_modules(OPENH264 REQUIRED IMPORTED_TARGET openh264)
# Video sources: cameras (Video4Linux2, pictures converted by libv4lconvert) and X11 screens (MIT-SHM).
pkg_check_modules(V4L2 REQUIRED IMPORTED_TARGET libv4l2 libv4lconvert)
pkg_check_modules(XSHM REQUIRED IMPORTED_TARGET x11 xext)

option(TESSARON_WITH_PULSE "Audio devices through a PulseAudio server" ON)
if(TESSARON_WITH_PULSE)
	pkg_check_modules(LIBPULSE REQUIRED IMPORTED_TARGET libpulse)
endif()

option(TESSARON_WITH_OPUS "The Opus codec (libopus)" ON)
if(TESSARON_WITH_OPUS)
	pkg_check_modules(OPUS REQUIRED IMPORTED_TARGET opus)
endif()
