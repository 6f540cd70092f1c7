// The process's Qt message handler: hands every Qt message, from any thread, to the engine-side logger and
// prints on the console what the console should show (the coloured line format of the application).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <string>

#include <tessaron/enums.hh>

class QtLogger : public QObject {
	Q_OBJECT
public:
	explicit QtLogger(QObject *parent = nullptr);
	~QtLogger() override;

	static QtLogger *getInstance();

	// The message handler; runs in the thread that produced the message.
	static void onQtLog(QtMsgType type, const QMessageLogContext &context, const QString &msg);
	// The console line keeps no source file or line.
	static QString formatLog(const char *contextFile, int contextLine, const QString &msg);
	// Writes one console line (standard error from warnings on, standard output below) and stores the text
	// in *message.
	static void
	printLog(QString *message, const std::string &domain, tessaron::LogLevel level, const std::string &text);
	// One console line: "<level colour> <time> <domain colour>[<domain>]<level colour> <LEVEL>\033[0m <text>\n".
	static QByteArray
	formatLine(const QDateTime &time, const QString &domain, tessaron::LogLevel level, const QString &text);

	// Verbose: Qt messages are printed even once the engine side listens, and engine messages are echoed.
	static void enableVerbose(bool verbose);
	// Qt only: engine messages of other domains are never echoed.
	static void enableQtOnly(bool qtOnly);
	// A critical message box with an OK button, the text shown as plain text; returns once it is closed.
	static void showCriticalBox(const QString &title, const QString &text);

public slots:
	void onTessaronLog(const std::string &domain, tessaron::LogLevel level, const std::string &message);

signals:
	void qtLogReceived(QtMsgType type, QString msg);
	void requestVerboseEnabled(bool verbose);
	void requestQtOnlyEnabled(bool qtOnly);

private:
	std::atomic_bool mVerboseEnabled{false};
};
