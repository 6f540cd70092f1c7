// Utils: the application's windows and toasts, and the provisioning address typed in the interface, which go
// through the application object.
#include "tool/Utils.hpp"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include "core/App.hpp"
#include "core/call/CallGui.hpp"
#include "core/conference/ConferenceInfoGui.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/ui/QmlModules.hpp"

QQuickWindow *Utils::getMainWindow() {
	auto app = App::getInstance();
	return app ? app->getMainWindow() : nullptr;
}

QRect Utils::getMainWindowScreenArea() {
	const QQuickWindow *window = getMainWindow();
	const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
	return screen ? screen->availableGeometry() : QRect();
}

QQuickWindow *Utils::getLastActiveWindow() {
	auto app = App::getInstance();
	return app ? app->getLastActiveWindow() : nullptr;
}

void Utils::setLastActiveWindow(QQuickWindow *data) {
	if (auto app = App::getInstance()) app->setLastActiveWindow(data);
}

void Utils::smartShowWindow(QQuickWindow *window) {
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
	window->requestActivate();
}

QQuickWindow *Utils::getOrCreateCallsWindow(CallGui *callGui) {
	auto app = App::getInstance();
	return app ? app->getOrCreateCallsWindow(callGui ? QVariant::fromValue(callGui) : QVariant()) : nullptr;
}

void Utils::openCallsWindow(CallGui *call) {
	if (!call) return;
	if (QQuickWindow *window = getOrCreateCallsWindow(call)) {
		window->show();
		window->raise();
	}
}

void Utils::closeCallsWindow() {
	if (auto app = App::getInstance()) app->closeCallsWindow();
}

void Utils::setupConference(ConferenceInfoGui *confGui) {
	if (!confGui) return;
	QQuickWindow *window = getOrCreateCallsWindow();
	if (!window) return;
	// Set anew each time, so that the same meeting asked for again opens its waiting room again.
	window->setProperty("conferenceInfo", QVariant::fromValue<ConferenceInfoGui *>(nullptr));
	window->setProperty("conferenceInfo", QVariant::fromValue(confGui));
	window->show();
}

void Utils::showInformationPopup(const QString &title,
                                 const QString &description,
                                 bool isSuccess,
                                 QQuickWindow *window) {
	auto app = App::getInstance();
	if (!app) return;
	// The main window is looked up in the GUI thread, where it is replaced and released.
	if (!window && QThread::currentThread() != app->thread()) {
		App::postCoreAsync([title, description, isSuccess]() { showInformationPopup(title, description, isSuccess); });
		return;
	}
	QQuickWindow *target = window ? window : getMainWindow();
	if (!target) return;
	QMetaObject::invokeMethod(target, "showInformationPopup", Qt::AutoConnection, Q_ARG(QVariant, title),
	                          Q_ARG(QVariant, description), Q_ARG(QVariant, isSuccess));
}

QString Utils::modulesMissingMessage(const QStringList &modules) {
	return tr("info_popup_module_missing_message").arg(modules.join(QLatin1String(", ")));
}

void Utils::showModulesMissing(const QStringList &modules, QQuickWindow *window) {
	showInformationPopup(tr("info_popup_error_title"), modulesMissingMessage(modules).toHtmlEscaped(), false, window);
}

void Utils::reportUnloadable(const QString &url, const QString &errors) {
	qCritical().noquote() << QStringLiteral("[Utils] %1 cannot be loaded: %2").arg(url, errors.trimmed());
	const QString module = QmlModules::namedIn(errors);
	showModulesMissing({module.isEmpty() ? QUrl(url).fileName() : module});
}

bool Utils::dialogsLoadable() {
	auto app = App::getInstance();
	const QStringList missing = app ? app->getMissingDialogModules() : QStringList();
	if (!missing.isEmpty()) showModulesMissing(missing);
	return missing.isEmpty();
}

void Utils::useFetchConfig(const QString &configUrl) {
	// Typed by the user in the login or settings page: applied without a second question.
	App::postModelAsync([configUrl]() {
		if (auto coreModel = CoreModel::getInstance()) coreModel->useFetchConfig(configUrl, false);
	});
}
