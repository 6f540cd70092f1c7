// The screen-sharing choice of one call as QML sees it: the shared screen's index or the shared window's id,
// exclusive of each other. Writing either only asks the engine-side VideoSourceDescriptorModel; the values
// change with its answer. Built in the engine thread, lives in the GUI thread.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class VideoSourceDescriptorModel;
namespace tessaron {
class VideoSourceDescriptor;
}

class VideoSourceDescriptorCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(int screenSharingIndex READ getScreenSharingIndex WRITE lSetScreenIndex NOTIFY screenIndexChanged)
	Q_PROPERTY(qulonglong windowId READ getWindowId WRITE lSetWindowId NOTIFY windowIdChanged)

public:
	// Engine thread; a null descriptor gives an empty source.
	static QSharedPointer<VideoSourceDescriptorCore>
	create(const std::shared_ptr<tessaron::VideoSourceDescriptor> &desc);
	explicit VideoSourceDescriptorCore(const std::shared_ptr<tessaron::VideoSourceDescriptor> &desc);
	~VideoSourceDescriptorCore() override;
	void setSelf(QSharedPointer<VideoSourceDescriptorCore> me);

	std::shared_ptr<VideoSourceDescriptorModel> getModel() const;
	int getScreenSharingIndex() const;
	void setScreenSharingDisplay(int index);
	qulonglong getWindowId() const;
	void setWindowId(quint64 id);

	DECLARE_ABSTRACT_OBJECT(VideoSourceDescriptorCore)

signals:
	void windowIdChanged();
	void screenIndexChanged();
	void lSetWindowId(qulonglong windowId);
	void lSetScreenIndex(int index);

private:
	int mScreenIndex = -1;
	quint64 mWindowId = 0;
	std::shared_ptr<VideoSourceDescriptorModel> mVideoDescModel;
	QSharedPointer<SafeConnection<VideoSourceDescriptorCore, VideoSourceDescriptorModel>> mVideoDescModelConnection;
};
