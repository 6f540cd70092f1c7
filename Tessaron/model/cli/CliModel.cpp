/*
 * Turns a line of text, either an order with arguments or a URI, into entries of a priority queue
 * and runs them. executeCommand first looks for an order of the table and otherwise reads the text
 * as a URI, whose address and query may give several entries. addProcess keeps the queue sorted
 * and runProcess takes off a single entry per call, so the others wait for a later call. An entry
 * checks its arguments in Command::execute before it reaches its handler. Handlers that need the
 * engine go through waitForEngine, which calls them again when the engine's state changes.
 */
#include "CliModel.hpp"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QUrl>
#include <algorithm>

#include <tessaron/address.hh>
#include <tessaron/call.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>

#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

namespace {
// Set on the first getInstance and not reset here, so the instance lives as long as the process.
std::shared_ptr<CliModel> gCliModel;

// A bare user name is read by the engine with this domain, which is cleared at once.
constexpr char PlaceholderDomain[] = "cli.invalid";

// "c2hvdw==" gives "show". By default fromBase64 skips characters that are not base64, so a value
// sent as plain text comes out as other text rather than as an error.
QString decodeBase64(const QString &text) {
	return QString::fromUtf8(QByteArray::fromBase64(text.toUtf8()));
}

// With an application named Foo, the suffix "-config" gives "foo-config" and an empty suffix gives
// "foo".
QString applicationScheme(const char *suffix) {
	return QCoreApplication::applicationName().toLower() + QLatin1String(suffix);
}
} // namespace

// Only "call" declares an argument, and a required one. The last flag lets undeclared arguments
// through: that is how "bye", "accept" and "decline" can read a sip-address and "fetch-config" its
// own value.
const QMap<QString, CliModel::Command> CliModel::mCommands = {
    createCommand(QStringLiteral("show"), "show_function_description", &CliModel::cliShow, {}, true),
    createCommand(
        QStringLiteral("fetch-config"), "fetch_config_function_description", &CliModel::cliFetchConfig, {}, true),
    createCommand(QStringLiteral("call"),
                  "call_function_description",
                  &CliModel::cliCall,
                  {{QStringLiteral("sip-address"), Argument(String, false)}},
                  true),
    createCommand(QStringLiteral("bye"), "bye_function_description", &CliModel::cliBye, {}, true),
    createCommand(QStringLiteral("accept"), "accept_function_description", &CliModel::cliAccept, {}, true),
    createCommand(QStringLiteral("decline"), "decline_function_description", &CliModel::cliDecline, {}, true),
};

// Group 1 is the name, group 2 a quoted value and group 3 a bare one; "=" or a blank may separate
// name and value. So title="a b" yields "a b" through group 2, and title=ab or title ab yields
// "ab" through group 3. A backslash lets a quote stand inside a quoted value, but stays in the
// captured text.
const QRegularExpression CliModel::mRegExpArgs(
    QStringLiteral("(?:(?:([\\w-]+)\\s*)(?:=|\\s)(?:\"([^\"\\\\]*(?:\\\\.[^\"\\\\]*)*)\"|([^\\s]+)\\s*))"));
// Anchored at the start and stopped by the first character that is neither a letter nor a hyphen:
// "tel:123" gives "tel", which is no order of the table, so the text goes on to be read as a URI.
const QRegularExpression CliModel::mRegExpFunctionName(QStringLiteral("^\\s*([a-z-]+)\\s*"));

CliModel::Argument::Argument(ArgumentType type, bool isOptional) : type(type), isOptional(isOptional) {}

// ---- the order table

CliModel::Command::Command(const QString &functionName,
                           const char *functionDescription,
                           Function function,
                           const QHash<QString, Argument> &argsScheme,
                           bool genericArguments) :
    mArgsScheme(argsScheme),
    mFunctionName(functionName), mFunctionDescription(functionDescription), mFunction(function),
    mGenericArguments(genericArguments) {}

// The key and the stored name are both lower-cased because parseFunctionName lower-cases its input
// before the lookup.
std::pair<QString, CliModel::Command> CliModel::createCommand(const QString &functionName,
                                                              const char *functionDescription,
                                                              Function function,
                                                              const QHash<QString, Argument> &argsScheme,
                                                              bool genericArguments) {
	const QString name = functionName.toLower();
	return {name, Command(name, functionDescription, function, argsScheme, genericArguments)};
}

