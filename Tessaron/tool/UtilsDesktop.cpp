/*
 * Serves the interface with window handling, popups, clipboard access and desktop actions. Windows
 * are reached through App, whose instance may be null, so a window lookup can return null and
 * callers here test for it. Error messages about missing modules end in showInformationPopup,
 * which moves to the GUI thread when it has to find the main window itself. Calls and conferences
 * share one calls window that App makes on demand. Programs of the desktop are started detached,
 * so nothing here waits for them or learns their exit status.
 */
#include "Utils.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator64>
#include <QScreen>
#include <QSysInfo>
#include <QThread>

#include "core/App.hpp"
#include "core/call/CallGui.hpp"
#include "core/conference/ConferenceInfoGui.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/ui/QmlModules.hpp"

// ---- windows, popups and desktop actions

QQuickWindow *Utils::getMainWindow() {
	auto app = App::getInstance();
	return app ? app->getMainWindow() : nullptr;
}

// The available geometry leaves out space the desktop reserves, such as task bars. Without a main
// window the primary screen is measured, and without a screen the rectangle is null, so callers
// must accept an empty area.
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

// A null call travels as an invalid QVariant, not as a QVariant holding a null pointer, so the
// receiver can tell "no call" from the variant alone.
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
	// No call is passed here: the window is wanted for the meeting, which reaches it through the
	// property set below.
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
		// The posted call again carries no window, but it now runs in the thread of app, so it
		// passes the test above and goes on to the lookup.
		App::postCoreAsync([title, description, isSuccess]() { showInformationPopup(title, description, isSuccess); });
		return;
	}
	QQuickWindow *target = window ? window : getMainWindow();
	if (!target) return;
	// AutoConnection calls the QML function directly when the caller is in the target's thread and
	// queues it otherwise. This is what lets a caller on another thread name a window without
	// going through the repost above.
	QMetaObject::invokeMethod(target, "showInformationPopup", Qt::AutoConnection, Q_ARG(QVariant, title),
	                          Q_ARG(QVariant, description), Q_ARG(QVariant, isSuccess));
}

QString Utils::modulesMissingMessage(const QStringList &modules) {
	return tr("info_popup_module_missing_message").arg(modules.join(QLatin1String(", ")));
}

// Escaping comes after the names are put into the translated sentence, so markup in either is
// shown as plain characters.
void Utils::showModulesMissing(const QStringList &modules, QQuickWindow *window) {
	showInformationPopup(tr("info_popup_error_title"), modulesMissingMessage(modules).toHtmlEscaped(), false, window);
}

void Utils::reportUnloadable(const QString &url, const QString &errors) {
	qCritical().noquote() << QStringLiteral("[Utils] %1 cannot be loaded: %2").arg(url, errors.trimmed());
	// When the errors name no module, the user is told the file name instead: for
	// "qrc:/view/Page.qml" the popup lists "Page.qml". The log line keeps the full address and the
	// errors.
	const QString module = QmlModules::namedIn(errors);
	showModulesMissing({module.isEmpty() ? QUrl(url).fileName() : module});
}

// Not a pure test: a false result has already shown the popup, so callers need not report it
// again. Without an App the list is empty and the answer is true.
bool Utils::dialogsLoadable() {
	auto app = App::getInstance();
	const QStringList missing = app ? app->getMissingDialogModules() : QStringList();
	if (!missing.isEmpty()) showModulesMissing(missing);
	return missing.isEmpty();
}

bool Utils::copyToClipboard(const QString &text) {
	QClipboard *clipboard = QGuiApplication::clipboard();
	clipboard->clear();
	clipboard->setText(text);
	// The text is read back because setText reports no result. Success means the clipboard then
	// holds some text, so copying an empty string returns false.
	const QString read = clipboard->text();
	if (read.isEmpty()) qDebug() << "[Utils] Clipboard is empty!";
	return !read.isEmpty();
}

QString Utils::getClipboardText() {
	return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

// The third parameter is accepted but ignored. The parts are already encoded when joined, hence
// fromEncoded: a subject "A&B" travels as "A%26B" and is decoded by the mail program.
void Utils::shareByEmail(const QString &subject, const QString &body, const QString &, const QString &receiver) {
	// Each value is percent-encoded: a "&" or a "#" in a contact's card must not cut the mail or add fields.
	QDesktopServices::openUrl(QUrl::fromEncoded("mailto:?to=" + QUrl::toPercentEncoding(receiver) +
	                                            "&subject=" + QUrl::toPercentEncoding(subject) +
	                                            "&body=" + QUrl::toPercentEncoding(body)));
}

// Every call pushes one override, which one restoreGlobalCursor() takes back: callers pair them.
void Utils::setGlobalCursor(Qt::CursorShape cursor) {
	QGuiApplication::setOverrideCursor(QCursor(cursor));
}

void Utils::restoreGlobalCursor() {
	QGuiApplication::restoreOverrideCursor();
}

void Utils::openNativeDialog(const QString &currentFolder) {
	QProcess::startDetached(QStringLiteral("xdg-open"), {currentFolder.isEmpty() ? QDir::homePath() : currentFolder});
}

// The work is queued to the model thread, so the function returns before anything is applied. The
// address is captured by value to outlive the caller, and the request is dropped if no CoreModel
// exists by then.
void Utils::useFetchConfig(const QString &configUrl) {
	// Typed by the user in the login or settings page: applied without a second question.
	App::postModelAsync([configUrl]() {
		if (auto coreModel = CoreModel::getInstance()) coreModel->useFetchConfig(configUrl, false);
	});
}

// Checks the syntax only, in Qt's lenient mode: a relative address without a scheme passes, an
// empty text does not.
bool Utils::isValidURL(const QString &url) {
	return QUrl(url, QUrl::TolerantMode).isValid();
}

// The result lies in 0 to size - 1. A size of zero or less gives 0, so a caller with an empty list
// must not use the result as an index.
int Utils::getRandomIndex(int size) {
	if (size <= 0) return 0;
	return QRandomGenerator64::global()->bounded(size);
}

QString Utils::getApplicationProduct() {
	return QStringLiteral("Orvane-Desktop").remove(QLatin1Char(' ')) + QLatin1Char('/') +
	       QCoreApplication::applicationVersion();
}

// Spaces are taken out of both halves so that the result is a single "name/version" token.
QString Utils::getOsProduct() {
	return QSysInfo::productType().replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1Char('/') +
	       QSysInfo::productVersion().remove(QLatin1Char(' '));
}

// The arguments stay separate positional parameters and are not pasted into the command text. A
// command refers to them as "$1", quoted so that a value with spaces remains one word.
void Utils::runCommandLine(const QString &command, const QStringList &arguments) {
	// "sh" names the shell in $0; the values that follow are $1, $2 ... of the command.
	QProcess::startDetached(QStringLiteral("/bin/sh"),
	                        QStringList{QStringLiteral("-c"), command, QStringLiteral("sh")} + arguments);
}
