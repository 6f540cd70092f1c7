// The engine-thread holder of one screen-sharing choice: the engine's video source descriptor telling which
// screen (by index) or which X11 window a call shares. The descriptor never changes identity once made, so a
// call that received it as its pending source sees every later choice.
#pragma once

#include <QObject>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

namespace tessaron {
class VideoSourceDescriptor;
}

class VideoSourceDescriptorModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	VideoSourceDescriptorModel();
	explicit VideoSourceDescriptorModel(std::shared_ptr<tessaron::VideoSourceDescriptor> desc);

	void setScreenSharingDisplay(int index);
	void setScreenSharingWindow(void *window);
	void setWindowId(quint64 id);

	std::shared_ptr<tessaron::VideoSourceDescriptor> getDescriptor() const;
	void *getScreenSharing() const;
	// The handle as a number, whatever the kind of source (a shared screen's index); 0 without a source.
	quint64 getWindowId() const;
	bool isScreenSharing() const;
	TessaronEnums::VideoSourceScreenSharingType getVideoSourceType() const;
	// -1 unless a screen is shared.
	int getScreenSharingIndex() const;

	DECLARE_ABSTRACT_OBJECT(VideoSourceDescriptorModel)

signals:
	void videoDescriptorChanged();

private:
	void ensureDescriptor();

	std::shared_ptr<tessaron::VideoSourceDescriptor> mDesc;
	int mScreenIndex = -1;
};
