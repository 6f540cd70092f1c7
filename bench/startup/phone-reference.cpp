// The phone reference for the start-up benchmark: the smallest Qt Quick window with what any SIP phone loads before
// its first call: TLS (a client context with the system's certificate authorities), a SQLite database with a table,
// and an icon in the system tray with its menu. Its memory is the floor of a phone's.
#include <openssl/ssl.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QStandardPaths>
#include <QSystemTrayIcon>

#include "reference-window.hpp"

int main(int argc, char *argv[]) {
	reference::setUpDrawing();
	QApplication application(argc, argv);

	SSL_CTX *tls = SSL_CTX_new(TLS_client_method());
	if (!tls || SSL_CTX_set_default_verify_paths(tls) != 1) return 1;

	const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
	QDir().mkpath(folder);
	sqlite3 *database = nullptr;
	if (sqlite3_open((folder + "/reference.db").toUtf8().constData(), &database) != SQLITE_OK) return 1;
	sqlite3_exec(database, "CREATE TABLE IF NOT EXISTS calls (id INTEGER PRIMARY KEY, peer TEXT, start INTEGER)",
	             nullptr, nullptr, nullptr);

	QMenu menu;
	menu.addAction(QStringLiteral("Quit"), &application, &QCoreApplication::quit);
	QSystemTrayIcon tray(QIcon::fromTheme(QStringLiteral("phone")));
	tray.setContextMenu(&menu);
	tray.show();

	QQmlApplicationEngine engine;
	reference::showWindow(engine, reference::windowSize(application.arguments()));
	const int result = application.exec();
	sqlite3_close(database);
	SSL_CTX_free(tls);
	return result;
}
