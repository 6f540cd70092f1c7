// Image provider "window_icon": the icon of one X11 window (by its decimal window id), shown beside the window
// previews of the screen-sharing source picker.
#pragma once

#include "WindowProvider.hpp"

class WindowIconProvider : public WindowProvider {
public:
	static const QString ProviderId;

protected:
	QImage grab(void *window) const override;
	Qt::TransformationMode transformation() const override;
};
