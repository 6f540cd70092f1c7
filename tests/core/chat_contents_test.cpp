// Message contents and files over two phones, the test registrar and the stub file-transfer server: a file bob sends
// is downloaded into alice's download folder under a name of its own, opened, shown in its folder and saved
// elsewhere; a file gone from the disk cannot be opened; the composer attaches files within the limits and refuses
// folders; files are sent with a text; the shared files of the conversation are told apart as medias and documents.
#include "ChatPeers.hpp"
#include "FileOpener.hpp"
#include "TestApplication.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/chat/message/ChatMessageCore.hpp"
#include "core/chat/message/ChatMessageGui.hpp"
#include "core/chat/message/content/ChatMessageContentCore.hpp"
#include "core/chat/message/content/ChatMessageContentGui.hpp"
#include "core/chat/message/content/ChatMessageContentProxy.hpp"
#include "core/chat/message/content/ChatMessageFileProxy.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/chat/message/ChatMessageModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "stub-server.hh"
#include "tool/Utils.hpp"

#include <QAbstractItemModelTester>
#include <QImage>

#include <tessaron/content.hh>
#include <tessaron/core.hh>

using accounts::inEngine;
using Filter = ChatMessageContentProxy::FilterContentType;

namespace {
// An unopenable file reads as an empty array, the same as an empty file. Comparisons with known,
// non-empty bytes therefore also fail when the file is missing.
QByteArray readAll(const QString &path) {
	QFile file(path);
	return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so a failure here is recorded but ends this
// helper alone; the calling test function goes on. The file is closed, and so flushed, when the
// helper returns, which lets the engine read it straight afterwards.
void write(const QString &path, const QByteArray &bytes) {
	QFile file(path);
	QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
	file.write(bytes);
}

// The proxy hands out a handle the caller must delete. The handle goes at the end of this function
// and the shared core outlives it, so results can be kept and compared by pointer. A row outside
// the list gives null.
QSharedPointer<ChatMessageContentCore> contentAt(const ChatMessageContentProxy &proxy, int row) {
	std::unique_ptr<ChatMessageContentGui> handle(proxy.getChatMessageContentAtIndex(row));
	return handle ? handle->getSharedCore() : nullptr;
}
} // namespace

// The test functions share one pair of phones, one history and one download folder, and Qt Test
// runs them in the order they are declared. Later ones rely on what earlier ones left: the reply
// test needs a last message in the history, and the shared files test looks for "re#port 100%.txt"
// from the first one. A function moved, or run by itself, can fail for want of these.
class ChatContentsTest : public QObject {
	Q_OBJECT

	test::TempDir mServerRoot;
	// Members are destroyed in reverse order, so the server goes before the folder it serves from.
	std::unique_ptr<test::StubServer> mServer;
	chat::Peers mPeers;
	QTemporaryDir mDownloads;
	QTemporaryDir mFiles;
	QQmlEngine mQml;
	// Declared after the QML engine so that the window is destroyed first.
	std::unique_ptr<QQuickWindow> mWindow;
	// Its list of opened addresses grows through the whole run; the sizes 1, 2 and 3 expected
	// below hold because the first test function starts from an empty list.
	FileOpener mOpener;
	QSharedPointer<ChatCore> mChat;
	std::shared_ptr<tessaron::ChatRoom> mRoom;

	// Toasts are read back from a property of the window, as "title|text|flag" strings. They add
	// up over the tests, so a test looks at the last one or at those after a count taken
	// beforehand.
	QStringList toasts() const {
		return mWindow->property("toasts").toStringList();
	}

