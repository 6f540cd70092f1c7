// PIDF (RFC 3863) with the RPID activities (RFC 4480) and data-model person notes (RFC 4479): the text form of
// a PresenceModel, written for publication and read from notifications.
#include <tessaron/presence.hh>

#include <cctype>
#include <cstdio>
#include <ctime>

#include "util/strings.hh"
#include "util/timestamps.hh"
#include "util/xml.hh"

namespace tessaron {

namespace {
// toPidf spells these namespace URIs out again in its root element, so a change here must be made
// there too, or the reader no longer recognises what the writer produces.
const char *const kPidfNs = "urn:ietf:params:xml:ns:pidf";
const char *const kDataModelNs = "urn:ietf:params:xml:ns:pidf:data-model";
const char *const kRpidNs = "urn:ietf:params:xml:ns:pidf:rpid";
// The xml prefix is bound to this URI by the XML standard itself, which is why noteElement can
// write xml:lang without declaring the prefix.
const char *const kXmlNs = "http://www.w3.org/XML/1998/namespace";

// RPID activity elements, indexed by PresenceActivity::Type.
const char *const kActivityNames[] = {"appointment",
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
// Taken from the table's size, so it bounds both the lookup by type when writing and the scan when
// reading. The order of the names must follow the enum: "on-the-phone" at index 11 is read back as
// type 11.
constexpr int kActivityCount = sizeof kActivityNames / sizeof kActivityNames[0];

// The tag is written as given, prefix included, so that prefix must be declared on the root
// element. With tag "dm:note", language "fr" and text "Absent" the result is <dm:note
// xml:lang="fr">Absent</dm:note>; an empty language leaves the attribute out. The note must not be
// null.
std::string noteElement(const char *tag, const std::shared_ptr<PresenceNote> &note) {
	const std::string lang = note->getLang().empty() ? "" : " xml:lang=\"" + xml::escape(note->getLang()) + "\"";
	return std::string("<") + tag + lang + ">" + xml::escape(note->getContent()) + "</" + tag + ">";
}

// The text is kept as it stands, without the trimming that contacts and timestamps get.
std::shared_ptr<PresenceNote> readNote(xmlNode *node) {
	return std::make_shared<PresenceNote>(xml::content(node), xml::attribute(node, "lang", kXmlNs));
}

// Every <rpid:activities> element below node, wherever a sender put it.
void readActivities(xmlNode *node, PresenceModel &model) {
	for (xmlNode *child = node->children; child; child = child->next) {
		if (child->type != XML_ELEMENT_NODE) continue;
		// Other elements are searched recursively, while an activities element is consumed here
		// and not searched for nested ones.
		if (!xml::isElement(child, kRpidNs, "activities")) {
			readActivities(child, model);
			continue;
		}
		// The note is looked for in a pass of its own because it applies to every activity of the
		// element, including those placed before it. If there are several, the last one wins.
		std::string note;
		for (xmlNode *item = child->children; item; item = item->next)
			if (xml::isElement(item, kRpidNs, "note")) note = xml::content(item);
		for (xmlNode *item = child->children; item; item = item->next) {
			if (item->type != XML_ELEMENT_NODE || !item->ns || xml::isElement(item, kRpidNs, "note")) continue;
			// The names in the table are distinct, so at most one type matches; an element that is
			// not in the table adds nothing.
			for (int type = 0; type < kActivityCount; ++type) {
				if (!xml::isElement(item, kRpidNs, kActivityNames[type])) continue;
				const auto activityType = static_cast<PresenceActivity::Type>(type);
				// An "other" activity is described by its own text, the rest by the shared note: a
				// note "Lyon" beside travel and meeting gives two activities, both described as
				// "Lyon".
				const std::string description =
				    activityType == PresenceActivity::Type::Other ? strings::trim(xml::content(item)) : note;
				model.addActivity(std::make_shared<PresenceActivity>(activityType, description));
			}
		}
	}
}
} // namespace

// Writes one tuple per service, then a single person element for the model's activities and notes.
// Notes of a service stay inside its tuple, so fromPidf gives them back to that service and not to
// the model.
std::string PresenceModel::toPidf(const std::string &entity) const {
	std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	                  "<presence xmlns=\"urn:ietf:params:xml:ns:pidf\" "
	                  "xmlns:dm=\"urn:ietf:params:xml:ns:pidf:data-model\" "
	                  "xmlns:rpid=\"urn:ietf:params:xml:ns:pidf:rpid\" entity=\"" +
	                  xml::escape(entity) + "\">\n";
	for (const auto &service : mServices) {
		out += " <tuple id=\"" + xml::escape(service->getId()) + "\">\n  <status><basic>" +
		       (service->getBasicStatus() == PresenceBasicStatus::Open ? "open" : "closed") + "</basic></status>\n";
		if (!service->getContact().empty()) out += "  <contact>" + xml::escape(service->getContact()) + "</contact>\n";
		for (unsigned int i = 0; i < service->getNbNotes(); ++i)
			out += "  " + noteElement("note", service->getNthNote(i)) + "\n";
		// Each tuple and the person carry the model's one timestamp, so the reader may take
		// whichever it meets first.
		out += "  <timestamp>" + timestamps::format(mTimestamp) + "</timestamp>\n </tuple>\n";
	}
	// A model with neither activities nor notes gets no person element at all.
	if (!mActivities.empty() || !mNotes.empty()) {
		out += " <dm:person id=\"person\">\n";
		for (const auto &activity : mActivities) {
			const int type = static_cast<int>(activity->getType());
			// The constructor and setType accept any value, so the index is checked before the
			// table is read; a value outside it is written as "unknown".
			const char *name = type >= 0 && type < kActivityCount ? kActivityNames[type] : "unknown";
			const std::string description = xml::escape(activity->getDescription());
			// Each activity gets an activities element of its own. In a shared element, the reader
			// would apply one activity's note to all of them.
			out += "  <rpid:activities>";
			// This mirrors readActivities: the text goes inside rpid:other, but into a separate
			// rpid:note for the other types, and an empty description writes no note.
			if (activity->getType() == PresenceActivity::Type::Other)
				out += "<rpid:other>" + description + "</rpid:other>";
			else
				out +=
				    (description.empty() ? "" : "<rpid:note>" + description + "</rpid:note>") + "<rpid:" + name + "/>";
			out += "</rpid:activities>\n";
		}
		for (const auto &note : mNotes)
			out += "  " + noteElement("dm:note", note) + "\n";
		out += "  <dm:timestamp>" + timestamps::format(mTimestamp) + "</dm:timestamp>\n </dm:person>\n";
	}
	return out + "</presence>\n";
}

// Returns null when the document does not parse, its root is not a PIDF presence element, or a
// basic status is neither "open" nor "closed". Otherwise a model comes back, even one with no
// services, activities or notes.
std::shared_ptr<PresenceModel> PresenceModel::fromPidf(const std::string &document) {
	xmlDoc *doc = xml::parse(document);
	if (!doc) return nullptr;
	// Frees the parsed tree on every return below, including the one from inside the nested status
	// loop.
	std::shared_ptr<xmlDoc> guard(doc, xmlFreeDoc);
	xmlNode *root = xmlDocGetRootElement(doc);
	if (!root || !xml::isElement(root, kPidfNs, "presence")) return nullptr;

	auto model = std::make_shared<PresenceModel>();
	bool timestampFound = false;
	// The first timestamp that parses, in document order, sets the model's time; unreadable ones
	// are passed over. If none parses, the creation time set by the constructor stays.
	auto readTimestamp = [&](xmlNode *node) {
		time_t value = 0;
		if (!timestampFound && timestamps::parse(strings::trim(xml::content(node)), value)) {
			model->mTimestamp = value;
			timestampFound = true;
		}
	};
	for (xmlNode *child = root->children; child; child = child->next) {
		if (xml::isElement(child, kPidfNs, "tuple")) {
			// The service starts closed, so a tuple without a basic status counts as closed.
			auto service =
			    std::make_shared<PresenceService>(xml::attribute(child, "id"), PresenceBasicStatus::Closed, "");
			for (xmlNode *item = child->children; item; item = item->next) {
				if (xml::isElement(item, kPidfNs, "status")) {
					for (xmlNode *basic = item->children; basic; basic = basic->next) {
						if (!xml::isElement(basic, kPidfNs, "basic")) continue;
						const std::string value = strings::trim(xml::content(basic));
						// One bad value rejects the whole document, including tuples already read.
						if (value != "open" && value != "closed") return nullptr;
						service->setBasicStatus(value == "open" ? PresenceBasicStatus::Open
						                                        : PresenceBasicStatus::Closed);
					}
				} else if (xml::isElement(item, kPidfNs, "contact"))
					service->setContact(strings::trim(xml::content(item)));
				else if (xml::isElement(item, kPidfNs, "note"))
					service->addNote(readNote(item));
				else if (xml::isElement(item, kPidfNs, "timestamp"))
					readTimestamp(item);
			}
			model->mServices.push_back(service);
		} else if (xml::isElement(child, kPidfNs, "note"))
			model->mNotes.push_back(readNote(child));
		else if (xml::isElement(child, kDataModelNs, "person")) {
			// Only notes and timestamps are taken from the person here. Its notes join those found
			// directly under the root, and toPidf writes both kinds back as person notes.
			for (xmlNode *item = child->children; item; item = item->next) {
				if (xml::isElement(item, kDataModelNs, "note"))
					model->mNotes.push_back(readNote(item));
				else if (xml::isElement(item, kDataModelNs, "timestamp"))
					readTimestamp(item);
			}
		}
	}
	// Starting from the root finds activities in tuples as well as in the person, and adds them in
	// document order.
	readActivities(root, *model);
	return model;
}

} // namespace tessaron
