// Stand-ins for the application objects the module reads (SettingsCpp, AppCpp, UtilsCpp), registered under
// their QML names so the real module files load in the view tests, and the English texts of the translation ids
// that the tests read.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariant>

#include "tool/Utils.hpp"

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

// The answer of a rich-text request, filled on the next turn of the event loop like the engine's.
class FakeRichText : public QObject {
	Q_OBJECT
	Q_PROPERTY(QVariant value MEMBER mValue NOTIFY valueChanged)

public:
	explicit FakeRichText(const QString &text);

signals:
	void valueChanged();

private:
	QVariant mValue;
};

// The real text and date helpers, with the calls that need an engine recorded instead.
class FakeUtils : public Utils {
	Q_OBJECT
	Q_PROPERTY(QStringList dtmfPlayed MEMBER mDtmfPlayed NOTIFY recordsChanged)
	Q_PROPERTY(QStringList callsCreated MEMBER mCallsCreated NOTIFY recordsChanged)
	Q_PROPERTY(int richTextRequests MEMBER mRichTextRequests NOTIFY recordsChanged)

public:
	using Utils::Utils;
	Q_INVOKABLE void playDtmf(const QString &dtmf);
	Q_INVOKABLE void createCall(const QString &address);
	Q_INVOKABLE QObject *encodeTextToQmlRichFormat(const QString &text);
	Q_INVOKABLE void clearRecords();

signals:
	void recordsChanged();

private:
	QStringList mDtmfPlayed;
	QStringList mCallsCreated;
	int mRichTextRequests = 0;
};

// The English catalogue of the ids whose texts the tests compare.
class EnglishTexts : public QTranslator {
public:
	using QTranslator::QTranslator;
	QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override;
	bool isEmpty() const override;
};

// Registers the stand-ins, the fonts and the interface foundation on the engine the tests run in.
void setUpViewEngine(class QQmlEngine *engine);
