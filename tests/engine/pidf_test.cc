/*
 * Checks PresenceModel's PIDF writing and reading from two sides: models go through toPidf and
 * back through fromPidf, and documents written by hand go through fromPidf alone, so that an error
 * the writer and the reader share cannot cancel itself out. fromPidf gives a null pointer for a
 * document it refuses. The last test leaves XML aside and checks that a clone shares no state with
 * its source.
 */
#include <gtest/gtest.h>

#include <tessaron/presence.hh>

namespace pidf_test {

using tessaron::PresenceActivity;
using tessaron::PresenceBasicStatus;
using tessaron::PresenceModel;

namespace {
// Indexed by the numeric value of PresenceActivity::Type, so the order must be that of the enum:
// entry 0 is "appointment", entry 26 "worship". The loop that reads it runs up to Type::Worship,
// and a value added to the enum before that one needs its element here too, or later names shift
// and the last read passes the end.
const char *const kActivityElements[] = {"appointment",
                                         "away",
                                         "breakfast",
                                         "busy",
                                         "dinner",
                                         "holiday",
                                         "in-transit",
                                         "looking-for-work",
                                         "lunch",
                                         "meal",
                                         "meeting",
                                         "on-the-phone",
                                         "other",
                                         "performance",
                                         "permanent-absence",
                                         "playing",
                                         "presentation",
                                         "shopping",
                                         "sleeping",
                                         "spectator",
                                         "steering",
                                         "travel",
                                         "tv",
                                         "unknown",
                                         "vacation",
                                         "working",
                                         "worship"};

// The person text goes in as raw XML, so it must be well formed and use the prefix r for RPID
// elements, which the root element binds.
std::string foreignPidf(const std::string &person) {
	return "<?xml version='1.0'?><presence xmlns='urn:ietf:params:xml:ns:pidf' "
	       "xmlns:d='urn:ietf:params:xml:ns:pidf:data-model' xmlns:r='urn:ietf:params:xml:ns:pidf:rpid' "
	       "entity='sip:bob@example.org'><tuple id='a1'><status><basic>open</basic></status>"
	       "<contact>sip:bob@192.0.2.1</contact></tuple><d:person id='p'>" +
	       person + "</d:person></presence>";
}
} // namespace

// Each type is tried twice, since the round trip alone would also pass if writer and reader agreed
// on a wrong element name. The second half reads the name from the table instead.
TEST(Pidf, EveryActivityRoundTripsAndReadsFromAForeignDocument) {
	for (int type = 0; type <= static_cast<int>(PresenceActivity::Type::Worship); ++type) {
		const auto activityType = static_cast<PresenceActivity::Type>(type);
		PresenceModel model;
		model.setBasicStatus(PresenceBasicStatus::Open);
		model.setActivity(activityType, activityType == PresenceActivity::Type::Other ? "dnd" : "");
		auto back = PresenceModel::fromPidf(model.toPidf("sip:alice@example.org"));
		ASSERT_TRUE(back) << type;
		ASSERT_EQ(back->getNbActivities(), 1u) << type;
		EXPECT_EQ(back->getActivity()->getType(), activityType) << type;

		const std::string element = kActivityElements[type];
		// "other" is the one element given text here; the rest are empty elements, such as
		// <r:away/>.
		const std::string body = element == "other" ? "<r:other>in a meeting</r:other>" : "<r:" + element + "/>";
		auto foreign = PresenceModel::fromPidf(foreignPidf("<r:activities>" + body + "</r:activities>"));
		ASSERT_TRUE(foreign) << element;
		ASSERT_TRUE(foreign->getActivity()) << element;
		EXPECT_EQ(foreign->getActivity()->getType(), activityType) << element;
	}
}

TEST(Pidf, ActivityDescriptionsSurviveTheRoundTrip) {
	PresenceModel model;
	// The markup characters must be escaped on writing and restored on reading, or the document
	// would not parse or the text would come back changed.
	model.addActivity(std::make_shared<PresenceActivity>(PresenceActivity::Type::Other, "do <not> disturb & co"));
	model.addActivity(std::make_shared<PresenceActivity>(PresenceActivity::Type::Busy, "busy"));
	auto back = PresenceModel::fromPidf(model.toPidf("sip:a@example.org"));
	ASSERT_TRUE(back);
	ASSERT_EQ(back->getNbActivities(), 2u);
	EXPECT_EQ(back->getNthActivity(0)->getDescription(), "do <not> disturb & co");
	EXPECT_EQ(back->getNthActivity(1)->getType(), PresenceActivity::Type::Busy);
	EXPECT_EQ(back->getNthActivity(1)->getDescription(), "busy");
	// Two activities were added, so index 2 is one past the end and gives null.
	EXPECT_FALSE(back->getNthActivity(2));
}

TEST(Pidf, NotesWithLanguagesAndBasicStatus) {
	PresenceModel model;
	EXPECT_EQ(model.getBasicStatus(), PresenceBasicStatus::Closed);
	model.setBasicStatus(PresenceBasicStatus::Open);
	model.setContact("sip:alice@192.0.2.7");
	// This note belongs to the service, the ones added below to the model itself. The model's
	// getNote("fr") must find it all the same after the round trip.
	model.getNthService(0)->addNote(std::make_shared<tessaron::PresenceNote>("En réunion", "fr"));
	model.addNote("In a meeting", "en");
	model.addNote("no language", "");
	auto back = PresenceModel::fromPidf(model.toPidf("sip:alice@example.org"));
	ASSERT_TRUE(back);
	EXPECT_EQ(back->getBasicStatus(), PresenceBasicStatus::Open);
	EXPECT_EQ(back->getContact(), "sip:alice@192.0.2.7");
	// The service's id has to survive too, so that a reader can tell it is the same service in a
	// later document.
	EXPECT_EQ(back->getNthService(0)->getId(), model.getNthService(0)->getId());
	ASSERT_TRUE(back->getNote("fr"));
	EXPECT_EQ(back->getNote("fr")->getContent(), "En réunion");
	// Languages are matched without regard to case: the note was added as "en".
	EXPECT_EQ(back->getNote("EN")->getContent(), "In a meeting");
	EXPECT_EQ(back->getNote("")->getContent(), "In a meeting");
	// A language that no note has gives null, not a note in another language.
	EXPECT_FALSE(back->getNote("de"));
	EXPECT_EQ(back->getTimestamp(), model.getTimestamp());

	// Changed on the service, not on the model: the status read back for the model must follow its
	// service.
	model.getNthService(0)->setBasicStatus(PresenceBasicStatus::Closed);
	EXPECT_EQ(PresenceModel::fromPidf(model.toPidf("sip:alice@example.org"))->getBasicStatus(),
	          PresenceBasicStatus::Closed);
	model.clearNotes();
	EXPECT_FALSE(model.getNote(""));
}

TEST(Pidf, ReadsForeignDocuments) {
	auto model = PresenceModel::fromPidf(
	    "<presence xmlns='urn:ietf:params:xml:ns:pidf' entity='pres:bob@example.org'>"
	    "<tuple id='t1'><status><basic> closed </basic></status><note xml:lang='de'>Weg</note>"
	    "<timestamp>2024-05-01T12:00:00.250+02:00</timestamp></tuple>"
	    "<tuple id='t2'><status><basic>open</basic></status><contact priority='0.5'>sip:bob@pc</contact></tuple>"
	    "<note>top-level</note></presence>");
	ASSERT_TRUE(model);
	EXPECT_EQ(model->getNbServices(), 2u);
	// The two tuples disagree and the first one counts. Its value also has spaces around it, which
	// the reader must strip.
	EXPECT_EQ(model->getBasicStatus(), PresenceBasicStatus::Closed);
	EXPECT_EQ(model->getNthService(1)->getContact(), "sip:bob@pc");
	EXPECT_EQ(model->getNote("")->getContent(), "top-level");
	EXPECT_EQ(model->getNote("de")->getContent(), "Weg");
	// 12:00:00 at +02:00 is 10:00:00 UTC, which is 1714557600 in Unix seconds; the quarter second
	// is dropped. The time stands in the first tuple, yet the model reports it.
	EXPECT_EQ(model->getTimestamp(), 1714557600);
	EXPECT_FALSE(model->getActivity());
}

// Well-formed XML is not enough: the root must be presence in the PIDF namespace, so the right
// name without the namespace and the right namespace on foo both fail. A basic status other than
// open or closed refuses the whole document.
TEST(Pidf, RefusesWhatIsNotPidf) {
	for (const char *text : {"", "not xml", "<presence entity='x'/>", "<foo xmlns='urn:ietf:params:xml:ns:pidf'/>",
	                         "<presence xmlns='urn:ietf:params:xml:ns:pidf'><tuple id='a'><status><basic>maybe</basic>"
	                         "</status></tuple></presence>"})
		EXPECT_FALSE(PresenceModel::fromPidf(text)) << text;
}

TEST(PresenceModel, CloneIsDeep) {
	PresenceModel model;
	model.setBasicStatus(PresenceBasicStatus::Open);
	model.setActivity(PresenceActivity::Type::Away, "");
	auto copy = model.clone();
	copy->setBasicStatus(PresenceBasicStatus::Closed);
	// Reached through the pointer the copy holds: had clone copied only the pointer, the model's
	// own activity would turn from Away to Busy as well.
	copy->getActivity()->setType(PresenceActivity::Type::Busy);
	EXPECT_EQ(model.getBasicStatus(), PresenceBasicStatus::Open);
	EXPECT_EQ(model.getActivity()->getType(), PresenceActivity::Type::Away);
}

} // namespace pidf_test
