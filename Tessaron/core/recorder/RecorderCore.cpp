/*
 * Splits the work between two threads: the engine thread builds and reads the recorder, the GUI
 * thread keeps copies of its values and emits their changes. create() gives the object a shared
 * pointer to itself through setSelf(), which requests buildRecorder() on the engine thread. That
 * call installs the model, wires both directions and sends the first values along with ready().
 * Afterwards requests hop to the model, and values are read there and carried back by copy.
 */
#include "RecorderCore.hpp"

#include <QJSEngine>

#include <tessaron/core.hh>

#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "model/recorder/RecorderModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

using RecorderState = TessaronEnums::RecorderState;

QSharedPointer<RecorderCore> RecorderCore::create(QObject *) {
	QSharedPointer<RecorderCore> core(new RecorderCore(nullptr), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

RecorderCore::RecorderCore(QObject *parent) : QObject(parent) {
	// Shared pointers own this object, so the QML garbage collector must not delete it when the
	// core is read from QML.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

RecorderCore::~RecorderCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void RecorderCore::setSelf(QSharedPointer<RecorderCore> me) {
	mCoreModelConnection = SafeConnection<RecorderCore, CoreModel>::create(me, CoreModel::getInstance());
	// Capturing `me` keeps the core alive until the recorder has been built.
	mCoreModelConnection->invokeToModel([this, me]() { buildRecorder(me); });
}

void RecorderCore::buildRecorder(QSharedPointer<RecorderCore> me) {
	mustBeInTessaronThread(log().arg(QStringLiteral("void RecorderCore::buildRecorder()")));
	auto core = CoreModel::getInstance()->getCore();
	if (!core) return;
	auto params = core->createRecorderParams();
	params->setFileFormat(tessaron::MediaFileFormat::Mkv);
	params->setVideoCodec("");
	auto recorder = core->createRecorder(params);
	if (!recorder) return;
	const int duration = recorder->getDuration();
	const float volume = recorder->getCaptureVolume();
	// A repeated build cuts the earlier model's wiring first, so that one request does not reach
	// two models.
	if (mRecorderModelConnection) mRecorderModelConnection->disconnect();
	auto model = Utils::makeQObject_ptr<RecorderModel>(recorder);
	auto connection = SafeConnection<RecorderCore, RecorderModel>::create(me, model);
	{
		// The lock covers only the swap, with everything built beforehand, so getModel() on
		// another thread waits briefly.
		QMutexLocker locker(&mModelLock);
		mRecorderModel = model;
		mRecorderModelConnection = connection;
	}
	// The handlers below are registered through the connection itself, so a strong reference in
	// them could keep it alive through itself. Once it is gone, the work is dropped.
	auto toModel = [connection = connection.toWeakRef()](auto &&work) {
		if (auto strong = connection.toStrongRef()) strong->invokeToModel(std::forward<decltype(work)>(work));
	};
	auto toCore = [connection = connection.toWeakRef()](auto &&work) {
		if (auto strong = connection.toStrongRef()) strong->invokeToCore(std::forward<decltype(work)>(work));
	};
	connection->makeConnectToCore(&RecorderCore::lStart,
	                              [model = model.get(), toModel]() { toModel([model]() { model->start(); }); });
	connection->makeConnectToCore(&RecorderCore::lPause,
	                              [model = model.get(), toModel]() { toModel([model]() { model->pause(); }); });
	connection->makeConnectToCore(&RecorderCore::lStop,
	                              [model = model.get(), toModel]() { toModel([model]() { model->stop(); }); });
	// A refresh is a round trip: the engine thread reads both values, then the GUI thread stores
	// them and signals those that differ.
	connection->makeConnectToCore(&RecorderCore::lRefresh, [this, model = model.get(), toModel, toCore]() {
		toModel([this, model, toCore]() {
			const int duration = model->getDuration();
			const float volume = model->getCaptureVolume();
			toCore([this, duration, volume]() {
				setDuration(duration);
				setCaptureVolume(volume);
			});
		});
	});
	// A stopped recorder's file is complete: its length comes with the state, so that the stopped state never shows
	// the length of the last refresh.
	connection->makeConnectToModel(&RecorderModel::stateChanged, [this, model = model.get(), toCore]() {
		const auto state = TessaronEnums::fromTessaron(model->getState());
		const int duration = model->getDuration();
		toCore([this, state, duration]() {
			// Set before the state, because setState() emits at once and its handlers may read the
			// duration.
			setDuration(duration);
			setState(state);
		});
	});
	connection->makeConnectToModel(&RecorderModel::fileChanged, [this, model = model.get(), toCore]() {
		const QString file = model->getFile();
		toCore([this, file]() { setFile(file); });
	});
	connection->makeConnectToModel(&RecorderModel::errorChanged, [this, toCore](const QString &error) {
		toCore([this, error]() { emit errorChanged(error); });
	});
	// The first values go over with the readiness, so that the GUI thread reads them only after ready().
	toCore([this, duration, volume]() {
		// Written without the setters, so ready() is the only signal for these first values; state
		// and file keep their defaults until the model reports a change.
		mDuration = duration;
		mCaptureVolume = int(volume);
		emit ready();
	});
}

std::shared_ptr<RecorderModel> RecorderCore::getModel() const {
	// The copy returned keeps the model alive for the caller even if a rebuild replaces it; it is
	// null until a recorder was built.
	QMutexLocker locker(&mModelLock);
	return mRecorderModel;
}

RecorderState RecorderCore::getState() const {
	return mState;
}

QString RecorderCore::getFile() const {
	return mFile;
}

int RecorderCore::getDuration() const {
	return mDuration;
}

int RecorderCore::getCaptureVolume() const {
	return mCaptureVolume;
}

void RecorderCore::setState(RecorderState state) {
	if (state == mState) return;
	mState = state;
	emit stateChanged(state);
}

void RecorderCore::setFile(const QString &file) {
	if (file == mFile) return;
	mFile = file;
	emit fileChanged();
}

void RecorderCore::setDuration(int duration) {
	if (duration == mDuration) return;
	mDuration = duration;
	emit durationChanged();
}

void RecorderCore::setCaptureVolume(float volume) {
	// Compared after truncation: going from 3.2 to 3.9 leaves 3 stored and emits nothing.
	if (int(volume) == mCaptureVolume) return;
	mCaptureVolume = int(volume);
	emit captureVolumeChanged();
}