// For "call" the result is "call sip-address=<str>", quotes included; an optional argument would
// stand in square brackets. With several arguments the order is that of the hash, so it is not
// fixed.
QString CliModel::Command::getFunctionSyntax() const {
	QString syntax = QLatin1Char('"') + mFunctionName;
	for (auto it = mArgsScheme.cbegin(); it != mArgsScheme.cend(); ++it) {
		syntax += QLatin1Char(' ');
		if (it->isOptional) syntax += QLatin1Char('[');
		syntax += it.key() + QStringLiteral("=<") +
		          (it->type == String ? QStringLiteral("str") : QStringLiteral("value")) + QLatin1Char('>');
		if (it->isOptional) syntax += QLatin1Char(']');
	}
	return syntax + QLatin1Char('"');
}

// Copies the order and its arguments, so a queued entry does not depend on the caller's variables.
// The parent is a plain pointer, which holds because the entries sit in the parent's own queue.
CliModel::ProcessCommand::ProcessCommand(const Command &command,
                                         const QHash<QString, QString> &arguments,
                                         int priority,
                                         CliModel *parent) :
    Command(command),
    mPriority(priority), mParent(parent), mArguments(arguments) {}

void CliModel::ProcessCommand::run() const {
	execute(mArguments, mParent);
}

// ---- the instance

std::shared_ptr<CliModel> CliModel::create(QObject *parent) {
	return std::make_shared<CliModel>(parent);
}

std::shared_ptr<CliModel> CliModel::getInstance() {
	// Created without a QObject parent: the shared pointer is the sole owner, and a parent would
	// delete the object a second time.
	if (!gCliModel) gCliModel = create(nullptr);
	return gCliModel;
}

CliModel::CliModel(QObject *parent) : QObject(parent) {
	// Moved so that queued slots and the engine calls of the handlers run in the thread of the
	// core model. Without a core model the object stays in the thread that created it.
	if (auto coreModel = CoreModel::getInstance()) moveToThread(coreModel->thread());
}

CliModel::~CliModel() = default;

// ---- parsing

QString CliModel::parseFunctionName(const QString &command, bool isOptional) {
	const QRegularExpressionMatch match = mRegExpFunctionName.match(command.toLower());
	if (!match.hasMatch()) {
		// isOptional silences the warnings and changes nothing else: the result is empty in both
		// cases. Callers set it when they merely test whether an argument's name is also an order.
		if (!isOptional)
			qWarning().noquote() << QStringLiteral("Unable to parse function name of command: `%1`.")
			                            .arg(Utils::redactAddresses(command));
		return QString();
	}
	const QString name = match.captured(1);
	if (mCommands.contains(name)) {
		qDebug().noquote() << QStringLiteral("Function parsed : %1").arg(name);
		return name;
	}
	if (!isOptional) qWarning().noquote() << QStringLiteral("This command doesn't exist: `%1`.").arg(name);
	return QString();
}

QHash<QString, QString> CliModel::parseArgs(const QString &command) {
	QHash<QString, QString> args;
	QRegularExpressionMatchIterator it = mRegExpArgs.globalMatch(command);
	while (it.hasNext()) {
		const QRegularExpressionMatch match = it.next();
		const QString quoted = match.captured(2);
		// When a name occurs twice, the last value wins.
		args[match.captured(1)] = quoted.isEmpty() ? match.captured(3) : quoted;
	}
	return args;
}

bool CliModel::isAllowedFromUri(const QString &functionName) {
	// Both routes from a URI ask this: the method in executeCommand and each query parameter in
	// addQueryOrders. "bye", "accept" and "decline" act on calls already there, so a link cannot
	// trigger them. The comparison is case-sensitive and expects the lower-cased name.
	return functionName == QLatin1String("call") || functionName == QLatin1String("show") ||
	       functionName == QLatin1String("fetch-config");
}

// ---- execution

