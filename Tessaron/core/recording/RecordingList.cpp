/*
 * Turns the media files of a folder into list rows by a round trip between two threads. A reload
 * starts with the lUpdate signal: its handler in the GUI thread announces the reset and queues
 * scan() to the engine thread, which probes the files and hands the result back to apply(). There
 * the rows are replaced, the folder watch is moved if needed and the retry timer may be armed. The
 * timers, the watcher, mFolder and mRetryCount belong to the GUI thread, so scan() passes what it
 * found through the lambda it posts.
 */
#include "RecordingList.hpp"

#include <QDebug>
#include <QDir>
#include <QJSEngine>

#include <tessaron/call.hh>
#include <tessaron/core.hh>
#include <tessaron/tessaron.h>
#include <trellisa2/media-player.h>

#include "RecordingCore.hpp"
#include "RecordingGui.hpp"
#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// Compared with the lower-cased last suffix, so entries must be lower case: "a.MKV" is listed,
// "a.wav.part" is not.
const QStringList PlayableSuffixes = {"mkv", "mka", "wav"};
constexpr int ReloadDebounceMs = 700;
constexpr int RetryDelayMs = 3000;
constexpr int RetryLimit = 3;
constexpr int SectionMonthRole = Qt::DisplayRole + 1;
} // namespace

QSharedPointer<RecordingList> RecordingList::create() {
	// No parent: the shared pointer is the owner, and moveToThread() refuses an object that has a
	// parent.
	QSharedPointer<RecordingList> list(new RecordingList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

RecordingList::RecordingList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	// Keeps the QML engine from deleting a list that shared pointers own.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// Starting a running timer restarts its interval, so a burst of changes ends in one rescan:
	// changes at 0, 300 and 600 ms give one at 1300 ms.
	mReloadTimer.setSingleShot(true);
	mReloadTimer.setInterval(ReloadDebounceMs);
	mRetryTimer.setSingleShot(true);
	mRetryTimer.setInterval(RetryDelayMs);
}

RecordingList::~RecordingList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mModelConnection = nullptr;
}

// Needs the shared pointer that owns the list, so it cannot be done in the constructor. The
// closing lUpdate starts the first scan and must stay after the connection that handles it.
void RecordingList::setSelf(QSharedPointer<RecordingList> me) {
	mModelConnection = SafeConnection<RecordingList, CoreModel>::create(me, CoreModel::getInstance());
	connect(&mReloadTimer, &QTimer::timeout, this, &RecordingList::lUpdate);
	connect(&mRetryTimer, &QTimer::timeout, this, &RecordingList::lUpdate);
	connect(&mWatcher, &QFileSystemWatcher::directoryChanged, this, [this]() { mReloadTimer.start(); });
	mModelConnection->makeConnectToCore(&RecordingList::lUpdate, [this]() {
		mustBeInMainThread(log().arg(QStringLiteral("void RecordingList::lUpdate()")));
		emit listAboutToBeReset();
		emit loadingChanged(true);
		mModelConnection->invokeToModel([this]() { scan(); });
	});
	mModelConnection->makeConnectToModel(&CoreModel::callStateChanged,
	                                     [this](const std::shared_ptr<tessaron::Core> &,
	                                            const std::shared_ptr<tessaron::Call> &, tessaron::Call::State state,
	                                            const std::string &) {
		                                     // This runs in the engine thread, while a QTimer can
		                                     // only be started from its own thread, hence the hop
		                                     // to the GUI thread.
		                                     if (state != tessaron::Call::State::Released) return;
		                                     mModelConnection->invokeToCore([this]() { mReloadTimer.start(); });
	                                     });
	emit lUpdate();
}