	// A file bob sends to alice, as alice's message object sees it once received.
	QSharedPointer<ChatMessageCore> bobSendsFile(const QString &name, const QByteArray &bytes, const char *type) {
		// The file on the disk has a plain numbered name, and the name alice sees is set on the
		// content. That allows names with awkward characters and the same name sent twice.
		const QString source = mFiles.filePath(QStringLiteral("source-") + QString::number(++mSentFiles));
		write(source, bytes);
		auto room = mPeers.bobRoom();
		// Counted before sending: a message arriving quickly would otherwise already be in the
		// count, and the wait below would time out.
		const int before = inEngine([&] { return mRoom->getHistorySize(); });
		inEngine([&] {
			auto content = mPeers.bob()->createContent();
			content->setType(type);
			// One operand is a std::string, so the characters are compared; two plain C strings
			// would be compared by address.
			content->setSubtype(type == std::string("image") ? "png" : "plain");
			content->setFilePath(source.toStdString());
			content->setName(name.toStdString());
			room->createFileTransferMessage(content)->send();
		});
		// The wait is on alice's history, so the message has gone through the server and reached
		// her side. After 15 seconds without it the result is null, which callers check first.
		if (!QTest::qWaitFor([&] { return inEngine([&] { return mRoom->getHistorySize(); }) > before; }, 15000))
			return nullptr;
		// Takes the newest message of the history as the one just sent, which holds as long as
		// nothing else is arriving in the room.
		return inEngine([&] { return ChatMessageCore::create(mRoom->getLastMessageInHistory()); });
	}
	// Numbers the source files so that a second send does not overwrite the first: source-1, then
	// source-2.
	int mSentFiles = 0;

private slots:
	void initTestCase() {
		letObjectsReadAsText<ChatMessageContentGui>();
		mWindow = chat::toastWindow(mQml);
		QVERIFY(mWindow);
		// The toasts checked by the tests are read from this window, so it is made the main window
		// before the phones start.
		App::getInstance()->setMainWindow(mWindow.get());

		// Started before the phones because its port is known only once it runs, and its address
		// goes into their configuration.
		mServer =
		    std::make_unique<test::StubServer>("stub_http.py", std::vector<std::string>{"--root", mServerRoot.path()});
		QVERIFY(mServer->port() != 0);
		const std::string transfers = "[misc]\nfile_transfer_server_url=" + mServer->url("/ft") + "\n";
		// Both phones get the transfer server: bob uploads to it and alice's composer tests upload
		// to it too.
		QVERIFY(mPeers.start(transfers, transfers));
		inEngine([&] { SettingsModel::getInstance()->setDownloadFolder(mDownloads.path()); });
		mRoom = mPeers.aliceRoom();
		mChat = inEngine([&] { return ChatCore::create(mRoom); });
	}

	// The chat object is let go while the phones still run, and the application forgets the window
	// before the class destroys it, so no pointer to a dead window is left behind.
	void cleanupTestCase() {
		mChat = nullptr;
		mPeers.stop();
		App::getInstance()->setMainWindow(nullptr);
	}

