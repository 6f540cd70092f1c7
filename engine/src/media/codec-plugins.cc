/*
 * Finds audio codecs in shared libraries, checks the description each one gives and wraps its C
 * callbacks as the engine's encoders and decoders. A scan resolves each candidate to its real
 * path, opens it and passes the handle to judge, which either keeps it with a registry entry or
 * closes it. Lookups search that registry under the same mutex, while the coders call the plug-in
 * directly without locking. Entries are not removed and their libraries stay open, so the
 * description pointers handed out remain usable.
 */
#include "media/codec-plugins.hh"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>

#include "logging/log.hh"
#include "util/strings.hh"

namespace tessaron {
namespace media {

namespace {
namespace fs = std::filesystem;

constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;
constexpr int kShortestFrameMs = 10;
constexpr int kLongestFrameMs = 60;

struct Registry {
	std::mutex mutex;
	std::vector<PluginCodec> codecs;
	// The libraries already judged, by their real path: each is looked at once.
	std::set<std::string> judged;
};

Registry &registry() {
	static Registry instance;
	return instance;
}

// A path that cannot be resolved is returned as given, so it can still serve as a key in judged.
std::string realPath(const std::string &path) {
	std::error_code error;
	const auto real = fs::canonical(path, error);
	return error ? path : real.string();
}

// A mime type x at 48000 Hz gives x/48000/2 for two channels and x/48000 for one. mime_type must
// not be null, which is why judge calls this only once fault has passed the description.
std::string describe(const tessaron_audio_codec_plugin &plugin) {
	return std::string(plugin.mime_type) + "/" + std::to_string(plugin.clock_rate) +
	       (plugin.channels > 1 ? "/" + std::to_string(plugin.channels) : "");
}

// Why the description cannot be used; empty when it can.
std::string fault(const tessaron_audio_codec_plugin &plugin) {
	// Tested first, so a description made for another version is refused before its other fields
	// are read.
	if (plugin.version != TESSARON_AUDIO_CODEC_PLUGIN_VERSION)
		return "made for version " + std::to_string(plugin.version) + " of the plug-in interface, this engine has " +
		       std::to_string(TESSARON_AUDIO_CODEC_PLUGIN_VERSION);
	if (!plugin.mime_type || !*plugin.mime_type) return "no mime type";
	if (plugin.clock_rate < kLowestRate || plugin.clock_rate > kHighestRate) return "a clock rate out of range";
	if (plugin.channels < 1 || plugin.channels > 2) return "a channel count out of range";
	// A frame must be a whole number of samples: 11025 Hz at 20 ms gives 220500, which leaves 500
	// and is refused, while 44100 Hz at 10 ms is exactly 441.
	if (plugin.frame_ms < kShortestFrameMs || plugin.frame_ms > kLongestFrameMs ||
	    plugin.clock_rate * plugin.frame_ms % 1000 != 0)
		return "a frame length out of range";
	// The coders below call these four without a null test, so a missing one has to be stopped
	// here.
	if (!plugin.create || !plugin.encode || !plugin.decode || !plugin.destroy) return "a callback missing";
	return {};
}

// frame_ms is not compared: two plug-ins that differ only there count as the same codec.
bool sameCodec(const tessaron_audio_codec_plugin &a, const tessaron_audio_codec_plugin &b) {
	return strings::equalsNoCase(a.mime_type, b.mime_type) && a.clock_rate == b.clock_rate && a.channels == b.channels;
}

// The library's own registration function, not one it reaches through its dependencies.
tessaron_audio_codec_plugin_register_fn ownSymbol(void *handle, const std::string &path) {
	// dlsym also searches the library's dependencies, so a library merely linked to a plug-in
	// would look like one. dladdr names the file that really holds the symbol; path must already
	// be a real path for the comparison to work.
	void *symbol = dlsym(handle, TESSARON_AUDIO_CODEC_PLUGIN_SYMBOL);
	Dl_info info{};
	if (!symbol || !dladdr(symbol, &info) || !info.dli_fname || realPath(info.dli_fname) != path) return nullptr;
	return reinterpret_cast<tessaron_audio_codec_plugin_register_fn>(symbol);
}

// Looks at one library (registry locked). handle is ours to keep (a registered codec) or to close.
void judge(Registry &reg, void *handle, const std::string &path, bool logRefusal) {
	const auto registerCodec = ownSymbol(handle, path);
	if (!registerCodec) {
		if (logRefusal) log::message("media", path + ": not an audio codec plug-in");
		dlclose(handle);
		return;
	}
	// Runs the library's code with the registry mutex held, so it must not call back into the scan
	// or the lookup: the mutex is not recursive.
	const tessaron_audio_codec_plugin *plugin = registerCodec(TESSARON_AUDIO_CODEC_PLUGIN_VERSION);
	const std::string why = plugin ? fault(*plugin) : "it declined this engine's version";
	if (!why.empty()) {
		log::warning("media", path + ": audio codec plug-in refused: " + why);
		dlclose(handle);
		return;
	}
	// The same address means this library is already registered. The entry's own reference keeps
	// it loaded, so the extra one is dropped.
	const auto known = std::find_if(reg.codecs.begin(), reg.codecs.end(),
	                                [&](const PluginCodec &codec) { return codec.plugin == plugin; });
	if (known != reg.codecs.end()) {
		dlclose(handle);
		return;
	}
	const auto same = std::find_if(reg.codecs.begin(), reg.codecs.end(),
	                               [&](const PluginCodec &codec) { return sameCodec(*codec.plugin, *plugin); });
	if (same != reg.codecs.end()) {
		// Logged before dlclose, since plugin may point into memory that closing the library
		// unmaps.
		log::warning("media", path + ": " + describe(*plugin) + " is already carried by " + same->library);
		dlclose(handle);
		return;
	}
	// Kept loaded for good: coders may use it at any time.
	reg.codecs.push_back({plugin, path});
	log::message("media", path + ": audio codec " + describe(*plugin) + " registered");
}

std::vector<std::string> folderLibraries(const std::string &folder) {
	std::vector<std::string> paths;
	std::error_code error;
	// The error_code overloads report file errors without throwing: a folder that cannot be opened
	// gives an empty list. Only the last extension counts, so a name ending in ".so.1" is passed
	// over.
	for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
		if (it->path().extension() == ".so" && it->is_regular_file(error)) paths.push_back(it->path().string());
	// Directory order is unspecified. Sorting settles which of two libraries with the same codec
	// is judged first and so wins.
	std::sort(paths.begin(), paths.end());
	return paths;
}

std::vector<std::string> processLibraries() {
	std::vector<std::string> names;
	dl_iterate_phdr(
	    [](struct dl_phdr_info *info, size_t, void *data) {
		    // The program itself has no name here, and the kernel's vDSO no file.
		    if (info->dlpi_name && info->dlpi_name[0] == '/')
			    static_cast<std::vector<std::string> *>(data)->push_back(info->dlpi_name);
		    // Zero lets the walk go on; another value would end it.
		    return 0;
	    },
	    &names);
	return names;
}

// A coder state made by a plug-in, freed with the coder, and the frames it failed (logged then).
class PluginState {
public:
	PluginState(const tessaron_audio_codec_plugin &plugin, void *state, const char *failure) :
	    plugin(plugin), state(state), mFailure(failure) {}
	~PluginState() {
		plugin.destroy(state);
		if (const auto errors = mErrors.load())
			log::warning("media", describe(plugin) + ": " + mFailure + std::to_string(errors));
	}
	// What a callback wrote when it stayed within capacity; else the frame counts as failed: 0.
	size_t checked(int written, size_t capacity) {
		// With a capacity of 960, a result of 960 passes, while 961 and -1 are both counted as
		// errors.
		if (written >= 0 && static_cast<size_t>(written) <= capacity) return static_cast<size_t>(written);
		mErrors.fetch_add(1, std::memory_order_relaxed);
		return 0;
	}

