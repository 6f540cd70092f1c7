// The contacts tab in the whole program over a started engine: a contact created from an address with a second
// address and a phone number, the editor's checks, an edit undone after the confirmation, the favourite and the
// deletion from the detail, a contact shown by address, a name holding markup shown as text, the trust section's
// dialogs, the contact's shared medias and documents, the account filter, the picture picker's folder and filters,
// and the pictures of the tab and of the editor.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"
#include "core/call/CallList.hpp"

#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>

using accounts::inEngine;
using views::addContact;
using views::child;

class ContactPageTest : public QObject {
	Q_OBJECT
public:
	explicit ContactPageTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QQuickWindow *window() const {
		return mApp->getMainWindow();
	}
	// The text field of one row of the contact editor.
	static QQuickItem *field(QQuickItem *edition, const char *row) {
		return child(child(edition, row), "textField");
	}
	QQuickItem *page() const {
		QQuickItem *loader = child(window(), "contactPageLoader");
		return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
	}
	QQuickItem *stackTop() const {
		QQuickItem *stack = child(page(), "rightPanelStackView");
		return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
	}
	QObject *selectedCore() const {
		QObject *contact = page()->property("selectedContact").value<QObject *>();
		return contact ? contact->property("core").value<QObject *>() : nullptr;
	}
	int contactCount() const {
		return inEngine([] { return int(ToolModel::getAppFriendList()->getFriends().size()); });
	}
	void screenshot(const QString &name) const {
		views::screenshot(window(), name);
	}
	void click(QQuickItem *item) {
		views::click(window(), item);
	}
	// Types into a field and ends its edit with Return.
	void type(QQuickItem *field, const QString &text) {
		QVERIFY(field);
		field->forceActiveFocus();
		QTRY_VERIFY(field->hasActiveFocus());
		for (const QChar c : text)
			QTest::keyClick(window(), c.toLatin1());
		QTest::keyClick(window(), Qt::Key_Return);
	}
	void answer(bool confirm) {
		views::answer(window(), confirm);
	}
	void showContact(const QString &address) {
		QMetaObject::invokeMethod(window(), "displayContactPage", Q_ARG(QVariant, address));
		QTRY_VERIFY(page());
		QTRY_VERIFY(selectedCore() && selectedCore()->property("defaultAddress").toString() == address);
		QTRY_VERIFY(stackTop() && stackTop()->objectName() == "contactDetail");
	}

	// Where a banner's right button sits against the banner card: beside it, level with it, in the row
	// arrangement; under it in the column one.
	static QString buttonPlace(QQuickItem *layout, const char *button) {
		QQuickItem *card = child(layout, "bannerCard");
		QQuickItem *right = child(layout, button);
		if (!card || !right) return "missing";
		const QRectF cardBox = card->mapRectToScene(card->boundingRect());
		const QRectF buttonBox = right->mapRectToScene(right->boundingRect());
		if (buttonBox.left() >= cardBox.right() && buttonBox.center().y() > cardBox.top() &&
		    buttonBox.center().y() < cardBox.bottom())
			return "beside";
		return buttonBox.top() >= cardBox.bottom() ? "under" : "elsewhere";
	}

	QQuickItem *make(const QByteArray &body) {
		return views::make(mApp->getEngine(), window(), body);
	}

	QSharedPointer<App> mApp;

private slots:
	void initTestCase() {
		views::startProgram(mApp, {1700, 1000});
		if (QTest::currentTestFailed()) return;
		addContact("<b>Mal</b> <img src=\"http://peer.invalid/x.png\">", {"sip:mal@test.local"});
		addContact("Rita", {"sip:rita@test.local", "sip:rita@other.org"});
		views::waitForMainPage(window());
	}

