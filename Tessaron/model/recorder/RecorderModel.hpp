// The engine-thread side of a voice recorder: records a voice message into a new
// "vocal_<yyyy-MM-dd_hh-mm-ss-zzz>.mka" of the recordings folder and reads the recorder's state, duration, level
// and file. The engine recorder reports nothing by itself: every change is announced after our own call.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <memory>

#include <tessaron/recorder.hh>

#include "tool/AbstractObject.hpp"

class RecorderModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	explicit RecorderModel(std::shared_ptr<tessaron::Recorder> recorder, QObject *parent = nullptr);

	std::shared_ptr<tessaron::Recorder> getRecorder() const;
	tessaron::Recorder::State getState() const;
	int getDuration() const;
	float getCaptureVolume() const;
	QString getFile() const;

	void start();
	void pause();
	void stop();

	// "vocal_2025-03-07_14-05-09-042" -> ("vocal", "2025-03-07", "14-05-09-042"); any other name -> (name).
	static QStringList splitSavedFilename(const QString &name);
	// The local date-time written in a voice-message name given without its suffix; invalid otherwise.
	static QDateTime getDateTimeSavedFilename(const QString &name);

	DECLARE_ABSTRACT_OBJECT(RecorderModel)

signals:
	void stateChanged();
	void fileChanged();
	void errorChanged(QString error);

private:
	std::shared_ptr<tessaron::Recorder> mRecorder;
};