void CliModel::executeCommand(const QString &command) {
	const QString functionName = parseFunctionName(command, false);
	if (!functionName.isEmpty()) {
		qInfo().noquote() << log().arg(
		    QStringLiteral("Detecting cli command: `%1`…").arg(Utils::redactAddresses(command)));
		// An argument whose name is itself an order becomes an entry of its own that gets just
		// that pair; the remaining arguments go to the main order.
		QHash<QString, QString> argsToProcess;
		const QHash<QString, QString> args = parseArgs(command);
		for (auto it = args.cbegin(); it != args.cend(); ++it) {
			const QString subFunction = parseFunctionName(it.key(), true);
			if (subFunction.isEmpty())
				argsToProcess.insert(it.key(), it.value());
			else
				addProcess(ProcessCommand(mCommands[subFunction], {{it.key(), it.value()}}, PrioritySubOrder, this));
		}
		addProcess(ProcessCommand(mCommands[functionName], argsToProcess, PriorityOrder, this));
		runProcess();
		return;
	}

	// A URI, or a bare user name.
	const QString configurationScheme = applicationScheme("-config");
	// For an application named Foo the list holds sip-foo, sips-foo, foo-sip, foo-sips and
	// foo-config besides the general schemes.
	const QStringList schemes = {QStringLiteral("sip"),     QStringLiteral("sip-") + applicationScheme(""),
	                             QStringLiteral("sips"),    QStringLiteral("sips-") + applicationScheme(""),
	                             applicationScheme("-sip"), applicationScheme("-sips"),
	                             QStringLiteral("tel"),     QStringLiteral("callto"),
	                             configurationScheme};
	QStringList parts = command.split(QLatin1Char(':'));
	QString scheme = QStringLiteral("sip");
	QString transformedCommand;
	if (parts.size() == 1) {
		transformedCommand = QStringLiteral("sip:") + command;
	} else {
		scheme = parts.first().toLower();
		if (!schemes.contains(scheme)) {
			qWarning().noquote() << QStringLiteral("Not a valid URI: `%1` Unsupported scheme: `%2`.")
			                            .arg(Utils::redactAddresses(command), scheme);
			return;
		}
		// The engine is given a sip address whatever the scheme was: "tel:123" becomes "sip:123".
		// Joining the parts again restores the colons further on, such as the one before a port.
		parts.first() = QStringLiteral("sip");
		transformedCommand = parts.join(QLatin1Char(':'));
	}

	if (scheme == configurationScheme) {
		const QHash<QString, QString> args = parseArgs(command);
		QString fetchUrl;
		// The address to fetch is either a base64 argument or everything after the scheme and its
		// colon, read as a URL that gets https when it names no scheme.
		if (args.contains(QStringLiteral("fetch-config"))) {
			fetchUrl = decodeBase64(args.value(QStringLiteral("fetch-config")));
		} else {
			QUrl url(command.mid(scheme.size() + 1), QUrl::TolerantMode);
			if (url.scheme().isEmpty()) url.setScheme(QStringLiteral("https"));
			fetchUrl = url.toString();
		}
		// Executed directly instead of being queued: runProcess takes only one entry, and the
		// window is asked for before the configuration order runs.
		mCommands[QStringLiteral("show")].execute({}, this);
		addProcess(ProcessCommand(mCommands[QStringLiteral("fetch-config")],
		                          {{QStringLiteral("fetch-config"), fetchUrl}}, PriorityConfiguration, this));
		runProcess();
		return;
	}

	QString qAddress = transformedCommand;
	std::shared_ptr<tessaron::Address> address;
	auto factory = tessaron::Factory::get();
	if (Utils::isUsername(transformedCommand)) {
		address = factory->createAddress(
		    Utils::appStringToCoreString(transformedCommand + QLatin1Char('@') + QLatin1String(PlaceholderDomain)));
		if (address) {
			address->setDomain("");
			// If the engine yields no text for the address without domain, qAddress keeps the
			// "sip:" form built above.
			const QString text = Utils::coreStringToAppString(address->asString());
			if (!text.isEmpty()) qAddress = text;
		}
	} else {
		address = factory->createAddress(Utils::appStringToCoreString(qAddress));
	}
	qInfo().noquote() << log().arg(QStringLiteral("Detecting URI command: `%1`…").arg(Utils::redactAddresses(command)));

	// A parsed address names its order in the "method" header, with "call" as the default. If the
	// engine could not parse the text, the query is searched by hand: "x?a=1&method=SHOW" gives
	// "SHOW", lower-cased below. Text with neither an address nor a query leaves the name empty
	// and is refused.
	QString functionName2;
	if (address) {
		functionName2 = Utils::coreStringToAppString(address->getHeader("method"));
		if (functionName2.isEmpty()) functionName2 = QStringLiteral("call");
	} else {
		const QStringList queryParts = command.split(QLatin1Char('?'));
		if (queryParts.size() >= 2) {
			for (const QString &piece : queryParts.at(1).split(QLatin1Char('&'))) {
				const QStringList items = piece.split(QLatin1Char('='));
				if (items.size() >= 2 && items.first() == QLatin1String("method")) {
					functionName2 = items.at(1);
					break;
				}
			}
			if (functionName2.isEmpty()) functionName2 = QStringLiteral("call");
		}
	}
	functionName2 = functionName2.toLower();
	if (functionName2.isEmpty()) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("There is no method set in `%1`.").arg(Utils::redactAddresses(command)));
		return;
	}
	if (!mCommands.contains(functionName2)) {
		qWarning().noquote() << log().arg(QStringLiteral("This command doesn't exist: `%1`.").arg(functionName2));
		return;
	}
	if (!isAllowedFromUri(functionName2)) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("The order `%1` is not accepted from a URI.").arg(functionName2));
		return;
	}
	// The constant map returns a copy of the entry, and binding it to this reference keeps the
	// copy alive until the function ends.
	const Command &function = mCommands[functionName2];
	if (address) {
		QHash<QString, QString> headers;
		// Collects a header for each declared argument, base64-decoded. For sip-address the value
		// is replaced in executeUri by the address itself.
		for (auto it = function.mArgsScheme.cbegin(); it != function.mArgsScheme.cend(); ++it)
			headers[it.key()] = decodeBase64(Utils::coreStringToAppString(address->getHeader(it.key().toStdString())));
		function.executeUri(qAddress, headers, this);
	} else {
		function.executeUrl(command, this);
	}
	// Runs even if the main order was not added, so an order queued from the query, or one left
	// from before, can still be taken.
	runProcess();
}

