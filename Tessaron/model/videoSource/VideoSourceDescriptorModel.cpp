/*
 * Wraps one engine descriptor that is created when a setter first needs it and then reused. The
 * setters write the choice into it before emitting videoDescriptorChanged(), so a directly
 * connected listener already reads the new state. The readers query the descriptor and fall back
 * to a neutral value while there is none; the screen index is kept beside it.
 */
#include "VideoSourceDescriptorModel.hpp"

#include <tessaron/factory.hh>
#include <tessaron/video-source-descriptor.hh>

#include "tool/native/DesktopTools.hpp"

using ScreenSharingType = tessaron::VideoSourceScreenSharingType;

VideoSourceDescriptorModel::VideoSourceDescriptorModel() = default;

VideoSourceDescriptorModel::VideoSourceDescriptorModel(std::shared_ptr<tessaron::VideoSourceDescriptor> desc) :
    mDesc(std::move(desc)) {
	// A descriptor made elsewhere holds only a display handle, so the index is worked out from it;
	// for other kinds it stays -1.
	if (mDesc && mDesc->getScreenSharingType() == ScreenSharingType::Display)
		mScreenIndex = DesktopTools::getDisplayIndex(mDesc->getScreenSharing());
}

void VideoSourceDescriptorModel::ensureDescriptor() {
	if (!mDesc) mDesc = tessaron::Factory::get()->createVideoSourceDescriptor();
}

void VideoSourceDescriptorModel::setScreenSharingDisplay(int index) {
	ensureDescriptor();
	mScreenIndex = index;
	// The index itself travels in the pointer-sized handle and is not an address: for screen 2,
	// getScreenSharing() returns the value 2, which must not be dereferenced.
	mDesc->setScreenSharing(ScreenSharingType::Display, reinterpret_cast<void *>(quintptr(index)));
	emit videoDescriptorChanged();
}

void VideoSourceDescriptorModel::setScreenSharingWindow(void *window) {
	// Only an existing descriptor can already hold this window, in which case nothing is written
	// or signalled. A new one is written whatever the handle.
	if (!mDesc)
		ensureDescriptor();
	else if (mDesc->getScreenSharingType() == ScreenSharingType::Window && mDesc->getScreenSharing() == window)
		return;
	mDesc->setScreenSharing(ScreenSharingType::Window, window);
	emit videoDescriptorChanged();
}

void VideoSourceDescriptorModel::setWindowId(quint64 id) {
	// Without a descriptor the current id is 0, so setting 0 neither creates one nor signals.
	if (id != getWindowId()) setScreenSharingWindow(reinterpret_cast<void *>(quintptr(id)));
}

std::shared_ptr<tessaron::VideoSourceDescriptor> VideoSourceDescriptorModel::getDescriptor() const {
	return mDesc;
}

void *VideoSourceDescriptorModel::getScreenSharing() const {
	return mDesc ? mDesc->getScreenSharing() : nullptr;
}

quint64 VideoSourceDescriptorModel::getWindowId() const {
	return quint64(reinterpret_cast<quintptr>(getScreenSharing()));
}

bool VideoSourceDescriptorModel::isScreenSharing() const {
	return mDesc && mDesc->getType() == tessaron::VideoSourceType::ScreenSharing;
}

TessaronEnums::VideoSourceScreenSharingType VideoSourceDescriptorModel::getVideoSourceType() const {
	return mDesc ? TessaronEnums::fromTessaron(mDesc->getScreenSharingType())
	             : TessaronEnums::VideoSourceScreenSharingType::VideoSourceScreenSharingTypeDisplay;
}

int VideoSourceDescriptorModel::getScreenSharingIndex() const {
	// mScreenIndex survives a switch to a window: after screen 2 and then a window the field is
	// still 2, so the type decides.
	return mDesc && mDesc->getScreenSharingType() == ScreenSharingType::Display ? mScreenIndex : -1;
}