	void receivedFileIsDownloadedOpenedAndSaved() {
		const QByteArray bytes(70000, 'r');
		// Delimiters of addresses in the name: the folder stays the download folder and the address the file's.
		auto message = bobSendsFile(QStringLiteral("re#port 100%.txt"), bytes, "text");
		QVERIFY(message);
		QVERIFY(message->hasFileContent());
		ChatMessageContentProxy proxy;
		QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
		proxy.setFilterType(int(Filter::File));
		ChatMessageGui handle(message);
		proxy.setChatMessageGui(&handle);
		QTRY_COMPARE(proxy.getCount(), 1);
		// This is a new handle owned by the caller, so the cores are compared and not the handles.
		std::unique_ptr<ChatMessageGui> shown(proxy.getChatMessageGui());
		QCOMPARE(shown->getCore(), message.get());
		const auto file = contentAt(proxy, 0);
		QCOMPARE(file->getName(), "re#port 100%.txt");
		QVERIFY(file->isFileTransfer());
		QVERIFY(!file->wasDownloaded());
		QCOMPARE(file->getFileSize(), quint64(bytes.size()));

		// While its download runs, the file has its name on the disk but is not the content's yet: the objects
		// made then (a history row renewed mid-download) do not take it as downloaded, nor does a new thumbnail.
		const auto received = message->getModel()->getMonitor();
		const auto engineFile = inEngine([&] {
			for (const auto &content : received->getContents())
				if (content->isFileTransfer()) return content;
			// The return type of the lambda is deduced and must be the same for both returns,
			// hence an empty pointer of the full type and not nullptr.
			return std::shared_ptr<tessaron::Content>();
		});
		QVERIFY(engineFile);
		// Imitates a download in progress: 100 of the 70000 bytes are on the disk and the engine's
		// content already points to them.
		const QString partial = mDownloads.filePath(QStringLiteral("partial"));
		write(partial, bytes.left(100));
		inEngine([&] { engineFile->setFilePath(partial.toStdString()); });
		// A second object is built on the same engine message, as the first one was created before
		// the path was set.
		const auto midway = inEngine([&] { return ChatMessageCore::create(received); });
		const auto midwayFile = midway->getChatMessageContentList().value(0);
		QVERIFY(midwayFile && midwayFile->isFileTransfer());
		QVERIFY(!midwayFile->wasDownloaded());
		QVERIFY(!midwayFile->isFile());
		emit midwayFile->lCreateThumbnail(false);
		// Waiting for the thumbnail makes sure the request was handled before the two checks are
		// repeated; right after the emit they could pass with nothing done yet.
		QTRY_VERIFY(midwayFile->getThumbnail().toString().endsWith("?0"));
		QVERIFY(!midwayFile->wasDownloaded());
		QVERIFY(!midwayFile->isFile());
		// Undoes the imitation, so the real download below starts from a content with no path and
		// a folder without the partial file.
		inEngine([&] { engineFile->setFilePath(std::string()); });
		QFile::remove(partial);

		// The download changes the content, not the list: its views (a voice message playing) stay.
		QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
		emit file->lDownloadFile();
		QTRY_VERIFY_WITH_TIMEOUT(file->wasDownloaded(), 10000);
		// The path can arrive after the downloaded flag, so it is waited for as well.
		QTRY_COMPARE(QFileInfo(file->getFilePath()).absolutePath(), QFileInfo(mDownloads.path()).absoluteFilePath());
		QCOMPARE(QFileInfo(file->getFilePath()).fileName(), "re#port 100%.txt");
		QCOMPARE(readAll(file->getFilePath()), bytes);
		QTRY_VERIFY(file->getThumbnail().toString().contains(QLatin1Char('?')));
		// Lets pending updates run first; a reset that came late would otherwise escape the count.
		accounts::settle();
		QCOMPARE(resets.count(), 0);
		// The row still holds the very same object, not an equal one made anew.
		QCOMPARE(contentAt(proxy, 0), file);
		QCOMPARE(
		    QUrl::fromPercentEncoding(
		        file->getThumbnail().toString().section(QLatin1Char('/'), 3).section(QLatin1Char('?'), 0, 0).toUtf8()),
		    file->getFilePath());

		emit file->lOpenFile(false);
		QTRY_COMPARE(mOpener.opened.size(), 1);
		QCOMPARE(mOpener.opened.last(), QUrl::fromLocalFile(file->getFilePath()));
		// With true the folder is opened in place of the file.
		emit file->lOpenFile(true);
		QTRY_COMPARE(mOpener.opened.size(), 2);
		QCOMPARE(mOpener.opened.last(), QUrl::fromLocalFile(QFileInfo(mDownloads.path()).absoluteFilePath()));

		// Saved over an existing file; a copy that cannot be written loses nothing.
		const QString saved = mFiles.filePath(QStringLiteral("saved.txt"));
		write(saved, "older");
		QSignalSpy savedChanged(file.get(), &ChatMessageContentCore::fileSavedChanged);
		emit file->lSaveAs(QUrl::fromLocalFile(saved).toString());
		QTRY_COMPARE(savedChanged.size(), 1);
		QVERIFY(savedChanged.first().first().toBool());
		QCOMPARE(readAll(saved), bytes);
		// A successful save also opens the saved copy, hence a third address.
		QTRY_COMPARE(mOpener.opened.size(), 3);
		QCOMPARE(mOpener.opened.last(), QUrl::fromLocalFile(saved));
		// The folder does not exist, so the copy cannot be written; the signal still comes, with
		// false.
		emit file->lSaveAs(mFiles.filePath(QStringLiteral("no-such-folder/saved.txt")));
		QTRY_COMPARE(savedChanged.size(), 2);
		QVERIFY(!savedChanged.last().first().toBool());

		// The same name again gets a name of its own.
		auto second = bobSendsFile(QStringLiteral("re#port 100%.txt"), "second", "text");
		QVERIFY(second);
		const auto secondFile = second->getChatMessageContentList().first();
		emit secondFile->lDownloadFile();
		QTRY_VERIFY_WITH_TIMEOUT(secondFile->wasDownloaded(), 10000);
		// The number goes before the extension, and the first file keeps its bytes.
		QTRY_COMPARE(QFileInfo(secondFile->getFilePath()).fileName(), "re#port 100% (1).txt");
		QCOMPARE(readAll(file->getFilePath()), bytes);

		// Gone from the disk: it cannot be opened.
		QVERIFY(QFile::remove(secondFile->getFilePath()));
		emit secondFile->lOpenFile(false);
		// Compared without waiting, so the test counts on the missing path being noticed, and the
		// toast shown, during the emit itself.
		QCOMPARE(toasts().last(), "Error|Could not open file : unknown path " + secondFile->getFilePath() + "|false");
		// Still three: neither the failed save nor the missing file opened anything.
		QCOMPARE(mOpener.opened.size(), 3);
	}