void CliModel::addQueryOrders(const QString &query) {
	// Each parameter may become an entry of its own, run besides the main order. In
	// "method=call&show=eA==" the name "method" is no order and is skipped, while "show" is queued
	// with the decoded value "x".
	for (const QString &piece : query.split(QLatin1Char('&'))) {
		qDebug().noquote()
		    << QStringLiteral("CliModel : Detecting parameter : %1").arg(piece.section(QLatin1Char('='), 0, 0));
		const QHash<QString, QString> args = parseArgs(piece);
		for (auto it = args.cbegin(); it != args.cend(); ++it) {
			const QString name = parseFunctionName(it.key(), true);
			if (name.isEmpty()) continue;
			if (!isAllowedFromUri(name)) {
				qWarning().noquote() << log().arg(
				    QStringLiteral("The order `%1` is not accepted from a URI.").arg(name));
				continue;
			}
			qDebug().noquote() << "parsing parameters" << it.key() << Utils::redactAddresses(it.value());
			addProcess(ProcessCommand(mCommands[name], {{it.key(), decodeBase64(it.value())}}, PrioritySubOrder, this));
		}
	}
}

void CliModel::Command::executeUri(const QString &address, QHash<QString, QString> args, CliModel *parent) const {
	const QString query = QUrl(address, QUrl::TolerantMode).query(QUrl::PrettyDecoded);
	qInfo().noquote()
	    << QStringLiteral("CliModel : execute uri : %1").arg(query.isEmpty() ? query : QStringLiteral("***"));
	// The orders of the query are queued before the address is examined, so they remain in the
	// queue even when the address turns out to be unreadable.
	if (!query.isEmpty()) parent->addQueryOrders(query);
	// The engine interprets the address without its query, whose parameters have been dealt with
	// above.
	QString sipAddress = address.section(QLatin1Char('?'), 0, 0);
	if (sipAddress.startsWith(QLatin1String("sip:"))) sipAddress.remove(QStringLiteral("sip:"));
	const auto interpreted = ToolModel::interpretUrl(sipAddress);
	qInfo().noquote() << "CliModel: getting sip address " +
	                         (interpreted ? Utils::coreStringToAppString(interpreted->asStringUriOnly())
	                                      : QStringLiteral("null !"));
	if (!interpreted) {
		qWarning().noquote() << "CliModel: Could not get sip address from" << args.value(QStringLiteral("sip-address"))
		                     << "; not adding process";
		return;
	}
	args[QStringLiteral("sip-address")] = Utils::coreStringToAppString(interpreted->asStringUriOnly());
	parent->addProcess(ProcessCommand(*this, args, PriorityOrder, parent));
}

