// AppUtils: the application's windows and toasts, and the provisioning address typed in the interface, which go
// through the application object.
#include "core/utils/AppUtils.hpp"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include "core/App.hpp"
#include "core/call/CallGui.hpp"
#include "core/conference/ConferenceInfoGui.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/ui/QmlModules.hpp"

QQuickWindow *AppUtils::getMainWindow() {
	auto app = App::getInstance();
	return app ? app->getMainWindow() : nullptr;
}

// Falls back on the primary screen without a main window, and on an empty rectangle without any
// screen. The area leaves out what the system reserves, such as a task bar.
QRect AppUtils::getMainWindowScreenArea() {
	const QQuickWindow *window = getMainWindow();
	const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
	return screen ? screen->availableGeometry() : QRect();
}

QQuickWindow *AppUtils::getLastActiveWindow() {
	auto app = App::getInstance();
	return app ? app->getLastActiveWindow() : nullptr;
}

void AppUtils::setLastActiveWindow(QQuickWindow *data) {
	if (auto app = App::getInstance()) app->setLastActiveWindow(data);
}

// Brings a window to the front in the state it has: a maximized or full-screen window is shown as
// such again. A hidden one matches neither test and relies on show() alone.
void AppUtils::smartShowWindow(QQuickWindow *window) {
	if (!window) return;
	if (window->visibility() == QWindow::Maximized)
		window->showMaximized();
	else if (window->visibility() == QWindow::FullScreen)
		window->showFullScreen();
	window->show();
	setLastActiveWindow(window);
	qInfo() << "[Utils] : raise window" << window;
	window->raise();
	qInfo() << "[Utils] : request activate";
	// raise() only changes the stacking order; the keyboard focus has to be asked for separately.
	window->requestActivate();
}

QQuickWindow *AppUtils::getOrCreateCallsWindow(CallGui *callGui) {
	auto app = App::getInstance();
	// Without a call an invalid QVariant is passed, not a variant holding a null pointer.
	return app ? app->getOrCreateCallsWindow(callGui ? QVariant::fromValue(callGui) : QVariant()) : nullptr;
}

// Shows and raises the window, but neither asks for the focus nor records it as the last active
// one, as smartShowWindow() does.
void AppUtils::openCallsWindow(CallGui *call) {
	if (!call) return;
	if (QQuickWindow *window = getOrCreateCallsWindow(call)) {
		window->show();
		window->raise();
	}
}

void AppUtils::closeCallsWindow() {
	if (auto app = App::getInstance()) app->closeCallsWindow();
}

void AppUtils::setupConference(ConferenceInfoGui *confGui) {
	if (!confGui) return;
	QQuickWindow *window = getOrCreateCallsWindow();
	if (!window) return;
	// Set anew each time, so that the same meeting asked for again opens its waiting room again.
	window->setProperty("conferenceInfo", QVariant::fromValue<ConferenceInfoGui *>(nullptr));
	// A QML property set to the value it already has signals no change; after the null above, this
	// assignment always is one.
	window->setProperty("conferenceInfo", QVariant::fromValue(confGui));
	window->show();
}

void AppUtils::showInformationPopup(const QString &title,
                                    const QString &description,
                                    bool isSuccess,
                                    QQuickWindow *window) {
	auto app = App::getInstance();
	if (!app) return;
	// The main window is looked up in the GUI thread, where it is replaced and released.
	if (!window && QThread::currentThread() != app->thread()) {
		// The second run is in the GUI thread, so the test above fails there and the call is not
		// posted again.
		App::postCoreAsync([title, description, isSuccess]() { showInformationPopup(title, description, isSuccess); });
		return;
	}
	QQuickWindow *target = window ? window : getMainWindow();
	if (!target) return;
	// A window given from another thread gets the call queued to its own thread, with the
	// arguments copied.
	QMetaObject::invokeMethod(target, "showInformationPopup", Qt::AutoConnection, Q_ARG(QVariant, title),
	                          Q_ARG(QVariant, description), Q_ARG(QVariant, isSuccess));
}

QString AppUtils::modulesMissingMessage(const QStringList &modules) {
	return Utils::tr("info_popup_module_missing_message").arg(modules.join(QLatin1String(", ")));
}

void AppUtils::showModulesMissing(const QStringList &modules, QQuickWindow *window) {
	// Escaped here and not in modulesMissingMessage(), whose result stays plain text for its other
	// callers.
	showInformationPopup(Utils::tr("info_popup_error_title"), modulesMissingMessage(modules).toHtmlEscaped(), false,
	                     window);
}

void AppUtils::reportUnloadable(const QString &url, const QString &errors) {
	qCritical().noquote() << QStringLiteral("[Utils] %1 cannot be loaded: %2").arg(url, errors.trimmed());
	const QString module = QmlModules::namedIn(errors);
	// When the errors name no module, the file name stands in for it: qrc:/view/Login.qml gives
	// Login.qml.
	showModulesMissing({module.isEmpty() ? QUrl(url).fileName() : module});
}

// Tells the user at each call as long as modules are missing. Without an application object the
// list is empty and the answer is true.
bool AppUtils::dialogsLoadable() {
	auto app = App::getInstance();
	const QStringList missing = app ? app->getMissingDialogModules() : QStringList();
	if (!missing.isEmpty()) showModulesMissing(missing);
	return missing.isEmpty();
}

void AppUtils::useFetchConfig(const QString &configUrl) {
	// Typed by the user in the login or settings page: applied without a second question.
	App::postModelAsync([configUrl]() {
		// Without a core model the address is dropped silently.
		if (auto coreModel = CoreModel::getInstance()) coreModel->useFetchConfig(configUrl, false);
	});
}
