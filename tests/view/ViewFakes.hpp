// Stand-ins for the application objects the style layer reads (SettingsCpp, AppCpp), registered under
// their QML names so the real module files load in the view tests.
#pragma once

#include <QObject>
#include <QString>

class FakeSettings : public QObject {
	Q_OBJECT
	Q_PROPERTY(QString themeMainColor MEMBER mThemeMainColor NOTIFY themeMainColorChanged)
	Q_PROPERTY(QString themeMode MEMBER mThemeMode NOTIFY themeModeChanged)

public:
	using QObject::QObject;

signals:
	void themeMainColorChanged();
	void themeModeChanged();

private:
	QString mThemeMainColor = QStringLiteral("green");
	QString mThemeMode = QStringLiteral("light");
};

class FakeApp : public QObject {
	Q_OBJECT
	Q_PROPERTY(float screenRatio MEMBER mScreenRatio NOTIFY screenRatioChanged)

public:
	using QObject::QObject;
	Q_INVOKABLE void setScreenRatio(float ratio);

signals:
	void screenRatioChanged();

private:
	float mScreenRatio = 1.0f;
};

// Registers the stand-ins, the fonts and the interface foundation on the engine the tests run in.
void setUpViewEngine(class QQmlEngine *engine);