	void createEditUndoStarAndDelete() {
		QMetaObject::invokeMethod(window(), "displayCreateContactPage", Q_ARG(QVariant, "Jane Quinn Doe"),
		                          Q_ARG(QVariant, "sip:jane@test.local"));
		QTRY_VERIFY(page());
		QTRY_VERIFY(stackTop() && stackTop()->objectName() == "contactEdition");
		QQuickItem *edition = stackTop();
		QCOMPARE(child(edition, "editionTitle")->property("text").toString(), "New contact");
		QCOMPARE(child(edition, "saveContactButton")->property("text").toString(), "Create");
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		QCOMPARE(buttonPlace(edition, "saveContactButton"), "beside");
		// The list and the create button are out of use while the editor is in front.
		QVERIFY(!child(page(), "createContactButton")->isVisible());
		QVERIFY(!child(page(), "contactList")->isEnabled());
		QObject *core = edition->property("contact").value<QObject *>()->property("core").value<QObject *>();
		QCOMPARE(core->property("givenName").toString(), "Jane");
		QCOMPARE(core->property("familyName").toString(), "Quinn Doe");
		QTRY_COMPARE(core->property("addresses").toList().size(), 1);

		// A second address typed and saved without Return, a phone number with it.
		type(field(edition, "newPhoneItem"), "+33612345678");
		QTRY_COMPARE(core->property("phoneNumbers").toList().size(), 1);
		const int before = contactCount();
		type(field(edition, "newAddressItem"), "sip:jane.work@test.local");
		QTRY_COMPARE(core->property("addresses").toList().size(), 2);
		screenshot("contact-editor");
		click(child(edition, "saveContactButton"));
		QTRY_COMPARE(contactCount(), before + 1);
		QTRY_VERIFY(stackTop() && stackTop()->objectName() == "contactDetail");
		QTRY_VERIFY(selectedCore() && selectedCore()->property("fullName").toString() == "Jane Quinn Doe");
		QQuickItem *detail = stackTop();
		QQuickItem *entries = child(detail, "addressList");
		QTRY_COMPARE(entries->property("count").toInt(), 3);
		QVERIFY(child(page(), "createContactButton")->isVisible());
		// The panel is wide enough for the banner's row arrangement from the first picture on.
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		QCOMPARE(buttonPlace(detail, "editContactButton"), "beside");
		screenshot("contact-detail");
		// Narrower than the row arrangement asks, and back.
		QQuickItem *layout = child(detail, "contactLayout");
		const QVariant rowFrom = layout->property("minimumWidthForSwitchintToRowLayout");
		layout->setProperty("minimumWidthForSwitchintToRowLayout", layout->width() + 1);
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		QCOMPARE(buttonPlace(detail, "editContactButton"), "under");
		QVERIFY(child(detail, "secondLineActions")->isVisible());
		layout->setProperty("minimumWidthForSwitchintToRowLayout", rowFrom);
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		QCOMPARE(buttonPlace(detail, "editContactButton"), "beside");

		// An edit undone: the change shows at once, then is taken back after the confirmation.
		click(child(detail, "editContactButton"));
		QTRY_VERIFY(stackTop() && stackTop()->objectName() == "contactEdition");
		edition = stackTop();
		QCOMPARE(child(edition, "editionTitle")->property("text").toString(), "Edit contact");
		type(field(edition, "companyItem"), "Acme");
		QTRY_COMPARE(selectedCore()->property("organization").toString(), "Acme");
		QVERIFY(!selectedCore()->property("isSaved").toBool());
		click(child(edition, "closeEditionButton"));
		answer(false);
		QCOMPARE(stackTop(), edition);
		click(child(edition, "closeEditionButton"));
		answer(true);
		QTRY_VERIFY(stackTop() && stackTop()->objectName() == "contactDetail");
		QTRY_COMPARE(selectedCore()->property("organization").toString(), QString());

		// The favourite entry follows the contact once the engine applied it.
		QQuickItem *favorite = child(stackTop(), "favoriteAction");
		QCOMPARE(favorite->property("text").toString(), "Add to favorites");
		click(favorite);
		QTRY_VERIFY(selectedCore()->property("starred").toBool());
		QTRY_COMPARE(favorite->property("text").toString(), "Remove from favorites");
		QTRY_VERIFY(inEngine([] {
			for (const auto &contact : ToolModel::getAppFriendList()->getFriends())
				if (contact->getName() == "Jane Quinn Doe") return contact->getStarred();
			return false;
		}));

		// Deletion: a refusal keeps it, a confirmation removes it and empties the right panel.
		click(child(stackTop(), "deleteAction"));
		answer(false);
		QCOMPARE(contactCount(), before + 1);
		click(child(stackTop(), "deleteAction"));
		answer(true);
		QTRY_COMPARE(contactCount(), before);
		QTRY_VERIFY(!page()->property("selectedContact").value<QObject *>());
		QTRY_VERIFY(!stackTop());
	}

