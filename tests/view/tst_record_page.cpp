// The recordings page of the application menu in the whole program over a started engine and a recordings folder
// holding a call recording of March 2025 and one of today: month headers, cards with name, date and duration, the
// player panel of a selection (the time is the length, a music-notes sign for the sound), playing to the end, a search
// without result, the deletion after its confirmation, the export (a name kept in the folder chosen, a name without an
// extension given the recording's, the toast that says where the copy went, the question before replacing a file), the
// player's stage and the folder dialog in the colours of either theme, a video recording whose pictures show while it
// plays, and the pictures of the page.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"
#include "core/setting/SettingsCore.hpp"
#include "pattern-recording.hh"
#include "tone.hh"
#include "tool/Utils.hpp"

#include <QTemporaryDir>
#include <functional>

using views::child;

class RecordPageTest : public QObject {
	Q_OBJECT
public:
	explicit RecordPageTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QQuickWindow *window() const {
		return mApp->getMainWindow();
	}
	QQuickItem *page() const {
		return child(window(), "recordPage");
	}
	QQuickItem *list() const {
		return child(page(), "recordList");
	}
	QString text(QQuickItem *in, const char *name) const {
		QQuickItem *item = child(in, name);
		return item ? item->property("text").toString() : QString();
	}
	void click(QQuickItem *item) {
		views::click(window(), item);
	}
	// A new page at each choice of the menu entry; the one shown before is gone.
	void openPage() {
		QPointer<QQuickItem> before = page();
		QQuickItem *layout = child(window(), "mainPage");
		click(child(layout, "settingsMenuButton"));
		QQuickItem *entry = nullptr;
		QTRY_VERIFY((entry = child(window(), "recordsButton")) && entry->isVisible());
		QCOMPARE(entry->property("text").toString(), "Records");
		click(entry);
		QTRY_VERIFY(!before);
		QTRY_VERIFY(page() && list());
		QTRY_VERIFY(!list()->property("loading").toBool());
	}
	// The page opened on its newest recording, whose player it gives.
	void playNewest(QQuickItem *&player) {
		openPage();
		if (QTest::currentTestFailed()) return;
		QQuickItem *row = nullptr;
		QTRY_VERIFY((row = child(list(), "recordRow0")) && child(row, "recordSelectArea"));
		click(child(row, "recordSelectArea"));
		QTRY_VERIFY((player = child(page(), "recordPlayer")));
	}
	// Answers the confirmation dialog of the window with its accepting or refusing button.
	void answer(bool confirm) {
		QObject *popup = nullptr;
		QTRY_VERIFY((popup = window()->findChild<QObject *>("confirmationPopup")) &&
		            popup->property("opened").toBool());
		QCOMPARE(popup->property("text").toString(), "Delete this recording?");
		click(views::answerButton(popup, confirm));
		QTRY_VERIFY(!window()->findChild<QObject *>("confirmationPopup"));
	}

	// In the open folder dialog, the folder picked as a user does: its parent shown, a click on it, Open.
	void chooseFolder(const QString &folder) {
		// In the visual tree, where the list puts its delegates.
		const std::function<QQuickItem *(QQuickItem *, const std::function<bool(QQuickItem *)> &)> find =
		    [&](QQuickItem *in, const std::function<bool(QQuickItem *)> &match) -> QQuickItem * {
			for (QQuickItem *item : in ? in->childItems() : QList<QQuickItem *>())
				if (QQuickItem *found = match(item) ? item : find(item, match)) return found;
			return nullptr;
		};
		const auto openDialog = [&]() -> QObject * {
			for (QObject *object : window()->findChildren<QObject *>())
				if (object->inherits("QQuickFolderDialogImpl") && object->property("opened").toBool()) return object;
			return nullptr;
		};
		QObject *dialog = nullptr;
		QTRY_VERIFY((dialog = openDialog()));
		dialog->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(folder).absolutePath()));
		QQuickItem *delegate = nullptr;
		QTRY_VERIFY((delegate = find(dialog->property("contentItem").value<QQuickItem *>(), [&](QQuickItem *item) {
			             return item->objectName().startsWith("folderDialogDelegate") &&
			                    item->property("file").toUrl() == QUrl::fromLocalFile(folder);
		             })));
		click(delegate);
		click(find(dialog->property("footer").value<QQuickItem *>(), [](QQuickItem *item) {
			return item->inherits("QQuickAbstractButton") && item->property("text").toString() == "Open";
		}));
		QTRY_VERIFY(!dialog->property("visible").toBool());
	}

	QSharedPointer<App> mApp;
	QString mOld, mToday;

