// The application on the desktop: the tray icon with its menu, the desktop entry and the auto-start entry.
#include "App.hpp"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFile>

#include "core/account/AccountCore.hpp"
#include "core/account/AccountList.hpp"
#include "core/event-count-notifier/EventCountNotifier.hpp"
#include "core/notifier/NotificationBackend.hpp"
#include "core/notifier/Notifier.hpp"
#include "core/setting/SettingsCore.hpp"
#include "core/tray/SystemTrayIcon.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Constants.hpp"
#include "tool/path/Paths.hpp"

namespace {
constexpr char DesktopFileName[] = "orvane.desktop";

QString autoStartDirectory() {
	return QDir::homePath() + QStringLiteral("/.config/autostart/");
}

QString applicationsDirectory() {
	return QDir::homePath() + QStringLiteral("/.local/share/applications/");
}

QString iconsDirectory() {
	return QDir::homePath() + QStringLiteral("/.local/share/icons/hicolor/scalable/apps/");
}

// One argument of an Exec line, quoted as the desktop entries want it: the reserved characters between double
// quotes, with '"', '`', '$' and '\' escaped; then '\' doubled as in any value and '%' written "%%".
QString quoteExecArgument(const QString &argument) {
	static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
	bool needsQuotes = argument.isEmpty();
	for (const QChar c : argument)
		needsQuotes = needsQuotes || reserved.contains(c);
	QString quoted = argument;
	if (needsQuotes) {
		quoted.clear();
		for (const QChar c : argument) {
			if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
				quoted += QLatin1Char('\\');
			quoted += c;
		}
		quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
	}
	return quoted.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("%"), QLatin1String("%%"));
}

// Writes the program's icon where the desktop entries point: under a new name first, then renamed, so that a
// half-written icon is never taken for the icon. Unlike QFile::copy it does not wait for the disk to confirm
// the write, which on a busy disk held the first start for a good part of a second.
bool writeIcon(const QString &iconPath) {
	QFile source(QString::fromLatin1(Constants::WindowIconPath));
	if (!source.open(QIODevice::ReadOnly)) return false;
	const QByteArray icon = source.readAll();
	const QString partPath = iconPath + QStringLiteral(".part");
	QFile part(partPath);
	if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate) || part.write(icon) != icon.size() || !part.flush()) {
		part.remove();
		return false;
	}
	part.close();
	if (!QFile::rename(partPath, iconPath)) {
		QFile::remove(partPath);
		return false;
	}
	return true;
}

// The icon of the user's own entries, in the user's icon theme; an icon already there is kept.
bool installUserIcon(const QString &iconPath) {
	if (!QDir().mkpath(iconsDirectory())) {
		qWarning().noquote() << "Cannot create scalable icon path at " + iconsDirectory();
		return false;
	}
	if (QFile::exists(iconPath)) {
		qInfo().noquote() << "Icon already exists in " + iconsDirectory() + ". It is not replaced.";
		return true;
	}
	if (writeIcon(iconPath)) return true;
	qWarning().noquote() << "Couldn't copy icon svg into " + iconPath;
	return false;
}
} // namespace

// ---- tray icon

void App::setSysTrayIcon() {
	qDebug() << "setSysTrayIcon";
	const bool created = !mSystemTrayIcon;
	SystemTrayIcon *icon = created ? new SystemTrayIcon(nullptr) : mSystemTrayIcon;
	// The actions belong to the main window: a restart's new window brings new ones.
	QObject *owner = mMainWindow ? static_cast<QObject *>(mMainWindow) : this;
	QList<QAction *> entries;
	if (mSettings && !mSettings->getExitOnClose() && mMainWindow) {
		auto showHide = new QAction(mMainWindow->isVisible() ? tr("hide_action") : tr("show_action"), owner);
		connect(mMainWindow, &QWindow::visibleChanged, showHide,
		        [showHide](bool visible) { showHide->setText(visible ? tr("hide_action") : tr("show_action")); });
		connect(showHide, &QAction::triggered, this, [this]() {
			if (!mMainWindow) return;
			if (mMainWindow->isVisible())
				mMainWindow->close();
			else
				mMainWindow->show();
		});
		auto separator = new QAction(owner);
		separator->setSeparator(true);
		entries << showHide << separator;
	}
	entries << createMarkAsReadAction(mMainWindow);
	if (mSettings && mSettings->isCheckForUpdateAvailable()) {
		auto update = new QAction(tr("check_for_update"), owner);
		connect(update, &QAction::triggered, this, [this]() { checkForUpdate(true); });
		entries << update;
	}
	auto quit = new QAction(tr("quit_action"), owner);
	connect(quit, &QAction::triggered, this, &QCoreApplication::quit);
	entries << quit;
	// The previous menu's actions go with it: each change of the exit-on-close setting rebuilds the menu.
	const QList<QAction *> previous = icon->menu()->actions();
	icon->menu()->setActions(entries);
	for (QAction *action : previous)
		action->deleteLater();
	if (created)
		connect(icon, &SystemTrayIcon::activated, this, [this]() {
			if (mMainWindow) mMainWindow->show();
		});
	icon->setIcon(QIcon(QString::fromLatin1(Constants::WindowIconPath)));
	icon->setToolTip(QStringLiteral(APPLICATION_NAME));
	icon->setVisible(true);
	mSystemTrayIcon = icon;
	if (!SystemTrayIcon::isSystemTrayAvailable()) qInfo() << "System tray is not available";
}

