// The contact lists and the avatar in the whole program over a started engine: the sections of the searchable list with
// their groups and highlights, a search through a second address, a name holding markup shown as text, the row menu
// starring a contact, multiple selection, selecting a contact by address, the avatar's picture (a two-colour palette
// PNG drawn in its colours), its fall-back to initials and its profile icon for a number, and the top bar's search,
// whose Enter acts only on the results of what is typed; a section makes only the rows shown. A directory hit (slapd)
// is named and marked as such, and its delay holds no contact back; a named peer of the history shows its name over its
// address; a directory that cannot be searched says why, also on its row of the contact settings, which grows with it,
// wide or narrow.
#include "LogCapture.hpp"
#include "ProgramViews.hpp"
#include "TestApplication.hpp"
#include "call/call-log-impl.hh"
#include "call/call-log-store.hh"
#include "call/calls-service.hh"
#include "core/core-impl.hh"
#include "slapd.hh"
#include "tool/path/Paths.hpp"

#include <QScopeGuard>
#include <QtQuickTest/quicktest.h>

using accounts::inEngine;
using views::addContact;
using views::child;

class ContactListsTest : public QObject {
	Q_OBJECT
public:
	explicit ContactListsTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QQuickWindow *window() const {
		return mApp->getMainWindow();
	}
	// A component of the module over the main window's content, deleted after the test function.
	QQuickItem *make(const QByteArray &body) {
		QQuickItem *item = views::make(mApp->getEngine(), window(), body);
		if (item) mMade << item;
		return item;
	}
	static QQuickItem *row(QQuickItem *section, int index) {
		QQuickItem *item = nullptr;
		QMetaObject::invokeMethod(section, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
		return item;
	}
	static QString nameOf(QQuickItem *row) {
		auto searchResult = row->property("searchResultItem").value<QObject *>();
		return searchResult->property("core").value<QObject *>()->property("fullName").toString();
	}
	static QString names(QQuickItem *section) {
		QStringList all;
		for (int index = 0; index < section->property("count").toInt(); ++index)
			if (QQuickItem *item = row(section, index))
				all << nameOf(item) + " " + item->property("addressFromFilter").toString();
		return all.join(", ");
	}
	static QQuickItem *rowNamed(QQuickItem *section, const QString &name) {
		for (int index = 0; index < section->property("count").toInt(); ++index)
			if (QQuickItem *item = row(section, index); item && nameOf(item) == name) return item;
		return nullptr;
	}
	void screenshot(const QString &name) const {
		views::screenshot(window(), name);
	}
	static QRectF sceneRect(QQuickItem *item) {
		return QRectF(item->mapToScene(QPointF(0, 0)), QSizeF(item->width(), item->height()));
	}
	void click(QQuickItem *item) {
		views::click(window(), item);
	}

	QSharedPointer<App> mApp;
	QList<QPointer<QQuickItem>> mMade;

private slots:
	void initTestCase() {
		views::startProgram(mApp, {1200, 900});
		if (QTest::currentTestFailed()) return;
		addContact("anna", {"sip:anna@test.local"});
		addContact("Albert", {"sip:albert@test.local"}, true);
		addContact("Bob", {"sip:bob@test.local", "sip:bob.work@other.org"});
		addContact("Zoe <img src=\"http://peer.invalid/x.png\">", {"sip:zoe@test.local"});
	}
	void cleanup() {
		for (const auto &item : mMade)
			delete item;
		mMade.clear();
	}

	void sectionsGroupsAndSearch() {
		QQuickItem *list = make("AllContactListView { width: 700; height: 800 }");
		QVERIFY(list);
		QQuickItem *favorites = child(list, "favoritesList"), *contacts = child(list, "contactsList");
		QTRY_COMPARE(contacts->property("count").toInt(), 4);
		QTRY_COMPARE(favorites->property("count").toInt(), 1);
		QTRY_VERIFY(!list->property("loading").toBool());
		QTRY_VERIFY(row(contacts, 3));

		// Group letters compare without case: A on Albert only, then B and Z.
		QStringList names, shownLetters;
		for (int index = 0; index < 4; ++index) {
			QQuickItem *item = row(contacts, index);
			names << nameOf(item);
			QQuickItem *letter = child(item, "initialText");
			if (letter->opacity() > 0) shownLetters << letter->property("text").toString();
		}
		QCOMPARE(names.mid(0, 3), QStringList({"Albert", "anna", "Bob"}));
		QCOMPARE(shownLetters, QStringList({"a", "b", "z"}));

		// A name with markup is shown as its text, no image fetched: as plain text, and escaped in the rich text that
		// bolds a search.
		QCOMPARE(child(row(contacts, 3), "nameText")->property("textFormat").toInt(), int(Qt::PlainText));
		list->setProperty("searchBarText", "zoe");
		QTRY_COMPARE(contacts->property("count").toInt(), 1);
		QTRY_VERIFY(row(contacts, 0) && nameOf(row(contacts, 0)).startsWith("Zoe"));
		QCOMPARE(child(row(contacts, 0), "nameText")->property("textFormat").toInt(), int(Qt::RichText));
		const QString zoe = child(row(contacts, 0), "nameText")->property("text").toString();
		QVERIFY2(zoe.contains("&lt;img") && !zoe.contains("<img"), qPrintable(zoe));

		// A search through the second address: no favourites, the row shows (and would call) that address.
		list->setProperty("searchBarText", "work");
		QTRY_COMPARE(favorites->property("count").toInt(), 0);
		QTRY_COMPARE(contacts->property("count").toInt(), 1);
		QTRY_VERIFY(row(contacts, 0) && nameOf(row(contacts, 0)) == "Bob");
		QCOMPARE(row(contacts, 0)->property("addressFromFilter").toString(), "sip:bob.work@other.org");
		QVERIFY(child(row(contacts, 0), "nameText")->property("text").toString() == "Bob");

		// Clearing the bar lists everyone again, favourites included.
		list->setProperty("searchBarText", "");
		QTRY_COMPARE(contacts->property("count").toInt(), 4);
		QTRY_COMPARE(favorites->property("count").toInt(), 1);
	}

	// A directory hit shows the person's name, not the surname the directory's usual setting names it by, and says
	// it comes from the directory; a peer of the history with a name shows it above the address, not as one
	// "Name" <sip:…> text.
	void directoryHitsAndSuggestionsShowNamesAndAddresses() {
		QTemporaryDir folder;
		test::Slapd slapd(folder.path().toStdString());
		QVERIFY2(slapd.isRunning(), slapd.log().c_str());
		auto directory = views::addDirectory(slapd.url(), test::Slapd::kBase, [](tessaron::LdapParams &params) {
			params.setSipAttribute("labeledURI");
		});
		inEngine([] {
			auto log = tessaron::CallLog::Impl::create();
			log->impl().local = log->impl().from = tessaron::Factory::get()->createAddress("sip:alice@test.local");
			log->impl().remote = log->impl().to =
			    tessaron::Factory::get()->createAddress("\"Grace Hopper\" <sip:grace@test.local>");
			accounts::engineCore()->impl().calls->logs()->insert(log);
		});
		const auto removeDirectory =
		    qScopeGuard([&] { inEngine([&] { accounts::engineCore()->removeRemoteContactDirectory(directory); }); });
		QQuickItem *list = make("AllContactListView { width: 700; height: 800 }");
		QQuickItem *contacts = child(list, "contactsList"), *suggestions = child(list, "suggestionsList");
		QTRY_COMPARE(contacts->property("count").toInt(), 4);
		QTRY_VERIFY(row(contacts, 0));
		QVERIFY(!child(row(contacts, 0), "directoryMark")->isVisible());

		list->setProperty("searchBarText", "dupont");
		QQuickItem *jean = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT((jean = row(contacts, 0)) && nameOf(jean) == "Jean Dupont", 10000);
		QVERIFY(child(jean, "nameText")->property("text").toString().contains("Jean"));
		QTRY_VERIFY(child(jean, "directoryMark")->isVisible());
		QCOMPARE(child(jean, "directoryMark")->property("text").toString(), "Directory");
		// Laid out at the next frame.
		QTRY_VERIFY(sceneRect(child(jean, "nameText")).right() < sceneRect(child(jean, "directoryMark")).left());
		QTRY_COMPARE(sceneRect(child(jean, "directoryMark")).right(), sceneRect(child(jean, "addressText")).right());

		list->setProperty("searchBarText", "grace");
		QQuickItem *grace = nullptr;
		QTRY_VERIFY2_WITH_TIMEOUT((grace = rowNamed(suggestions, "Grace Hopper")), qPrintable(names(suggestions)),
		                          10000);
		QTRY_VERIFY(child(grace, "nameText")->isVisible());
		QVERIFY(child(grace, "nameText")->property("text").toString().contains("Hopper"));
		QCOMPARE(grace->property("addressFromFilter").toString(), "sip:grace@test.local");
		// A suggestion's name above its address, as wide as each other, the pair level with the avatar, once laid out.
		const auto pairLaidOut = [suggestions] {
			QQuickItem *shown = rowNamed(suggestions, "Grace Hopper");
			if (!shown) return false;
			const QRectF name = sceneRect(child(shown, "nameText")), address = sceneRect(child(shown, "addressText"));
			const QRectF avatar = sceneRect(child(shown, "rowAvatar"));
			return name.left() > avatar.right() && name.width() > 0 && address.left() == name.left() &&
			       address.right() == name.right() && name.bottom() == address.top() &&
			       qAbs((name.top() + address.bottom()) / 2 - avatar.center().y()) < 1;
		};
		QTRY_VERIFY(pairLaidOut());
		QVERIFY(!child(grace, "directoryMark")->isVisible());
		screenshot("contact-list-directory-and-history");

		// The directory is asked once its delay has passed: the contacts that match show at once, not after it, and
		// the directory's people come when it answers.
		inEngine([&] { directory->setDelay(60000); });
		addContact("Simone Dupontel", {"sip:simone@test.local"});
		const auto removeSimone = qScopeGuard([] {
			inEngine([] {
				auto friends = ToolModel::getAppFriendList();
				friends->removeFriend(
				    friends->findFriendByAddress(tessaron::Factory::get()->createAddress("sip:simone@test.local")));
			});
		});
		list->setProperty("searchBarText", "dupont");
		QTRY_VERIFY2(names(contacts) == "Simone Dupontel sip:simone@test.local", qPrintable(names(contacts)));
		inEngine([&] { directory->setDelay(0); });
		list->setProperty("searchBarText", "dupon");
		QTRY_VERIFY_WITH_TIMEOUT(rowNamed(contacts, "Jean Dupont") && rowNamed(contacts, "Simone Dupontel"), 10000);
	}

	// A directory whose server certificate is not trusted (StartTLS to slapd, signed by the test CA, which the program
	// does not know): the search says why it found nothing there, and so does the directory's row in the settings.
	void aDirectoryThatCannotBeSearchedSaysWhy() {
		QTemporaryDir folder;
		test::Slapd slapd(folder.path().toStdString());
		QVERIFY2(slapd.isRunning(), slapd.log().c_str());
		auto directory = views::addDirectory(slapd.url(), test::Slapd::kBase,
		                                     [](tessaron::LdapParams &params) { params.enableTls(true); });
		const auto removeDirectory =
		    qScopeGuard([&] { inEngine([&] { accounts::engineCore()->removeRemoteContactDirectory(directory); }); });
		const QString server = QString::fromStdString(slapd.url());
		QQuickItem *list = make("AllContactListView { width: 700; height: 800 }");
		QQuickItem *problems = child(list, "directoryProblems");
		QVERIFY(problems);
		QTRY_COMPARE(child(list, "contactsList")->property("count").toInt(), 4);
		QVERIFY(!problems->isVisible());
		list->setProperty("searchBarText", "dupont");
		QTRY_VERIFY_WITH_TIMEOUT(problems->isVisible(), 10000);
		const QString said = problems->property("text").toString();
		QVERIFY2(said.startsWith("The directory " + server + " could not be searched: StartTLS failed"),
		         qPrintable(said));

		// The contact settings, wide (the descriptions beside the lists) and narrow (above them): the failing row is as
		// tall as its lines of text, the directories' "Add" below it, the address book's section below that; a row
		// without a problem is no taller than it.
		auto working = views::addDirectory(slapd.url() + "/", test::Slapd::kBase, [](tessaron::LdapParams &) {});
		const auto removeWorking =
		    qScopeGuard([&] { inEngine([&] { accounts::engineCore()->removeRemoteContactDirectory(working); }); });
		for (const int width : {1100, 420}) {
			QQuickItem *settings =
			    make(QStringLiteral("ContactsSettingsLayout { width: %1; height: 800 }").arg(width).toUtf8());
			QQuickItem *ldap = child(settings, "ldapList");
			const auto rowOf = [&](const QString &title) -> QQuickItem * {
				for (QQuickItem *item : views::allNamed(ldap, "providerRow"))
					if (item->property("rowTitle").toString() == title) return item;
				return nullptr;
			};
			QQuickItem *row = nullptr, *plain = nullptr;
			QTRY_VERIFY(ldap && (row = rowOf(server)) && (plain = rowOf(server + "/")));
			QQuickItem *rowProblem = child(row, "providerProblem");
			QTRY_VERIFY(rowProblem->isVisible());
			QVERIFY2(rowProblem->property("text").toString().startsWith("Failing: StartTLS failed"),
			         qPrintable(rowProblem->property("text").toString()));
			QVERIFY(!child(plain, "providerProblem")->isVisible());
			QQuickItem *ldapAdd = child(ldap, "providerAddButton");
			QQuickItem *carddavAdd = child(child(settings, "carddavList"), "providerAddButton");
			const auto laidOut = [&] {
				return sceneRect(rowProblem).bottom() <= sceneRect(row).bottom() &&
				       sceneRect(row).bottom() <= sceneRect(ldapAdd).top() &&
				       sceneRect(ldapAdd).bottom() <= sceneRect(carddavAdd).top() && plain->height() <= row->height();
			};
			QVERIFY(QQuickTest::qWaitForPolish(window()));
			QTRY_VERIFY2(laidOut(), qPrintable(QString("%1 wide, %2 lines down to %3 in a row down to %4, Add %5-%6, "
			                                           "CardDAV's Add from %7")
			                                       .arg(width)
			                                       .arg(rowProblem->property("lineCount").toInt())
			                                       .arg(sceneRect(rowProblem).bottom())
			                                       .arg(sceneRect(row).bottom())
			                                       .arg(sceneRect(ldapAdd).top())
			                                       .arg(sceneRect(ldapAdd).bottom())
			                                       .arg(sceneRect(carddavAdd).top())));
			if (width == 1100) screenshot("contact-list-directory-problem");
			delete settings;
		}
	}

	void menuSelectionAndSelect() {
		QQuickItem *list = make("AllContactListView { width: 700; height: 800; multiSelectionEnabled: true }");
		QQuickItem *favorites = child(list, "favoritesList"), *contacts = child(list, "contactsList");
		QTRY_COMPARE(contacts->property("count").toInt(), 4);
		QTRY_VERIFY(row(contacts, 1));

		// Selecting a contact by address highlights it in its section; an unknown address selects nothing.
		QVariant selected;
		QMetaObject::invokeMethod(list, "selectContact", Q_RETURN_ARG(QVariant, selected),
		                          Q_ARG(QVariant, "sip:bob@test.local"));
		QCOMPARE(selected.toInt(), 2);
		QTRY_VERIFY(row(contacts, 2)->property("isSelected").toBool());
		QMetaObject::invokeMethod(list, "selectContact", Q_RETURN_ARG(QVariant, selected),
		                          Q_ARG(QVariant, "sip:nobody@test.local"));
		QCOMPARE(selected.toInt(), -1);

		// A click selects the shown address and marks the row; a second click takes it back.
		QQuickItem *anna = row(contacts, 1);
		click(child(anna, "nameText"));
		QTRY_COMPARE(list->property("selectedContacts").toStringList(), QStringList({"sip:anna@test.local"}));
		QVERIFY(child(anna, "checkMark")->isVisible());
		click(child(anna, "nameText"));
		QTRY_VERIFY(list->property("selectedContacts").toStringList().isEmpty());
		QVERIFY(!child(anna, "checkMark")->isVisible());

		// The row menu stars the contact: the favourites section gets it.
		QQuickItem *menu = child(anna, "contactMenuButton");
		QMetaObject::invokeMethod(menu, "open");
		QQuickItem *favorite = nullptr;
		QTRY_VERIFY((favorite = child(menu, "favoriteEntry")) ||
		            (favorite = child(menu->property("popup").value<QObject *>(), "favoriteEntry")));
		click(favorite);
		QTRY_COMPARE(favorites->property("count").toInt(), 2);
		QMetaObject::invokeMethod(menu, "open");
		QTRY_VERIFY(favorite->isVisible());
		click(favorite);
		QTRY_COMPARE(favorites->property("count").toInt(), 1);
	}

	// A search's results arriving between the press on a row and its release may put another contact in that row:
	// the click gives the contact pressed, and selects its address.
	void aClickGivesTheContactPressedWhileResultsArrive() {
		QQuickItem *list =
		    make("AllContactListView { width: 700; height: 800; showFavorites: false; multiSelectionEnabled: true }");
		QQuickItem *contacts = child(list, "contactsList");
		QTRY_COMPARE(contacts->property("count").toInt(), 4);
		QTRY_VERIFY(!list->property("loading").toBool());
		QPointer<QQuickItem> pressed;
		QTRY_VERIFY((pressed = row(contacts, 1)) && nameOf(pressed) == "anna");
		QSignalSpy selected(list, SIGNAL(contactSelected(FriendGui *)));
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		const QPoint centre = pressed->mapToScene(QPointF(pressed->width() / 2, pressed->height() / 2)).toPoint();
		QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, centre);
		list->setProperty("searchBarText", "b");
		QTRY_COMPARE(contacts->property("count").toInt(), 2);
		QTRY_VERIFY(!list->property("loading").toBool());
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		// The row pressed stays under the pointer, now showing Bob.
		QVERIFY(pressed && pressed == row(contacts, 1));
		QCOMPARE(nameOf(pressed), "Bob");
		QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, centre);
		QCOMPARE(selected.count(), 1);
		auto contact = selected.first().first().value<QObject *>();
		QVERIFY(contact);
		QCOMPARE(contact->property("core").value<QObject *>()->property("fullName").toString(), "anna");
		QCOMPARE(list->property("selectedContacts").toStringList(), QStringList({"sip:anna@test.local"}));
	}

	void avatarPictureInitialsAndIcon() {
		QTemporaryDir pictures;
		QImage image(40, 40, QImage::Format_ARGB32);
		image.fill(Qt::transparent);
		const QString good = pictures.path() + "/good.png", broken = pictures.path() + "/broken.png";
		QVERIFY(image.save(good));
		QFile file(broken);
		QVERIFY(file.open(QIODevice::WriteOnly));
		file.write("not a picture");
		file.close();

		QQuickItem *holder = make("Item { property FriendGui contact: FriendGui {}\n"
		                          "Avatar { objectName: \"avatar\"; width: 60; height: 60; asynchronous: false;"
		                          " contact: parent.contact } }");
		QVERIFY(holder);
		QQuickItem *avatar = child(holder, "avatar");
		QObject *contact = holder->property("contact").value<QObject *>()->property("core").value<QObject *>();
		QVERIFY(avatar && contact);
		avatar->setProperty("displayNameVal", "john.smith");
		QQuickItem *initials = nullptr;
		QTRY_VERIFY((initials = child(avatar, "initialsText")));
		QCOMPARE(initials->property("text").toString(), "JS");
		// A number has no initials: the profile icon shows.
		avatar->setProperty("displayNameVal", "+33 6 12 34");
		QTRY_VERIFY(child(avatar, "fallbackIcon") && child(avatar, "fallbackIcon")->isVisible());
		QCOMPARE(child(avatar, "initialsText")->property("text").toString(), "");

		// A picture shows round; a picture that cannot be read gives way to the initials, a new one is tried.
		contact->setProperty("pictureUri", QUrl::fromLocalFile(good).toString());
		QTRY_VERIFY(child(avatar, "avatarPicture") && !child(avatar, "avatarInitials"));
		contact->setProperty("pictureUri", QUrl::fromLocalFile(broken).toString());
		QTRY_VERIFY(child(avatar, "avatarInitials") && !child(avatar, "avatarPicture"));
		contact->setProperty("pictureUri", QUrl::fromLocalFile(good).toString());
		QTRY_VERIFY(child(avatar, "avatarPicture") && !child(avatar, "avatarInitials"));
		contact->setProperty("pictureUri", QString());
		QTRY_VERIFY(child(avatar, "avatarInitials") && !child(avatar, "avatarPicture"));

		// A picture kept by the program, in the colours of its palette (two colours, one bit a pixel) or of its own,
		// drawn in them: red on the left, blue on the right.
		for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_RGB32}) {
			QImage halves(200, 200, QImage::Format_Mono);
			halves.setColorTable({qRgb(220, 30, 30), qRgb(30, 30, 220)});
			for (int y = 0; y < halves.height(); ++y)
				for (int x = 0; x < halves.width(); ++x)
					halves.setPixel(x, y, x < halves.width() / 2 ? 0 : 1);
			const QString name = QStringLiteral("halves-%1.png").arg(int(format));
			QVERIFY(halves.convertToFormat(format).save(Paths::getAvatarsDirPath() + name));
			contact->setProperty("pictureUri", "image://avatar/" + name);
			QQuickItem *picture = nullptr;
			QTRY_VERIFY((picture = child(avatar, "avatarPicture")) && picture->width() > 0);
			const auto colourAt = [&](qreal across) {
				const QImage shown = window()->grabWindow();
				const qreal ratio = shown.width() / qreal(window()->width());
				return shown.pixelColor(
				    (picture->mapToScene(QPointF(picture->width() * across, picture->height() / 2)) * ratio).toPoint());
			};
			const auto near = [](const QColor &seen, const QColor &wanted) {
				return qAbs(seen.red() - wanted.red()) < 40 && qAbs(seen.green() - wanted.green()) < 40 &&
				       qAbs(seen.blue() - wanted.blue()) < 40;
			};
			QTRY_VERIFY2(near(colourAt(0.3), QColor(220, 30, 30)) && near(colourAt(0.7), QColor(30, 30, 220)),
			             qPrintable(QString("%1 format %2: %3 and %4")
			                            .arg(name)
			                            .arg(int(format))
			                            .arg(colourAt(0.3).name(), colourAt(0.7).name())));
		}
		contact->setProperty("pictureUri", QString());
	}

	void topBarSearch() {
		QQuickItem *stack = child(window(), "mainWindowStackView");
		QVERIFY(stack);
		QTRY_VERIFY_WITH_TIMEOUT(stack->property("currentItem").value<QQuickItem *>() &&
		                             stack->property("currentItem").value<QQuickItem *>()->objectName() == "mainPage",
		                         20000);
		QQuickItem *page = stack->property("currentItem").value<QQuickItem *>();
		QQuickItem *bar = nullptr;
		QTRY_VERIFY((bar = child(page, "magicSearchBar")));
		QQuickItem *field = child(bar, "textField");
		QObject *popup = page->findChild<QObject *>("searchResultsPopup");
		QObject *loader = page->findChild<QObject *>("searchResultsLoader");
		QVERIFY(field && popup && loader);
		window()->requestActivate();
		QVERIFY(QTest::qWaitForWindowActive(window()));
		LogCapture log;
		field->forceActiveFocus();
		for (const char key : {'b', 'o', 'b'})
			QTest::keyClick(window(), key);
		// Enter before the results of "bob" calls nobody.
		QTest::keyClick(window(), Qt::Key_Return);
		QCOMPARE(log.count("Enter pressed from magic search bar"), 0);
		QTRY_VERIFY(popup->property("opened").toBool());
		QQuickItem *list = loader->property("item").value<QQuickItem *>();
		QVERIFY(list);
		QQuickItem *contacts = child(list, "contactsList");
		QTRY_COMPARE(contacts->property("count").toInt(), 1);
		QTRY_VERIFY(!list->property("loading").toBool());
		QVERIFY(row(contacts, 0) && nameOf(row(contacts, 0)) == "Bob");
		QVERIFY(child(row(contacts, 0), "callButton")->isVisible());
		// A contact's row shows its name alone, between the avatar and the buttons, level with the avatar, once laid
		// out.
		QVERIFY(!child(row(contacts, 0), "addressText")->isVisible());
		const auto nameLaidOut = [contacts] {
			QQuickItem *bob = row(contacts, 0);
			if (!bob) return false;
			const QRectF avatar = sceneRect(child(bob, "rowAvatar")), name = sceneRect(child(bob, "nameText"));
			return name.left() > avatar.right() && name.right() < sceneRect(child(bob, "callButton")).left() &&
			       qAbs(name.center().y() - avatar.center().y()) < 1;
		};
		QTRY_VERIFY(nameLaidOut());
		QVERIFY(!child(row(contacts, 0), "contactMenuButton")->isVisible());
		QTest::keyClick(window(), Qt::Key_Return);
		QTRY_COMPARE(log.count("Enter pressed from magic search bar, calling sip:bob@test.local"), 1);
		screenshot("top-bar-search");
	}

	// A section makes the rows the view shows, not all those it holds; a row selected beyond them is made and
	// scrolled to, and the first contact is known while the view shows others.
	void rowsMadeForTheShownPart() {
		inEngine([] {
			for (int peer = 0; peer < 30; ++peer) {
				auto log = tessaron::CallLog::Impl::create();
				log->impl().local = log->impl().from = tessaron::Factory::get()->createAddress("sip:alice@test.local");
				log->impl().remote = log->impl().to = tessaron::Factory::get()->createAddress(
				    QStringLiteral("sip:rowpeer%1@test.local").arg(peer, 2, 10, QChar('0')).toStdString());
				accounts::engineCore()->impl().calls->logs()->insert(log);
			}
		});
		QQuickItem *list = make("AllContactListView { width: 700; height: 150; showInitials: false }");
		QQuickItem *suggestions = child(list, "suggestionsList");
		list->setProperty("searchBarText", "rowpeer");
		QTRY_COMPARE(suggestions->property("count").toInt(), 20);
		QTRY_VERIFY(!list->property("loading").toBool());
		QTRY_VERIFY(row(suggestions, 0));
		QVERIFY(!row(suggestions, 19));
		const QString firstAddress = row(suggestions, 0)->property("addressFromFilter").toString();

		// Selected again until the view scrolls: the new results scroll it back to the top for a while.
		QTRY_VERIFY(QMetaObject::invokeMethod(suggestions, "selectIndex", Q_ARG(QVariant, 19),
		                                      Q_ARG(QVariant, int(Qt::OtherFocusReason))) &&
		            list->property("contentY").toReal() > 0);
		QTRY_VERIFY(row(suggestions, 19) && row(suggestions, 19)->property("isSelected").toBool());
		// The first contact is known without its row. Its handle belongs to the script heap, which a collection
		// may empty at any turn of the event loop: it is read at once.
		QTRY_VERIFY(!row(suggestions, 0));
		QVariant first;
		QMetaObject::invokeMethod(list, "getFirstContact", Q_RETURN_ARG(QVariant, first));
		QObject *gui = first.value<QObject *>();
		QVERIFY(gui);
		QObject *core = gui->property("core").value<QObject *>();
		QVERIFY(core);
		QCOMPARE(core->property("defaultAddress").toString(), firstAddress);
	}

	// The contacts' section, with the letters of their groups, also makes only the rows the view shows: a row knows
	// the letter of the contact above it even when that row is not made, and shows its own only when it differs.
	void groupLettersWithoutTheRowsAbove() {
		const QStringList added = {"cara", "cleo", "dana", "dora", "edna", "emil", "fay",  "finn",
		                           "gail", "gus",  "hana", "hugo", "ida",  "ivan", "jade", "joel"};
		for (const QString &name : added)
			addContact(name, {"sip:" + name + "@test.local"});
		QQuickItem *list = make("AllContactListView { width: 700; height: 150 }");
		QQuickItem *contacts = child(list, "contactsList");
		QTRY_COMPARE(contacts->property("count").toInt(), 20);
		QTRY_VERIFY(!list->property("loading").toBool());
		// Albert, anna and Bob come first, Zoe last.
		const QString letters = "aabccddeeffgghhiijjz";
		// Whether the made rows know the letter above them and show theirs only when it differs; `gap`: whether one
		// of them lies below a row not made.
		const auto lettersRight = [&](bool &gap) {
			bool any = false;
			gap = false;
			for (int index = 0; index < letters.size(); ++index) {
				QQuickItem *item = row(contacts, index);
				if (!item) continue;
				any = true;
				gap = gap || (index > 0 && !row(contacts, index - 1));
				if (index > 0 && item->property("previousInitial").toString() != letters.mid(index - 1, 1))
					return false;
				const bool shown = child(item, "initialText")->opacity() > 0;
				if (shown != (index == 0 || letters[index] != letters[index - 1])) return false;
			}
			return any;
		};
		bool gap = false;
		QTRY_VERIFY(lettersRight(gap));
		QVERIFY2(!row(contacts, letters.size() - 1), "the last rows are not made");
		// The last contact selected, the view goes to the end and lets the rows at the top go; also while it still
		// scrolls back to the top, as it does for a while after new results (from a little lower, here): the
		// selection's place wins over that scroll.
		list->setProperty("contentY", 50);
		QVERIFY(QMetaObject::invokeMethod(list, "scrollTo", Q_ARG(QVariant, 0)));
		QVERIFY(QMetaObject::invokeMethod(contacts, "selectIndex", Q_ARG(QVariant, letters.size() - 1),
		                                  Q_ARG(QVariant, int(Qt::OtherFocusReason))));
		QVERIFY(list->property("contentY").toReal() > 0);
		// The scroll back to the top would have ended within half a second: the view stays with the selection.
		QVERIFY(!QTest::qWaitFor([&] { return list->property("contentY").toReal() < 1; }, 1000));
		QTRY_VERIFY(row(contacts, letters.size() - 1) &&
		            row(contacts, letters.size() - 1)->property("isSelected").toBool());
		QTRY_VERIFY(!row(contacts, 0) && lettersRight(gap) && gap);
	}
};

TEST_MAIN {
	return runInProgram<ContactListsTest>(argc, argv,
	                                      "[ui]\nauto_check_for_update_on_start=0\n"
	                                      "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
	                                      "sip_tls_port=0\ntransaction_timeout_ms=1500\ndefault_proxy=0\n"
	                                      "[proxy_0]\nreg_identity=sip:alice@test.local\nreg_sendregister=0\n"
	                                      "[sound]\nbackends=file,null\n");
}

#include "tst_contact_lists.moc"
