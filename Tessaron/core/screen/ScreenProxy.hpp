// The screens or the windows to share, as the screen-sharing picker shows them: screens in index order,
// windows in the window manager's order. Created by QML; GUI thread.
#pragma once

#include "ScreenList.hpp"
#include "core/proxy/LimitProxy.hpp"

class ScreenProxy : public LimitProxy {
	Q_OBJECT
	Q_PROPERTY(ScreenList::Mode mode READ getMode WRITE setMode NOTIFY modeChanged)

public:
	explicit ScreenProxy(QObject *parent = nullptr);
	ScreenList::Mode getMode() const;
	void setMode(ScreenList::Mode mode);
	Q_INVOKABLE void update();

signals:
	void modeChanged();

private:
	class SortFilterList;
	ScreenList *mList;
};
