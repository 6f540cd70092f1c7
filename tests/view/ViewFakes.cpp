#include "ViewFakes.hpp"

#include <QCoreApplication>
#include <QHash>
#include <QQmlEngine>
#include <QTimer>

#include "tool/Constants.hpp"
#include "tool/ui/ScreenRatio.hpp"
#include "tool/ui/UiFoundation.hpp"

void FakeApp::setScreenRatio(float ratio) {
	ScreenRatio::set(ratio);
	if (ratio == mScreenRatio) return;
	mScreenRatio = ratio;
	emit screenRatioChanged();
}

FakeRichText::FakeRichText(const QString &text) {
	QTimer::singleShot(0, this, [this, text]() {
		mValue = QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
		emit valueChanged();
	});
}

void FakeUtils::playDtmf(const QString &dtmf) {
	mDtmfPlayed.append(dtmf);
	emit recordsChanged();
}

void FakeUtils::createCall(const QString &address) {
	mCallsCreated.append(address);
	emit recordsChanged();
}

QObject *FakeUtils::encodeTextToQmlRichFormat(const QString &text) {
	++mRichTextRequests;
	emit recordsChanged();
	auto answer = new FakeRichText(text);
	QQmlEngine::setObjectOwnership(answer, QQmlEngine::JavaScriptOwnership);
	return answer;
}

void FakeUtils::clearRecords() {
	mDtmfPlayed.clear();
	mCallsCreated.clear();
	mRichTextRequests = 0;
	emit recordsChanged();
}

QString EnglishTexts::translate(const char *, const char *sourceText, const char *, int) const {
	static const QHash<QString, QString> texts = {{"combobox_with_value_accessible_name", "%1 actual value %2"},
	                                              {"open_popup_panel_accessible_name", "Open %1 popup"},
	                                              {"close_popup_panel_accessible_name", "Close %1 popup"},
	                                              {"show_accessible_name", "Show %1"},
	                                              {"hide_accessible_name", "Hide %1"},
	                                              {"textfield_custom_button_accessible_name", "%1 button on %2"},
	                                              {"textfield_error_message_cannot_be_empty", "can not be empty"},
	                                              {"textfield_error_message_unknown_format", "Unknown format"},
	                                              {"numpad_longpress_accessible_name", "%1 longpress %2"},
	                                              {"prefix_phone_number_accessible_name", "%1 prefix"},
	                                              {"number_phone_number_accessible_name", "%1 number"},
	                                              {"today", "Today"},
	                                              {"yesterday", "Yesterday"}};
	return texts.value(QString::fromUtf8(sourceText));
}

bool EnglishTexts::isEmpty() const {
	return false;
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
		qmlRegisterSingletonType<Constants>("ConstantsCpp", 1, 0, "ConstantsCpp",
		                                    [](QQmlEngine *, QJSEngine *) -> QObject * { return new Constants; });
		QCoreApplication::installTranslator(new EnglishTexts(QCoreApplication::instance()));
	}
	engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
	UiFoundation::install(engine, QString());
}
