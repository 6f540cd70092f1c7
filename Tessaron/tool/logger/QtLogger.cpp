/*
 * Receives messages from two sides: onQtLog() takes those of Qt and passes them on as a signal,
 * onTessaronLog() takes those of the engine side. What has to be shown goes through printLog(),
 * which picks the stream and has formatLine() build the line. The one global object installs the
 * handler and carries the verbose flag and the signals, which is why the static functions go
 * through gLogger. A fatal engine message also opens a box and then aborts the program.
 */
#include "QtLogger.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tool/TessaronEnums.hpp"
#include "tool/Utils.hpp"

namespace {
// Installs the message handler before main runs, for the whole process.
QtLogger gLogger;

const char *levelColor(tessaron::LogLevel level) {
	switch (level) {
		case tessaron::LogLevel::Debug:
			return "\033[1;32m";
		case tessaron::LogLevel::Trace:
		case tessaron::LogLevel::Message:
			return "\033[1;34m";
		default:
			return "\033[1;31m";
	}
}

// The switch has no default case; a value outside the enumeration gets an empty word.
const char *levelWord(tessaron::LogLevel level) {
	switch (level) {
		case tessaron::LogLevel::Debug:
			return "DEBUG";
		case tessaron::LogLevel::Trace:
			return "TRACE";
		case tessaron::LogLevel::Message:
			return "MESSAGE";
		case tessaron::LogLevel::Warning:
			return "WARNING";
		case tessaron::LogLevel::Error:
			return "ERROR";
		case tessaron::LogLevel::Fatal:
			return "FATAL";
	}
	return "";
}

bool toStandardError(tessaron::LogLevel level) {
	return level == tessaron::LogLevel::Warning || level == tessaron::LogLevel::Error ||
	       level == tessaron::LogLevel::Fatal;
}
} // namespace

QtLogger::QtLogger(QObject *parent) : QObject(parent) {
	// Queued connections copy their arguments by registered type, and messages can come from
	// threads other than the receiver's.
	qRegisterMetaType<QtMsgType>("QtMsgType");
	qRegisterMetaType<std::string>("std::string");
	qRegisterMetaType<tessaron::LogLevel>("tessaron::LogLevel");
	qInstallMessageHandler(&QtLogger::onQtLog);
}

QtLogger::~QtLogger() {
	// Gives Qt its default handler back, so that messages sent later in the shutdown do not reach
	// a destroyed object.
	qInstallMessageHandler(nullptr);
}

QtLogger *QtLogger::getInstance() {
	return &gLogger;
}

void QtLogger::onQtLog(QtMsgType type, const QMessageLogContext &context, const QString &msg) {
	const QString text = formatLog(context.file, context.line, msg);
	// Printed here while no engine-side logger listens (or always in verbose mode); otherwise the engine log
	// gets it and the console stays quiet.
	if (gLogger.mVerboseEnabled || !gLogger.isSignalConnected(QMetaMethod::fromSignal(&QtLogger::qtLogReceived))) {
		QString printed;
		printLog(&printed, "app", TessaronEnums::toTessaron(type), Utils::appStringToCoreString(text));
	}
	// Emitted whether or not the line was printed, so in verbose mode a listener gets the message
	// as well.
	emit gLogger.qtLogReceived(type, text);
}

QString QtLogger::formatLog(const char *, int, const QString &msg) {
	return msg;
}

void QtLogger::printLog(QString *message,
                        const std::string &domain,
                        tessaron::LogLevel level,
                        const std::string &text) {
	*message = Utils::coreStringToAppString(text);
	// The colour codes are part of the line even when the stream is redirected to a file.
	const QByteArray line = formatLine(QDateTime::currentDateTime(), QString::fromStdString(domain), level, *message);
	FILE *stream = toStandardError(level) ? stderr : stdout;
	// The whole line goes out in one call, so that lines from several threads do not mix; the
	// flush keeps it from being lost in the buffer if the program aborts next.
	std::fwrite(line.constData(), 1, size_t(line.size()), stream);
	std::fflush(stream);
}