void CliModel::Command::executeUrl(const QString &url, CliModel *parent) const {
	const QStringList urlParts = url.split(QLatin1Char('?'));
	const QString query = urlParts.size() >= 2 ? urlParts.at(1) : urlParts.at(0);
	QString authority;
	// Takes what stands between the first and the second colon ahead of the query:
	// "sip:bob?method=call" gives "bob" here and "method=call" as the query.
	if (urlParts.size() >= 2 && urlParts.first().contains(QLatin1Char(':')))
		authority = urlParts.first().section(QLatin1Char(':'), 1, 1);
	qDebug().noquote() << QStringLiteral("CliModel : execute url : %1").arg(Utils::redactAddresses(query));
	parent->addQueryOrders(query);
	QHash<QString, QString> args;
	if (!authority.isEmpty()) {
		// An authority that cannot be interpreted leaves sip-address out. The entry is queued all
		// the same: "call" is then stopped by the argument check in execute, whereas "show" needs
		// no address and runs.
		if (const auto interpreted = ToolModel::interpretUrl(authority))
			args[QStringLiteral("sip-address")] = Utils::coreStringToAppString(interpreted->asStringUriOnly());
	}
	parent->addProcess(ProcessCommand(*this, args, PriorityOrder, parent));
}

void CliModel::addProcess(const ProcessCommand &process) {
	mQueue.append(process);
	// Highest priority first. The sort must be stable so that entries of equal priority keep their
	// order of arrival: added with priorities 1, 2, 2 they run as the first 2, the second 2, then
	// the 1.
	std::stable_sort(mQueue.begin(), mQueue.end(),
	                 [](const ProcessCommand &a, const ProcessCommand &b) { return a.mPriority > b.mPriority; });
}

void CliModel::runProcess() {
	if (mQueue.isEmpty()) {
		qInfo().noquote() << log().arg(QStringLiteral("Queue is empty. Nothing to do."));
		return;
	}
	qInfo().noquote() << log().arg(QStringLiteral("Processing command from queue"));
	// Copied and taken off before it runs, so a handler that touches the queue does not meet its
	// own entry again.
	const ProcessCommand process = mQueue.takeFirst();
	process.run();
}

void CliModel::resetProcesses() {
	// Empties only the queue. An order already handed to waitForEngine is held by a signal
	// connection and still runs later.
	mQueue.clear();
}

void CliModel::Command::execute(const QHash<QString, QString> &args, CliModel *parent) const {
	if (!mGenericArguments) {
		for (auto it = args.cbegin(); it != args.cend(); ++it) {
			if (!mArgsScheme.contains(it.key())) {
				qWarning().noquote()
				    << QStringLiteral("Command with invalid argument: `%1 (%2)`.").arg(mFunctionName, it.key());
				return;
			}
		}
	}
	for (auto it = mArgsScheme.cbegin(); it != mArgsScheme.cend(); ++it) {
		// An argument that is absent and one that is empty are treated alike, since value()
		// returns an empty string for an unknown key.
		if (!it->isOptional && args.value(it.key()).isEmpty()) {
			qWarning().noquote()
			    << QStringLiteral("Missing argument for command: '%1' (%2).").arg(mFunctionName, it.key());
			return;
		}
	}
	qDebug().noquote() << "Execute" << mFunctionName;
	(parent->*mFunction)(args);
}

// ---- handlers

bool CliModel::waitForEngine(Function handler, const QHash<QString, QString> &args) {
	// True lets the handler go on at once. Otherwise the handler must return, and is called again
	// with a copy of its arguments at the next state change, whatever that state is. If the engine
	// is still not On, the handler lands here again and connects anew, so two changes before On
	// mean two further waits. Without a core model nothing is connected and the order ends.
	auto coreModel = CoreModel::getInstance();
	auto core = coreModel ? coreModel->getCore() : nullptr;
	if (core && core->getGlobalState() == tessaron::GlobalState::On) return true;
	if (coreModel)
		connect(
		    coreModel.get(), &CoreModel::globalStateChanged, this, [this, handler, args]() { (this->*handler)(args); },
		    Qt::SingleShotConnection);
	return false;
}

