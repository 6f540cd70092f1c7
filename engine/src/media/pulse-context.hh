// The core's connection to a PulseAudio server: a threaded main loop and a context. Lists the sources
// (monitors skipped) and sinks, and reports every change of them. Null when no server answers or the client
// library cannot be loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct pa_context;
struct pa_threaded_mainloop;

namespace tessaron {
namespace media {

struct PulseLibrary;

class PulseContext {
public:
	struct Device {
		bool source = false;
		std::string name;
		std::string description;
		bool isDefault = false;
		// PulseAudio card index, or UINT32_MAX for a device of no card.
		uint32_t card = UINT32_MAX;
		std::string formFactor;
		std::string bus;
	};

	// Null when no server answers. onChange is called in PulseAudio's thread, for every change of the
	// devices and when the server goes away.
	static std::shared_ptr<PulseContext> connect(std::function<void()> onChange);
	~PulseContext();
	PulseContext(const PulseContext &) = delete;
	PulseContext &operator=(const PulseContext &) = delete;

	// Sources then sinks, in the server's order; empty once the server went away.
	std::vector<Device> listDevices();
	bool connected() const;
	// Stops the change reports (the core is going away; streams may still use the context).
	void clearChangeHandler();

	// The client library's functions, for the streams on this connection.
	const PulseLibrary &api() const {
		return *mApi;
	}
	pa_threaded_mainloop *loop() const {
		return mLoop;
	}
	pa_context *context() const {
		return mContext;
	}

private:
	explicit PulseContext(const PulseLibrary &api) : mApi(&api) {}
	static void onContextState(pa_context *context, void *userData);

	const PulseLibrary *mApi;
	pa_threaded_mainloop *mLoop = nullptr;
	pa_context *mContext = nullptr;
	std::function<void()> mOnChange;
};

} // namespace media
} // namespace tessaron
