// The functions of PulseAudio's client library that the sound devices call, loaded when the devices are first
// listed (the settings' audio page, a call, a ringtone, a recording): a start maps neither it nor what it links.
#pragma once

#include <pulse/pulseaudio.h>

#include <string>

#include "util/shared-library.hh"

namespace tessaron {
namespace media {

// clang-format off
#define TESSARON_PULSE_FUNCTIONS(F) \
	F(pa_threaded_mainloop_new) F(pa_threaded_mainloop_free) F(pa_threaded_mainloop_start) \
	F(pa_threaded_mainloop_stop) F(pa_threaded_mainloop_lock) F(pa_threaded_mainloop_unlock) \
	F(pa_threaded_mainloop_wait) F(pa_threaded_mainloop_signal) F(pa_threaded_mainloop_get_api) \
	F(pa_threaded_mainloop_set_name) \
	F(pa_context_new) F(pa_context_unref) F(pa_context_connect) F(pa_context_disconnect) F(pa_context_get_state) \
	F(pa_context_errno) F(pa_context_get_server) F(pa_context_set_state_callback) \
	F(pa_context_set_subscribe_callback) F(pa_context_subscribe) F(pa_context_get_server_info) \
	F(pa_context_get_source_info_list) F(pa_context_get_sink_info_list) \
	F(pa_operation_get_state) F(pa_operation_unref) F(pa_proplist_gets) F(pa_strerror) \
	F(pa_stream_new) F(pa_stream_unref) F(pa_stream_connect_record) F(pa_stream_connect_playback) \
	F(pa_stream_disconnect) F(pa_stream_get_state) F(pa_stream_set_state_callback) F(pa_stream_set_read_callback) \
	F(pa_stream_set_write_callback) F(pa_stream_readable_size) F(pa_stream_peek) F(pa_stream_drop) \
	F(pa_stream_write)
// clang-format on

struct PulseLibrary {
	TESSARON_PULSE_FUNCTIONS(TESSARON_LIBRARY_MEMBER)

	bool resolve(SharedLibrary &library) {
		return TESSARON_PULSE_FUNCTIONS(TESSARON_LIBRARY_RESOLVE) true;
	}
};

// nullptr when PulseAudio's client library cannot be loaded; error then says why.
const PulseLibrary *pulseLibrary(std::string &error);

} // namespace media
} // namespace tessaron
