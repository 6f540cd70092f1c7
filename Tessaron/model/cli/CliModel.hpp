// The order executor of the engine thread: understands the orders of the command line and of a second
// instance ("show", "call", "bye", "accept", "decline", "fetch-config") and the URIs that stand for orders,
// queues them by priority and runs them once the engine is on. Not visible to QML.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <memory>
#include <utility>

#include "tool/AbstractObject.hpp"

namespace tessaron {
class Call;
}

class CliModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	enum ArgumentType { String = 0 };

	struct Argument {
		Argument(ArgumentType type = String, bool isOptional = false);
		ArgumentType type;
		bool isOptional;
	};

	using Function = void (CliModel::*)(QHash<QString, QString>);

	// One entry of the order table.
	class Command {
	public:
		Command() = default;
		Command(const QString &functionName,
		        const char *functionDescription,
		        Function function,
		        const QHash<QString, Argument> &argsScheme,
		        bool genericArguments);

		// Checks `args` against the scheme and calls the handler.
		void execute(const QHash<QString, QString> &args, CliModel *parent) const;
		// Queues this order for an address the engine could read, and the orders its query names.
		void executeUri(const QString &address, QHash<QString, QString> args, CliModel *parent) const;
		// Queues this order for a URI the engine does not read as an address.
		void executeUrl(const QString &url, CliModel *parent) const;
		// "<name> <arg>=<str> [<optional>=<str>]" between double quotes.
		QString getFunctionSyntax() const;

		QHash<QString, Argument> mArgsScheme;
		QString mFunctionName;
		const char *mFunctionDescription = nullptr;
		Function mFunction = nullptr;
		bool mGenericArguments = false;
	};

	// A queued order with its argument values; a higher priority runs first.
	class ProcessCommand : public Command {
	public:
		ProcessCommand(const Command &command,
		               const QHash<QString, QString> &arguments,
		               int priority,
		               CliModel *parent);
		void run() const;

		int mPriority = 0;
		CliModel *mParent = nullptr;
		QHash<QString, QString> mArguments;
	};

	// Priorities of the queue.
	static constexpr int PriorityOrder = 0;
	static constexpr int PrioritySubOrder = 1;
	static constexpr int PriorityConfiguration = 5;

	static std::shared_ptr<CliModel> create(QObject *parent);
	// Created on the first call, in the engine thread of the core model.
	static std::shared_ptr<CliModel> getInstance();
	explicit CliModel(QObject *parent = nullptr);
	~CliModel() override;

	static std::pair<QString, Command> createCommand(const QString &functionName,
	                                                 const char *functionDescription,
	                                                 Function function,
	                                                 const QHash<QString, Argument> &argsScheme,
	                                                 bool genericArguments);
	// The order name at the start of `command`, or empty (logged unless `isOptional`).
	static QString parseFunctionName(const QString &command, bool isOptional);
	// Every "key=value" or "key value" pair found in `command`; a quoted value keeps its blanks.
	static QHash<QString, QString> parseArgs(const QString &command);
	// The orders a URI may carry: it may call, show the window or (confirmed) fetch a configuration; answering,
	// declining or hanging up calls come only from the plain command line.
	static bool isAllowedFromUri(const QString &functionName);

	// One order text or URI: queued, then the first waiting order runs.
	void executeCommand(const QString &command);
	void addProcess(const ProcessCommand &process);
	// Runs (and removes) the first waiting order.
	void runProcess();
	void resetProcesses();

	// ---- handlers
	void cliShow(QHash<QString, QString> args);
	void cliFetchConfig(QHash<QString, QString> args);
	void cliCall(QHash<QString, QString> args);
	void cliBye(QHash<QString, QString> args);
	void cliAccept(QHash<QString, QString> args);
	void cliDecline(QHash<QString, QString> args);

	DECLARE_ABSTRACT_OBJECT(CliModel)

signals:
	void showMainWindow();
	// An order answered this call: the interface shows it, as when the user answers it there.
	void callAccepted(const std::shared_ptr<tessaron::Call> &call);

private:
	// Queues the orders named by the pieces of a URI's query.
	void addQueryOrders(const QString &query);
	// False, after arranging for `handler` to run again with `args` at the next state change, while the engine
	// is not on.
	bool waitForEngine(Function handler, const QHash<QString, QString> &args);
	// The call of this remote address; without one (or "*"), the current call, else the incoming call that rings.
	std::shared_ptr<tessaron::Call> findCall(const QString &address) const;

	QList<ProcessCommand> mQueue;

	static const QMap<QString, Command> mCommands;
	static const QRegularExpression mRegExpArgs;
	static const QRegularExpression mRegExpFunctionName;
};