SystemTrayIcon *App::getSystemTrayIcon() const {
	return mSystemTrayIcon;
}

// ---- notifications

Notifier *App::getNotifier() const {
	return mNotifier.load();
}

void App::notifyReceivedCall(const std::shared_ptr<tessaron::Call> &call) {
	if (getNotifier()) Notifier::notifyReceivedCall(call);
}

void App::notifyMissedCall(const std::shared_ptr<tessaron::CallLog> &callLog) {
	if (getNotifier()) Notifier::notifyMissedCall(callLog);
}

void App::notifyReceivedMessages(const std::shared_ptr<tessaron::ChatRoom> &room,
                                 const std::list<std::shared_ptr<tessaron::ChatMessage>> &messages) {
	if (getNotifier()) Notifier::notifyReceivedMessages(room, messages);
}

void App::showInformationPopup(const QString &title, const QString &description, bool isSuccess) {
	AppUtils::showInformationPopup(title, description, isSuccess);
}

NotificationBackend *App::getNotificationBackend() const {
	return mNotificationBackend;
}

EventCountNotifier *App::getEventCountNotifier() const {
	return mEventCountNotifier;
}

int App::getEventCount() const {
	return mEventCountNotifier ? mEventCountNotifier->getEventCount() : 0;
}

void App::createNotifiers() {
	// The windows go with the QML engine; the back end is replaced here.
	auto notifier = new Notifier(mEngine);
	mNotifier = notifier;
	connect(notifier, &QObject::destroyed, this, [this, notifier]() {
		Notifier *gone = notifier;
		mNotifier.compare_exchange_strong(gone, nullptr);
	});
	delete mNotificationBackend;
	mNotificationBackend = new NotificationBackend(this);
}

void App::updateEventCount() {
	if (!mEventCountNotifier || !mCoreModelConnection) return;
	mCoreModelConnection->invokeToModel([this]() {
		const int count = mEventCountNotifier->getCurrentEventCount();
		const bool blink = AbstractEventCountNotifier::isBlinkWanted();
		mCoreModelConnection->invokeToCore([this, count, blink]() {
			mEventCountNotifier->setBlinkWanted(blink);
			mEventCountNotifier->notifyEventCount(count);
		});
	});
}

QAction *App::createMarkAsReadAction(QQuickWindow *window) {
	auto action = new QAction(tr("mark_all_read_action"), window ? static_cast<QObject *>(window) : this);
	connect(action, &QAction::triggered, this, [this]() {
		qDebug() << "Mark all as read";
		if (mAccountList) {
			mAccountList->lResetMissedCalls();
			mAccountList->lResetUnreadMessages();
		}
		mCoreModelConnection->invokeToModel([]() { emit CoreModel::getInstance()->unreadNotificationsChanged(); });
	});
	return action;
}

// ---- presence from the user's activity and the calls

void App::handleAppActivity() {
	if (!mAccountList) {
		// The accounts come with the engine's start: their presence is decided once they are there.
		connect(this, &App::accountsChanged, this, &App::handleAppActivity,
		        Qt::ConnectionType(Qt::SingleShotConnection | Qt::UniqueConnection));
		return;
	}
	for (const auto &account : mAccountList->getSharedList<AccountCore>())
		handleAccountActivity(account);
}

void App::handleAccountActivity(const QSharedPointer<AccountCore> &account) {
	if (!account || !mMainWindow) return;
	// Only the automatic pair Online and Away is switched here: a presence the user chose stays.
	const auto presence = account->getPresence();
	const bool mainActive = mMainWindow->isActive(), callsActive = mCallsWindow && mCallsWindow->isActive();
	if ((mainActive || callsActive) && presence == TessaronEnums::Presence::Away) {
		emit account->lSetPresence(TessaronEnums::Presence::Online, false, false);
		return;
	}
	if ((mainActive && mMainWindow->isVisible()) || (callsActive && mCallsWindow->isVisible())) return;
	if (presence == TessaronEnums::Presence::Online)
		emit account->lSetPresence(TessaronEnums::Presence::Away, false, false);
}

void App::followCalls(bool inCall) {
	if (!mAccountList) return;
	// An automatic request: the account model keeps a presence the user chose over it.
	const auto presence = inCall ? TessaronEnums::Presence::Busy : TessaronEnums::Presence::Online;
	for (const auto &account : mAccountList->getSharedList<AccountCore>())
		emit account->lSetPresence(presence, false, false);
}

// ---- desktop entry and auto-start