void CliModel::cliShow(QHash<QString, QString>) {
	emit showMainWindow();
}

void CliModel::cliFetchConfig(QHash<QString, QString> args) {
	const auto address = args.constFind(QStringLiteral("fetch-config"));
	// The address travels under the order's own name; an order without it has nothing to fetch.
	if (address == args.cend()) return;
	if (!waitForEngine(&CliModel::cliFetchConfig, args)) return;
	// An order comes from outside the interface: the user confirms the address before anything is fetched.
	CoreModel::getInstance()->useFetchConfig(*address, true);
}

void CliModel::cliCall(QHash<QString, QString> args) {
	if (!args.contains(QStringLiteral("sip-address"))) return;
	if (!waitForEngine(&CliModel::cliCall, args)) return;
	const QString address = args.value(QStringLiteral("sip-address"));
	QString errorMessage;
	// Separates a call held back until the account is ready from one that was refused; only the
	// refusal has its error text logged.
	bool waiting = false;
	const bool placed = ToolModel::createCall(address, QVariantMap(), QString(), QHash<QString, QString>(),
	                                          std::nullopt, &errorMessage, &waiting);
	// Nobody answers an order: its outcome is only written to the log.
	qInfo().noquote() << log().arg(QStringLiteral("Call order for `%1`: %2")
	                                   .arg(address, placed    ? QStringLiteral("placed")
	                                                 : waiting ? QStringLiteral("waiting for the account")
	                                                           : QStringLiteral("not placed. ") + errorMessage));
}

std::shared_ptr<tessaron::Call> CliModel::findCall(const QString &address) const {
	// Uses the core without testing it, so callers first need a true result from waitForEngine.
	auto core = CoreModel::getInstance()->getCore();
	if (!address.isEmpty() && address != QLatin1String("*")) {
		const auto remote = ToolModel::interpretUrl(address);
		// A given address that cannot be read finds nothing, instead of falling back to the
		// current call, so an order meant for one peer does not act on another.
		return remote ? core->getCallByRemoteAddress2(remote) : nullptr;
	}
	if (auto current = core->getCurrentCall()) return current;
	// A ringing call is nobody's current call yet: it is the one to answer or refuse.
	for (const auto &call : core->getCalls())
		if (call->getDir() == tessaron::Call::Dir::Incoming &&
		    (call->getState() == tessaron::Call::State::IncomingReceived ||
		     call->getState() == tessaron::Call::State::IncomingEarlyMedia))
			return call;
	return nullptr;
}

void CliModel::cliBye(QHash<QString, QString> args) {
	if (!waitForEngine(&CliModel::cliBye, args)) return;
	const QString address = args.value(QStringLiteral("sip-address"));
	auto core = CoreModel::getInstance()->getCore();
	if (address == QLatin1String("*")) {
		core->terminateAllCalls();
		return;
	}
	// Without an address only the current call is ended. findCall is avoided in that case because
	// it would fall back to a ringing call, which "bye" is not meant to refuse.
	const auto call = address.isEmpty() ? core->getCurrentCall() : findCall(address);
	if (call)
		call->terminate();
	else
		qWarning().noquote() << log().arg(QStringLiteral("Cannot find a call to bye."));
}

void CliModel::cliAccept(QHash<QString, QString> args) {
	if (!waitForEngine(&CliModel::cliAccept, args)) return;
	// Without an address, or with "*", this is the current call or else the first ringing one.
	// accept() returns 0 on success, and callAccepted is sent only then.
	const auto call = findCall(args.value(QStringLiteral("sip-address")));
	if (!call)
		qWarning().noquote() << log().arg(QStringLiteral("Cannot find a call to accept."));
	else if (call->accept() == 0)
		emit callAccepted(call);
}

void CliModel::cliDecline(QHash<QString, QString> args) {
	if (!waitForEngine(&CliModel::cliDecline, args)) return;
	// Uses the same lookup as accept, so with no address and no current call it is the first
	// ringing call that is refused.
	if (const auto call = findCall(args.value(QStringLiteral("sip-address"))))
		call->decline(tessaron::Reason::Declined);
	else
		qWarning().noquote() << log().arg(QStringLiteral("Cannot find a call to decline."));
}