	void editorChecks() {
		QMetaObject::invokeMethod(window(), "displayCreateContactPage", Q_ARG(QVariant, ""), Q_ARG(QVariant, ""));
		QTRY_VERIFY(stackTop() && stackTop()->objectName() == "contactEdition");
		QQuickItem *edition = stackTop();
		QQuickItem *givenName = child(edition, "givenNameItem");
		QQuickItem *errorLine = child(edition, "addressesErrorText");
		const int before = contactCount();
		// No first name and no company, then no address and no number: nothing is saved.
		click(child(edition, "saveContactButton"));
		QTRY_COMPARE(givenName->property("errorMessage").toString(), "Please enter a first name or a company name");
		type(field(edition, "givenNameItem"), "   ");
		click(child(edition, "saveContactButton"));
		QTRY_COMPARE(givenName->property("errorMessage").toString(), "Please enter a first name or a company name");
		type(field(edition, "companyItem"), "  ");
		click(child(edition, "saveContactButton"));
		QTRY_COMPARE(errorLine->property("text").toString(), "Please enter a SIP address or phone number");
		QCOMPARE(contactCount(), before);
		// A new contact always asks before closing.
		click(child(edition, "closeEditionButton"));
		answer(true);
		QTRY_VERIFY(!stackTop() || stackTop()->objectName() != "contactEdition");
		QCOMPARE(contactCount(), before);
	}

