/*
 * Plays one media file for the GUI through a player that lives in the engine thread. Requests are
 * signals the object connects to itself: each copies what it needs from the GUI thread's fields
 * and is posted to the engine thread, where it runs on the model current by then. The model's
 * signals come back the same way and end in the setters, which announce changes. A forced stop
 * replaces player and model, so no caller may keep either for long. setSelf must run before the
 * first request, since it makes the connections all of this goes through.
 */
#include "SoundPlayerCore.hpp"

#include <QDebug>
#include <QFileInfo>
#include <QJSEngine>

#include <tessaron/core.hh>

#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/sound-player/SoundPlayerModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

using PlaybackState = TessaronEnums::PlaybackState;

QSharedPointer<SoundPlayerCore> SoundPlayerCore::create() {
	// Work in the engine thread takes strong references too and may drop the last one, while the
	// destructor must run in the main thread: hence the deleter.
	QSharedPointer<SoundPlayerCore> core(new SoundPlayerCore(nullptr), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

SoundPlayerCore::SoundPlayerCore(QObject *parent) : QObject(parent) {
	// The shared pointer owns the object; without this the QML engine could take it for its own
	// and collect it.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

SoundPlayerCore::~SoundPlayerCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	QMutexLocker locker(&mModelLock);
	if (mSoundPlayerModel) emit mSoundPlayerModel->removeListener();
}

// The model is looked up when the work runs, not when it is posted, so a request queued behind a
// rebuild reaches the new player. Without a model, a request that gave no error text is dropped
// silently.
template <class Work> void SoundPlayerCore::toModel(Work &&work, const QString &error) {
	mCoreModelConnection->invokeToModel([this, work = std::forward<Work>(work), error]() {
		if (auto model = getModel())
			work(model);
		else if (!error.isEmpty())
			mCoreModelConnection->invokeToCore([this, error]() { setError(error); });
	});
}

// Kept out of the constructor because the connections need the shared pointer, which exists only
// once the object is built.
void SoundPlayerCore::setSelf(QSharedPointer<SoundPlayerCore> me) {
	mCoreModelConnection = SafeConnection<SoundPlayerCore, CoreModel>::create(me, CoreModel::getInstance());
	if (auto settings = SettingsModel::getInstance()) {
		mSettingsModelConnection = SafeConnection<SoundPlayerCore, SettingsModel>::create(me, settings);
		QWeakPointer<SoundPlayerCore> weak = me;
		// With a model, the forced stop leads to the rebuild through the stopped handler set in
		// buildInternalPlayer; without one, nothing would emit that signal, so the build is called
		// directly.
		mSettingsModelConnection->makeConnectToModel(&SettingsModel::ringerDeviceChanged, [this, weak](QVariantMap) {
			if (auto model = getModel())
				model->stop(true);
			else if (auto strong = weak.toStrongRef())
				buildInternalPlayer(strong);
		});
	}
	// Requests: the GUI thread's source and state go with them; the engine thread uses the model current then.
	connect(this, &SoundPlayerCore::lStop, this, [this](bool force) {
		// Read here, as the state belongs to the GUI thread. A plain stop of a stopped player is
		// dropped; a forced one still goes through, because it also renews the player.
		const bool stopped = mPlaybackState == PlaybackState::StoppedState;
		toModel([force, stopped](const std::shared_ptr<SoundPlayerModel> &model) {
			if (!stopped || force) model->stop(force);
		});
	});
	connect(this, &SoundPlayerCore::lPause, this, [this]() {
		toModel([](const auto &model) { model->pause(); }, QStringLiteral("sound_player_pause_error"));
	});
	connect(this, &SoundPlayerCore::lOpen, this, [this]() {
		toModel([source = mSource](const auto &model) { model->open(source); });
		return false;
	});
	connect(this, &SoundPlayerCore::lPlay, this, [this]() {
		mEnded = false;
		toModel([source = mSource](const auto &model) { model->play(source, false); },
		        QStringLiteral("sound_player_play_error"));
		return false;
	});
	connect(this, &SoundPlayerCore::lRestart, this, [this]() {
		mEnded = false;
		toModel([source = mSource](const auto &model) { model->play(source, true); },
		        QStringLiteral("sound_player_play_error"));
		return false;
	});
	connect(this, &SoundPlayerCore::lSeek, this, [this](int offset) {
		mEnded = false;
		toModel([source = mSource, offset](const auto &model) { model->seek(source, offset); },
		        QStringLiteral("sound_player_open_error"));
	});
	connect(this, &SoundPlayerCore::lRefreshPosition, this, [this]() {
		toModel([this](const auto &model) {
			const int position = model->getPosition();
			mCoreModelConnection->invokeToCore([this, position]() {
				// Checked on arrival rather than when asked: if the end of the file was handled
				// while the answer was on its way, the late position is dropped.
				if (!mEnded) setPosition(position);
			});
		});
	});
	// The captured pointer keeps the object alive until the first build has run.
	mCoreModelConnection->invokeToModel([this, me]() { buildInternalPlayer(me); });
}

void SoundPlayerCore::buildInternalPlayer(QSharedPointer<SoundPlayerCore> me) {
	mustBeInTessaronThread(log().arg(QStringLiteral("void SoundPlayerCore::buildInternalPlayer()")));
	auto settings = SettingsModel::getInstance();
	const QVariantMap device =
	    settings ? (mIsRinger ? settings->getRingerDevice() : settings->getPlaybackDevice()) : QVariantMap();
	auto core = CoreModel::getInstance()->getCore();
	auto player = core ? core->createLocalPlayer(Utils::appStringToCoreString(device.value("display_name").toString()),
	                                             "", nullptr)
	                   : nullptr;
	std::shared_ptr<SoundPlayerModel> model;
	QSharedPointer<SafeConnection<SoundPlayerCore, SoundPlayerModel>> connection;
	if (player) {
		model = Utils::makeQObject_ptr<SoundPlayerModel>(player);
		model->setSelf(model);
		connection = SafeConnection<SoundPlayerCore, SoundPlayerModel>::create(me, model);
	} else
		qWarning().noquote() << log().arg(QStringLiteral("The engine gave no player"));
	std::shared_ptr<SoundPlayerModel> previous;
	QSharedPointer<SafeConnection<SoundPlayerCore, SoundPlayerModel>> previousConnection;
	{
		// Only the swap is under the lock. The mutex is not recursive, so a handler that called
		// getModel during the signals below would deadlock if it were still held. The locals keep
		// the old model and connection alive until the method returns.
		QMutexLocker locker(&mModelLock);
		previous = std::exchange(mSoundPlayerModel, model);
		previousConnection = std::exchange(mSoundPlayerModelConnection, connection);
	}
	if (previousConnection) previousConnection->disconnect();
	if (previous) emit previous->removeListener();
	if (connection) {
		// Weak, so that the handlers do not keep alive the very connection they are registered
		// through.
		auto toCore = [connection = connection.toWeakRef()](auto &&work) {
			if (auto strong = connection.toStrongRef()) strong->invokeToCore(std::forward<decltype(work)>(work));
		};
		connection->makeConnectToModel(&SoundPlayerModel::stopped, [this, me = me.toWeakRef(), toCore](bool force) {
			if (!force) return;
			// The stop's own StoppedState comes after this and no longer reaches the core: publish it now.
			toCore([this]() { setPlaybackState(PlaybackState::StoppedState); });
			// Already in the engine thread here, so the build needs no posting. It replaces the
			// model whose signal is being handled.
			if (auto strong = me.toStrongRef()) buildInternalPlayer(strong);
		});
		connection->makeConnectToModel(&SoundPlayerModel::playbackStateChanged, [this, toCore](PlaybackState state) {
			toCore([this, state]() { setPlaybackState(state); });
		});
		connection->makeConnectToModel(&SoundPlayerModel::positionChanged, [this, toCore](int position) {
			toCore([this, position]() { setPosition(position); });
		});
		connection->makeConnectToModel(&SoundPlayerModel::durationChanged, [this, toCore](int duration) {
			// Compared inside the posted work, since the field belongs to the GUI thread.
			toCore([this, duration]() {
				if (duration == mDuration) return;
				mDuration = duration;
				emit durationChanged();
			});
		});
		connection->makeConnectToModel(&SoundPlayerModel::videoAvailabilityChanged, [this, toCore](bool video) {
			toCore([this, video]() {
				if (video == mHasVideo) return;
				mHasVideo = video;
				emit hasVideoChanged();
			});
		});
		connection->makeConnectToModel(
		    &SoundPlayerModel::eofReached,
		    [this, toCore](const std::shared_ptr<tessaron::Player> &) { toCore([this]() { handleEof(); }); });
		connection->makeConnectToModel(&SoundPlayerModel::errorChanged, [this, toCore](const QString &error) {
			toCore([this, error]() { setError(error); });
		});
	}
	// Sent even when no player could be made: a listener may then find getModel null.
	mCoreModelConnection->invokeToCore([this]() { emit modelRebuilt(); });
}

std::shared_ptr<SoundPlayerModel> SoundPlayerCore::getModel() const {
	QMutexLocker locker(&mModelLock);
	return mSoundPlayerModel;
}

QString SoundPlayerCore::getSource() const {
	return mSource;
}

// The old file is stopped first, then its values are cleared before sourceChanged, so that whoever
// reads the properties on that signal finds duration 0, no video and position 0. The playback
// state is not touched here: it follows from the forced stop. Setting the same source again does
// not restart it.
void SoundPlayerCore::setSource(const QString &source) {
	if (source == mSource) return;
	emit lStop(true);
	mSource = source;
	if (mDuration != 0) {
		mDuration = 0;
		emit durationChanged();
	}
	if (mHasVideo) {
		mHasVideo = false;
		emit hasVideoChanged();
	}
	mEnded = false;
	setPosition(0);
	emit sourceChanged(source);
}

QString SoundPlayerCore::getBaseName() const {
	// Cut at the first dot: "/a/call.one.wav" gives "call".
	return QFileInfo(mSource).baseName();
}

QDateTime SoundPlayerCore::getCreationDateTime() const {
	const QFileInfo file(mSource);
	if (!file.exists()) return {};
	const QDateTime birth = file.birthTime();
	// Not every file system records a birth time; the last change stands in for it.
	return birth.isValid() ? birth : file.lastModified();
}

PlaybackState SoundPlayerCore::getPlaybackState() const {
	return mPlaybackState;
}

// The field is set before the signals, so handlers read the new state; a repeated state emits
// nothing.
void SoundPlayerCore::setPlaybackState(PlaybackState playbackState) {
	if (playbackState == mPlaybackState) return;
	mPlaybackState = playbackState;
	emit playbackStateChanged(playbackState);
	if (playbackState == PlaybackState::PlayingState)
		emit playing();
	else if (playbackState == PlaybackState::PausedState)
		emit paused();
	else if (playbackState == PlaybackState::StoppedState)
		emit stopped();
}

int SoundPlayerCore::getDuration() const {
	return mDuration;
}

bool SoundPlayerCore::hasVideo() const {
	return mHasVideo;
}

int SoundPlayerCore::getPosition() const {
	return mPosition;
}

void SoundPlayerCore::setPosition(int position) {
	if (position == mPosition) return;
	mPosition = position;
	emit positionChanged();
}

bool SoundPlayerCore::isRinger() const {
	return mIsRinger;
}

void SoundPlayerCore::setIsRinger(bool isRinger) {
	// The current player stays on its device: the flag is read at the next build, in the engine
	// thread, which is why it is atomic.
	mIsRinger = isRinger;
}

// Not compared with the last error: the same failure twice is announced twice.
void SoundPlayerCore::setError(const QString &message) {
	qWarning().noquote() << log().arg(message);
	mError = message;
	emit errorChanged(message);
}

void SoundPlayerCore::handleEof() {
	// Set before the stop, so that position answers still under way are refused from here on. The
	// stop is not forced: the player is kept and the file can be played again without a rebuild.
	mEnded = true;
	emit lStop(false);
	emit eofReached();
}