void RecordingList::scan() {
	mustBeInTessaronThread(log().arg(QStringLiteral("void RecordingList::scan()")));
	auto settings = SettingsModel::getInstance();
	QString folder = settings ? settings->getSavedCallsFolder() : QString();
	if (folder.isEmpty()) folder = Paths::getCapturesDirPath();
	const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
	// One prober serves all the files. Without it they are still listed, as valid, with duration 0
	// and no video, and no retry is asked for.
	TSMediaPlayer *prober = nullptr;
	if (!entries.isEmpty()) {
		auto core = CoreModel::getInstance()->getCore();
		TSFactory *factory = core ? tessaron_core_get_ts_factory(core->cPtr()) : nullptr;
		prober = factory ? ts_media_player_new(factory, nullptr, nullptr, nullptr) : nullptr;
		if (!prober)
			qWarning().noquote() << log().arg(QStringLiteral("No prober available, media info will not be read"));
	}
	bool needRetry = false;
	QList<QSharedPointer<RecordingCore>> recordings;
	for (const QFileInfo &entry : entries) {
		if (!PlayableSuffixes.contains(entry.suffix().toLower())) continue;
		int duration = 0;
		bool video = false, valid = true;
		if (prober) {
			if (ts_media_player_open(prober, Utils::appStringToCoreString(entry.absoluteFilePath()).c_str())) {
				duration = std::max(0, ts_media_player_get_duration(prober));
				video = ts_media_player_has_video_track(prober) != 0;
				ts_media_player_close(prober);
			} else {
				qWarning().noquote() << log().arg(
				    QStringLiteral("Media %1 is not readable yet, keeping it without media info")
				        .arg(entry.absoluteFilePath()));
				// One unreadable file is enough to have the whole folder scanned again.
				needRetry = true;
				valid = false;
			}
		}
		auto recording = RecordingCore::create(entry, duration, video, valid, QString());
		if (!recording->getUsername().isEmpty())
			recording->setDisplayName(ToolModel::getDisplayName(recording->getUsername()));
		recordings.append(recording);
	}
	if (prober) ts_media_player_free(prober);
	mModelConnection->invokeToCore([this, recordings, folder, needRetry]() { apply(recordings, folder, needRetry); });
}

void RecordingList::apply(const QList<QSharedPointer<RecordingCore>> &recordings,
                          const QString &folder,
                          bool needRetry) {
	mustBeInMainThread(log().arg(QStringLiteral("void RecordingList::apply()")));
	for (const auto &recording : recordings)
		toConnect(recording.get());
	resetData<RecordingCore>(recordings);
	watchFolder(folder);
	emit loadingChanged(false);
	// A file that stays unreadable takes mRetryCount to 1, 2, then 3, and the result of the third
	// retry arms nothing more. Only a scan that needs no retry resets the count, so later rescans
	// get no new retries while that file remains unreadable.
	if (!needRetry)
		mRetryCount = 0;
	else if (mRetryCount < RetryLimit) {
		++mRetryCount;
		mRetryTimer.start();
	}
}

void RecordingList::watchFolder(const QString &folder) {
	// A folder that is not being watched is tried again even under the same name, which picks up
	// one created since the last scan.
	if (folder == mFolder && !mWatcher.directories().isEmpty()) return;
	if (!mWatcher.directories().isEmpty()) mWatcher.removePaths(mWatcher.directories());
	mFolder = folder;
	if (!folder.isEmpty() && QFileInfo::exists(folder)) mWatcher.addPath(folder);
}

void RecordingList::toConnect(RecordingCore *recording) {
	// A shared pointer captured here would keep the recording alive through its own connection;
	// the QPointer does not.
	QPointer<RecordingCore> core(recording);
	connect(recording, &RecordingCore::removed, this, [this, core]() {
		if (core) ListProxy::remove(core.data());
	});
}

void RecordingList::removeAll() {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	for (const auto &recording : getSharedList<RecordingCore>())
		if (recording) recording->removeFile();
}

QVariant RecordingList::data(const QModelIndex &index, int role) const {
	const int row = index.row();
	if (!index.isValid() || index.model() != this || row < 0 || row >= mList.size()) return QVariant();
	auto recording = mList.at(row).objectCast<RecordingCore>();
	if (!recording) return QVariant();
	if (role == Qt::DisplayRole) return handleAt<RecordingGui, RecordingCore>(row);
	if (role == SectionMonthRole) {
		// Judged at each read: a recording of this December shows no year now, and shows one when
		// read after the year has turned.
		const QDateTime date = recording->getDateTime();
		return date.date().year() == QDate::currentDate().year() ? Utils::toDateMonthString(date)
		                                                         : Utils::toDateMonthAndYearString(date);
	}
	return QVariant();
}

QHash<int, QByteArray> RecordingList::roleNames() const {
	return {{Qt::DisplayRole, "$modelData"}, {SectionMonthRole, "$sectionMonth"}};
}
