// The GUI-thread side of one media player: the file to play, the playback state, duration, position and video
// availability that QML shows, and the requests QML makes (open, play, restart, pause, stop, seek, position). It
// builds the engine player and its SoundPlayerModel in the engine thread, and builds them again after every forced
// stop, every change of source and every notice of the ringer device. The current model and its connection are
// replaced in the engine thread and read from both threads: they are kept under a lock, and every request carries
// the source and state the GUI thread had when it was made.
#pragma once

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <atomic>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class CoreModel;
class SettingsModel;
class SoundPlayerModel;

class SoundPlayerCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString source READ getSource WRITE setSource NOTIFY sourceChanged)
	Q_PROPERTY(QString baseName READ getBaseName NOTIFY sourceChanged)
	Q_PROPERTY(TessaronEnums::PlaybackState playbackState READ getPlaybackState WRITE setPlaybackState NOTIFY
	               playbackStateChanged)
	Q_PROPERTY(int duration READ getDuration NOTIFY durationChanged)
	Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY hasVideoChanged)
	Q_PROPERTY(int position READ getPosition WRITE setPosition NOTIFY positionChanged)
	Q_PROPERTY(bool isRinger READ isRinger WRITE setIsRinger)
	Q_PROPERTY(QDateTime creationDateTime READ getCreationDateTime NOTIFY sourceChanged)

public:
	static QSharedPointer<SoundPlayerCore> create();
	SoundPlayerCore(QObject *parent = nullptr);
	~SoundPlayerCore() override;
	void setSelf(QSharedPointer<SoundPlayerCore> me);
	// Engine thread: a new engine player on the ringer or playback device, and a new model around it.
	void buildInternalPlayer(QSharedPointer<SoundPlayerCore> me);
	std::shared_ptr<SoundPlayerModel> getModel() const;

	QString getSource() const;
	void setSource(const QString &source);
	QString getBaseName() const;
	QDateTime getCreationDateTime() const;
	TessaronEnums::PlaybackState getPlaybackState() const;
	void setPlaybackState(TessaronEnums::PlaybackState playbackState);
	int getDuration() const;
	bool hasVideo() const;
	int getPosition() const;
	void setPosition(int position);
	bool isRinger() const;
	void setIsRinger(bool isRinger);
	void setError(const QString &message);
	void handleEof();

	DECLARE_ABSTRACT_OBJECT(SoundPlayerCore)

signals:
	// Requests, carried out in the engine thread and answered through the properties.
	bool lOpen();
	bool lPlay();
	bool lRestart();
	void lPause();
	void lStop(bool force = false);
	void lSeek(int offset);
	void lRefreshPosition();

	void paused();
	void playing();
	void stopped();
	void errorChanged(QString error);
	void eofReached();
	void sourceChanged(QString source);
	void playbackStateChanged(TessaronEnums::PlaybackState playbackState);
	void positionChanged();
	void durationChanged();
	void hasVideoChanged();
	void modelRebuilt();

private:
	// Runs `work` with the current model in the engine thread; with no model the request fails with `error`.
	template <class Work> void toModel(Work &&work, const QString &error = QString());

	QString mSource;
	TessaronEnums::PlaybackState mPlaybackState = TessaronEnums::PlaybackState::StoppedState;
	std::atomic_bool mIsRinger{false};
	bool mHasVideo = false;
	int mPosition = 0;
	// Set at the end of the file until the next play, seek or source: a position read before the end and
	// answered after it is not shown.
	bool mEnded = false;
	int mDuration = 0;
	QString mError;

	mutable QMutex mModelLock;
	std::shared_ptr<SoundPlayerModel> mSoundPlayerModel;
	QSharedPointer<SafeConnection<SoundPlayerCore, SoundPlayerModel>> mSoundPlayerModelConnection;
	QSharedPointer<SafeConnection<SoundPlayerCore, CoreModel>> mCoreModelConnection;
	QSharedPointer<SafeConnection<SoundPlayerCore, SettingsModel>> mSettingsModelConnection;
};