private slots:
	void initTestCase() {
		views::startProgram(mApp, {1700, 1000});
		if (QTest::currentTestFailed()) return;
		QQuickItem *stack = child(window(), "mainWindowStackView");
		QTRY_VERIFY_WITH_TIMEOUT(stack->property("currentItem").value<QQuickItem *>() &&
		                             stack->property("currentItem").value<QQuickItem *>()->objectName() == "mainPage",
		                         20000);
		window()->requestActivate();
		QVERIFY(QTest::qWaitForWindowActive(window()));
		const QString folder = Paths::getCapturesDirPath();
		mOld = folder + "2025-03-07_14-05-09_alice_.wav";
		mToday = folder + Utils::generateSavedFilename("bob", QString()) + ".wav";
		test::writeToneWav(mOld.toStdString(), 1000, 65.0, 8000);
		test::writeToneWav(mToday.toStdString(), 1000, 0.8);
		QFile(folder + "notes.txt").open(QIODevice::WriteOnly);
	}

	void recordingsAreListedPlayedAndDeleted() {
		openPage();
		QTRY_COMPARE(list()->property("count").toInt(), 2);
		// Newest first, under their months; another year's month carries its year.
		QQuickItem *today = nullptr, *old = nullptr;
		QTRY_VERIFY((today = child(list(), "recordRow0")) && (old = child(list(), "recordRow1")));
		QCOMPARE(text(today, "recordName"), "Bob");
		QCOMPARE(text(old, "recordName"), "Alice");
		QCOMPARE(text(old, "recordDuration"), "01:05");
		QVERIFY2(text(old, "recordDate").startsWith("7 March"), qPrintable(text(old, "recordDate")));
		QVERIFY(text(old, "recordDate").endsWith(QString::fromUtf8(" \u00B7 14:05")));
		QStringList sections;
		for (QQuickItem *item : list()->findChildren<QQuickItem *>())
			if (item->objectName() == "recordSection") sections << item->property("text").toString();
		QVERIFY2(sections.contains("March 2025"), qPrintable(sections.join(',')));
		QVERIFY(sections.contains(Utils::toDateMonthString(QDateTime::currentDateTime())));
		screenshot("records-list");

		// A selection opens the player panel without playing: the time shows the length.
		click(child(today, "recordSelectArea"));
		QQuickItem *player = nullptr;
		QTRY_VERIFY((player = child(page(), "recordPlayer")));
		QCOMPARE(text(player, "recordPlayerName"), "Bob");
		QTRY_COMPARE(text(player, "recordTime"), "00:00");
		QVERIFY(!page()->property("isPlaying").toBool());
		// A recording of sound alone: the sign, no video surface.
		QVERIFY(child(player, "recordMusicNotes")->isVisible());
		QVERIFY(!child(player, "recordVideo")->property("active").toBool());
		// Played from its card's icon, to the end: the sign shows play again and the time the length.
		click(child(today, "recordPlayButton"));
		QTRY_VERIFY(page()->property("isPlaying").toBool());
		screenshot("records-playing");
		QTRY_VERIFY_WITH_TIMEOUT(!page()->property("isPlaying").toBool(), 5000);
		QCOMPARE(page()->property("playerPosition").toInt(), 0);
		QVERIFY(page()->property("playerDuration").toInt() > 700);

		// A search without result keeps the search bar and says so.
		QQuickItem *search = child(page(), "recordSearchBar");
		QMetaObject::invokeMethod(list(), "resetSelections");
		QTRY_VERIFY(!child(page(), "recordPlayer"));
		child(search, "textField")->setProperty("text", "nobody");
		QTRY_COMPARE(list()->property("count").toInt(), 0);
		QTRY_COMPARE(text(page(), "recordEmptyText"), "No result found…");
		QVERIFY(search->isVisible());
		child(search, "textField")->setProperty("text", "");
		QTRY_COMPARE(list()->property("count").toInt(), 2);

		// Deletion: refused, nothing changes; confirmed, the panel empties and the file goes.
		QQuickItem *second = nullptr;
		QTRY_VERIFY((second = child(list(), "recordRow1")) && child(second, "recordSelectArea"));
		click(child(second, "recordSelectArea"));
		QTRY_VERIFY((player = child(page(), "recordPlayer")));
		QTRY_COMPARE(text(player, "recordTime"), "01:05");
		click(child(player, "recordDeleteButton"));
		answer(false);
		QVERIFY(QFile::exists(mOld));
		QVERIFY(child(page(), "recordPlayer"));
		click(child(player, "recordDeleteButton"));
		answer(true);
		QTRY_VERIFY(!QFile::exists(mOld));
		QTRY_COMPARE(list()->property("count").toInt(), 1);
		QVERIFY(!child(page(), "recordPlayer"));
	}

	// The export asks a name and a folder, and keeps the name typed whatever folder is chosen (an empty one too); the
	// copy is written there, a toast says where, a name typed without an extension gets the recording's, and a second
	// export under a name taken asks before replacing it.
	void anExportKeepsItsNameInTheFolderChosen() {
		QQuickItem *player = nullptr;
		playNewest(player);
		QVERIFY(player);
		views::ToastRecorder toasts(window());
		click(child(player, "recordExportButton"));
		QObject *dialog = nullptr;
		QTRY_VERIFY((dialog = page()->findChild<QObject *>("exportDialog")) && dialog->property("opened").toBool());
		QQuickItem *form = dialog->property("contentItem").value<QQuickItem *>();
		QQuickItem *field = child(form, "saveNameField");
		QQuickItem *accept = child(form, "saveAcceptButton");
		QCOMPARE(accept->property("text").toString(), "Export");
		QCOMPARE(field->property("text").toString(), QFileInfo(mToday).fileName());

		// A name typed, then a folder chosen in the folder dialog: an empty folder.
		QTemporaryDir target(QDir::home().filePath("exports-XXXXXX"));
		const QString name = "exported copy.wav";
		QTRY_VERIFY(field->hasActiveFocus());
		QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
		for (const QChar c : name)
			QTest::keyClick(window(), c.toLatin1());
		QTRY_COMPARE(field->property("text").toString(), name);
		click(child(form, "saveFolderButton"));
		chooseFolder(target.path());
		if (QTest::currentTestFailed()) return;
		QTRY_COMPARE(child(form, "saveFolderText")->property("text").toString(), target.path());
		QCOMPARE(field->property("text").toString(), name);
		QVERIFY(accept->isEnabled());
		screenshot("records-export");
		click(accept);
		const QString copy = QDir(target.path()).filePath(name);
		QTRY_VERIFY(QFile::exists(copy));
		QTRY_VERIFY2(toasts.seen("Saved as " + copy), qPrintable(toasts.all().join('\n')));
		QCOMPARE(QFileInfo(copy).size(), QFileInfo(mToday).size());
		QVERIFY(!QFile::exists(copy + ".wav"));

		// A name without an extension gets the recording's; the name with one above kept its own.
		click(child(player, "recordExportButton"));
		QTRY_VERIFY(dialog->property("opened").toBool());
		field->setProperty("text", "bobcall");
		click(accept);
		const QString named = QDir(target.path()).filePath("bobcall.wav");
		QTRY_VERIFY2(toasts.seen("Saved as " + named), qPrintable(toasts.all().join('\n')));
		QVERIFY(QFile::exists(named) && !QFile::exists(QDir(target.path()).filePath("bobcall")));
		QCOMPARE(QFileInfo(named).size(), QFileInfo(mToday).size());

		// Again under that name: replacing it is asked; refused, the form is back as it was.
		click(child(player, "recordExportButton"));
		QTRY_VERIFY(dialog->property("opened").toBool());
		field->setProperty("text", name);
		QCOMPARE(child(form, "saveFolderText")->property("text").toString(), target.path());
		click(accept);
		QObject *popup = nullptr;
		QTRY_VERIFY((popup = window()->findChild<QObject *>("confirmationPopup")) &&
		            popup->property("opened").toBool());
		QCOMPARE(popup->property("text").toString(), name + " already exists. Replace it?");
		views::answer(window(), false);
		QTRY_VERIFY(dialog->property("opened").toBool());
		QCOMPARE(field->property("text").toString(), name);
		click(child(form, "saveCancelButton"));
		QTRY_VERIFY(!dialog->property("opened").toBool());
		QTRY_COMPARE(list()->property("count").toInt(), 1);
	}

	// In both themes the player's stage is dark with light controls, and the export's folder dialog is drawn in the
	// theme's colours (its list and its path bar): dark in the dark one, light in the light one.
	void thePlayerAndTheFolderDialogFollowTheTheme() {
		SettingsCore *settings = mApp->getSettings().get();
		const QString themeMode = settings->getThemeMode();
		const auto restoreTheme = qScopeGuard([&] { emit settings->setThemeMode(themeMode); });
		for (const QString &mode : {QStringLiteral("dark"), QStringLiteral("light")}) {
			emit settings->setThemeMode(mode);
			QTRY_COMPARE(settings->getThemeMode(), mode);
			QQuickItem *player = nullptr;
			playNewest(player);
			QVERIFY(player);
			QQuickItem *notes = child(player, "recordMusicNotes"), *time = child(player, "recordTime");
			QVERIFY(notes && time);
			const QColor stage = notes->parentItem()->property("color").value<QColor>();
			const QColor controls = time->property("color").value<QColor>();
			QVERIFY2(stage.lightness() < 60 && controls.lightness() > 190,
			         qPrintable(mode + ": " + controls.name() + " on " + stage.name()));

			click(child(player, "recordExportButton"));
			QObject *exportDialog = nullptr;
			QTRY_VERIFY((exportDialog = page()->findChild<QObject *>("exportDialog")) &&
			            exportDialog->property("opened").toBool());
			click(child(exportDialog->property("contentItem").value<QQuickItem *>(), "saveFolderButton"));
			QObject *folders = nullptr;
			QTRY_VERIFY([&] {
				for (QObject *object : window()->findChildren<QObject *>())
					if (object->inherits("QQuickFolderDialogImpl") && object->property("opened").toBool())
						folders = object;
				return folders != nullptr;
			}());
			QQuickItem *list = nullptr, *pathBar = nullptr;
			for (QQuickItem *item : folders->findChildren<QQuickItem *>()) {
				if (item->inherits("QQuickListView") && !list) list = item;
				if (QString(item->metaObject()->className()).startsWith("FolderBreadcrumbBar")) pathBar = item;
			}
			QVERIFY(list && pathBar);
			// Where nothing is drawn over them: the end of the list, the right end of the path bar.
			const auto lightnessAt = [&](QQuickItem *item, QPointF at) {
				const QImage shown = window()->grabWindow();
				const qreal ratio = shown.width() / qreal(window()->width());
				return shown.pixelColor((item->mapToScene(at) * ratio).toPoint()).lightness();
			};
			const bool dark = mode == "dark";
			QTRY_VERIFY2((lightnessAt(list, {list->width() / 2, list->height() - 4}) < 100) == dark &&
			                 (lightnessAt(pathBar, {pathBar->width() - 12, pathBar->height() / 2}) < 100) == dark,
			             qPrintable(QString("%1: the list %2, the path bar %3")
			                            .arg(mode)
			                            .arg(lightnessAt(list, {list->width() / 2, list->height() - 4}))
			                            .arg(lightnessAt(pathBar, {pathBar->width() - 12, pathBar->height() / 2}))));
			screenshot("records-folder-dialog-" + mode);
			QMetaObject::invokeMethod(folders, "reject");
			QTRY_VERIFY(!folders->property("visible").toBool());
			click(child(exportDialog->property("contentItem").value<QQuickItem *>(), "saveCancelButton"));
			QTRY_VERIFY(!exportDialog->property("opened").toBool());
		}
	}

	void anEmptyFolderSaysSo() {
		QFile::remove(mToday);
		openPage();
		QTRY_COMPARE(list()->property("count").toInt(), 0);
		QTRY_COMPARE(text(page(), "recordEmptyText"), "No recordings");
		QVERIFY(!child(page(), "recordSearchBar")->isVisible());
		screenshot("records-empty");
	}

	void aVideoRecordingShowsItsPictures() {
		const QString video = Paths::getCapturesDirPath() + Utils::generateSavedFilename("carol", QString()) + ".mkv";
		std::string error;
		QVERIFY2(test::writePatternRecording(video.toStdString(), 6.0, error), error.c_str());
		QQuickItem *player = nullptr;
		playNewest(player);
		QVERIFY(player);
		QCOMPARE(text(player, "recordPlayerName"), "Carol");
		// The video surface instead of the sign.
		QTRY_VERIFY(child(player, "recordVideo")->property("active").toBool());
		QVERIFY(!child(player, "recordMusicNotes")->isVisible());

		// Played: the surface shows the pattern, its bars under the counter's black and white band.
		click(child(player, "recordPlayPause"));
		QTRY_VERIFY(page()->property("isPlaying").toBool());
		QQuickItem *camera = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT((camera = child(player, "recordCamera")) && camera->property("isReady").toBool(),
		                         5000);
		QTRY_VERIFY_WITH_TIMEOUT((camera = child(player, "recordCamera")) &&
		                             [&] {
			                             const auto seen = views::patternIn(window(), camera);
			                             return seen.barColours >= 6 && seen.neutralBand;
		                             }(),
		                         5000);
		screenshot("records-video");
		QTRY_VERIFY_WITH_TIMEOUT(!page()->property("isPlaying").toBool(), 10000);
	}

private:
	void screenshot(const QString &name) const {
		views::screenshot(window(), name);
	}
};

TEST_MAIN {
	QTemporaryDir sounds;
	const QByteArray config = "[ui]\nauto_check_for_update_on_start=0\n"
	                          "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\nsip_tls_port=0\n"
	                          "transaction_timeout_ms=1500\ndefault_proxy=0\n"
	                          "[proxy_0]\nreg_identity=sip:alice@test.local\nreg_sendregister=0\n"
	                          "[sound]\nbackends=file,null\nfile_playback_path=" +
	                          sounds.path().toUtf8() + "/out-%n.wav\n";
	return runInProgram<RecordPageTest>(argc, argv, config.constData());
}

#include "tst_record_page.moc"
