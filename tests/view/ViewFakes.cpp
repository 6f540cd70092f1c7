#include "ViewFakes.hpp"

#include <QQmlEngine>
#include <QTime>

#include "tool/ui/ScreenRatio.hpp"
#include "tool/ui/UiFoundation.hpp"

void FakeApp::setScreenRatio(float ratio) {
	ScreenRatio::set(ratio);
	if (ratio == mScreenRatio) return;
	mScreenRatio = ratio;
	emit screenRatioChanged();
}

QString FakeUtils::formatElapsedTime(int seconds) const {
	const QTime time = QTime(0, 0).addSecs(seconds);
	return seconds >= 3600 ? time.toString(QStringLiteral("hh:mm:ss")) : time.toString(QStringLiteral("mm:ss"));
}

void setUpViewEngine(QQmlEngine *engine) {
	static bool registered = false;
	if (!registered) {
		registered = true;
		UiFoundation::registerFonts();
		qmlRegisterSingletonType<FakeSettings>("SettingsCpp", 1, 0, "SettingsCpp",
		                                       [](QQmlEngine *, QJSEngine *) -> QObject * { return new FakeSettings; });
		qmlRegisterSingletonType<FakeApp>("AppCpp", 1, 0, "AppCpp",
		                                  [](QQmlEngine *, QJSEngine *) -> QObject * { return new FakeApp; });
		qmlRegisterSingletonType<FakeUtils>("UtilsCpp", 1, 0, "UtilsCpp",
		                                    [](QQmlEngine *, QJSEngine *) -> QObject * { return new FakeUtils; });
	}
	engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
	UiFoundation::install(engine, QString());
}