QByteArray
QtLogger::formatLine(const QDateTime &time, const QString &domain, tessaron::LogLevel level, const QString &text) {
	const QString color = QString::fromLatin1(levelColor(level));
	// The domain `app`, used for Qt's own messages, is magenta; the others are yellow.
	const QString domainColor = QLatin1String(domain == QLatin1String("app") ? "\033[1;35m" : "\033[1;33m");
	// One pass: a "%1" in the text stays as it is.
	return QStringLiteral("%1 %2 %3[%4]%1 %5\033[0m %6\n")
	    .arg(color, time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")), domainColor, domain,
	         QString::fromLatin1(levelWord(level)), text)
	    .toLocal8Bit();
}

void QtLogger::enableVerbose(bool verbose) {
	// The flag governs the Qt messages printed in onQtLog(); the signal passes the same wish to
	// whoever handles the engine's messages.
	gLogger.mVerboseEnabled = verbose;
	emit gLogger.requestVerboseEnabled(verbose);
}

void QtLogger::enableQtOnly(bool qtOnly) {
	emit gLogger.requestQtOnlyEnabled(qtOnly);
}

void QtLogger::showCriticalBox(const QString &title, const QString &text) {
	// Drawn with Qt Quick: the program loads no widget toolkit. The text goes in as a property, shown as plain text.
	QQmlEngine engine;
	// The engine is declared before the component and the window object, so it is destroyed after
	// both.
	QQmlComponent component(&engine);
	// The 24 added to the height is the 12 margin at both ends: a layout 100 high gives a window
	// of 124, and one of 700 is held at 600.
	component.setData(
	    QByteArrayLiteral("import QtQuick\n"
	                      "import QtQuick.Controls.Basic\n"
	                      "import QtQuick.Layouts\n"
	                      "Window {\n"
	                      "  property string message\n"
	                      "  width: 480; height: Math.min(600, layout.implicitHeight + 24)\n"
	                      "  flags: Qt.Dialog; modality: Qt.ApplicationModal\n"
	                      "  ColumnLayout {\n"
	                      "    id: layout; anchors.fill: parent; anchors.margins: 12\n"
	                      "    Label { objectName: \"message\"; text: message; textFormat: Text.PlainText;\n"
	                      "            wrapMode: Text.Wrap; Layout.fillWidth: true; Layout.fillHeight: true }\n"
	                      "    Button { objectName: \"ok\"; text: \"OK\"; Layout.alignment: Qt.AlignRight;\n"
	                      "             onClicked: close() }\n"
	                      "  }\n"
	                      "}\n"),
	    QUrl());
	// The texts are set as initial properties and never become part of the QML source, so quotes
	// or braces in them cannot break it.
	std::unique_ptr<QObject> object(
	    component.createWithInitialProperties({{QStringLiteral("title"), title}, {QStringLiteral("message"), text}}));
	// Null when the component could not be created, for instance when a QML module is not
	// installed, as well as when the root is no window. The text then goes to the log and the call
	// returns at once.
	auto window = qobject_cast<QQuickWindow *>(object.get());
	if (!window) {
		qCritical().noquote() << title << ":" << text;
		return;
	}
	QEventLoop loop;
	// show() also changes the visibility, so only the change to hidden ends the loop.
	QObject::connect(window, &QWindow::visibleChanged, &loop, [&loop](bool visible) {
		if (!visible) loop.quit();
	});
	window->show();
	loop.exec();
}

void QtLogger::onTessaronLog(const std::string &domain, tessaron::LogLevel level, const std::string &message) {
	QString printed;
	printLog(&printed, domain, level, message);
	if (level != tessaron::LogLevel::Fatal) return;
	// Windows belong to the GUI thread. Called from there, this runs at once; from another thread
	// it is queued and that thread goes on meanwhile. The text is captured by value because this
	// function may have returned by then.
	QMetaObject::invokeMethod(QCoreApplication::instance(), [printed]() {
		showCriticalBox(QStringLiteral("orvane will crash"), printed);
		std::abort();
	});
}