	// Received files stream to the disk up to the size their sender announced: a large one arrives whole, one the
	// server makes longer than announced is refused, and the card and a toast say why. A peer's name is shown
	// without the controls that would disguise it, and as text in the toast.
	void downloadsTakeTheAnnouncedSize_data() {
		QTest::addColumn<QString>("name");
		QTest::addColumn<int>("size");
		// Bytes appended to the stored file on the server after the message has arrived; 0 leaves
		// it as sent.
		QTest::addColumn<int>("added");
		QTest::addColumn<QString>("shownName");
		QTest::addColumn<QString>("error");
		QTest::newRow("3 MB") << "big.bin" << 3000000 << 0 << "big.bin"
		                      << "";
		// U+202E makes the text after it display from right to left, so "gpj.txt" would look like
		// "txt.jpg" and the file like a picture; U+200B is invisible. Both are dropped from the
		// shown name while the angle brackets stay. The server ends up with 1000 + 500 = 1500
		// bytes against the 1000 announced.
		QTest::newRow("longer than announced")
		    << QString::fromUtf8("a<b>photo\u202Egpj\u200B.txt") << 1000 << 500 << "a<b>photogpj.txt"
		    << "the file is larger than 1000 bytes";
	}
	void downloadsTakeTheAnnouncedSize() {
		QFETCH(QString, name);
		QFETCH(int, size);
		QFETCH(int, added);
		QFETCH(QString, shownName);
		QFETCH(QString, error);
		const QByteArray bytes(size, 'd');
		auto message = bobSendsFile(name, bytes, "text");
		QVERIFY(message);
		const auto file = message->getChatMessageContentList().first();
		QCOMPARE(file->getName(), shownName);
		if (added > 0) {
			// Sorting by time puts the newest file first, which is the one bob has just uploaded;
			// files of earlier tests are in the same folder.
			const auto stored = QDir(mServerRoot.file("files").c_str()).entryInfoList(QDir::Files, QDir::Time);
			QVERIFY(!stored.isEmpty());
			QFile served(stored.first().filePath());
			QVERIFY(served.open(QIODevice::Append));
			served.write(QByteArray(added, 'x'));
		}
		const int shown = toasts().size();
		emit file->lDownloadFile();
		if (error.isEmpty()) {
			QTRY_VERIFY_WITH_TIMEOUT(file->wasDownloaded(), 20000);
			// The path reaches the card on its own relay.
			QTRY_VERIFY(!file->getFilePath().isEmpty());
			QCOMPARE(readAll(file->getFilePath()), bytes);
			QVERIFY(file->getDownloadError().isEmpty());
			// The row without an error ends here; what follows is for the refused download.
			return;
		}
		QTRY_COMPARE_WITH_TIMEOUT(file->getDownloadError(), error, 10000);
		QTRY_COMPARE(toasts().size(), shown + 1);
		// The toast has the name escaped, "a&lt;b&gt;photogpj.txt", whereas the content's own name
		// keeps its brackets.
		QCOMPARE(toasts().last(),
		         "Error|The download of " + shownName.toHtmlEscaped() + " failed: " + error + "|false");
		QVERIFY(!file->wasDownloaded());
		// The refused download leaves no file under that name in the folder.
		QVERIFY(QDir(mDownloads.path()).entryList({shownName}, QDir::Files).isEmpty());
	}

