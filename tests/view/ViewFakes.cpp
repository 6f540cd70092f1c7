#include "ViewFakes.hpp"

#include <QQmlEngine>

#include "tool/ui/ScreenRatio.hpp"
#include "tool/ui/UiFoundation.hpp"

void FakeApp::setScreenRatio(float ratio) {
	ScreenRatio::set(ratio);
	if (ratio == mScreenRatio) return;
	mScreenRatio = ratio;
	emit screenRatioChanged();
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
	}
	engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
	UiFoundation::install(engine, QString());
}