QString App::getApplicationPath() {
	const QString binPath = QCoreApplication::applicationFilePath();
	qDebug().noquote() << "binpath=" + binPath;
	QString command;
	if (binPath.startsWith(QLatin1String("/app"))) {
		command = QStringLiteral("flatpak run ") + QString::fromLatin1(Constants::FlatpakId);
		qDebug().noquote() << "exec path autostart set flatpak=" + command;
	} else if (binPath.startsWith(QLatin1String("/tmp/.mount"))) {
		// A mounted AppImage: the image itself is what starts again; without its path, the executable.
		const QString image = qEnvironmentVariable("APPIMAGE");
		command = quoteExecArgument(image.isEmpty() ? binPath : image);
		qDebug().noquote() << "exec path autostart set appimage=" + command;
	} else {
		command = quoteExecArgument(binPath);
		qDebug().noquote() << "exec path autostart set classic package=" + command;
	}
	return command;
}

bool App::generateDesktopFile(const QString &confPath, bool remove, bool openInBackground) {
	QFile file(confPath);
	// The log tells what is written or removed: a start that finds no entry to remove says nothing of it.
	if (remove) {
		if (!file.exists()) return true;
		qInfo().noquote() << log().arg(QStringLiteral("Removing `%1`…").arg(confPath));
		if (!file.remove()) {
			qWarning().noquote() << "Unable to remove autostart file: `orvane.desktop`.";
			return false;
		}
		return true;
	}
	qInfo().noquote() << log().arg(QStringLiteral("Updating `%1`…").arg(confPath));
	if (!file.open(QFile::WriteOnly | QFile::Truncate)) {
		qWarning().noquote() << "Unable to open autostart file: `orvane.desktop`.";
		return false;
	}

	const QString iconPath = iconsDirectory() + QStringLiteral(EXECUTABLE_NAME) + QStringLiteral(".svg");
	// An installation brings the icon into the system's theme, where the entry finds it by its name.
	const bool haveIcon =
	    Paths::getInstalledDesktopEntryPath(QLatin1String(DesktopFileName)).isEmpty() && installUserIcon(iconPath);

	const QString text =
	    QStringLiteral("[Desktop Entry]\n"
	                   "Name=Orvane\n"
	                   "GenericName=SIP Phone\n"
	                   "Comment=A libre SIP client\n"
	                   "Type=Application\n") +
	    QStringLiteral("Exec=") + getApplicationPath() +
	    (openInBackground ? QStringLiteral(" --minimized %u\n") : QStringLiteral(" %u\n")) + QStringLiteral("Icon=") +
	    (haveIcon ? iconPath : QStringLiteral(EXECUTABLE_NAME)) +
	    QStringLiteral("\n"
	                   "Terminal=false\n"
	                   "Categories=Network;Telephony;\n"
	                   "MimeType=x-scheme-handler/sip-orvane;x-scheme-handler/sips-orvane;x-scheme-handler/orvane-sip;"
	                   "x-scheme-handler/orvane-sips;x-scheme-handler/sip;x-scheme-handler/sips;x-scheme-handler/tel;"
	                   "x-scheme-handler/callto;x-scheme-handler/orvane-config;\n"
	                   "X-PulseAudio-Properties=media.role=phone\n");
	const QByteArray content = text.toUtf8();
	if (file.write(content) != content.size() || !file.flush()) {
		qWarning().noquote() << QStringLiteral("Unable to write the desktop file `%1`.").arg(confPath);
		return false;
	}
	return true;
}

void App::setAutoStart(bool enabled) {
	if (enabled == mAutoStart) return;
	if (!QDir().mkpath(autoStartDirectory())) {
		qWarning().noquote() << QStringLiteral("Unable to build autostart dir path: `%1`.").arg(autoStartDirectory());
		return;
	}
	if (generateDesktopFile(autoStartDirectory() + QLatin1String(DesktopFileName), !enabled, true))
		mAutoStart = enabled;
}

bool App::autoStartEnabled() {
	const QString path = autoStartDirectory() + QLatin1String(DesktopFileName);
	if (!QFile::exists(path)) return false;
	QFile file(path);
	if (!file.open(QFile::ReadOnly)) {
		qWarning().noquote() << "Unable to open autostart file in read only: `" + path + "`.";
		return false;
	}
	// An entry written by another installation is rewritten with this one's command.
	if (!QString::fromUtf8(file.readAll()).contains(QStringLiteral("Exec=") + getApplicationPath() + QLatin1Char(' ')))
		setAutoStart(true);
	return true;
}

void App::exportDesktopFile() {
	const QString path = applicationsDirectory() + QLatin1String(DesktopFileName);
	// The installed entry names the program in the menus and takes its URIs: one of the user's own, written by an
	// earlier start from another folder, would hide it.
	const QString installed = Paths::getInstalledDesktopEntryPath(QLatin1String(DesktopFileName));
	if (!installed.isEmpty()) {
		qInfo().noquote() << QStringLiteral("The desktop entry is installed in `%1`.").arg(installed);
		generateDesktopFile(path, true, false);
		return;
	}
	if (!QDir().mkpath(applicationsDirectory())) {
		qWarning().noquote()
		    << QStringLiteral("Unable to build applications dir path: `%1`.").arg(applicationsDirectory());
		return;
	}
	if (generateDesktopFile(path, true, false)) generateDesktopFile(path, false, false);
}