	void composerKeepsToTheLimits() {
		ChatMessageContentProxy composer;
		QAbstractItemModelTester tester(&composer, QAbstractItemModelTester::FailureReportingMode::QtTest);
		composer.setFilterType(int(Filter::File));
		QStringList paths;
		// Two more than the limit of 12, split below into two drops of seven.
		for (int i = 0; i < 14; ++i) {
			paths.append(mFiles.filePath(QStringLiteral("attachment-%1.txt").arg(i)));
			write(paths.last(), "attached");
		}
		const int toastsBefore = int(toasts().size());
		// Two quick drops: the files of the first still being prepared count.
		composer.addFiles(paths.mid(0, 7) + QStringList{mFiles.filePath("missing.txt")});
		// Seven places are taken by the first drop, so five of these files fit and two are
		// ignored. The missing file and the folder have toasts of their own and are not part of
		// that 2.
		composer.addFiles(paths.mid(7, 7) + QStringList{mFiles.path()});
		QTRY_COMPARE(composer.getCount(), 12);
		// Reaching 12 is not enough: a file still being prepared could make it 13, so the count is
		// checked again once things are quiet.
		accounts::settle();
		QCOMPARE(composer.getCount(), 12);
		QCOMPARE(
		    toasts().mid(toastsBefore),
		    QStringList({"Error adding file|File was not found: " + mFiles.filePath("missing.txt") + "|false",
		                 "Error adding file|Not a file: " + mFiles.path() + "|false",
		                 "Error adding file|You can send 12 files maximum at a time. 2 files were ignored|false"}));
		// The order of the drops is kept, so the ignored files are the last two, attachment-12 and
		// attachment-13.
		QCOMPARE(contentAt(composer, 0)->getName(), "attachment-0.txt");
		QCOMPARE(contentAt(composer, 11)->getName(), "attachment-11.txt");
		QVERIFY(!contentAt(composer, 12));
		QVERIFY(!contentAt(composer, -1));

		// A file of no message cannot be downloaded.
		emit contentAt(composer, 0)->lDownloadFile();
		QTRY_COMPARE(toasts().last(), "Error|Internal error : message object associated to this content does not "
		                              "exist anymore !|false");

		std::unique_ptr<ChatMessageContentGui> removed(composer.getChatMessageContentAtIndex(0));
		// The handle is a new one made for row 0, yet its content is found and removed. The null
		// that follows changes nothing: 12 - 1 = 11.
		composer.removeContent(removed.get());
		composer.removeContent(nullptr);
		QCOMPARE(composer.getCount(), 11);
		composer.clear();
		QCOMPARE(composer.getCount(), 0);

		// The size limit: exactly 524,288,000 bytes is taken, one more is not.
		const QString largest = mFiles.filePath(QStringLiteral("largest.bin"));
		const QString tooLarge = mFiles.filePath(QStringLiteral("too-large.bin"));
		// The limit is 500 x 1024 x 1024 = 524,288,000 bytes.
		for (const auto &[path, size] :
		     {std::pair{largest, qint64(524288000)}, std::pair{tooLarge, qint64(524288001)}}) {
			// Resizing sets the length without writing data, which keeps these half-gigabyte files
			// cheap where the file system supports sparse files.
			QFile sparse(path);
			QVERIFY(sparse.open(QIODevice::WriteOnly));
			QVERIFY(sparse.resize(size));
		}
		composer.addFiles({largest, tooLarge});
		QTRY_COMPARE(toasts().last(), "Error adding file|1 files were ignored cause they exceed the maximum size. "
		                              "(Size limit=524288000)|false");
		QTRY_COMPARE(composer.getCount(), 1);
		QCOMPARE(contentAt(composer, 0)->getName(), "largest.bin");
	}