	// The picture picker starts in the user's pictures (home without them), not in the folder the program was
	// started from, and shows the pictures first.
	void thePicturePickerStartsInThePicturesAndShowsThem() {
		const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
		const bool made = !QFileInfo::exists(pictures);
		// The editor's picker, once the editor is open.
		const auto picker = [&]() -> QObject * {
			QMetaObject::invokeMethod(window(), "displayCreateContactPage", Q_ARG(QVariant, ""), Q_ARG(QVariant, ""));
			QObject *dialog = nullptr;
			const bool open = QTest::qWaitFor(
			    [&] {
				    return stackTop() && stackTop()->objectName() == "contactEdition" &&
				           (dialog = stackTop()->findChild<QObject *>("pictureDialog"));
			    },
			    5000);
			return open ? dialog : nullptr;
		};
		const auto leave = [&] {
			click(child(stackTop(), "closeEditionButton"));
			answer(true);
			QTRY_VERIFY(!stackTop() || stackTop()->objectName() != "contactEdition");
		};
		if (made) {
			QObject *dialog = picker();
			QVERIFY(dialog);
			QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(QDir::homePath()));
			leave();
		}
		QVERIFY(QDir().mkpath(pictures));
		QObject *dialog = picker();
		QVERIFY(dialog);
		QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));
		QVERIFY(QDir(pictures) != QDir::current());
		const QStringList filters = dialog->property("nameFilters").toStringList();
		QVERIFY2(filters.size() == 2 && filters.first().startsWith("Pictures (") && filters.first().contains("*.png") &&
		             filters.first().contains("*.jpg") && filters.last() == "All files (*)",
		         qPrintable(filters.join(" | ")));
		leave();
		if (made) QVERIFY(QDir().rmdir(pictures));
	}

	void contactByAddressAndMarkup() {
		showContact("sip:mal@test.local");
		const QString name = child(stackTop(), "contactNameText")->property("text").toString();
		QVERIFY2(name.contains("&lt;b&gt;") && !name.contains("<img"), qPrintable(name));
		// The same view follows another selection.
		QQuickItem *detail = stackTop();
		showContact("sip:rita@test.local");
		QCOMPARE(stackTop(), detail);
		QTRY_COMPARE(child(detail, "addressList")->property("count").toInt(), 2);
		// No device known: the trust section says so.
		QVERIFY(child(detail, "noDeviceText")->isVisible());
		QVERIFY(!child(detail, "trustBar")->isVisible());
		screenshot("contacts-tab");
	}

	// The trust section's help and the question before a device's verification are dialogs made when first
	// opened; the device's name from the peer is plain text, and a cancel places no call.
	void trustDialogsMadeWhenOpened() {
		showContact("sip:rita@test.local");
		QVERIFY(!window()->findChild<QObject *>("trustInfoDialog"));
		QVERIFY(!window()->findChild<QObject *>("verifyDevicePopup"));
		click(child(child(stackTop(), "trustSection"), "titleIconButton"));
		QObject *help = nullptr;
		QTRY_VERIFY((help = window()->findChild<QObject *>("trustInfoDialog")) && help->property("opened").toBool());
		QMetaObject::invokeMethod(help, "close");
		QTRY_VERIFY(!help->property("visible").toBool());

		QVERIFY(QMetaObject::invokeMethod(page(), "verifyDevice", Q_ARG(QVariant, "Rita's <b>phone</b>"),
		                                  Q_ARG(QVariant, "sip:rita@test.local")));
		QObject *question = nullptr;
		QTRY_VERIFY((question = window()->findChild<QObject *>("verifyDevicePopup")) &&
		            question->property("opened").toBool());
		QVERIFY2(question->property("text").toString().contains("Rita's <b>phone</b>"),
		         qPrintable(question->property("text").toString()));
		click(child(window()->contentItem(), "cancelVerifyButton"));
		QTRY_VERIFY(!question->property("visible").toBool());
		QCOMPARE(mApp->getCallList()->getCount(), 0);
	}

	// The shared medias and documents of a contact: opening them makes the conversation with the contact's
	// address, the empty panel says there is nothing, and closing it comes back to the same detail.
	void sharedFilesOfAContact() {
		showContact("sip:rita@test.local");
		QQuickItem *detail = stackTop();
		const auto rooms = [] { return inEngine([] { return int(accounts::engineCore()->getChatRooms().size()); }); };
		const int before = rooms();
		struct Case {
			const char *entry, *title, *empty;
		};
		for (const Case &c : {Case{"sharedMediasEntry", "Shared medias", "No media"},
		                      Case{"sharedDocumentsEntry", "Shared documents", "No document"}}) {
			click(child(detail, c.entry));
			QTRY_VERIFY(stackTop() && stackTop()->objectName() == "contactSharedFilesPanel");
			QQuickItem *panel = stackTop();
			QCOMPARE(child(panel, "sharedFilesTitle")->property("text").toString(), c.title);
			QTRY_VERIFY(child(panel, "noSharedFiles")->isVisible());
			QCOMPARE(child(panel, "noSharedFiles")->property("text").toString(), c.empty);
			QVERIFY(!child(panel, "sharedFilesBusy")->isVisible());
			if (QByteArray(c.entry) == "sharedMediasEntry") screenshot("contact-shared-medias");
			click(child(panel, "closeSharedFilesButton"));
			QTRY_COMPARE(stackTop(), detail);
		}
		QCOMPARE(rooms(), before + 1);
	}

	void presenceChooserAndNote() {
		QScopedPointer<QQuickItem> holder(
		    make("Item { property AccountProxy proxy: AccountProxy {}\n"
		         "width: 300; height: 600\n"
		         "Column { Presence { objectName: \"chooser\"; width: 280; accountGui: proxy.defaultAccount }\n"
		         "PresenceSetCustomStatus { objectName: \"editor\"; anchors.centerIn: undefined; width: 240;"
		         " height: 220; accountGui: proxy.defaultAccount } } }"));
		QVERIFY(holder);
		QQuickItem *chooser = child(holder.data(), "chooser"), *editor = child(holder.data(), "editor");
		QTRY_VERIFY(chooser->property("accountGui").value<QObject *>());
		QObject *account = chooser->property("core").value<QObject *>();
		QSignalSpy chosen(chooser, SIGNAL(isSet()));
		// Busy chosen: explicit once applied, with the way back to the automatic presence.
		click(child(chooser, "presenceItem2"));
		QCOMPARE(chosen.count(), 1);
		QTRY_COMPARE(account->property("explicitPresence").toInt(), 2);
		QCOMPARE(account->property("presenceStatus").toString(), "Busy");
		QTRY_VERIFY(child(chooser, "resetStatusRow")->isVisible());
		click(child(chooser, "resetStatusButton"));
		QTRY_COMPARE(account->property("explicitPresence").toInt(), 0);
		QTRY_VERIFY(!child(chooser, "resetStatusRow")->isVisible());

		// The note: the limit refuses a change that would pass it whole; Save publishes it as plain text.
		QQuickItem *text = child(editor, "noteEditor");
		QVERIFY(!child(editor, "saveNoteButton")->isEnabled());
		text->setProperty("text", QString(140, 'a'));
		text->setProperty("text", QString(141, 'b'));
		QCOMPARE(text->property("text").toString(), QString(140, 'a'));
		QCOMPARE(child(editor, "noteCounter")->property("text").toString(), "140 / 140");
		text->setProperty("text", "<b>Out</b> for lunch");
		click(child(editor, "saveNoteButton"));
		QTRY_COMPARE(account->property("presenceNote").toString(), "<b>Out</b> for lunch");
		QTRY_COMPARE(child(chooser, "noteText")->property("text").toString(), "<b>Out</b> for lunch");
		QVERIFY(child(chooser, "deleteNoteButton")->isVisible());
		click(child(chooser, "deleteNoteButton"));
		QTRY_COMPARE(account->property("presenceNote").toString(), QString());
		QTRY_VERIFY(child(chooser, "setNoteButton")->isVisible());
	}

	// The account switch keeps its filter while the page is hidden under another page; it goes with the switch
	// when one account is left.
	void accountFilterFollowsItsSwitch() {
		showContact("sip:rita@test.local");
		QQuickItem *accountSwitch = child(page(), "accountFilterSwitch");
		QVERIFY(accountSwitch && !accountSwitch->isVisible());
		const auto bob = accounts::addAccount("bob", "", "", false);
		QTRY_VERIFY(accountSwitch->isVisible());
		click(accountSwitch);
		QTRY_VERIFY(page()->property("filterContactsByAccount").toBool());
		QQuickItem *layout = child(window(), "mainPage")->property("item").value<QQuickItem *>();
		QMetaObject::invokeMethod(layout, "openSettings", Q_ARG(QVariant, 0));
		QTRY_VERIFY(!page()->isVisible());
		QMetaObject::invokeMethod(layout, "closeContextualMenuComponent");
		QTRY_VERIFY(page()->isVisible());
		QVERIFY(page()->property("filterContactsByAccount").toBool());
		inEngine([&] { accounts::engineCore()->removeAccount(bob); });
		QTRY_VERIFY(!accountSwitch->isVisible());
		QVERIFY(!page()->property("filterContactsByAccount").toBool());
	}
};

TEST_MAIN {
	return runInProgram<ContactPageTest>(argc, argv,
	                                     "[ui]\nauto_check_for_update_on_start=0\n"
	                                     "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
	                                     "sip_tls_port=0\ntransaction_timeout_ms=1500\ndefault_proxy=0\n"
	                                     "[proxy_0]\nreg_identity=sip:alice@test.local\nreg_sendregister=0\npublish=1\n"
	                                     "[sound]\nbackends=file,null\n");
}

#include "tst_contact_page.moc"
