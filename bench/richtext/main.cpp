// Prints the time per message of the rich text of a 2,000-character message holding 10 links and 10 mentions
// of the conversation's participant, over a conversation of a started engine (in a temporary folder). --short: 20
// messages instead of 2,000.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include <tessaron/address.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>

#include "common/short-mode.hh"
#include "model/tool/ToolModel.hpp"

namespace {
// Appends the four parts in turn until the text reaches 2,000 characters, then cuts it to exactly
// that. One round is 276 characters, so seven rounds make 1,932, the next part brings 2,007 and
// the cut drops 7.
QString message() {
	const QStringList parts = {"Lorem ipsum dolor sit amet, consectetur adipiscing elit & \"quoted\" <text>. ",
	                           "see https://www.example.org/path/to/page?query=1&other=two#section ",
	                           "sed do eiusmod tempor incididunt ut labore et dolore magna aliqua\n",
	                           "@bob could you call sip:alice@sip.example.org;transport=tls please? "};
	QString text;
	for (int i = 0; text.size() < 2000; ++i)
		text += parts.at(i % parts.size());
	return text.left(2000);
}
} // namespace

int main(int argc, char *argv[]) {
	QCoreApplication application(argc, argv);
	// Declared before the engine, so it is destroyed after it: the folder with the databases is
	// still there when the engine stops.
	QTemporaryDir folder;
	const QString config = folder.filePath("tessaronrc");
	QFile file(config);
	file.open(QIODevice::WriteOnly);
	// arg() replaces each %1 with the folder's path, which keeps the four databases inside it.
	file.write(QString("[sip]\nbind_address=127.0.0.1\nsip_udp_port=0\nsip_tcp_port=0\nsip_tls_port=0\n"
	                   "[sound]\nbackends=null\n[storage]\nmain_db=%1/tessaron.db\nfriends_db=%1/friends.db\n"
	                   "chat_db=%1/message-history.db\ncall_logs_db=%1/call-history.db\n"
	                   "[proxy_0]\nreg_identity=sip:alice@example.org\nreg_sendregister=0\n[sip]\ndefault_proxy=0\n")
	               .arg(folder.path())
	               .toUtf8());
	// Closing flushes the text to disk; the engine is created from this path next.
	file.close();
	auto core = tessaron::Factory::get()->createCore(config.toStdString(), "", nullptr);
	if (core->start() != 0) return 1;
	auto params = core->createConferenceParams(nullptr);
	params->enableChat(true);
	params->setAccount(core->getDefaultAccount());
	// The participant's user name, bob, is the one message() mentions as @bob.
	auto room = core->createChatRoom(params, {tessaron::Factory::get()->createAddress("sip:bob@example.org")});
	if (!room) return 1;

	const QString text = message();
	// Made once before the timer starts, to count the anchors; work that only a first call does
	// stays out of the averages.
	const QString rich = ToolModel::encodeTextToQmlRichFormat(text, QString(), {}, room);
	std::printf("message: %lld characters, %lld anchors\n", static_cast<long long>(text.size()),
	            static_cast<long long>(rich.count(QStringLiteral("<a "))));
	const int rounds = bench::shortMode(argc, argv) ? 20 : 2000;
	QElapsedTimer timer;
	timer.start();
	// Adds up the output of both loops and is printed at the end, so the results are used.
	qsizetype total = 0;
	for (int i = 0; i < rounds; ++i)
		total += ToolModel::encodeTextToQmlRichFormat(text, QString(), {}, room).size();
	// Nanoseconds over rounds, then over 1,000, gives microseconds: 2,000 rounds in one second are
	// 500 us each.
	const double perMessage = double(timer.nsecsElapsed()) / rounds / 1000.0;
	timer.restart();
	for (int i = 0; i < rounds; ++i)
		total += ToolModel::encodeTextToQmlRichFormat(text, QStringLiteral("dolor"), {}, room).size();
	const double withBold = double(timer.nsecsElapsed()) / rounds / 1000.0;
	std::printf("rich text: %.1f us per message, %.1f us with a search term in bold (%lld characters made)\n",
	            perMessage, withBold, static_cast<long long>(total));
	core->stop();
	return 0;
}
