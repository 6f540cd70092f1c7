/*
 * Runs a core on configuration text and checks its audio devices, the choice among them, the
 * settings it stores, echo calibration and the payload types. The file devices get paths in a
 * temporary folder, and a core has to be started before it lists devices. DeviceRecorder collects
 * what listeners are told, and the tests drive iterate() or a wait to receive it. The tests on
 * stored settings let one core write its configuration file and then build another on the same
 * file.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include <tessaron/audio-device.hh>

#include "harness.hh"
#include "media/wav-reader.hh"
#include "test-paths.hh"
#include "tone.hh"

namespace audio_devices_test {

using tessaron::AudioDevice;
using tessaron::Core;
using tessaron::EcCalibratorStatus;
using tessaron::MediaEncryption;

namespace {
std::vector<std::string> ids(const std::list<std::shared_ptr<AudioDevice>> &devices) {
	std::vector<std::string> result;
	for (const auto &device : devices)
		result.push_back(device->getId());
	return result;
}

// Sound section with the two file devices, on files in the core's folder.
std::string fileDevices(const test::TempDir &dir, const std::string &more = "") {
	// The text ends inside [sound], so more must hold further keys of that section, each with its
	// own newline. Only paths are composed here; the calibration test writes in.wav itself because
	// it needs sound to capture.
	return "[sound]\nfile_capture_path=" + dir.file("in.wav") + "\nfile_playback_path=" + dir.file("out.wav") + "\n" +
	       more;
}

// Keeps events in the order they arrive. Devices are held as shared pointers, so the tests compare
// object identity and not just ids.
class DeviceRecorder : public tessaron::CoreListener {
public:
	void onAudioDeviceChanged(const std::shared_ptr<Core> &, const std::shared_ptr<AudioDevice> &device) override {
		changed.push_back(device);
	}
	void onAudioDevicesListUpdated(const std::shared_ptr<Core> &) override {
		++listUpdates;
	}
	void onEcCalibrationResult(const std::shared_ptr<Core> &, EcCalibratorStatus status, int delayMs) override {
		calibration.emplace_back(status, delayMs);
	}
	std::vector<std::shared_ptr<AudioDevice>> changed;
	int listUpdates = 0;
	std::vector<std::pair<EcCalibratorStatus, int>> calibration;
};
} // namespace

TEST(AudioDevices, ListsFileThenNullDevicesWithTheirCapabilities) {
	test::TempDir files;
	test::TestCore core(fileDevices(files));
	EXPECT_TRUE(core->getExtendedAudioDevices().empty()) << "devices are listed once the core runs";
	ASSERT_EQ(core->start(), 0);

	const auto devices = core->getExtendedAudioDevices();
	EXPECT_EQ(ids(devices),
	          (std::vector<std::string>{"file:capture", "file:playback", "null:capture", "null:playback"}));
	for (const auto &device : devices) {
		const bool capture = device->getId().find("capture") != std::string::npos;
		EXPECT_EQ(device->hasCapability(AudioDevice::Capabilities::CapabilityRecord), capture) << device->getId();
		EXPECT_EQ(device->hasCapability(AudioDevice::Capabilities::CapabilityPlay), !capture) << device->getId();
		// Asking for both directions must fail on a device that has just one, so hasCapability()
		// needs each requested capability present, not merely some.
		EXPECT_FALSE(device->hasCapability(AudioDevice::Capabilities::CapabilityAll)) << device->getId();
		const bool file = device->getId().rfind("file:", 0) == 0;
		EXPECT_EQ(device->getDriverName(), file ? "File" : "Null");
		EXPECT_EQ(device->getType(), file ? AudioDevice::Type::File : AudioDevice::Type::Null);
	}
	EXPECT_EQ(devices.front()->getDeviceName(), "in.wav");
	EXPECT_EQ(ids(core->getAudioDevices()), ids(devices)) << "each file and null device is a card of its own";

	// A reload keeps the objects and tells the listeners.
	auto recorder = std::make_shared<DeviceRecorder>();
	core->addListener(recorder);
	core->reloadSoundDevices();
	core->iterate();
	EXPECT_EQ(recorder->listUpdates, 1);
	// Lists of shared pointers compare by address: the devices must be the same objects, so a
	// pointer the application kept stays usable after a reload.
	EXPECT_EQ(core->getExtendedAudioDevices(), devices);
}

TEST(AudioDevices, PulseAudioIsLoadedWhenTheDevicesAreFirstAskedFor) {
	// Reads the process's memory map, which shows shared libraries once they are loaded. The map
	// covers the whole process and not one core, so the false result below needs a process where
	// nothing has loaded libpulse earlier.
	const auto pulseMapped = []() {
		return test::readFile("/proc/self/maps").find("/libpulse.so") != std::string::npos;
	};
	test::TempDir files;
	test::TestCore core(fileDevices(files, "backends=pulse,file,null\n"));
	ASSERT_EQ(core->start(), 0);
	EXPECT_FALSE(pulseMapped()) << "a start that asks for no device does not load PulseAudio's client";

	// With or without a server, the other backends' devices follow PulseAudio's.
	const auto devices = ids(core->getExtendedAudioDevices());
	EXPECT_TRUE(pulseMapped());
	// The number of PulseAudio devices depends on the machine, so only the last four are compared;
	// fewer than four would put end() - 4 out of range.
	ASSERT_GE(devices.size(), 4u);
	EXPECT_EQ(std::vector<std::string>(devices.end() - 4, devices.end()),
	          (std::vector<std::string>{"file:capture", "file:playback", "null:capture", "null:playback"}));
}

TEST(AudioDevices, DefaultDevicesFollowTheConfiguration) {
	struct Case {
		const char *name;
		// Owned as std::string because fileDevices() returns a temporary; a const char * into it
		// would dangle once the row is built.
		std::string sound;
		const char *input;
		const char *output;
	};
	test::TempDir files;
	// A configured id is used if it names a listed device of the right direction. Otherwise the
	// first device of that direction wins, in the order of the backends: pulse:source:gone is not
	// listed and null:playback cannot capture, so both rows fall back to file:capture, while
	// backends=null,file puts null:capture first. Without file paths there are no file devices to
	// prefer.
	const std::vector<Case> cases = {
	    {"file devices first", fileDevices(files), "file:capture", "file:playback"},
	    {"no file paths", "", "null:capture", "null:playback"},
	    {"configured ids", fileDevices(files, "capture_dev_id=null:capture\nplayback_dev_id=null:playback\n"),
	     "null:capture", "null:playback"},
	    {"unknown id falls back", fileDevices(files, "capture_dev_id=pulse:source:gone\n"), "file:capture",
	     "file:playback"},
	    {"id of the wrong direction", fileDevices(files, "capture_dev_id=null:playback\n"), "file:capture",
	     "file:playback"},
	    {"backend preference", fileDevices(files, "backends=null,file\n"), "null:capture", "null:playback"},
	    {"null backend only", fileDevices(files, "backends=null\n"), "null:capture", "null:playback"},
	};
	for (const auto &c : cases) {
		test::TestCore core(c.sound);
		ASSERT_EQ(core->start(), 0) << c.name;
		ASSERT_TRUE(core->getDefaultInputAudioDevice()) << c.name;
		EXPECT_EQ(core->getDefaultInputAudioDevice()->getId(), c.input) << c.name;
		EXPECT_EQ(core->getDefaultOutputAudioDevice()->getId(), c.output) << c.name;
		// Nothing chosen for calls: the defaults are in use.
		EXPECT_EQ(core->getInputAudioDevice(), core->getDefaultInputAudioDevice()) << c.name;
		EXPECT_EQ(core->getOutputAudioDevice(), core->getDefaultOutputAudioDevice()) << c.name;
	}
}

TEST(AudioDevices, ChoosingDevicesNotifiesAndRefusesTheWrongDirection) {
	test::TempDir files;
	test::TestCore core(fileDevices(files));
	ASSERT_EQ(core->start(), 0);
	auto recorder = std::make_shared<DeviceRecorder>();
	core->addListener(recorder);
	const auto devices = core->getExtendedAudioDevices();
	// Returns the objects the core handed out, so the comparisons below test identity. An unknown
	// id gives null.
	const auto find = [&](const std::string &id) {
		for (const auto &device : devices)
			if (device->getId() == id) return device;
		return std::shared_ptr<AudioDevice>();
	};

	core->setInputAudioDevice(find("null:capture"));
	core->setOutputAudioDevice(find("null:playback"));
	// A device of the wrong direction and a null one are both ignored. They come after the valid
	// choices so that the checks show those choices surviving.
	core->setInputAudioDevice(find("file:playback"));
	core->setOutputAudioDevice(nullptr);
	EXPECT_EQ(core->getInputAudioDevice(), find("null:capture"));
	EXPECT_EQ(core->getOutputAudioDevice(), find("null:playback"));
	EXPECT_TRUE(recorder->changed.empty()) << "notified only from iterate()";
	core->iterate();
	// Four setter calls, two notifications: the ignored ones add none, and the order is that of
	// the calls.
	EXPECT_EQ(recorder->changed,
	          (std::vector<std::shared_ptr<AudioDevice>>{find("null:capture"), find("null:playback")}));
	// Choosing for calls leaves the stored defaults alone.
	EXPECT_EQ(core->getDefaultInputAudioDevice(), find("file:capture"));

	core->setDefaultInputAudioDevice(find("null:capture"));
	core->setDefaultOutputAudioDevice(find("null:capture"));
	EXPECT_EQ(core->getDefaultInputAudioDevice(), find("null:capture"));
	EXPECT_EQ(core->getDefaultOutputAudioDevice(), find("file:playback"));

	// One ringing device at a time.
	find("file:playback")->setUseForRinging(true);
	find("null:playback")->setUseForRinging(true);
	EXPECT_FALSE(find("file:playback")->getUseForRinging());
	EXPECT_TRUE(find("null:playback")->getUseForRinging());
	find("file:playback")->setUseForRinging(false);
	EXPECT_TRUE(find("null:playback")->getUseForRinging()) << "clearing another device changes nothing";
	// The role is stored as one id, which is why choosing a device takes it from the one before.
	EXPECT_EQ(core->getConfig()->getString("sound", "ringer_dev_id", ""), "null:playback");
}

TEST(AudioDevices, SettingsSurviveARestart) {
	test::TestCore first;
	ASSERT_EQ(first->start(), 0);
	const auto &core = first.core();
	const auto nullInput = core->getExtendedAudioDevices().front();
	core->setDefaultInputAudioDevice(nullInput);
	core->setRing("/sounds/my ring.wav");
	core->setRingback("/sounds/back.wav");
	core->enableEchoCancellation(false);
	core->enableNoiseSuppression(true);
	core->setMicGainDb(-3.5f);
	core->setPlaybackGainDb(2.25f);
	core->enableIpv6(true);
	core->enableVideoCapture(true);
	core->setVideoDevice("camera 1");
	core->setDefaultConferenceLayout(tessaron::Conference::Layout::ActiveSpeaker);
	EXPECT_EQ(core->setMediaEncryption(MediaEncryption::SRTP), 0);
	core->setMediaEncryptionMandatory(true);
	core->setMaxSizeForAutoDownloadIncomingFiles(1024);
	core->enableCallToneIndications(false);
	core->iterate();
	// The second core reads the same file, so the settings must be on disk by the time stop()
	// returns.
	first->stop();

	auto again = tessaron::Factory::get()->createCore(first.dir().file("tessaronrc"), "", nullptr);
	ASSERT_EQ(again->start(), 0);
	EXPECT_EQ(again->getDefaultInputAudioDevice()->getId(), "null:capture");
	EXPECT_EQ(again->getRing(), "/sounds/my ring.wav");
	EXPECT_EQ(again->getRingback(), "/sounds/back.wav");
	EXPECT_FALSE(again->echoCancellationEnabled());
	EXPECT_TRUE(again->noiseSuppressionEnabled());
	EXPECT_FLOAT_EQ(again->getMicGainDb(), -3.5f);
	EXPECT_FLOAT_EQ(again->getPlaybackGainDb(), 2.25f);
	EXPECT_TRUE(again->ipv6Enabled());
	EXPECT_TRUE(again->videoCaptureEnabled());
	EXPECT_FALSE(again->videoDisplayEnabled());
	// Capture alone is enough for video to count as enabled; display was never switched on.
	EXPECT_TRUE(again->videoEnabled());
	EXPECT_TRUE(again->videoSupported());
	EXPECT_EQ(again->getVideoDevicesList(), std::list<std::string>{"Test pattern"});
	EXPECT_EQ(again->getVideoDevice(), "camera 1");
	EXPECT_EQ(again->getDefaultConferenceLayout(), tessaron::Conference::Layout::ActiveSpeaker);
	EXPECT_EQ(again->getMediaEncryption(), MediaEncryption::SRTP);
	EXPECT_TRUE(again->isMediaEncryptionMandatory());
	EXPECT_EQ(again->getMaxSizeForAutoDownloadIncomingFiles(), 1024);
	EXPECT_FALSE(again->callToneIndicationsEnabled());
	again->stop();
}

TEST(AudioDevices, DefaultsAndTheShippedSounds) {
	test::TestCore core;
	EXPECT_TRUE(core->echoCancellationEnabled());
	EXPECT_FALSE(core->noiseSuppressionEnabled());
	EXPECT_TRUE(core->callToneIndicationsEnabled());
	EXPECT_EQ(core->getMaxSizeForAutoDownloadIncomingFiles(), -1);
	EXPECT_EQ(core->getMediaEncryption(), MediaEncryption::None);
	EXPECT_EQ(core->getEchoCancellationCalibration(), 0);
	EXPECT_FALSE(core->veskX3DhAvailable());
	core->enableVeskX3Dh(true);
	EXPECT_FALSE(core->veskX3DhEnabled()) << "no end-to-end encrypted chat is offered";

	const std::string sounds = tessaron::Factory::get()->getSoundResourcesDir();
	EXPECT_EQ(core->getRing(), sounds + "/ring.wav");
	EXPECT_EQ(core->getRingback(), sounds + "/ringback.wav");
	for (const char *name : {"ring.wav", "ringback.wav", "incoming_chat.wav"}) {
		tessaron::media::WavReader reader;
		std::string error;
		EXPECT_TRUE(reader.open(sounds + "/" + name, error)) << error;
		EXPECT_GT(reader.durationMs(), 100) << name;
	}

	// An installation's sounds are in the share folder the application hands over as the top resources.
	test::TempDir share;
	std::filesystem::create_directories(share.file("sounds/tessaron"));
	tessaron::Factory::get()->setTopResourcesDir(share.path());
	EXPECT_EQ(tessaron::Factory::get()->getSoundResourcesDir(), share.file("sounds/tessaron"));
	// The factory is shared by the whole process, so the folder is cleared again; later tests
	// would otherwise look for sounds in this one's temporary folder.
	tessaron::Factory::get()->setTopResourcesDir("");
}

TEST(AudioDevices, MediaEncryptionRefusesWhatItCannotDo) {
	// DTLS-SRTP needs a certificate: none can be written where a file stands in for the folder.
	test::TestCore core("[storage]\ndtls_certificate_file=/dev/null/dtls-certificate.pem\n");
	ASSERT_EQ(core->start(), 0);
	const std::vector<std::pair<MediaEncryption, bool>> cases = {{MediaEncryption::None, true},
	                                                             {MediaEncryption::SRTP, true},
	                                                             {MediaEncryption::ZRTP, true},
	                                                             {MediaEncryption::DTLS, false}};
	// SRTP is set first because the default is None: a refused DTLS can then be seen to leave a
	// chosen value alone.
	ASSERT_EQ(core->setMediaEncryption(MediaEncryption::SRTP), 0);
	for (const auto &[encryption, supported] : cases) {
		EXPECT_EQ(core->mediaEncryptionSupported(encryption), supported);
		if (supported) continue;
		EXPECT_EQ(core->setMediaEncryption(encryption), -1);
		EXPECT_EQ(core->getMediaEncryption(), MediaEncryption::SRTP) << "a refused value leaves the setting alone";
	}
	// With its certificate made in the data folder, DTLS-SRTP is taken.
	test::TestCore dtls;
	ASSERT_EQ(dtls->start(), 0);
	EXPECT_TRUE(dtls->mediaEncryptionSupported(MediaEncryption::DTLS));
	EXPECT_EQ(dtls->setMediaEncryption(MediaEncryption::DTLS), 0);
	EXPECT_EQ(dtls->getMediaEncryption(), MediaEncryption::DTLS);
	// A lock keeps the administrator's choice.
	test::TestCore locked("[sip]\nmedia_encryption/readonly=srtp\n");
	// The /readonly suffix on the key both gives the value and locks it: it is read without a
	// start, and setting another returns -1.
	EXPECT_EQ(locked->getMediaEncryption(), MediaEncryption::SRTP);
	EXPECT_EQ(locked->setMediaEncryption(MediaEncryption::None), -1);
}

TEST(AudioDevices, EchoCalibrationNeverInventsADelay) {
	test::TempDir files;
	test::writeToneWav(files.file("in.wav"), 1000, 1.0);
	struct Case {
		const char *name;
		std::string sound;
		EcCalibratorStatus expected;
	};
	// The null and file devices give no path from what is played back to what is captured, so
	// there is no echo to measure and the result is DoneNoEcho with 0. A capture file that does
	// not exist is told apart as Failed.
	const std::vector<Case> cases = {
	    {"null devices", "", EcCalibratorStatus::DoneNoEcho},
	    {"file devices", fileDevices(files), EcCalibratorStatus::DoneNoEcho},
	    {"capture file missing", "[sound]\nfile_capture_path=" + files.file("missing.wav") + "\n",
	     EcCalibratorStatus::Failed},
	};
	for (const auto &c : cases) {
		test::TestCore core(c.sound);
		ASSERT_EQ(core->start(), 0);
		auto recorder = std::make_shared<DeviceRecorder>();
		core->addListener(recorder);
		core->startEchoCancellerCalibration();
		// The result is not assumed to be there when the call returns, so the core is driven until
		// two events are in: InProgress, then the outcome. The assertion also protects the two
		// index accesses below.
		ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return recorder->calibration.size() == 2; })) << c.name;
		EXPECT_EQ(recorder->calibration[0], std::make_pair(EcCalibratorStatus::InProgress, 0)) << c.name;
		EXPECT_EQ(recorder->calibration[1], std::make_pair(c.expected, 0)) << c.name;
		EXPECT_EQ(core->getEchoCancellationCalibration(), 0) << c.name;
	}
}

TEST(AudioDevices, PayloadTypesInOfferOrderEnabledAsStored) {
	test::TestCore first;
	auto types = first->getAudioPayloadTypes();
	std::vector<std::string> names;
	for (const auto &type : types)
		names.push_back(type->getDescription());
	EXPECT_EQ(names, (std::vector<std::string>{"opus/48000/2", "PCMU/8000", "PCMA/8000", "telephone-event/8000"}));
	// Because the objects are shared, enabling or disabling a type held here acts on the core's
	// own setting.
	EXPECT_EQ(first->getAudioPayloadTypes(), types) << "the same objects each time";
	const auto opus = types.front();
	EXPECT_EQ(opus->getRecvFmtp(), "useinbandfec=1");
	EXPECT_EQ(opus->getNumber(), 96);
	EXPECT_TRUE(opus->isVbr() && opus->isUsable());
	EXPECT_EQ(types.back()->enable(false), -1) << "the telephone events are always offered";
	EXPECT_TRUE(types.back()->enabled());
	EXPECT_EQ(opus->enable(false), 0);
	const auto video = first->getVideoPayloadTypes();
	ASSERT_EQ(video.size(), 2u);
	EXPECT_EQ(video.front()->getDescription(), "VP8/90000");
	EXPECT_EQ(video.back()->getDescription(), "H264/90000");
	EXPECT_EQ(video.back()->getRecvFmtp(), "profile-level-id=42e01f;packetization-mode=1");
	EXPECT_EQ(video.back()->enable(false), 0);
	first->getConfig()->sync();

	// A configuration that lists PCMA first and a codec this engine does not carry keeps both.
	std::string rc = test::readFile(first.dir().file("tessaronrc"));
	// Stopped before the file is rewritten, as a running core could write its own settings over
	// the edit.
	first->stop();
	const auto pcma = rc.find("mime=PCMA");
	const auto pcmu = rc.find("mime=PCMU");
	ASSERT_NE(pcma, std::string::npos);
	// Position 8 is the last letter, after the five characters of "mime=" and the three of "PCM".
	// Swapping A and U there turns each section into the other's codec, so PCMA comes first and
	// nothing else moves.
	std::swap(rc[pcma + 8], rc[pcmu + 8]);
	rc += "[audio_codec_9]\nmime=G729\nrate=8000\nchannels=1\nenabled=1\n";
	test::writeFile(first.dir().file("tessaronrc"), rc);
	auto again = tessaron::Factory::get()->createCore(first.dir().file("tessaronrc"), "", nullptr);
	names.clear();
	for (const auto &type : again->getAudioPayloadTypes())
		names.push_back(type->getMimeType() + (type->enabled() ? "" : " off"));
	// One list checks order and switch together: opus stays off as stored, PCMA precedes PCMU, and
	// G729 is not listed because the engine has no such codec.
	EXPECT_EQ(names, (std::vector<std::string>{"opus off", "PCMA", "PCMU", "telephone-event"}));
	names.clear();
	for (const auto &type : again->getVideoPayloadTypes())
		names.push_back(type->getMimeType() + (type->enabled() ? "" : " off"));
	EXPECT_EQ(names, (std::vector<std::string>{"VP8", "H264 off"}));
	// A change is made so that the file is written again by a core that cannot offer G729; its
	// section has to survive that.
	again->getAudioPayloadTypes().front()->enable(true);
	again->getConfig()->sync();
	EXPECT_NE(test::readFile(first.dir().file("tessaronrc")).find("mime=G729"), std::string::npos);
}

TEST(AudioDevices, PluginCodecsJoinThePayloadTypesOnceDisabledAndKeepTheirSwitch) {
	test::LogCapture logs;
	test::TestCore core;
	const auto plugins = [](Core &of) {
		std::vector<std::shared_ptr<tessaron::PayloadType>> found;
		for (const auto &type : of.getAudioPayloadTypes())
			if (type->getMimeType() == "L16") found.push_back(type);
		return found;
	};
	EXPECT_TRUE(plugins(*core.core()).empty()) << "nothing before a reload";

	// Found twice in the folder, then once more among the process's libraries: listed once, disabled.
	core->reloadTsPlugins(TEST_CODEC_PLUGINS_DIR);
	core->reloadTsPlugins(TEST_CODEC_PLUGINS_DIR);
	core->reloadTsPlugins("");
	auto l16 = plugins(*core.core());
	ASSERT_EQ(l16.size(), 1u);
	EXPECT_EQ(l16[0]->getDescription(), "L16/8000");
	EXPECT_EQ(l16[0]->getEncoderDescription(), "16-bit linear PCM (test plug-in)");
	EXPECT_GE(l16[0]->getNumber(), 96);
	EXPECT_FALSE(l16[0]->enabled());
	EXPECT_EQ(core->getAudioPayloadTypes().back()->getMimeType(), "telephone-event");
	// Counts of 1 after three reloads: each library is reported the first time it is met, not on
	// each reload.
	EXPECT_EQ(logs.count(tessaron::LogLevel::Message, "libnot-a-codec.so: not an audio codec plug-in"), 1);
	EXPECT_EQ(logs.count(tessaron::LogLevel::Message, "libl16-codec.so: audio codec L16/8000 registered"), 1);

	// Another core finds the library already loaded, with no folder to look in.
	test::TestCore other;
	test::TempDir empty;
	// The library belongs to the process but the list to each core: a core shows the codec only
	// after its own reload, even one given an empty folder.
	other->reloadTsPlugins(empty.path());
	EXPECT_EQ(plugins(*other.core()).size(), 1u);

	// The switch is kept, and comes back with the codec once the plug-ins are looked for again.
	EXPECT_EQ(l16[0]->enable(true), 0);
	// Written out before recreate(), which replaces the core with one that reads the stored
	// configuration.
	core->getConfig()->sync();
	core.recreate();
	// The stored switch alone does not list the codec; its library has to be looked for first.
	EXPECT_TRUE(plugins(*core.core()).empty());
	core->reloadTsPlugins(TEST_CODEC_PLUGINS_DIR);
	l16 = plugins(*core.core());
	ASSERT_EQ(l16.size(), 1u);
	EXPECT_TRUE(l16[0]->enabled());
}

} // namespace audio_devices_test
