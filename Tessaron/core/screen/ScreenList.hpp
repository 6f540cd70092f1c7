// The screens (index and name) or the desktop windows (X11 id and title) the user can share, rebuilt whole
// when the mode changes, when a screen comes or goes, and when asked. GUI thread.
#pragma once

#include <QVariantMap>

#include "core/proxy/AbstractListProxy.hpp"

class ScreenList : public AbstractListProxy<QVariantMap> {
	Q_OBJECT
public:
	enum Mode { SCREENS = 0, WINDOWS = 1 };
	Q_ENUM(Mode)

	explicit ScreenList(QObject *parent = nullptr);
	Mode getMode() const;
	void setMode(Mode mode);
	void update();

signals:
	void modeChanged();

private:
	Mode mMode = WINDOWS;
};