	// Only a reference: the description must outlive the coder, as a registered one does.
	const tessaron_audio_codec_plugin &plugin;
	void *const state;

private:
	const char *const mFailure;
	std::atomic<uint32_t> mErrors{0};
};

class PluginEncoder : public AudioEncoder {
public:
	PluginEncoder(const tessaron_audio_codec_plugin &plugin, void *state) :
	    mCoder(plugin, state, "frames the plug-in could not encode, dropped: ") {}
	int sampleRate() const override {
		return mCoder.plugin.clock_rate;
	}
	int frameMs() const override {
		return mCoder.plugin.frame_ms;
	}
	size_t encode(const int16_t *samples, size_t count, uint8_t *out, size_t capacity) override {
		return mCoder.checked(mCoder.plugin.encode(mCoder.state, samples, count, out, capacity), capacity);
	}

private:
	PluginState mCoder;
};

class PluginDecoder : public AudioDecoder {
public:
	// The concealer is built with the sample count of 60 ms, the longest frame fault accepts: 2880
	// at 48000 Hz.
	PluginDecoder(const tessaron_audio_codec_plugin &plugin, void *state) :
	    mCoder(plugin, state, "frames the plug-in could not decode, concealed: "),
	    mConcealer(static_cast<size_t>(plugin.clock_rate * kLongestFrameMs / 1000)) {}
	int sampleRate() const override {
		return mCoder.plugin.clock_rate;
	}
	size_t decode(const uint8_t *payload, size_t size, int16_t *out, size_t capacity) override {
		const size_t written =
		    mCoder.checked(mCoder.plugin.decode(mCoder.state, payload, size, out, capacity), capacity);
		// A failed frame is kept from the concealer, as out then holds no dependable samples.
		if (written > 0) mConcealer.heard(out, written);
		return written;
	}
	void conceal(const uint8_t *, size_t, int16_t *out, size_t count) override {
		mConcealer.conceal(out, count);
	}

private:
	PluginState mCoder;
	RepeatConcealer mConcealer;
};
} // namespace

std::vector<PluginCodec> scanCodecPlugins(const std::string &folder) {
	Registry &reg = registry();
	std::lock_guard<std::mutex> lock(reg.mutex);
	const auto consider = [&reg](const std::string &name, int flags, bool logRefusal) {
		const std::string path = realPath(name);
		// Recorded before loading is tried, so a library that fails or is refused is not tried
		// again by a later scan. This also skips the folder's libraries when they turn up again in
		// the process list.
		if (!reg.judged.insert(path).second) return;
		// With RTLD_NOLOAD this gives a handle only if the library is already loaded, but still
		// takes a reference, so the dlclose in judge stays balanced.
		void *handle = dlopen(name.c_str(), flags);
		if (!handle) {
			if (logRefusal) log::warning("media", path + ": cannot be loaded: " + dlerror());
			return;
		}
		judge(reg, handle, path, logRefusal);
	};
	if (!folder.empty())
		for (const auto &path : folderLibraries(folder))
			consider(path, RTLD_NOW | RTLD_LOCAL, true);
	// Already loaded (by the application, for one): taken as they are, never loaded again.
	for (const auto &name : processLibraries())
		consider(name, RTLD_LAZY | RTLD_NOLOAD, false);
	// Copied while the lock is held, so the caller can walk the list without it.
	return reg.codecs;
}

const tessaron_audio_codec_plugin *findCodecPlugin(const std::string &mime, int clockRate) {
	Registry &reg = registry();
	std::lock_guard<std::mutex> lock(reg.mutex);
	// Channels are not compared: of two codecs that differ only there, the one registered first is
	// returned.
	for (const auto &codec : reg.codecs)
		if (strings::equalsNoCase(codec.plugin->mime_type, mime) && codec.plugin->clock_rate == clockRate)
			return codec.plugin;
	return nullptr;
}

std::unique_ptr<AudioEncoder> makePluginEncoder(const tessaron_audio_codec_plugin &plugin) {
	void *state = plugin.create(TESSARON_AUDIO_CODEC_ENCODER);
	return state ? std::make_unique<PluginEncoder>(plugin, state) : nullptr;
}

std::unique_ptr<AudioDecoder> makePluginDecoder(const tessaron_audio_codec_plugin &plugin) {
	void *state = plugin.create(TESSARON_AUDIO_CODEC_DECODER);
	return state ? std::make_unique<PluginDecoder>(plugin, state) : nullptr;
}

} // namespace media
} // namespace tessaron
