/*
 * Refills a list of maps inside one model reset, from the desktop windows or the application's
 * screens according to the mode. setMode() rebuilds nothing itself: modeChanged is connected to
 * update(). The constructor does not fill the list, which stays empty until a first trigger.
 */
#include "ScreenList.hpp"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

#include "tool/native/DesktopTools.hpp"

ScreenList::ScreenList(QObject *parent) : AbstractListProxy<QVariantMap>(parent) {
	connect(this, &ScreenList::modeChanged, this, &ScreenList::update);
	connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenList::update);
	connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenList::update);
}

ScreenList::Mode ScreenList::getMode() const {
	return mMode;
}

void ScreenList::setMode(Mode mode) {
	if (mMode == mode) return;
	mMode = mode;
	emit modeChanged();
}

void ScreenList::update() {
	beginResetModel();
	mList.clear();
	if (mMode == WINDOWS) {
		const QVariantList windows = DesktopTools::getWindows();
		qDebug() << windows;
		for (const auto &window : windows)
			mList.append(window.toMap());
	} else {
		// The size is read before the append, so the screens are numbered 0, 1, 2 in Qt's order.
		for (const QScreen *screen : QGuiApplication::screens())
			mList.append(QVariantMap{{QStringLiteral("name"), screen->name()},
			                         {QStringLiteral("screenIndex"), qlonglong(mList.size())}});
	}
	endResetModel();
}
