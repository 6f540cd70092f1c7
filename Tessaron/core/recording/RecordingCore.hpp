// One media file of the recordings folder (a call recording, a voice message): where it is, what to call it,
// when it was made (read from its name when the name holds a date), how long it lasts and whether it holds video.
// It exports a copy of the file and deletes it. Made by the recordings scan in the engine thread, then used in
// the GUI thread only.
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QObject>
#include <QSharedPointer>

#include "tool/AbstractObject.hpp"

class RecordingCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString filePath MEMBER mFilePath CONSTANT)
	Q_PROPERTY(QString fileName MEMBER mFileName CONSTANT)
	Q_PROPERTY(QString displayName READ getDisplayName WRITE setDisplayName NOTIFY displayNameChanged)
	Q_PROPERTY(QDateTime dateTime MEMBER mDateTime CONSTANT)
	Q_PROPERTY(int duration READ getDuration WRITE setDuration NOTIFY mediaInfoChanged)
	Q_PROPERTY(QString durationString READ getDurationString NOTIFY mediaInfoChanged)
	Q_PROPERTY(bool isVideo READ isVideo WRITE setIsVideo NOTIFY mediaInfoChanged)
	Q_PROPERTY(bool isValid READ isValid WRITE setIsValid NOTIFY mediaInfoChanged)

public:
	static QSharedPointer<RecordingCore>
	create(const QFileInfo &fileInfo, int durationMs, bool isVideo, bool isValid, const QString &displayName);
	explicit RecordingCore(const QFileInfo &fileInfo);
	~RecordingCore() override;

	QString getFilePath() const;
	QString getFileName() const;
	QString getUsername() const;
	QDateTime getDateTime() const;
	QString getDisplayName() const;
	// A non-empty name that differs.
	void setDisplayName(const QString &displayName);
	int getDuration() const;
	void setDuration(int durationMs);
	QString getDurationString() const;
	bool isVideo() const;
	void setIsVideo(bool isVideo);
	bool isValid() const;
	void setIsValid(bool isValid);
	void setMediaInfo(int durationMs, bool isVideo, bool isValid);

	// "mm:ss" below one hour, "h:mm:ss" from one hour.
	Q_INVOKABLE static QString buildDurationString(int durationMs);

	// Copies the file to `destinationPath` (into it under the file's name when it is a folder). The copy is
	// written beside the target and then takes its place: a failed export leaves what was there. A toast tells
	// where the copy went, or that it could not be written.
	Q_INVOKABLE bool exportTo(const QString &destinationPath);
	// True, with removed(), when the file is gone (also when it was already).
	Q_INVOKABLE bool removeFile();

	DECLARE_ABSTRACT_OBJECT(RecordingCore)

signals:
	void displayNameChanged();
	void mediaInfoChanged();
	void removed();
	void exportFailed(QString filePath);

private:
	// Date-time, user name and display name from "[letters_]yyyy-MM-dd_hh-mm-ss[-digits][_]rest".
	void parseFileName(const QFileInfo &fileInfo);

	QString mFilePath;
	QString mFileName;
	QString mDisplayName;
	QString mUsername;
	QDateTime mDateTime;
	int mDuration = 0;
	bool mIsVideo = false;
	bool mIsValid = true;
};
