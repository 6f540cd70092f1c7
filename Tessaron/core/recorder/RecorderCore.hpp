// The GUI-thread side of a voice recorder: asks the engine thread for an engine recorder (Matroska, audio only)
// and its RecorderModel, mirrors the recorder's state, file, duration and capture volume, and turns lStart,
// lPause, lStop and lRefresh into calls of the model. ready() once the recorder exists and requests are wired;
// never when the engine gives no recorder.
#pragma once

#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class CoreModel;
class RecorderModel;

class RecorderCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(TessaronEnums::RecorderState state READ getState NOTIFY stateChanged)
	Q_PROPERTY(QString file READ getFile NOTIFY fileChanged)
	Q_PROPERTY(int duration READ getDuration NOTIFY durationChanged)
	Q_PROPERTY(int captureVolume READ getCaptureVolume NOTIFY captureVolumeChanged)

public:
	static QSharedPointer<RecorderCore> create(QObject *parent = nullptr);
	RecorderCore(QObject *parent = nullptr);
	~RecorderCore() override;
	void setSelf(QSharedPointer<RecorderCore> me);
	// Engine thread: the engine recorder, its model and the wiring.
	void buildRecorder(QSharedPointer<RecorderCore> me);
	std::shared_ptr<RecorderModel> getModel() const;

	TessaronEnums::RecorderState getState() const;
	QString getFile() const;
	int getDuration() const;
	int getCaptureVolume() const;
	void setState(TessaronEnums::RecorderState state);
	void setFile(const QString &file);
	void setDuration(int duration);
	// Stored truncated toward zero.
	void setCaptureVolume(float volume);

	DECLARE_ABSTRACT_OBJECT(RecorderCore)

signals:
	void lStart();
	void lPause();
	void lStop();
	void lRefresh();

	void stateChanged(TessaronEnums::RecorderState state);
	void fileChanged();
	void durationChanged();
	void captureVolumeChanged();
	void errorChanged(QString error);
	void ready();

private:
	mutable QMutex mModelLock;
	std::shared_ptr<RecorderModel> mRecorderModel;
	QString mFile;
	TessaronEnums::RecorderState mState = TessaronEnums::RecorderState::Closed;
	int mDuration = 0;
	int mCaptureVolume = 0;
	QSharedPointer<SafeConnection<RecorderCore, CoreModel>> mCoreModelConnection;
	QSharedPointer<SafeConnection<RecorderCore, RecorderModel>> mRecorderModelConnection;
};