	void filesAreSentWithTheText() {
		ChatMessageContentProxy composer;
		composer.setFilterType(int(Filter::File));
		const QString picture = mFiles.filePath(QStringLiteral("picture.png"));
		QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(picture));
		const QString notes = mFiles.filePath(QStringLiteral("notes.txt"));
		write(notes, "notes");
		composer.addFiles({picture, notes});
		QTRY_COMPARE(composer.getCount(), 2);
		const int before = inEngine([&] { return mRoom->getHistorySize(); });
		// The empty variant at the end stands for an entry that is no content. It is skipped: two
		// files and the text make the three contents expected below.
		emit mChat->lSendMessage("two files", composer.getAll() + QVariantList{QVariant()});
		// Both conditions are needed, since the last message from before could already be in the
		// delivered state.
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] {
			                         auto last = mRoom->getLastMessageInHistory();
			                         return mRoom->getHistorySize() > before &&
			                                last->getState() == tessaron::ChatMessage::State::DeliveredToUser;
		                         }),
		                         10000);
		const auto contents = inEngine([&] { return mRoom->getLastMessageInHistory()->getContents(); });
		QCOMPARE(contents.size(), size_t(3));
		// The files come first, in the order of the composer, and the text last.
		QCOMPARE(inEngine([&] { return contents.front()->getName(); }), "picture.png");
		QCOMPARE(inEngine([&] { return contents.back()->getUtf8Text(); }), "two files");
	}

	// A reply carries the composer's files before its text; a blank reply or edit with no file sends nothing, a
	// blank one with a file sends the file alone.
	void repliesAndEditsCarryTheComposerFiles() {
		// Any message will do as the one replied to; this one was left by the tests before.
		const auto original = inEngine([&] { return mRoom->getLastMessageInHistory(); });
		QVERIFY(original);
		ChatMessageGui message(inEngine([&] { return ChatMessageCore::create(original); }));
		ChatGui chat(mChat);
		const auto toastsBefore = toasts();
		ChatMessageContentProxy composer;
		composer.setFilterType(int(Filter::File));
		const QString notes = mFiles.filePath(QStringLiteral("answer.txt"));
		write(notes, "answer");
		composer.addFiles({notes});
		QTRY_COMPARE(composer.getCount(), 1);
		// Waits until the history has grown past the given count and its last message is
		// delivered; false after ten seconds.
		const auto sentAfter = [&](int before) {
			return QTest::qWaitFor(
			    [&] {
				    return inEngine([&] {
					    return mRoom->getHistorySize() > before && mRoom->getLastMessageInHistory()->getState() ==
					                                                   tessaron::ChatMessage::State::DeliveredToUser;
				    });
			    },
			    10000);
		};

		int before = inEngine([&] { return mRoom->getHistorySize(); });
		// Spaces and line breaks alone count as blank. These two blank calls come before the one
		// that sends, so once that one is delivered, a history longer by exactly one shows they
		// sent nothing.
		AppUtils::sendReplyMessage(&message, &chat, " \n ");
		AppUtils::sendReplaceMessage(&message, &chat, "", {});
		AppUtils::sendReplyMessage(&message, &chat, "with a file", composer.getAll());
		QVERIFY(sentAfter(before));
		auto reply = inEngine([&] { return mRoom->getLastMessageInHistory(); });
		QCOMPARE(inEngine([&] { return mRoom->getHistorySize(); }), before + 1);
		QVERIFY(inEngine([&] { return reply->isReply(); }));
		auto contents = inEngine([&] { return reply->getContents(); });
		QCOMPARE(contents.size(), size_t(2));
		QCOMPARE(inEngine([&] { return contents.front()->getName(); }), "answer.txt");
		QCOMPARE(inEngine([&] { return contents.back()->getUtf8Text(); }), "with a file");

		before = inEngine([&] { return mRoom->getHistorySize(); });
		// The same composer serves again, as sending did not empty it. The blank text is left out,
		// so the message has one content and not two.
		AppUtils::sendReplyMessage(&message, &chat, "  ", composer.getAll());
		QVERIFY(sentAfter(before));
		contents = inEngine([&] { return mRoom->getLastMessageInHistory()->getContents(); });
		QCOMPARE(contents.size(), size_t(1));
		// Either form is accepted for the sent file, since what matters here is that the content
		// is not a text.
		QVERIFY(inEngine([&] { return contents.front()->isFile() || contents.front()->isFileTransfer(); }));
		// Neither the blank calls nor the sends showed a toast.
		QCOMPARE(toasts(), toastsBefore);
	}

	void sharedFilesAreMediasOrDocuments() {
		// Bob's picture, next to the files of the tests before.
		QImage picture(16, 16, QImage::Format_RGB32);
		// A new QImage has undefined pixels until it is filled.
		picture.fill(Qt::blue);
		QBuffer png;
		png.open(QIODevice::WriteOnly);
		picture.save(&png, "PNG");
		auto message = bobSendsFile(QStringLiteral("blue.png"), png.data(), "image");
		QVERIFY(message);
		const auto image = message->getChatMessageContentList().first();
		emit image->lDownloadFile();
		QTRY_VERIFY_WITH_TIMEOUT(image->wasDownloaded(), 10000);

		ChatGui chat(mChat);
		ChatMessageFileProxy medias;
		QAbstractItemModelTester tester(&medias, QAbstractItemModelTester::FailureReportingMode::QtTest);
		QSignalSpy reset(&medias, &ChatMessageFileProxy::modelReset);
		// The filter is set before the conversation, so the first list loaded is already the one
		// of medias.
		medias.setFilterType(int(ChatMessageFileProxy::FilterContentType::Medias));
		medias.setChatGui(&chat);
		// The list is filled after the setter returns; the reset tells that it has been loaded.
		QTRY_VERIFY(reset.size() > 0);
		QTRY_VERIFY(medias.getCount() > 0);
		QStringList names;
		for (const auto &row : medias.getAll())
			names.append(row.value<ChatMessageContentGui *>()->getCore()->getName());
		QVERIFY2(names.contains("blue.png"), qPrintable(names.join(',')));
		QVERIFY(!names.contains("notes.txt"));

		// Changing the filter sorts out the files already loaded, so the names are read at once
		// without waiting.
		medias.setFilterType(int(ChatMessageFileProxy::FilterContentType::Documents));
		names.clear();
		for (const auto &row : medias.getAll())
			names.append(row.value<ChatMessageContentGui *>()->getCore()->getName());
		// Received by the first test function, so documents from earlier in the history are listed
		// too.
		QVERIFY2(names.contains("re#port 100%.txt"), qPrintable(names.join(',')));
		QVERIFY(!names.contains("blue.png"));
		std::unique_ptr<ChatGui> read(medias.getChatGui());
		QCOMPARE(read->getCore(), mChat.get());

		// Without a conversation the list becomes empty.
		medias.setChatGui(nullptr);
		QTRY_COMPARE(medias.getCount(), 0);
	}
};

TESSARON_TEST_MAIN(ChatContentsTest)
#include "chat_contents_test.moc"
